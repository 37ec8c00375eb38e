// Judging a dial's reply by the modem's result codes, whole lines only.
#include "serial/modem_reply.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs DialReplyFailed over a table of modem replies, where a reply fails the dial only if a
// failure code stands as a line of its own.
struct ReplyCase {
  const char* name;
  std::string reply;
  bool failed;
};

// Makes a failing test print the case name instead of a raw dump of the struct.
void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class DialReplyTest : public testing::TestWithParam<ReplyCase> {};

TEST_P(DialReplyTest, OnlyAFailureCodeOnALineOfItsOwnFailsTheDial) {
  EXPECT_EQ(serial::DialReplyFailed(GetParam().reply), GetParam().failed);
}

// A labelled caller-ID report, as it can share the read on the caller-ID port.
const std::string kReport =
    "\r\nRING\r\n\r\nDATE = 0418\r\nTIME = 1926\r\nNMBR = 5551234567\r\nNAME = NORTON\r\n";

// NORTON holds "NO" and "NAME = BUSY" ends in a code, yet neither is a whole line that equals one.
// A final BUSY counts without its line end, but "NO CAR" is only part of a code. The case names
// become test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Replies, DialReplyTest,
    testing::Values(
        ReplyCase{"Silence", "", false}, ReplyCase{"Ok", "\r\nOK\r\n", false},
        ReplyCase{"Busy", "\r\nBUSY\r\n", true}, ReplyCase{"NoCarrier", "\r\nNO CARRIER\r\n", true},
        ReplyCase{"NoDialtone", "\r\nNO DIALTONE\r\n", true},
        ReplyCase{"NoDialToneSpelledApart", "\r\nNO DIAL TONE\r\n", true},
        ReplyCase{"NoAnswer", "\r\nNO ANSWER\r\n", true}, ReplyCase{"Error", "\r\nERROR\r\n", true},
        ReplyCase{"NameHoldingNoThenOk", kReport + "\r\nOK\r\n", false},
        ReplyCase{"NameHoldingNoThenBusy", kReport + "\r\nBUSY\r\n", true},
        ReplyCase{"NameThatIsACode", "NAME = BUSY\r\nNMBR = NO CARRIER\r\n", false},
        ReplyCase{"EchoedCommandThenOk", "ATDT 5551234;\r\r\nOK\r\n", false},
        ReplyCase{"CodeCutOffAtTheEndOfTheRead", "\r\nOK\r\n\r\nBUSY", true},
        ReplyCase{"StartOfACodeOnly", "\r\nNO CAR", false}, ReplyCase{"LowerCase", "\r\nbusy\r\n", false}),
    [](const testing::TestParamInfo<ReplyCase>& info) { return info.param.name; });

}  // namespace
