/*
 * Runs the MDMF, SDMF and formatted-line decoders over message texts and compares the whole
 * outcome: record fields, error texts in order and whether the call completes. Small builders turn
 * readable digits and names into hex parameters, the table tests pass the text straight to a
 * decoder, and ExpectOutcome compares. The DecoderHandlers tests go through global state instead:
 * the text is copied into szCallerData with its terminating zero, the handler runs, and the result
 * is read from CallRecord, the event list and the dump.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "callerid/buffers.h"
#include "callerid/call_record.h"
#include "callerid/decoders.h"
#include "callerid/test_call.h"
#include "replay.h"

using test_support::Frame;
using test_support::Hex;
using test_support::Param;
using test_support::Replay;
using Events = std::vector<std::string>;

namespace {

// A bare year carries no month or day for today, so it is used as given: December dates stay in
// 2025, whatever day the tests run.
constexpr int kYear = 2025;

// Rows fill this by position, so the order of the fields matters. An empty string is a demand that
// the field be empty, not a field left unchecked.
struct Expected {
  std::string date, time, number, name, timeCode;
  std::vector<std::string> errors;  // dump texts, in order
  bool callReady = true;
};

struct DecodeCase {
  const char* what;
  std::string text;
  Expected expected;
};

std::string Mdmf(const std::string& params) { return "\n" + Frame(0x80, params); }
std::string Sdmf(const std::string& body) { return "\n" + Frame(0x04, body); }
// Each character goes out as the two hex digits of its code, so "04" becomes 3034. The date must
// have exactly eight characters; other lengths give Error 02.
std::string DateTime(const char* mmddhhmm) { return Param(1, Hex(mmddhhmm)); }
std::string Number(const char* digits) { return Param(2, Hex(digits)); }
std::string Name(const char* name) { return Param(7, Hex(name)); }

// The errors are compared as one list, so a missing, extra or misplaced one fails the row. The
// trace puts the row's label into each failure message.
void ExpectOutcome(const callerid::DecodeOutcome& got, const Expected& want, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_STREQ(got.record.date, want.date.c_str());
  EXPECT_STREQ(got.record.time, want.time.c_str());
  EXPECT_STREQ(got.record.number, want.number.c_str());
  EXPECT_STREQ(got.record.name, want.name.c_str());
  EXPECT_STREQ(got.record.timeCode, want.timeCode.c_str());
  std::vector<std::string> errors;
  for (const callerid::DataError& error : got.errors) errors.push_back(error.dump);
  EXPECT_EQ(errors, want.errors);
  EXPECT_EQ(got.callReady, want.callReady);
}

const std::string kDate = DateTime("04181926");
// Worked from 04181926: hour 19 less 12 gives 7:26 pm. A one-digit hour gets two blanks in front
// here, but one in the formatted line's decoder.
const Expected kFullCall{"04/18/25", "  7:26 pm", "555-123-4567", "JOHN Q SMITH", "1926", {}};

// The order of the parameters matters for the name. A name that follows type 03 or a name reason
// replaces what they set, and 03 after a name leaves it alone. Type 04 sets NAME UNAVAILABLE when
// it ends the message, but leaves the name empty when the date follows.
TEST(DecodeMdmf, Parameters) {
  // Two rows need counting. In \n8004070541420 the name claims 05 bytes, but the text holds 41, 42
  // and a lone 0, so AB is kept and the half pair dropped. In 555-234567 the pair 2D puts the
  // three characters -28 where one digit belongs; 555-28234567 is then cut into 555, -28 and 2345,
  // and the last two digits fall away.
  const std::vector<DecodeCase> cases = {
      {"date, number and name in order", Mdmf(kDate + Number("5551234567") + Name("JOHN Q SMITH")),
       kFullCall},
      {"name before the number", Mdmf(kDate + Name("JOHN Q SMITH") + Number("5551234567")), kFullCall},
      {"date after number and name is still decoded",
       Mdmf(Number("5551234567") + Name("JOHN Q SMITH") + kDate), kFullCall},
      {"private number and name",
       Mdmf(kDate + Param(4, "50") + Param(8, "50")),
       {"04/18/25", "  7:26 pm", "PRIVATE", "PRIVATE", "1926", {}}},
      {"out of area number and name",
       Mdmf(kDate + Param(4, "4F") + Param(8, "4F")),
       {"04/18/25", "  7:26 pm", "OUT OF AREA", "OUT OF AREA", "1926", {}}},
      {"name reason 06 like 08, other reason unavailable",
       Mdmf(Number("5551234567") + Param(6, "41")),
       {"", "", "555-123-4567", "NAME UNAVAILABLE", "", {}}},
      {"number then private name",
       Mdmf(Number("5551234567") + Param(8, "50")),
       {"", "", "555-123-4567", "PRIVATE", "", {}}},
      {"number reason last without name",
       Mdmf(kDate + Param(4, "4F")),
       {"04/18/25", "  7:26 pm", "OUT OF AREA", "NAME UNAVAILABLE", "1926", {}}},
      {"number reason not last leaves the name to what follows",
       Mdmf(Param(4, "4F") + kDate),
       {"04/18/25", "  7:26 pm", "OUT OF AREA", "", "1926", {}}},
      {"number last without name leaves name empty",
       Mdmf(kDate + Number("5551234567")),
       {"04/18/25", "  7:26 pm", "555-123-4567", "", "1926", {}}},
      {"03 with ten digits gives name unavailable",
       Mdmf(kDate + Param(3, Hex("5551234567"))),
       {"04/18/25", "  7:26 pm", "555-123-4567", "NAME UNAVAILABLE", "1926", {}}},
      {"03 after the name keeps the name",
       Mdmf(kDate + Name("ACME WIDGETS") + Param(3, Hex("5550142"))),
       {"04/18/25", "  7:26 pm", "555-0142", "ACME WIDGETS", "1926", {}}},
      {"eleven digits lose the first", Mdmf(Number("15551234567")), {"", "", "555-123-4567", "", "", {}}},
      {"seven digits", Mdmf(Number("5550142")), {"", "", "555-0142", "", "", {}}},
      {"byte 2D shifts the digits", Mdmf(Number("555-234567")), {"", "", "555--28-2345", "", "", {}}},
      {"length value 0 has no parameters", "\n800000", {"", "", "", "", "", {}}},
      {"name padded with blanks is kept whole",
       Mdmf(Number("5551234567") + Name("SMITH JOHN      ")),
       {"", "", "555-123-4567", "SMITH JOHN      ", "", {}}},
      {"name longer than 16 keeps 16",
       Mdmf(Name("ABCDEFGHIJKLMNOPQRST")),
       {"", "", "", "ABCDEFGHIJKLMNOP", "", {}}},
      {"zero bytes add nothing to the name", Mdmf(Param(7, "4100420043")), {"", "", "", "ABC", "", {}}},
      {"control bytes in the name become blanks, so a row stays one line",
       Mdmf(Param(7, "4A09480A4F7F")),
       {"", "", "", "J H O ", "", {}}},
      {"name after a name reason replaces it",
       Mdmf(Number("5551234567") + Param(8, "01") + Name("JOHN")),
       {"", "", "555-123-4567", "JOHN", "", {}}},
      {"name after 03 replaces name unavailable",
       Mdmf(Param(3, Hex("5551234567")) + Name("JOHN")),
       {"", "", "555-123-4567", "JOHN", "", {}}},
      {"reason of two bytes: next parameter read where it starts",
       Mdmf(Param(4, "5050") + Name("JOHN")),
       {"", "", "PRIVATE", "JOHN", "", {}}},
      {"reason without data byte",
       Mdmf(Param(8, "") + Number("5550142")),
       {"", "", "555-0142", "NAME UNAVAILABLE", "", {}}},
      {"name running past the end of the text stops there", "\n8004070541420", {"", "", "", "AB", "", {}}},
      {"non-digit time bytes keep four characters; a negative hour is a morning one",
       Mdmf(Param(1, Hex("0418") + "2D2D3035")),
       {"04/18/25", " -2:08 am", "", "", "-28-", {}}},
  };
  for (const DecodeCase& c : cases) {
    ExpectOutcome(callerid::DecodeMdmfText(c.text, kYear), c.expected, c.what);
  }
}

// A bad date or an unknown type is skipped by its stated length, so later fields are still filled
// and the call completes. A number of the wrong length, under type 02 or 03, stops the decoding:
// callReady is false, but fields decoded before it stay.
TEST(DecodeMdmf, Errors) {
  const std::vector<DecodeCase> cases = {
      {"date of length 7: skipped, the rest decoded",
       Mdmf(Param(1, Hex("0418192")) + Number("5551234567") + Name("JOHN Q SMITH")),
       {"", "", "555-123-4567", "JOHN Q SMITH", "", {"Error 02 in Caller ID Data"}}},
      {"date of length 9: skipped whole, the rest decoded",
       Mdmf(Param(1, Hex("041819265")) + Number("5551234567") + Name("JOHN Q SMITH")),
       {"", "", "555-123-4567", "JOHN Q SMITH", "", {"Error 02 in Caller ID Data"}}},
      {"date of length 0",
       Mdmf(Param(1, "") + Number("5551234567")),
       {"", "", "555-123-4567", "", "", {"Error 02 in Caller ID Data"}}},
      {"number of length 9 ends the decoding",
       Mdmf(kDate + Number("555123456") + Name("JOHN Q SMITH")),
       {"04/18/25", "  7:26 pm", "", "", "1926", {"Error 03 in Caller ID Data"}, false}},
      {"03 of length 9 ends the decoding",
       Mdmf(Name("JOHN") + Param(3, Hex("555123456"))),
       {"", "", "", "JOHN", "", {"Error 04 in Caller ID Data"}, false}},
      {"unknown type is skipped by its length",
       Mdmf(kDate + Param(0x0B, "FF") + Number("5551234567") + Name("JOHN Q SMITH")),
       {"04/18/25", "  7:26 pm", "555-123-4567", "JOHN Q SMITH", "1926", {"Error 99 in Caller ID Data"}}},
      {"two errors in turn",
       Mdmf(Param(1, "3034") + Param(0x05, "") + Number("5550142")),
       {"", "", "555-0142", "", "", {"Error 02 in Caller ID Data", "Error 99 in Caller ID Data"}}},
  };
  for (const DecodeCase& c : cases) {
    ExpectOutcome(callerid::DecodeMdmfText(c.text, kYear), c.expected, c.what);
  }
}

TEST(DecodeMdmf, TwelveHourTimeTable) {
  struct Row {
    const char* hhmm;
    const char* time;
  };
  // The rows sit on both sides of each change: 00 becomes 12 am, 12 stays but turns pm, and from
  // 13 on 12 is taken off. The code keeps the 24-hour form.
  for (const Row& row : {Row{"0005", "12:05 am"}, Row{"0905", "  9:05 am"}, Row{"1005", "10:05 am"},
                         Row{"1105", "11:05 am"}, Row{"1205", "12:05 pm"}, Row{"1305", "  1:05 pm"},
                         Row{"2105", "  9:05 pm"}, Row{"2205", "10:05 pm"}, Row{"2359", "11:59 pm"}}) {
    // The joined string is a temporary that lives until the whole statement ends, so the pointer
    // from c_str() is still good inside DateTime.
    callerid::DecodeOutcome got =
        callerid::DecodeMdmfText(Mdmf(DateTime((std::string("0101") + row.hhmm).c_str())), kYear);
    EXPECT_STREQ(got.record.time, row.time) << row.hhmm;
    EXPECT_STREQ(got.record.timeCode, row.hhmm);
  }
}

TEST(DecodeMdmf, YearIsTwoDigitsOfTheClock) {
  // The year is cut to its last two digits with the zero kept, so 2000 and 2100 both give 00.
  for (auto [year, date] :
       {std::pair{1995, "12/31/95"}, std::pair{2000, "12/31/00"}, std::pair{2005, "12/31/05"},
        std::pair{2025, "12/31/25"}, std::pair{2100, "12/31/00"}}) {
    EXPECT_STREQ(callerid::DecodeMdmfText(Mdmf(DateTime("12310000")), year).record.date, date) << year;
  }
}

TEST(DecodeMdmf, BuiltInTestCallDecodesDespiteItsShortLength) {
  ASSERT_EQ(std::string(callerid::kTestCallMessage).size(), 85u);
  ExpectOutcome(callerid::DecodeMdmfText(callerid::kTestCallMessage, kYear),
                {"04/18/25", "  7:26 pm", callerid::kTestCallNumber, callerid::kTestCallName, "1926", {}},
                "test call");
}

// The date takes eight bytes, so the length of what is left decides: 10, 7 or 11 bytes are a
// number, and one byte is a reason, 50 for P or 4F for O. Four or none give Error 08; the date and
// time stay, but the name is not set to NAME UNAVAILABLE.
TEST(DecodeSdmf, NumberPartByLength) {
  const std::string date = Hex("04181926");
  const std::vector<DecodeCase> cases = {
      {"ten digits",
       Sdmf(date + Hex("5551234567")),
       {"04/18/25", "  7:26 pm", "555-123-4567", "NAME UNAVAILABLE", "1926", {}}},
      {"seven digits",
       Sdmf(date + Hex("5550142")),
       {"04/18/25", "  7:26 pm", "555-0142", "NAME UNAVAILABLE", "1926", {}}},
      {"eleven digits",
       Sdmf(date + Hex("15551234567")),
       {"04/18/25", "  7:26 pm", "555-123-4567", "NAME UNAVAILABLE", "1926", {}}},
      {"private", Sdmf(date + "50"), {"04/18/25", "  7:26 pm", "PRIVATE", "NAME UNAVAILABLE", "1926", {}}},
      {"out of area",
       Sdmf(date + "4F"),
       {"04/18/25", "  7:26 pm", "OUT OF AREA", "NAME UNAVAILABLE", "1926", {}}},
      {"four bytes is Error 08",
       Sdmf(date + Hex("5551")),
       {"04/18/25", "  7:26 pm", "", "", "1926", {"Error 08 in Caller ID Data"}, false}},
      {"no number part is Error 08",
       Sdmf(date),
       {"04/18/25", "  7:26 pm", "", "", "1926", {"Error 08 in Caller ID Data"}, false}},
  };
  for (const DecodeCase& c : cases) {
    ExpectOutcome(callerid::DecodeSdmfText(c.text, kYear), c.expected, c.what);
  }
}

// A formatted line from its line feed: hour, minute, half of the day and the
// first of the number's characters vary.
std::string Formatted(const char* hh, const char* mm, char half, const char* number) {
  // Counted from the line feed as 0, the hour falls at 18, the colon at 20, the half of the day at
  // 24 and the number at 33. A one-character hh or mm would move everything after it.
  return std::string("\n01     04/18     ") + hh + ":" + mm + " " + half + "        " + number + "\r\n";
}

// The time text keeps the hour as sent, with a leading 0 made a blank, while the code goes to 24
// hours: 07 P gives 19, 12 P stays 12 and 12 A gives 00. For 99 P, 99 plus 12 is 111, so the code
// 11126 is cut to 1112.
TEST(DecodeFormatted, Fields) {
  // One literal is split after \x7f because a hex escape takes in every hex digit that follows,
  // and the 7 would become part of it.
  const std::vector<DecodeCase> cases = {
      {"afternoon",
       Formatted("07", "26", 'P', "555-123-4567"),
       {"04/18/25", " 7:26 pm", "555-123-4567", "NAME UNAVAILABLE", "1926", {}}},
      {"noon",
       Formatted("12", "26", 'P', "555 123 4567"),
       {"04/18/25", "12:26 pm", "555-123-4567", "NAME UNAVAILABLE", "1226", {}}},
      {"midnight",
       Formatted("12", "26", 'A', "555-123-4567"),
       {"04/18/25", "12:26 am", "555-123-4567", "NAME UNAVAILABLE", "0026", {}}},
      {"morning",
       Formatted("09", "05", 'A', "555-123-4567"),
       {"04/18/25", " 9:05 am", "555-123-4567", "NAME UNAVAILABLE", "0905", {}}},
      {"out of area",
       Formatted("10", "05", 'A', "O           "),
       {"04/18/25", "10:05 am", "OUT OF AREA", "NAME UNAVAILABLE", "1005", {}}},
      {"private",
       Formatted("10", "05", 'A', "P           "),
       {"04/18/25", "10:05 am", "PRIVATE", "NAME UNAVAILABLE", "1005", {}}},
      {"lower-case p is Error 20, the call completes",
       Formatted("07", "26", 'p', "555-123-4567"),
       {"04/18/25", "", "555-123-4567", "NAME UNAVAILABLE", "", {"Error 20 in Caller ID Data"}}},
      {"hour off the clock keeps a four-character code",
       Formatted("99", "26", 'P', "555-123-4567"),
       {"04/18/25", "99:26 pm", "555-123-4567", "NAME UNAVAILABLE", "1112", {}}},
      {"tab, line feed and carriage return at the date and number become blanks",
       "\n01     0\t/1\n     07:26 P        5\r5-123-45\x7f"
       "7\r\n",
       {"0 /1 /25", " 7:26 pm", "5 5-123-45 7", "NAME UNAVAILABLE", "1926", {}}},
      {"line shorter than its positions",
       "\n01     04/18     07:26 P        555-1",
       {"04/18/25", " 7:26 pm", "555-1", "NAME UNAVAILABLE", "1926", {}}},
  };
  for (const DecodeCase& c : cases) {
    ExpectOutcome(callerid::DecodeFormattedText(c.text, kYear), c.expected, c.what);
  }
}

// The handlers as the main window runs them: status line, dump and call in
// the order they happen.
TEST(DecoderHandlers, ReportEachErrorThenCompleteTheCall) {
  Replay replay;
  std::string message = Mdmf(Param(1, "3034") + Param(0x05, "") + Number("5550142"));
  // std::string::copy writes no terminating zero, so the next line must add it or older text in
  // the buffer would follow the message.
  message.copy(szCallerData, message.size());
  szCallerData[message.size()] = '\0';
  DecodeMdmf();
  // Type 05 is unknown: its status line reads Caller ID data error, while its dump says Error 99.
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(test_support::Events(), (Events{"status: Error 02 in Caller ID Data",
                                            "status: Caller ID data error", "call: ||555-0142|"}));
  std::string dump = replay.DumpText();
  std::size_t first = dump.find("Error 02 in Caller ID Data");
  std::size_t second = dump.find("Error 99 in Caller ID Data");
  // Both texts must be found before their order is checked: npos is the largest value, so a
  // missing second text would pass the less-than test.
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(first, second);
  EXPECT_NE(dump.find(message), std::string::npos) << "the dump shows the message";
}

TEST(DecoderHandlers, ErrorThatEndsTheDecodingSendsNoCall) {
  Replay replay;
  std::string message = Sdmf(Hex("04181926") + Hex("5551"));
  message.copy(szCallerData, message.size());
  szCallerData[message.size()] = '\0';
  DecodeSdmf();
  EXPECT_EQ(test_support::Events(), Events{"status: Error 08 in Caller ID Data"});
}

TEST(DecoderHandlers, EveryDecodingEmptiesTheRecordFirst) {
  Replay replay;
  callerid::LoadTestCallMessage();
  DecodeMdmf();
  ASSERT_STREQ(CallRecord.name, callerid::kTestCallName);
  std::string empty = "\n800000";
  empty.copy(szCallerData, empty.size());
  szCallerData[empty.size()] = '\0';
  DecodeMdmf();
  EXPECT_EQ(test_support::Events(), (Events{std::string("call: 04/18/25|  7:26 pm|") +
                                                callerid::kTestCallNumber + "|" + callerid::kTestCallName,
                                            "call: |||"}));
  // The call row has no place for the time code, so it is checked in the record itself.
  EXPECT_STREQ(CallRecord.timeCode, "");
}

}  // namespace
