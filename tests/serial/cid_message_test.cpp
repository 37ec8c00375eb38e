// The simulator's caller-ID messages, checked by the program's own decoders.
#include "tools/modem-sim/cid_message.h"
#include "callerid/buffers.h"
#include "callerid/decoders.h"
#include "callerid/messages.h"
#include "tests/support/readable_name.h"
#include "tools/modem-sim/sim_options.h"

#include <gtest/gtest.h>

#include <numeric>

using modemsim::Format;

namespace {

// Fields are compared as exact strings, so padding counts: the hex messages decode to "  7:26 pm"
// with two blanks, the formatted line to " 7:26 pm" with one. `timeCode` keeps the four digits of
// the 24-hour time.
struct Expected {
  const char* date;
  const char* time;
  const char* number;
  const char* name;
  const char* timeCode;
};

// `call` is month and day, hour and minute, then the number and an optional name. P in place of
// the number means private, O out of area.
struct MessageCase {
  const char* call;
  Format format;
  Expected record;
};

// Gives the short name used in test names and failure output. Whatever is neither Mdmf nor Sdmf
// comes out as "formatted", which fits the three formats in this suite's cases.
std::string FormatName(Format format) {
  return format == Format::Mdmf ? "mdmf" : format == Format::Sdmf ? "sdmf" : "formatted";
}

// GoogleTest finds this through the argument's namespace, so it must stay beside MessageCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const MessageCase& c, std::ostream* os) { *os << FormatName(c.format) << " " << c.call; }

class CidMessageTest : public ::testing::TestWithParam<MessageCase> {};

// A round trip: the call text is parsed, written as the line a modem would send, and handed to the
// decoder for that format. The record must then hold what the text said.
TEST_P(CidMessageTest, DecodesToTheCallItWasBuiltFrom) {
  const MessageCase& c = GetParam();
  std::string error;
  const auto call = modemsim::ParseCall(c.call, &error);
  // Stops here on failure, since the optional is dereferenced next, and prints the parser's own
  // reason.
  ASSERT_TRUE(call) << error;
  const auto line = modemsim::MessageLine(*call, c.format);
  ASSERT_TRUE(line);

  callerid::DecodeOutcome outcome;
  if (c.format == Format::Formatted) {
    // The message carries month and day but no year, so the decoder is given one: 0418 with 2026
    // becomes 04/18/26. The line breaks are added here because MessageLine returns the bare line.
    outcome = callerid::DecodeFormattedText("\n" + *line + "\r\n", 2026);
  } else {
    const auto bytes = modemsim::BuildMdmf(*call);
    const auto message = c.format == Format::Mdmf ? bytes : modemsim::BuildSdmf(*call);
    // Length byte counts what lies between it and the checksum; all bytes,
    // the checksum included, add up to 0 modulo 256.
    EXPECT_EQ(message[1], message.size() - 3);
    // The start value 0u makes the sum an unsigned int. With a byte-sized start value it would
    // wrap while adding, and the check against 256 would mean nothing.
    EXPECT_EQ(std::accumulate(message.begin(), message.end(), 0u) % 256, 0u);
    // Ties the bytes just checked to the text that is decoded below; otherwise the two could drift
    // apart unnoticed.
    EXPECT_EQ(*line, modemsim::HexText(message));
    const std::string text = "\n" + *line;
    outcome = c.format == Format::Mdmf ? callerid::DecodeMdmfText(text, 2026)
                                       : callerid::DecodeSdmfText(text, 2026);
  }
  EXPECT_TRUE(outcome.callReady);
  EXPECT_TRUE(outcome.errors.empty());
  EXPECT_STREQ(outcome.record.date, c.record.date);
  EXPECT_STREQ(outcome.record.time, c.record.time);
  EXPECT_STREQ(outcome.record.number, c.record.number);
  EXPECT_STREQ(outcome.record.name, c.record.name);
  EXPECT_STREQ(outcome.record.timeCode, c.record.timeCode);
}

// Beyond plain calls, the rows cover the edges. A leading 1 is dropped from 15551234567, the name
// is cut to 15 characters ("A VERY LONG NAM"), 0000 reads 12:00 am and 1200 reads 12:00 pm. A
// format without a name yields NAME UNAVAILABLE, even for a private number.
INSTANTIATE_TEST_SUITE_P(
    Calls, CidMessageTest,
    ::testing::Values(
        MessageCase{"0418 1926 5551234567 JOHN SMITH",
                    Format::Mdmf,
                    {"04/18/26", "  7:26 pm", "555-123-4567", "JOHN SMITH", "1926"}},
        MessageCase{
            "0101 1200 5550142 ACME", Format::Mdmf, {"01/01/26", "12:00 pm", "555-0142", "ACME", "1200"}},
        MessageCase{"0418 1926 15551234567 A VERY LONG NAME HERE",
                    Format::Mdmf,
                    {"04/18/26", "  7:26 pm", "555-123-4567", "A VERY LONG NAM", "1926"}},
        MessageCase{"0418 0905 P", Format::Mdmf, {"04/18/26", "  9:05 am", "PRIVATE", "PRIVATE", "0905"}},
        MessageCase{
            "1231 0000 O", Format::Mdmf, {"12/31/26", "12:00 am", "OUT OF AREA", "OUT OF AREA", "0000"}},
        MessageCase{"0418 1926 5551234567",
                    Format::Sdmf,
                    {"04/18/26", "  7:26 pm", "555-123-4567", "NAME UNAVAILABLE", "1926"}},
        MessageCase{"0418 2205 5550142",
                    Format::Sdmf,
                    {"04/18/26", "10:05 pm", "555-0142", "NAME UNAVAILABLE", "2205"}},
        MessageCase{
            "0418 1926 P", Format::Sdmf, {"04/18/26", "  7:26 pm", "PRIVATE", "NAME UNAVAILABLE", "1926"}},
        MessageCase{"0418 1926 5551234567",
                    Format::Formatted,
                    {"04/18/26", " 7:26 pm", "555-123-4567", "NAME UNAVAILABLE", "1926"}},
        MessageCase{"0418 0026 O",
                    Format::Formatted,
                    {"04/18/26", "12:26 am", "OUT OF AREA", "NAME UNAVAILABLE", "0026"}},
        MessageCase{"0418 1226 P",
                    Format::Formatted,
                    {"04/18/26", "12:26 pm", "PRIVATE", "NAME UNAVAILABLE", "1226"}}),
    [](const auto& info) {
      // Test names must be unique and free of blanks and punctuation, so the index goes in along
      // with the text.
      return test_support::Readable(info.index, FormatName(info.param.format) + " " + info.param.call);
    });

// The texts fail for different reasons: nothing at all, no number, a three-digit date, a colon in
// the time, 21 digits, a plus with no digits or in the middle, a hyphen, and an unknown letter.
TEST(CidMessage, TextsThatAreNoCallAreRefused) {
  for (const char* text :
       {"", "0418 1926", "418 1926 5551234567", "0418 19:26 5551234567", "0418 1926 123456789012345678901",
        "0418 1926 +", "0418 1926 44+20", "0418 1926 555-1234", "0418 1926 X"}) {
    SCOPED_TRACE(text);
    // Declared inside the loop so that a message left by an earlier text cannot satisfy the check
    // for this one.
    std::string error;
    EXPECT_FALSE(modemsim::ParseCall(text, &error));
    EXPECT_FALSE(error.empty());
  }
  // Seven digits make a valid call; it is the formatted line that cannot carry them. The refusal
  // therefore comes from MessageLine, not from the parser.
  const auto sevenDigits = modemsim::ParseCall("0418 1926 5550142", nullptr);
  ASSERT_TRUE(sevenDigits);
  EXPECT_FALSE(modemsim::MessageLine(*sevenDigits, Format::Formatted))
      << "the line has room for ten digits only";
}

// Numbers of other countries go out whole in every format that can carry
// them; "N" is a call that only rings.
TEST(CidMessage, NumbersOfAnyCountryAndCallsWithoutCallerId) {
  const auto british = modemsim::ParseCall("0103 0905 02079460123 A CALLER", nullptr);
  ASSERT_TRUE(british);
  EXPECT_EQ(modemsim::MessageLine(*british, Format::Labelled).value_or(""),
            "DATE = 0103\r\nTIME = 0905\r\nNMBR = 02079460123\r\nNAME = A CALLER");
  // Writes text as the hex of its character codes, so "0103" becomes 30313033, the way it appears
  // inside a message.
  const auto hex = [](const std::string& text) {
    return modemsim::HexText(std::vector<std::uint8_t>(text.begin(), text.end()));
  };
  // 02 marks the number field and 0B is its length, 11 digits. The search allows the field to
  // stand anywhere in the message.
  EXPECT_NE(modemsim::MessageLine(*british, Format::Mdmf).value_or("").find("020B" + hex("02079460123")),
            std::string::npos);
  // 04 is the message type and hex 13 is 19, the length: 8 characters of date and time plus 11
  // digits.
  EXPECT_TRUE(modemsim::MessageLine(*british, Format::Sdmf)
                  .value_or("")
                  .starts_with("0413" + hex("01030905") + hex("02079460123")));
  // The plus is kept as part of `digits`, and with 18 digits after it the number is too long for
  // the formatted line.
  const auto german = modemsim::ParseCall("0103 0905 +493012345678901234", nullptr);
  ASSERT_TRUE(german);
  EXPECT_EQ(german->digits, "+493012345678901234");
  EXPECT_FALSE(modemsim::MessageLine(*german, Format::Formatted)) << "the line holds ten or eleven digits";
  const auto none = modemsim::ParseCall("0103 0905 N", nullptr);
  ASSERT_TRUE(none);
  // Ringing without a report is a successful result with nothing to send. An absent result would
  // become "?" here, so it cannot pass for an empty one.
  for (const Format format : {Format::Mdmf, Format::Sdmf, Format::Formatted, Format::Labelled})
    EXPECT_EQ(modemsim::CallOutput(modemsim::MessageLine(*none, format).value_or("?")),
              "\r\nRING\r\n\r\nRING\r\n\r\nRING\r\n");
}

// Blanks and lower case are accepted on the way in, although HexText writes neither. Half a byte,
// a letter beyond F and empty text yield no value.
TEST(CidMessage, HexTextRoundTripsAndRejectsOddOrForeignText) {
  const std::vector<std::uint8_t> bytes{0x80, 0x00, 0x7F, 0xFF};
  EXPECT_EQ(modemsim::HexText(bytes), "80007FFF");
  EXPECT_EQ(modemsim::ParseHex("80 00 7f ff"), bytes);
  EXPECT_FALSE(modemsim::ParseHex("800"));
  EXPECT_FALSE(modemsim::ParseHex("80G0"));
  EXPECT_FALSE(modemsim::ParseHex(""));
}

}  // namespace

// Each style of labelled report the simulator writes is framed as one report
// and decodes to its call.
TEST(CidMessage, LabelledReportsInEveryStyleDecodeToTheirCall) {
  // `row` is the expected date, time, number and name joined by bars, so one comparison covers the
  // record and an empty name stays visible.
  struct Case {
    const char* call;
    modemsim::LabelledStyle style;
    std::string row;
  };
  // The first row has every style flag off, the next four turn on one each, and the last turns on
  // all of them at once.
  const std::vector<Case> cases = {
      {"0321 1405 5045551234 A N OTHER", {}, "03/21/26|  2:05 pm|504-555-1234|A N OTHER"},
      {"0321 1405 5045551234 A N OTHER",
       {true, false, false, false},
       "03/21/26|  2:05 pm|504-555-1234|A N OTHER"},
      {"0321 1405 5045551234",
       {false, true, false, false},
       "03/21/26|  2:05 pm|504-555-1234|NAME UNAVAILABLE"},
      {"0321 1405 5551234", {false, false, true, false}, "03/21/26|  2:05 pm|555-1234|"},
      {"0321 0905 P", {false, false, false, true}, "03/21/26|  9:05 am|PRIVATE|PRIVATE"},
      {"0321 0000 O", {true, true, true, true}, "03/21/26|12:00 am|OUT OF AREA|OUT OF AREA"},
  };
  // Follows the receiving path: the whole output, as the modem would send it, goes through framing
  // first, and the decoder gets just the part framing cut out.
  for (const Case& c : cases) {
    const auto call = modemsim::ParseCall(c.call, nullptr);
    ASSERT_TRUE(call) << c.call;
    const std::string text = modemsim::CallOutput(modemsim::BuildLabelledReport(*call, c.style));
    const callerid::FramingResult framed = callerid::FrameReceivedText(text);
    // Decoding would be pointless on a badly framed report, so the case ends here and prints the
    // text with its control characters escaped.
    ASSERT_EQ(framed.message, UM_LABELLED_READY) << testing::PrintToString(text);
    const callerid::DecodeOutcome outcome = callerid::DecodeLabelledText(framed.callerData, 2026);
    EXPECT_TRUE(outcome.callReady);
    const CallRecordData& r = outcome.record;
    EXPECT_EQ(std::string(r.date) + "|" + r.time + "|" + r.number + "|" + r.name, c.row) << c.call;
    // Frames what is left after `consumed`. With a MESG item that remainder is one more labelled
    // report; without one it must yield no message, which shows that the first report was taken
    // whole.
    EXPECT_EQ(callerid::FrameReceivedText(text.substr(framed.consumed), true).message,
              c.style.message ? UM_LABELLED_READY : 0u)
        << "only the MESG item is left";
  }
}
