// Labelled reports ("NMBR = 5045551234" lines): what each item gives, and how
// reports are found in the modem's text around them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "callerid/buffers.h"
#include "callerid/call_record.h"
#include "callerid/decoders.h"
#include "replay.h"

using test_support::Frame;
using test_support::Hex;
using test_support::Param;
using test_support::Replay;
using Events = std::vector<std::string>;

namespace {

// The DATE item and the MDMF date parameter carry only month and day, so the decoders take the
// year as an argument. This one gives the "/25" in the expected rows.
constexpr int kYear = 2025;

// Flattens an outcome to one string, so that one comparison covers the five record fields, the
// errors and the callReady flag. The fields are joined as date|time|number|name|timeCode, each
// error follows in brackets in the order it was reported, and "no call: " goes in front when the
// record is not to be logged. An empty field still leaves its bar, so "||555-1234||" is a number
// alone.
std::string Row(const callerid::DecodeOutcome& outcome) {
  const CallRecordData& r = outcome.record;
  std::string row = std::string(r.date) + "|" + r.time + "|" + r.number + "|" + r.name + "|" + r.timeCode;
  for (const callerid::DataError& error : outcome.errors) row += std::string(" [") + error.dump + "]";
  return outcome.callReady ? row : "no call: " + row;
}

// The same items as labelled lines and as MDMF parameters give the same call.
TEST(DecodeLabelled, ItemsGiveWhatTheMdmfParametersOfTheSameMeaningGive) {
  // One call written in both forms. mdmfParams holds only the parameters, and the loop below wraps
  // them in a frame.
  struct Case {
    const char* what;
    std::string labelled;
    std::string mdmfParams;
  };
  // Param takes its data as hex and counts the bytes itself: Param(2, Hex("5551234")) is "0207"
  // followed by 14 hex digits. Private and out-of-area callers need other parameter types in MDMF
  // (4 for the number, 8 for the name), while the labelled form sends P or O as the value of the
  // usual tag.
  const std::vector<Case> cases = {
      {"date, time, ten digits, name",
       "DATE = 0418\r\nTIME = 1926\r\nNMBR = 5551234567\r\nNAME = JOHN Q SMITH",
       Param(1, Hex("04181926")) + Param(2, Hex("5551234567")) + Param(7, Hex("JOHN Q SMITH"))},
      {"seven digits", "NMBR = 5551234", Param(2, Hex("5551234"))},
      {"eleven digits lose the first", "NMBR = 15045551234", Param(2, Hex("15045551234"))},
      {"private number, no name", "NMBR = P", Param(4, Hex("P"))},
      {"out-of-area number, no name", "NMBR = O", Param(4, Hex("O"))},
      {"directory number without a name", "DDN_NMBR = 5045551234", Param(3, Hex("5045551234"))},
      {"directory number with a name", "DDN_NMBR = 5045551234\nNAME = ACME",
       Param(3, Hex("5045551234")) + Param(7, Hex("ACME"))},
      {"private name", "NMBR = 5045551234\nNAME = P", Param(2, Hex("5045551234")) + Param(8, Hex("P"))},
      {"out-of-area name", "NMBR = 5045551234\nNAME = O", Param(2, Hex("5045551234")) + Param(8, Hex("O"))},
      {"number without a name leaves the name empty", "NMBR = 5045551234", Param(2, Hex("5045551234"))},
      {"midnight and noon hours", "DATE = 1231\r\nTIME = 0005", Param(1, Hex("12310005"))},
      {"noon", "DATE = 0101\r\nTIME = 1230", Param(1, Hex("01011230"))},
      {"name cut to the field", "NAME = ABCDEFGHIJKLMNOPQRSTU", Param(7, Hex("ABCDEFGHIJKLMNOPQRSTU"))},
  };
  for (const Case& c : cases) {
    // The expected row is computed by the other decoder rather than written out, so this shows
    // that the two agree; the test below pins the actual text of the rows. The frame needs its
    // leading line feed here, unlike a frame inside an MESG value.
    EXPECT_EQ(Row(callerid::DecodeLabelledText(c.labelled, kYear)),
              Row(callerid::DecodeMdmfText("\n" + Frame(0x80, c.mdmfParams), kYear)))
        << c.what;
  }
}

TEST(DecodeLabelled, VariantsRealModemsSend) {
  // The body is 10 + 12 + 11 = 33 bytes, so the message starts with "8021". It has no line feed in
  // front because the value follows "MESG = " directly.
  const std::string mdmfInMesg =
      Frame(0x80, Param(1, Hex("03211405")) + Param(2, Hex("5045551234")) + Param(7, Hex("A N OTHER")));
  struct Case {
    const char* what;
    std::string text;
    std::string row;
  };
  // Rows are spelled out here. TIME 1405 becomes "  2:05 pm" while timeCode keeps "1405"; a bad
  // date or time empties only its own fields and adds an error. Some literals are split because a
  // hex escape takes every hex digit after it: "\x01" followed by "01" in one literal would be
  // read as a single escape. The last case contrasts with "NMBR = 12345": the same five digits are
  // kept from a labelled line but dropped from an MDMF message.
  const std::vector<Case> cases = {
      {"the manual's example", "DATE = 0321\r\nTIME = 1405\r\nNMBR = 5045551234\r\nNAME = A N OTHER",
       "03/21/25|  2:05 pm|504-555-1234|A N OTHER|1405"},
      {"no blanks around =, LF only, another order", "NAME=A N OTHER\nNMBR=5045551234\nTIME=1405\nDATE=0321",
       "03/21/25|  2:05 pm|504-555-1234|A N OTHER|1405"},
      {"CR only, blanks and tabs about, lower-case tags",
       "  date\t=  0321 \rtime= 1405\rnmbr =5045551234  \r", "03/21/25|  2:05 pm|504-555-1234||1405"},
      {"number of another length kept as sent", "NMBR = 12345", "||12345||"},
      {"international number kept whole", "NMBR = +441632960961\nNAME = J BLOGGS",
       "||+441632960961|J BLOGGS|"},
      {"a number that is not digits", "NMBR = Restricted", "||Restricted||"},
      {"control bytes leave the number",
       "NMBR = 555\x01"
       "01\x7f"
       "23",
       "||5550123||"},
      {"control bytes in a name become blanks",
       "NAME = A\x02"
       "B",
       "|||A B|"},
      {"empty values are no items", "NMBR =\r\nNAME =   ", "no call: ||||"},
      {"a date that is not MMDD", "DATE = 3/21\nTIME = 1405\nNMBR = 5551234",
       "|  2:05 pm|555-1234||1405 [Error 02 in Caller ID Data]"},
      {"a time that is not HHMM", "TIME = 14:05\nNMBR = 5551234",
       "||555-1234|| [Error 02 in Caller ID Data]"},
      {"MESG with a parameter only is dumped, the call stays",
       "DATE = 0321\nTIME = 1405\nNMBR = 5045551234\nMESG = 06034242431",
       "03/21/25|  2:05 pm|504-555-1234||1405 [MESG item not used in Caller ID Data]"},
      {"MESG alone and not a whole message: no call", "MESG = 06034242431",
       "no call: |||| [MESG item not used in Caller ID Data]"},
      {"MESG with a whole MDMF message", "MESG = " + mdmfInMesg,
       "03/21/25|  2:05 pm|504-555-1234|A N OTHER|1405"},
      {"MESG with a whole SDMF message beside a name",
       "NAME = A N OTHER\nMESG = " + Frame(0x04, Hex("03211405") + Hex("5045551234")),
       "03/21/25|  2:05 pm|504-555-1234|NAME UNAVAILABLE|1405"},
      {"MESG whose message the MDMF rules drop", "MESG = " + Frame(0x80, Param(2, Hex("12345"))),
       "no call: |||| [Error 03 in Caller ID Data]"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Row(callerid::DecodeLabelledText(c.text, kYear)), c.row) << c.what;
  }
}

// This report has all four items, so its last line end completes it without a RING or a pause. The
// tests below rely on that.
const std::string kReport = "DATE = 0321\r\nTIME = 1405\r\nNMBR = 5045551234\r\nNAME = A N OTHER\r\n";
// Rows starting "call: " come from Replay's host, which leaves out the timeCode that Row adds.
const std::string kReportRow = "call: 03/21/25|  2:05 pm|504-555-1234|A N OTHER";
// Built during static initialization. That works across source files because Frame, Param and Hex
// use only their arguments and locals, not another file's globals.
const std::string kMdmf =
    "\n" + Frame(0x80, Param(1, Hex("04181926")) + Param(2, Hex("5551234567")) + Param(7, Hex("JOHN SMITH")));
const std::string kMdmfRow = "call: 04/18/25|  7:26 pm|555-123-4567|JOHN SMITH";

// Feeds text in reads of n bytes, decoding what is posted after each read.
Events FeedInReads(Replay& replay, const std::string& text, std::size_t n) {
  std::vector<std::string> reads;
  // The last read holds whatever is left and may be shorter than n. n must be at least 1, since a
  // step of zero would never reach the end of the text.
  for (std::size_t at = 0; at < text.size(); at += n) reads.push_back(text.substr(at, n));
  return replay.Feed(reads);
}

TEST(FrameLabelled, AWholeReportIsPostedOnceWhateverTheReads) {
  const std::string stream = "\r\nRING\r\n\r\n" + kReport + "\r\nRING\r\n";
  // The stream is 81 bytes long, so the loop runs from single bytes, through cuts inside tags,
  // values and CR LF pairs, to the whole stream in one read from 81 up.
  for (std::size_t n = 1; n <= 128; ++n) {
    // A new Replay for each size empties the buffers and the event list, so no pass sees what the
    // one before it left.
    Replay replay;
    EXPECT_EQ(FeedInReads(replay, stream, n), (Events{"posted LABELLED", kReportRow})) << "reads of " << n;
    // The RING after the report must not itself be kept as the start of another one.
    EXPECT_FALSE(callerid::ReportWaiting()) << "reads of " << n;
  }
}

// An MESG value that is, or may still become, a whole message waits whole
// only while the report's whole values stay within their room: one past it is
// cut and dumped, so the buffer never overflows and the call and the next one
// are logged at every read size.
TEST(FrameLabelled, AnMesgValueTooLongForTheBufferIsCutAndTheCallKept) {
  // A whole MDMF message naming the caller, padded by zero bytes in its name.
  auto mesg = [](std::size_t padding) {
    // The value is 2 * (padding + 14) hex digits long: two header bytes, a parameter of 11 +
    // padding bytes and the checksum. Padding 100 gives 228 digits and 140 gives 308. With 244 the
    // body is 255 bytes, the most that a two-digit length can state.
    return "MESG = " + Frame(0x80, Param(7, Hex("FROM MESG") + std::string(2 * padding, '0'))) + "\r\n";
  };
  // The message's name is taken over the NAME item's; the number completes the report.
  const std::string head = "\r\nRING\r\n\r\nDATE = 0321\r\nTIME = 1405\r\nNAME = A N OTHER\r\n";
  // NMBR is the last item that the first report lacks, so it is posted here. The second report
  // shows that the buffer still works after a value was cut.
  const std::string tail =
      "NMBR = 5045551234\r\n\r\nRING\r\n\r\nDATE = 0322\r\nTIME = 0930\r\nNMBR = 5045559999\r\nNAME = "
      "THIRD\r\n";
  const std::string rowFromMesg = "call: 03/21/25|  2:05 pm|504-555-1234|FROM MESG";
  const std::string tooLong = "MESG item too long in Caller ID Data";
  const std::string unused = "MESG item not used in Caller ID Data";
  struct Case {
    const char* what;
    std::string mesgLines;
    std::string row;
    std::vector<std::string> dumped;
  };
  // A cut value is dumped twice, first as too long when it is cut and then as unused when the rest
  // of the report is decoded. Two values of 148 digits fit one at a time, but their 296 digits
  // together do not. "80FF" announces a message of 516 digits in all, and only 304 come, so it can
  // never become whole.
  const std::vector<Case> cases = {
      {"a whole message within the room is used", mesg(100), rowFromMesg, {}},
      {"a whole message past the room", mesg(140), kReportRow, {tooLong, unused}},
      {"the longest message a length value allows", mesg(244), kReportRow, {tooLong, unused}},
      {"two that fit alone but not together: the second is cut",
       mesg(60) + mesg(60),
       rowFromMesg,
       {tooLong, unused}},
      {"a message begun that never becomes whole",
       "MESG = 80FF" + std::string(300, 'A') + "\r\n",
       kReportRow,
       {tooLong, unused}},
  };
  const std::string nextRow = "call: 03/22/25|  9:30 am|504-555-9999|THIRD";
  for (const Case& c : cases) {
    std::string stream = head;
    stream += c.mesgLines;
    stream += tail;
    for (const std::size_t n : {1, 2, 7, 31, 64, 100, 127, 128}) {
      Replay replay;
      EXPECT_EQ(FeedInReads(replay, stream, n),
                (Events{"posted LABELLED", c.row, "posted LABELLED", nextRow}))
          << c.what << ", reads of " << n;
      // Dump records go to a file and not to the events, so they are checked apart. Each Replay
      // has its own file, so the list holds the records of this run only.
      EXPECT_EQ(replay.DumpMessages(), c.dumped) << c.what << ", reads of " << n;
    }
  }
}

TEST(FrameLabelled, AReportIsPostedWhenItsLastItemArrives) {
  Replay replay;
  // The date, time and number are complete, but the name's line has not ended, so the report must
  // wait instead of being posted with "A N OT".
  EXPECT_EQ(replay.Feed({"RING\r\nDATE = 0321\r\nTIME = 1405\r\nNMBR = 5045551234\r\nNAME = A N OT"}),
            Events{});
  EXPECT_TRUE(callerid::ReportWaiting());
  // The CR alone ends the line; the report does not wait for a line feed.
  EXPECT_EQ(replay.Feed({"HER\r"}), (Events{"posted LABELLED", kReportRow}))
      << "a date, a time, a number and a name: nothing more can come";
  // The buffer holds the report without its final CR LF, hence the two characters taken off. It is
  // still there after decoding.
  EXPECT_EQ(std::string(szCallerData), kReport.substr(0, kReport.size() - 2));
}

TEST(FrameLabelled, WhatEndsAReportThatLacksAnItem) {
  // Without a NAME item the report stays open, because a name could still follow. Each case shows
  // what does or does not close it.
  const std::string partial = "DATE = 0321\r\nTIME = 1405\r\nNMBR = 5045551234\r\n";
  const std::string partialRow = "call: 03/21/25|  2:05 pm|504-555-1234|";
  struct Case {
    const char* what;
    std::vector<std::string> reads;
    Events events;
  };
  // An item seen for the first time joins the open report in any order, while a repeated tag
  // closes it and starts another. Control bytes, high bytes and bare dashes on a line are skipped,
  // but "x#4Z" closes the report, which leaves two calls with half the items each. After an MDMF
  // message the late NAME line is a report of its own.
  const std::vector<Case> cases = {
      {"the next RING, as soon as it cannot be an item",
       {partial, "\r\nRI"},
       {"posted LABELLED", partialRow}},
      {"a modem reply", {partial + "OK\r\n"}, {"posted LABELLED", partialRow}},
      {"the number and name first, then the date and time still belong to it",
       {"NMBR = 5045551234\r\nNAME = A N OTHER\r\n", "DATE = 0321\r\nTIME = 1405\r\n"},
       {"posted LABELLED", kReportRow}},
      {"a second item of a tag begins the next report",
       {partial + "DATE = 0322\r\nNMBR = 5551234\r\nRING\r\n"},
       {"posted LABELLED", partialRow, "posted LABELLED", "call: 03/22/25||555-1234|"}},
      {"line noise between items is passed over",
       {"DATE = 0321\r\n\xff\r\n\r\n",
        "TIME = 1405\r\n--\x01\r\nNMBR = 5045551234\r\n\x7f\r\nNAME = A N OTHER\r\n"},
       {"posted LABELLED", kReportRow}},
      {"a line of something else ends it, a call on each side",
       {"DATE = 0321\r\nTIME = 1405\r\nx#4Z\r\nNMBR = 5045551234\r\nNAME = A N OTHER\r\nRING\r\n"},
       {"posted LABELLED", "call: 03/21/25|  2:05 pm||", "posted LABELLED",
        "call: ||504-555-1234|A N OTHER"}},
      {"an MDMF call interrupts it: both, in the order they came",
       {partial + "\r" + kMdmf.substr(0, 30), kMdmf.substr(30) + "\r\nNAME = LATE\r\nRING\r\n"},
       {"posted LABELLED", partialRow, "posted MDMF", kMdmfRow, "posted LABELLED", "call: |||LATE"}},
      {"an MDMF call in the same read as an unfinished report",
       {"NMBR = 5551234\r\n" + kMdmf + "\r\n"},
       {"posted LABELLED", "call: ||555-1234|", "posted MDMF", kMdmfRow}},
      {"RING reports and replies before it are passed over",
       {"AT X4 V1 +VCID=1\r\r\nOK\r\n\r\nRING\r\n\r\n", kReport},
       {"posted LABELLED", kReportRow}},
  };
  for (const Case& c : cases) {
    Replay replay;
    EXPECT_EQ(replay.Feed(c.reads), c.events) << c.what;
  }
}

TEST(FrameLabelled, AQuietLineCompletesTheReportAsItIs) {
  Replay replay;
  EXPECT_EQ(replay.Feed({"RING\r\nDATE = 0321\r\nTIME = 1405\r\nNMBR = 50455"}), Events{});
  ASSERT_TRUE(callerid::ReportWaiting());
  // Called directly and not through Feed, so the posted message has to be delivered by hand. The
  // unfinished "NMBR = 50455" then counts as a whole line, and its five digits are kept as sent.
  callerid::NoteQuietGap();
  replay.Deliver();
  EXPECT_EQ(test_support::Events(), (Events{"posted LABELLED", "call: 03/21/25|  2:05 pm|50455|"}))
      << "the last line counts as ended";
  EXPECT_FALSE(callerid::ReportWaiting());

  // Nothing waits: completing posts nothing, and other text stays as it was.
  replay.Feed({"\r\nRING\r\n\n8020"});
  EXPECT_FALSE(callerid::ReportWaiting());
  callerid::NoteQuietGap();
  replay.Deliver();
  EXPECT_EQ(test_support::Events().size(), 2u);
}

TEST(FrameLabelled, AReportWaitsWhileAMessageAheadOfItIsDecoded) {
  Replay replay;
  const std::string read = kMdmf + "\r\n" + kReport;
  // Feed would decode right after the read. Calling AppendReceivedText alone leaves the first
  // message undecoded, so the state in between can be checked.
  AppendReceivedText(read.data(), static_cast<int>(read.size()));
  EXPECT_EQ(test_support::Events(), Events{"posted MDMF"});
  EXPECT_FALSE(callerid::ReportWaiting()) << "the report is framed after the message ahead of it";
  // One call yields both reports: decoding the MDMF message lets the labelled report behind it be
  // framed and posted, and Deliver's loop runs until the queue is empty.
  replay.Deliver();
  EXPECT_EQ(test_support::Events(), (Events{"posted MDMF", kMdmfRow, "posted LABELLED", kReportRow}));
}

}  // namespace
