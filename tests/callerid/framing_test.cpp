/*
 * Checks how text received from the modem is cut into caller ID messages. The first tests call
 * FrameReceivedText on a whole text and look at what it finds and consumes. The AppendReceivedText
 * tests feed reads that gather in cInBuf; a complete message goes to szCallerData and is posted,
 * and the next is framed once that one has been decoded. Replay stands in for the main window:
 * Feed delivers posted messages and returns the events of its own reads, while Events() gives
 * those of the whole replay. Calling AppendReceivedText directly leaves messages waiting until
 * Deliver.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "callerid/buffers.h"
#include "callerid/dump.h"
#include "callerid/host.h"
#include "callerid/messages.h"
#include "callerid/test_call.h"
#include "replay.h"
#include "tests/support/readable_name.h"

using test_support::Frame;
using test_support::Hex;
using test_support::kQuietGap;
using test_support::Param;
using test_support::Replay;
using Events = std::vector<std::string>;

namespace {

// The parameters take 10, 12 and 12 bytes, 34 in all. With the line feed, type, length and two
// closing characters the frame is 7 + 2 * 34 = 75 characters, which the cuts in later tests rely
// on.
const std::string kCall =
    "\n" + Frame(0x80, Param(1, Hex("04181926")) + Param(2, Hex("5551234567")) + Param(7, Hex("JOHN SMITH")));
const std::string kCallRow = "call: 04/18/25|  7:26 pm|555-123-4567|JOHN SMITH";
const std::string kSdmf = "\n" + Frame(0x04, Hex("05060830") + Hex("4155550199"));
// "\n01", month/day with "/" at 10, hour:minute with ":" at 20, P at 24, the
// number at 33: 45 characters from the line feed.
const std::string kFormatted = "\n01     06/02     07:26 P        800-555-0100";

// A message of 0 means nothing is complete yet. It can still go with hasCallerData, when a frame
// has its type and length but not all its data.
struct FrameCase {
  const char* what;
  std::string text;
  unsigned message;
  bool hasCallerData;
  std::string callerData;
};

// GoogleTest finds this by its argument's type, so it must stay in the same namespace as
// FrameCase. A failure then shows the label.
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.what; }

class FrameReceivedTextTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameReceivedTextTest, FindsTheMessageAndWhatGoesToCallerData) {
  const FrameCase& c = GetParam();
  callerid::FramingResult result = callerid::FrameReceivedText(c.text);
  EXPECT_EQ(result.message, c.message);
  EXPECT_EQ(result.hasCallerData, c.hasCallerData);
  if (c.hasCallerData) {
    EXPECT_EQ(std::string(result.callerData), c.callerData);
  }
}

// A frame is 7 characters plus two for each byte of its length: 00 ends after 7, 01 after 9, 0a
// after 27 and FF after 517. In the row whose length is not hex, the 7 characters are the line
// feed, 80 and the two line ends after it. The last argument makes test names from the labels, as
// GoogleTest accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(
    Table, FrameReceivedTextTest,
    ::testing::Values(
        FrameCase{"ring reports only", "\r\nRING\r\n\r\nRING\r\n", 0, false, ""},
        FrameCase{"frame start without its length", "\r\n80", 0, false, ""},
        FrameCase{"frame start with length is copied while incomplete", "OK\r\n8003AB", 0, true, "\n8003AB"},
        FrameCase{"length 00 is a seven-character frame", "RING\r\n800012\r\n", UM_MDMF_READY, true,
                  "\n800012"},
        FrameCase{"length not hex reads as 0", "\n80\r\n\r\nRING", UM_MDMF_READY, true, "\n80\r\n\r\n"},
        FrameCase{"text after the frame is not taken", "\n8001AABBCC\r\n\n80", UM_MDMF_READY, true,
                  "\n8001AABB"},
        FrameCase{"lower-case length", "\n800a" + std::string(22, '3'), UM_MDMF_READY, true,
                  "\n800a" + std::string(22, '3')},
        FrameCase{"incomplete MDMF loses to a complete SDMF", "\n80203031\r\n\n040100AA", UM_SDMF_READY, true,
                  "\n040100AA"},
        FrameCase{"incomplete SDMF after incomplete MDMF leaves the SDMF copy", "\n8020\n0420", 0, true,
                  "\n0420"},
        FrameCase{"the complete message that starts first goes first", "\n040000\n800000", UM_SDMF_READY,
                  true, "\n040000"},
        FrameCase{"formatted line of 45 characters", "RING" + kFormatted, UM_FORMATTED_READY, true,
                  kFormatted},
        FrameCase{"formatted line ends with its line", kFormatted + "\r\nRING", UM_FORMATTED_READY, true,
                  kFormatted + "\r"},
        FrameCase{"formatted line without a line end takes the rest", kFormatted + " 12", UM_FORMATTED_READY,
                  true, kFormatted + " 12"},
        FrameCase{"formatted line one short", kFormatted.substr(0, 44), 0, false, ""},
        FrameCase{"formatted line without slash", "\n01     06-02     07:26 P        800-555-0100", 0, false,
                  ""},
        FrameCase{"formatted line without colon", "\n01     06/02     07.26 P        800-555-0100", 0, false,
                  ""},
        FrameCase{"longest length value", "\n80FF" + std::string(512, '4'), UM_MDMF_READY, true,
                  "\n80FF" + std::string(512, '4')}),
    [](const auto& info) { return test_support::Readable(info.index, info.param.what); });

// Frames text as the monitor does once each message has been decoded: the
// messages found in turn, each with its text, and what is left over.
struct Framed {
  std::vector<std::pair<unsigned, std::string>> messages;
  std::string rest;
  bool operator==(const Framed&) const = default;
};

Framed FrameAll(std::string text) {
  Framed framed;
  // The consumed count covers replies before the message as well as the message, so each pass
  // starts on text not yet framed. The message is copied out before the erase changes the text it
  // came from.
  for (callerid::FramingResult found = callerid::FrameReceivedText(text); found.message != 0;
       found = callerid::FrameReceivedText(text)) {
    framed.messages.emplace_back(found.message, std::string(found.callerData));
    text.erase(0, found.consumed);
  }
  framed.rest = text;
  return framed;
}

void PrintTo(const Framed& framed, std::ostream* os) {
  // PrintToString shows line ends as escapes, so a failure about a stray \r or \n can be read.
  for (const auto& [message, text] : framed.messages)
    *os << message << ":" << testing::PrintToString(text) << " ";
  *os << "rest " << testing::PrintToString(framed.rest);
}

TEST(FrameReceivedText, EveryMessageOfOneReadInTurn) {
  struct Case {
    const char* what;
    std::string text;
    Framed framed;
  };
  // A formatted line takes its \r along, so only the \n is left over. In the last row the 30
  // characters of the cut call, the line end and the 43 of the SDMF call make exactly 75, so the
  // SDMF call vanishes into the first frame and the sixty zeros are left.
  const std::vector<Case> cases = {
      {"two MDMF calls back to back",
       kCall + "\r\n" + kCall + "\r\n",
       {{{UM_MDMF_READY, kCall}, {UM_MDMF_READY, kCall}}, "\r\n"}},
      {"three kinds, SDMF first, with replies between",
       "\r\nRING\r\n" + kSdmf + "\r\n" + kCall + "\r\nRING" + kFormatted + "\r\n",
       {{{UM_SDMF_READY, kSdmf}, {UM_MDMF_READY, kCall}, {UM_FORMATTED_READY, kFormatted + "\r"}}, "\n"}},
      {"a formatted line, then an MDMF call and the start of the next",
       kFormatted + "\r\n" + kCall + "\r\n" + kCall.substr(0, 20),
       {{{UM_FORMATTED_READY, kFormatted + "\r"}, {UM_MDMF_READY, kCall}}, "\r\n" + kCall.substr(0, 20)}},
      {"an SDMF call after an MDMF one that is cut short is taken into it",
       kCall.substr(0, 30) + "\r\n" + kSdmf + std::string(60, '0'),
       {{{UM_MDMF_READY,
          (kCall.substr(0, 30) + "\r\n" + kSdmf + std::string(60, '0')).substr(0, kCall.size())}},
        (kCall.substr(0, 30) + "\r\n" + kSdmf + std::string(60, '0')).substr(kCall.size())}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FrameAll(c.text), c.framed) << c.what;
  }
}

TEST(AppendReceivedText, FrameSplitOverReadsPostsOnceWhenTheLastCharacterArrives) {
  Replay replay;
  std::string stream = "\r\nRING\r\n" + kCall + "\r\n";
  std::size_t frameEnd = stream.find(kCall) + kCall.size();

  // Everything up to one character short of the frame: nothing posted, and
  // szCallerData shows the incomplete frame.
  std::vector<std::string> reads;
  // Cuts the stream into reads of five characters; the last is shortened so that the final
  // character of the frame is still to come.
  for (std::size_t at = 0; at < frameEnd - 1; at += 5) {
    reads.push_back(stream.substr(at, std::min<std::size_t>(5, frameEnd - 1 - at)));
  }
  EXPECT_EQ(replay.Feed(reads), Events{});
  EXPECT_EQ(std::string(szCallerData), kCall.substr(0, kCall.size() - 1));

  // This read brings the frame's last character and the line end after it.
  EXPECT_EQ(replay.Feed({stream.substr(frameEnd - 1)}), (Events{"posted MDMF", kCallRow}));
  EXPECT_STREQ(cInBuf, "\r\n") << "the text after the frame is kept";
  EXPECT_EQ(std::string(szCallerData), kCall);
}

TEST(AppendReceivedText, MessagesInTheMonitorsOrder) {
  struct Case {
    const char* what;
    std::vector<std::string> reads;
    Events events;
  };
  // In the malformed row the number has five digits, hence Error 03, and the call behind it is
  // still found. In the last row the 27 characters kept end on the number's type 02, so its length
  // is read from the line end and Error 03 follows.
  const std::vector<Case> cases = {
      {"frames in consecutive reads with replies around them",
       {"AT X4 V1 #cid=2\r\r\nOK\r\n\r\nRING\r\n\r\n", kCall.substr(1) + "\r\n", "\r\nRING\r\n",
        kSdmf + "\r\n", "\r\nRING\r\n\r\n" + kFormatted.substr(1) + "\r\n"},
       {"posted MDMF", kCallRow, "posted SDMF", "call: 05/06/25|  8:30 am|415-555-0199|NAME UNAVAILABLE",
        "posted FORMATTED", "call: 06/02/25| 7:26 pm|800-555-0100|NAME UNAVAILABLE"}},
      {"a second frame in the same read is posted once the first is decoded",
       {kCall + "\r\n" + kSdmf + "\r\n"},
       {"posted MDMF", kCallRow, "posted SDMF", "call: 05/06/25|  8:30 am|415-555-0199|NAME UNAVAILABLE"}},
      {"three calls in one read, then the end of a fourth in the next",
       {kCall + kCall + "\r\n" + kCall + kCall.substr(0, 9), kCall.substr(9)},
       {"posted MDMF", kCallRow, "posted MDMF", kCallRow, "posted MDMF", kCallRow, "posted MDMF", kCallRow}},
      {"a malformed message between two calls is reported in its turn",
       {kCall + "\n80070205353535313270" + kCall},
       {"posted MDMF", kCallRow, "posted MDMF", "status: Error 03 in Caller ID Data", "posted MDMF",
        kCallRow}},
      {"the second frame is found when it comes in a read of its own",
       {kCall + "\r\n", kSdmf + "\r\n"},
       {"posted MDMF", kCallRow, "posted SDMF", "call: 05/06/25|  8:30 am|415-555-0199|NAME UNAVAILABLE"}},
      {"a frame whose line feed was lost is never found", {kCall.substr(1) + "\r\n", "RING\r\n"}, {}},
      {"a frame cut short is completed by what follows",
       {kCall.substr(0, 27) + "\r\n", "\r\nRING\r\n" + std::string(60, '0')},
       {"posted MDMF", "status: Error 03 in Caller ID Data"}},
  };
  for (const Case& c : cases) {
    Replay replay;
    EXPECT_EQ(replay.Feed(c.reads), c.events) << c.what;
  }
}

std::vector<std::string> Bytes(const std::string& text) {
  std::vector<std::string> reads;
  for (const char c : text) reads.emplace_back(1, c);
  return reads;
}

// Takes the first list by value, so the caller's own list is unchanged. It joins expected events
// as well as reads.
std::vector<std::string> Then(std::vector<std::string> reads, const std::vector<std::string>& more) {
  reads.insert(reads.end(), more.begin(), more.end());
  return reads;
}

// An unplugged modem, or one that gave up, leaves half a frame; the modem
// falls quiet for a second, which it never does within a frame, so the next
// call is not read as that frame's rest.
TEST(AppendReceivedText, AFrameCutShortByAQuietGapGivesWayToTheNextMessage) {
  // Length 1C is 28 bytes, so this frame needs 7 + 56 = 63 characters from its line feed. It has
  // 32, and 31 would be taken from whatever follows.
  const std::string cut = "\r\nRING\r\n\r\n801C01083031303331323030020A353";
  const std::string nextCall = "\r\nRING\r\n\r\n" + kCall.substr(1) + "\r\n";
  const std::string report = "\r\nDATE = 0418\r\nTIME = 1926\r\nNMBR = 5551234567\r\nNAME = JOHN SMITH\r\n";
  const std::vector<std::string> cutShort = {"Caller ID data cut short"};
  struct Case {
    const char* what;
    std::vector<std::string> reads;
    Events events;
    std::vector<std::string> dumped;
  };
  // Without a gap those 31 characters come out of the next call, its line feed included, so that
  // call is lost and the mixture decodes with two errors. After a gap the cut frame is dumped when
  // the next message is found, not at the gap: the forty zeros, enough to complete it, bring
  // neither an event nor a dump. A line feed just before the gap must still be able to start the
  // next call.
  const std::vector<Case> cases = {
      {"the next call in one read", {cut, kQuietGap, nextCall}, {"posted MDMF", kCallRow}, cutShort},
      {"the next call a byte at a time",
       Then({cut, kQuietGap}, Bytes(nextCall)),
       {"posted MDMF", kCallRow},
       cutShort},
      {"the gap right after the next call's line feed",
       {cut + "\r\n", kQuietGap, kCall.substr(1) + "\r\n"},
       {"posted MDMF", kCallRow},
       cutShort},
      {"an SDMF call next",
       {cut, kQuietGap, "\r\nRING\r\n" + kSdmf + "\r\n"},
       {"posted SDMF", "call: 05/06/25|  8:30 am|415-555-0199|NAME UNAVAILABLE"},
       cutShort},
      {"a labelled report next",
       {cut, kQuietGap, report, kQuietGap},
       {"posted LABELLED", "call: 04/18/25|  7:26 pm|555-123-4567|JOHN SMITH"},
       cutShort},
      {"text after the gap that begins no message is not taken into the frame",
       {cut, kQuietGap, std::string(40, '0'), "\r\nRING\r\n"},
       {},
       {}},
      {"two gaps, then the call", {cut, kQuietGap, kQuietGap, nextCall}, {"posted MDMF", kCallRow}, cutShort},
      {"without a gap the frame is completed by what follows, as ever",
       {cut, nextCall},
       {"posted MDMF", "status: Caller ID data error", "status: Caller ID data error",
        "call: 01/03/25|12:00 pm|5-2-7-3-0-30|"},
       {"Error 99 in Caller ID Data", "Error 99 in Caller ID Data"}},
      {"a whole frame split by a gap before its line feed is framed as ever",
       {"\r\nRING\r\n", kQuietGap, kCall + "\r\n"},
       {"posted MDMF", kCallRow},
       {}},
  };
  for (const Case& c : cases) {
    Replay replay;
    EXPECT_EQ(replay.Feed(c.reads), c.events) << c.what;
    EXPECT_EQ(replay.DumpMessages(), c.dumped) << c.what;
  }
}

TEST(AppendReceivedText, ThePortsEndLeavesNothingForTheNextDevice) {
  struct Case {
    const char* what;
    std::string left;
    Events events;
    std::vector<std::string> dumped;
  };
  const std::vector<Case> cases = {
      {"half a frame is dumped", "\r\nRING\r\n" + kCall.substr(0, 30), {}, {"Caller ID data cut short"}},
      {"a report that has begun is complete",
       "\r\nDATE = 0418\r\nNMBR = 5551234567",
       {"posted LABELLED", "call: 04/18/25||555-123-4567|"},
       {}},
      {"ring reports go", "\r\nRING\r\n\r\nRING", {}, {}},
  };
  // And a frame cut short by a quiet gap before the end, with text after it.
  {
    // The gap has already given up the frame, yet the port's end must dump it once and drop the
    // text after it.
    Replay replay;
    replay.Feed({kCall.substr(0, 30), kQuietGap, "\r\nRING"});
    callerid::EndReceivedText();
    EXPECT_STREQ(cInBuf, "");
    EXPECT_EQ(replay.DumpMessages(), std::vector<std::string>{"Caller ID data cut short"});
  }
  for (const Case& c : cases) {
    Replay replay;
    replay.Feed({c.left});
    callerid::EndReceivedText();
    // A report completed by the port's end is only posted, so it has to be delivered before the
    // next device's text comes.
    replay.Deliver();
    EXPECT_STREQ(cInBuf, "") << c.what;
    // The first read is the tail of a call without its start. Had the 30 characters of half a
    // frame been kept, this tail would complete them and show up as an extra call.
    replay.Feed({kCall.substr(20) + "\r\n", kCall + "\r\n"});
    EXPECT_EQ(test_support::Events(), Then(c.events, {"posted MDMF", kCallRow})) << c.what;
    EXPECT_EQ(replay.DumpMessages(), c.dumped) << c.what;
  }
}

TEST(AppendReceivedText, NextMessageWaitsForTheDecodingOfTheOneBefore) {
  Replay replay;
  const std::string second = "\n" + Frame(0x80, Param(2, Hex("5550142")) + Param(7, Hex("SECOND")));
  const std::string read = kCall + "\r\n" + second + "\r\n";
  // Called directly rather than through Feed, so the posted message stays undecoded and the state
  // in between can be checked.
  AppendReceivedText(read.data(), static_cast<int>(read.size()));
  EXPECT_EQ(test_support::Events(), Events{"posted MDMF"}) << "one message awaits its decoder";
  EXPECT_EQ(std::string(szCallerData), kCall);

  // The test call, chosen before the first message is decoded, neither
  // overwrites it nor is overwritten by the second, which is framed once the
  // test call has been decoded too.
  callerid::LoadTestCallMessage();
  callerid::GetHost().postToMain(UM_MDMF_READY);
  replay.Deliver();
  // The order is the point: both posts come before either decoding, each decoder gets its own
  // text, and the second frame is posted only after the test call's row.
  EXPECT_EQ(test_support::Events(), (Events{"posted MDMF", "posted MDMF", kCallRow,
                                            std::string("call: 04/18/25|  7:26 pm|") +
                                                callerid::kTestCallNumber + "|" + callerid::kTestCallName,
                                            "posted MDMF", "call: ||555-0142|SECOND"}));
  EXPECT_STREQ(cInBuf, "\r\n");
}

TEST(AppendReceivedText, ZeroByteEndsTheRead) {
  Replay replay;
  // The zero is added as a string of its own because a literal would end at it. The rest of that
  // read is dropped, and the next read joins on directly after RI.
  std::string read = "\r\nRI" + std::string(1, '\0') + "NG\r\n";
  replay.Feed({read, "OK"});
  EXPECT_STREQ(cInBuf, "\r\nRIOK");
}

TEST(AppendReceivedText, OverflowShowsTheBoxDumpsTheFullBufferAndFlushes) {
  Replay replay;
  const std::string ring = "\r\nRING\r\n";   // 8 characters
  std::vector<std::string> reads(63, ring);  // 504 characters: room for more
  reads.push_back("\r\nRING");               // 510
  reads.push_back(std::string(2, 'x'));      // 512: the next read overflows
  EXPECT_EQ(replay.Feed(reads), Events{});
  ASSERT_EQ(std::strlen(cInBuf), 512u);
  std::string full = cInBuf;

  // Puts a known text in szCallerData, terminator included, so that the dump can be checked for
  // both buffers.
  std::string caller = "\n8020";
  std::memcpy(szCallerData, caller.c_str(), caller.size() + 1);
  EXPECT_EQ(replay.Feed({kCall}), Events{"overflow box"});
  EXPECT_STREQ(cInBuf, "") << "the read that met the full buffer is discarded";
  EXPECT_EQ(replay.DumpText(), callerid::FormatDumpRecord("Input buffer overflow", full, caller));

  // Reception goes on with the next read.
  EXPECT_EQ(replay.Feed({kCall}), (Events{"posted MDMF", kCallRow}));
}

TEST(AppendReceivedText, BufferHoldsAFullReadOn511Characters) {
  Replay replay;
  std::string filler(511, 'R');
  // Three reads of 128 and one of 127 make 511, one below the 512 at which a read is refused. The
  // next 128 are therefore taken whole, giving 639, and only the read after them overflows.
  replay.Feed({filler.substr(0, 128), filler.substr(128, 128), filler.substr(256, 128), filler.substr(384)});
  ASSERT_EQ(std::strlen(cInBuf), 511u);
  EXPECT_EQ(replay.Feed({std::string(128, 'G')}), Events{});
  EXPECT_EQ(std::strlen(cInBuf), 639u);
  EXPECT_EQ(replay.Feed({"x"}), Events{"overflow box"});
}

TEST(AppendReceivedText, ReadLargerThanTheRoomLeftIsCutToFit) {
  Replay replay;
  std::string filler(500, 'R');
  AppendReceivedText(filler.data(), 500);
  // At 500 the buffer still accepts a read, but 900 characters do not fit, so the read is cut and
  // the last place is kept for the terminating zero. No overflow is involved, since that depends
  // on how full the buffer was beforehand.
  std::string big(400, 'G');
  AppendReceivedText(big.data(), 400);
  EXPECT_EQ(std::strlen(cInBuf), kInBufSize - 1);
}

}  // namespace
