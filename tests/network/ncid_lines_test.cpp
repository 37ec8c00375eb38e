// NCID's lines, Vantu's fields and the calls missed while disconnected, as
// tables of cases.
#include "network/ncid_lines.h"
#include "callerid/decode_fields.h"
#include "network/call_fields.h"
#include "network/connection_bounds.h"
#include "network/line_splitter.h"
#include "network/recover_calls.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include <string>
#include <vector>

namespace network {
namespace {

// A row is one raw line and what must come back from it. The call is compared whole, so a field
// the line lacks has to read as empty; it cannot be passed over unnoticed.
struct ParseCase {
  const char* name;
  const char* line;
  ServerLineKind kind;
  // Filled by position: date, time, line, number, mesg, name. That is also the order
  // FormatCallLine writes, DATE, TIME, LINE, NMBR, MESG, NAME.
  NcidCall call;
};

class ParseServerLineTest : public ::testing::TestWithParam<ParseCase> {};

// Checks the kind apart from the fields, because a line can have a good label and no fields: "CID:
// garbage" is still a kCall, with an empty call.
TEST_P(ParseServerLineTest, ReadsKindAndFieldsByName) {
  const ParseCase& c = GetParam();
  const ServerLine parsed = ParseServerLine(c.line);
  EXPECT_EQ(parsed.kind, c.kind);
  EXPECT_EQ(parsed.call, c.call);
}

// The lambda at the end turns each row's name into the test's name, so names must be unique and
// hold only letters, digits or underscores, as gtest demands. In the rows, an empty {} expects
// every field to be empty. The gateway rows carry well-formed fields and still expect {}, so a
// line of kind kOther must not leave half-read values behind.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseServerLineTest,
    ::testing::Values(
        ParseCase{"Call",
                  "CID: *DATE*12252026*TIME*1930*LINE*POTS*NMBR*4075551212*MESG*NONE*NAME*JOHN DOE*",
                  ServerLineKind::kCall,
                  {"12252026", "1930", "POTS", "4075551212", "NONE", "JOHN DOE"}},
        ParseCase{"LoggedCall",
                  "CIDLOG: *DATE*06022002*TIME*0923*LINE*-*NMBR*4075551212*MESG*NONE*NAME*WIRELESS CALL*",
                  ServerLineKind::kLoggedCall,
                  {"06022002", "0923", "-", "4075551212", "NONE", "WIRELESS CALL"}},
        // Later servers add fields and change their order.
        ParseCase{"ReorderedWithNewFields",
                  "CID: "
                  "*DATE*01032003*TIME*1254*NTYPE*CELL*LINE*-*NMBR*9415557218*FNMBR*941-555-7218*MESG*NONE*"
                  "NAME*SARASOTA, FL*CTRY*US*",
                  ServerLineKind::kCall,
                  {"01032003", "1254", "-", "9415557218", "NONE", "SARASOTA, FL"}},
        ParseCase{"OldLineWithoutLabel",
                  "CID: *DATE*01032003*TIME*1254*NMBR*9415557218*MESG*NONE*NAME*SARASOTA*",
                  ServerLineKind::kCall,
                  {"01032003", "1254", "", "9415557218", "NONE", "SARASOTA"}},
        ParseCase{"MissingFieldsAndNoClosingStar",
                  "CID: *NMBR*5551776*NAME*SEVEN",
                  ServerLineKind::kCall,
                  {"", "", "", "5551776", "", "SEVEN"}},
        ParseCase{"NoFieldsAtAll", "CID: garbage", ServerLineKind::kCall, {}},
        ParseCase{"Greeting", "200 Server: ncidd (NCID) 1.0", ServerLineKind::kGreeting, {}},
        ParseCase{"EndOfLog", "250 End of call log", ServerLineKind::kEndOfLog, {}},
        ParseCase{"LogNotSent", "251 Call log not sent", ServerLineKind::kEndOfLog, {}},
        ParseCase{"EndOfStartup", "300 End of connection startup", ServerLineKind::kEndOfStartup, {}},
        ParseCase{"HungUp",
                  "HUP: *DATE*07142011*TIME*0915*LINE*VOIP*NMBR*1407*MESG*NONE*NAME*X*",
                  ServerLineKind::kHungUp,
                  {"07142011", "0915", "VOIP", "1407", "NONE", "X"}},
        ParseCase{"LoggedHungUp",
                  "HUPLOG: *DATE*12012015*TIME*0105*LINE*HOME*NMBR*8005551212*MESG*NONE*NAME*TELEMARKETER*",
                  ServerLineKind::kLoggedHungUp,
                  {"12012015", "0105", "HOME", "8005551212", "NONE", "TELEMARKETER"}},
        // A forwarding gateway's lines are for the server alone.
        ParseCase{"GatewayCall", "+CID: *DATE*12012015*NMBR*1*", ServerLineKind::kOther, {}},
        ParseCase{"GatewayHungUp", "+HUP: *DATE*12012015*NMBR*1*", ServerLineKind::kOther, {}},
        ParseCase{"Option", "OPT: hangup-1", ServerLineKind::kOther, {}},
        ParseCase{"LowerCaseLabel", "cid: *NMBR*1*", ServerLineKind::kOther, {}},
        ParseCase{"Empty", "", ServerLineKind::kOther, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Goes out and back: the written line is first compared byte for byte, then parsed and compared
// with the call it came from. The name has letters outside ASCII to show that UTF-8 passes through
// both ways unchanged.
TEST(FormatCallLineTest, WritesFieldsInNcidOrderAndParsesBack) {
  const NcidCall call{"12252026", "0705", "-", "4075551212", "NONE", "Vähälä"};
  const std::string line = FormatCallLine("CID", call);
  EXPECT_EQ(line, "CID: *DATE*12252026*TIME*0705*LINE*-*NMBR*4075551212*MESG*NONE*NAME*Vähälä*");
  EXPECT_EQ(ParseServerLine(line).call, call);
  // The label passed in is all that differs here, and it alone turns the same fields into a logged
  // call.
  EXPECT_EQ(ParseServerLine(FormatCallLine("CIDLOG", call)).kind, ServerLineKind::kLoggedCall);
}

TEST(FormatCallLineTest, NoValueCanBreakItsFieldOrTheLine) {
  // The name tries to add a second NMBR field, end the line and begin a CID line of its own. The
  // three empty values test the other end: what is written for nothing.
  const NcidCall call{"12252026", "0705", "", "", "", "A*NMBR*666\r\nCID: *X"};
  const std::string line = FormatCallLine("CID", call);
  // A receiver cuts its input at line feeds, so one left in a value would make the rest of the
  // name a line of its own.
  EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
  const NcidCall back = ParseServerLine(line).call;
  // The empty number was written as "NO NUMBER", so the 666 inside the name did not take its
  // place. Empty line and mesg likewise come back as "-" and "NONE".
  EXPECT_EQ(back.number, "NO NUMBER");
  // Each star, carriage return and line feed becomes one space, and nothing is removed: "\r\n"
  // gives the two spaces before "CID:", and the star after "CID: " gives the second space before
  // X.
  EXPECT_EQ(back.name, "A NMBR 666  CID:  X");
  EXPECT_EQ(back.line, "-");
  EXPECT_EQ(back.mesg, "NONE");
}

TEST(HelloLineTest, CarriesTheServePortAndNothingElseIsTakenForIt) {
  // Port 0 on the next line is a value of its own, read back as 0; a line that carries no port
  // gives -1. Callers have to keep the two apart.
  EXPECT_EQ(ParseHelloServePort(FormatHelloLine(3333)), 3333);
  EXPECT_EQ(ParseHelloServePort(FormatHelloLine(0)), 0);
  // The version is joined to the text at compile time, so VANTU_VERSION has to be a string
  // literal.
  EXPECT_EQ(FormatHelloLine(3333), "HELLO: IDENT: client vantu " VANTU_VERSION " 3333");
  EXPECT_EQ(ParseHelloServePort("HELLO: IDENT: client vantu 1.0 3333"), 3333) << "an older Vantu";
  // Each line misses in one way: another client's name, a space with no port after it, a version
  // alone, two spaces where the version belongs, a port above 65535, digits followed by a letter,
  // and a line that is no HELLO. None may give part of a number, such as 12 from "12x".
  for (const char* line :
       {"HELLO: IDENT: client ncid 1.11", "HELLO: IDENT: client vantu 1.0 ", "HELLO: IDENT: client vantu 1.0",
        "HELLO: IDENT: client vantu  3333", "HELLO: IDENT: client vantu 1.0 99999",
        "HELLO: IDENT: client vantu 1.0 12x", "MSG: hello"})
    EXPECT_EQ(ParseHelloServePort(line), -1) << line;
}

TEST(HelloLineTest, ReadsIdentsAndCommandsAsNcidsClientsSendThem) {
  using Kind = HelloLine::Kind;
  // The space after each colon may be missing and spaces at the end are dropped, but the label
  // must be in capitals and begin the line. An unknown command such as "reboot" still reads as
  // kCommand with its text: the parser reports what was asked and leaves it to the caller to act
  // on it or not.
  const struct {
    const char* line;
    Kind kind;
    const char* text;
  } cases[] = {
      {"HELLO: IDENT: client ncid 1.16", Kind::kIdent, "client ncid 1.16"},
      {"HELLO: IDENT: client food timer 1.1", Kind::kIdent, "client food timer 1.1"},
      {"HELLO: CMD: no_log", Kind::kCommand, "no_log"},
      {"HELLO:CMD:no_log  ", Kind::kCommand, "no_log"},
      {"HELLO: CMD: reboot", Kind::kCommand, "reboot"},
      {"HELLO: something else", Kind::kNone, ""},
      {"hello: CMD: no_log", Kind::kNone, ""},
      {"MSG: HELLO: CMD: no_log", Kind::kNone, ""},
      {"", Kind::kNone, ""},
  };
  for (const auto& c : cases) {
    // For kNone the text must be empty as well, so nothing of a refused line is handed on.
    const HelloLine hello = ParseHelloLine(c.line);
    EXPECT_EQ(hello.kind, c.kind) << c.line;
    EXPECT_EQ(hello.text, c.text) << c.line;
  }
}

TEST(MessageLineTest, ReadsAClientsMessageAndWritesItAsTheServerSendsIt) {
  // NcidMessage is filled by position as text, date, time, name, number, line, type. Name comes
  // before number here, the reverse of NcidCall, so values are easily put in the wrong place.
  const struct {
    const char* line;
    // nullopt stands for a line that is no message: another label, or no text before the fields.
    // "MSG: ###DATE*12012015*" has a field but no text and is refused.
    std::optional<NcidMessage> message;
  } cases[] = {
      {"MSG: Food Ready", NcidMessage{"Food Ready", "", "", "", "", "", ""}},
      {"MSG: This is a user message "
       "###DATE*12012015*TIME*0028*NAME*JOHN*NMBR*4075551212*LINE*HOME*MTYPE*OUT*",
       NcidMessage{"This is a user message", "12012015", "0028", "JOHN", "4075551212", "HOME", "OUT"}},
      {"MSG:   spaced   ###", NcidMessage{"spaced", "", "", "", "", "", ""}},
      {"MSG: ###DATE*12012015*", std::nullopt},
      {"MSG:", std::nullopt},
      {"MSGLOG: old", std::nullopt},
      {"CID: *NMBR*1*", std::nullopt},
  };
  // Clients set the fields off with ###, while the server's own lines below use ***. The text is
  // trimmed, so "  spaced   ###" gives "spaced" with every field empty.
  for (const auto& c : cases) EXPECT_EQ(ParseClientMessage(c.line), c.message) << c.line;

  // As a client reads a server's message, sent now or from its log.
  const struct {
    // Here the text itself may hold colons, brackets and numbers; the fields begin only at the
    // three stars. A message without text becomes kOther rather than an empty message.
    const char* line;
    ServerLineKind kind;
    NcidMessage message;
  } served[] = {
      {"MSG: Caller ID Logfile too big: (95000 > 90000) bytes "
       "***DATE*12012015*TIME*0028*NAME*-*NMBR*-*LINE*-*MTYPE*-*",
       ServerLineKind::kMessage,
       {"Caller ID Logfile too big: (95000 > 90000) bytes", "12012015", "0028", "-", "-", "-", "-"}},
      {"MSG: Too many clients connected: 25",
       ServerLineKind::kMessage,
       {"Too many clients connected: 25", "", "", "", "", "", ""}},
      {"MSGLOG: This is a user message ***DATE*12012015*TIME*0030*NAME*JOHN*NMBR*4075551212*LINE*HOME*"
       "MTYPE*IN*",
       ServerLineKind::kLoggedMessage,
       {"This is a user message", "12012015", "0030", "JOHN", "4075551212", "HOME", "IN"}},
      {"MSGLOG: Previous message",
       ServerLineKind::kLoggedMessage,
       {"Previous message", "", "", "", "", "", ""}},
      {"MSG:  ***DATE*1*", ServerLineKind::kOther, {}},
      {"MSGLOG:", ServerLineKind::kOther, {}},
      {"+MSG: from a gateway ***DATE*1*", ServerLineKind::kOther, {}},
  };
  for (const auto& c : served) {
    const ServerLine parsed = ParseServerLine(c.line);
    EXPECT_EQ(parsed.kind, c.kind) << c.line;
    EXPECT_EQ(parsed.message, c.message) << c.line;
  }

  EXPECT_EQ(FormatMessageLine("MSG", {"Food Ready", "12012015", "0028", "", "", "", ""}),
            "MSG: Food Ready ***DATE*12012015*TIME*0028*NAME*NO NAME*NMBR*NO-NUMBER*LINE*NO-LINE*MTYPE*-*");
  // The text holds a *** of its own, which a reader would take for the start of the fields. Its
  // stars and line breaks turn into spaces one for one, so the only *** left is the one the
  // formatter writes. The star inside the name goes the same way, and the empty date and time
  // become "-".
  const std::string hostile =
      FormatMessageLine("MSG", {"a***DATE*1\r\nCID: *x", "", "", "N*AME", "", "", ""});
  EXPECT_EQ(hostile,
            "MSG: a   DATE 1  CID:  x ***DATE*-*TIME*-*NAME*N AME*NMBR*NO-NUMBER*LINE*NO-LINE*MTYPE*-*");
}

TEST(RingLineTest, ReadsTheCountAndHowTheRingingEnded) {
  // Counts from 0 up are accepted, and of the negative ones just -1 and -2; -3 is refused. So are
  // a word, an empty value, a missing field and a number too large for an int. A refused line
  // reports ring 0, which is also a valid count, so the kind must be looked at before the ring.
  const struct {
    const char* line;
    ServerLineKind kind;
    int ring;
  } cases[] = {
      {"CIDINFO: *LINE*1*RING*4*TIME*16:20:05*", ServerLineKind::kRing, 4},
      {"CIDINFO: *LINE*POTS*RING*0*TIME*16:20:05*", ServerLineKind::kRing, 0},
      {"CIDINFO: *LINE*VOIP*RING*-1*TIME*16:20:05*", ServerLineKind::kRing, -1},
      {"CIDINFO: *LINE*VOIP*RING*-2*TIME*16:20:05*", ServerLineKind::kRing, -2},
      {"CIDINFO:*LINE*-*RING*12*TIME*16:20:05*", ServerLineKind::kRing, 12},
      {"CIDINFO: *LINE*VOIP*RING*-3*TIME*16:20:05*", ServerLineKind::kOther, 0},
      {"CIDINFO: *LINE*1*RING*four*TIME*16:20:05*", ServerLineKind::kOther, 0},
      {"CIDINFO: *LINE*1*RING**", ServerLineKind::kOther, 0},
      {"CIDINFO: *LINE*1*TIME*16:20:05*", ServerLineKind::kOther, 0},
      {"CIDINFO: *LINE*1*RING*99999999999999*", ServerLineKind::kOther, 0},
      {"+CIDINFO: *LINE*1*RING*4*TIME*16:20:05*", ServerLineKind::kOther, 0},
  };
  for (const auto& c : cases) {
    const ServerLine parsed = ParseServerLine(c.line);
    EXPECT_EQ(parsed.kind, c.kind) << c.line;
    EXPECT_EQ(parsed.ring, c.ring) << c.line;
  }
  // The ring's line is kept, "-" when the line names none; what Vantu sends
  // reads back, a line label that would break the line made harmless.
  EXPECT_EQ(ParseServerLine(cases[1].line).call.line, "POTS");
  EXPECT_EQ(ParseServerLine("CIDINFO: *RING*2*TIME*16:20:05*").call.line, "-");
  // The line label may be left out of the call; the -1 must survive the trip as a negative number.
  EXPECT_EQ(ParseServerLine(FormatRingLine(-1, "16:20:05")).ring, -1);
  EXPECT_EQ(FormatRingLine(2, "16:20:05", "HOME"), "CIDINFO: *LINE*HOME*RING*2*TIME*16:20:05*");
  // The label brings a RING field of its own with the value 9. The ring still reads as 3, so the
  // label stayed one value and did not become further fields.
  const ServerLine odd = ParseServerLine(FormatRingLine(3, "16:20:05", "A*RING*9\r\n"));
  EXPECT_EQ(odd.ring, 3);
  EXPECT_EQ(odd.call.line.find('*'), std::string::npos) << odd.call.line;
}

// Each kind of a log's row goes out with its own label and reads back as it went.
TEST(LoggedRowTest, EachKindHasItsLabelAndReadsBack) {
  // Every field has a value, as FormatCallLine would write "NONE" or "-" for an empty one and the
  // row would not come back equal.
  const NcidCall call{"12012015", "0105", "-", "8005551212", "NONE", "TELEMARKETER"};
  // Dashes and not empty strings, for the same reason: FormatMessageLine puts words such as
  // NO-NUMBER in place of empty fields.
  const NcidMessage message{"Food Ready", "12012015", "0028", "-", "-", "-", "-"};
  const struct {
    // A row has room for both a call and a message, and its kind tells which one counts. The other
    // stays empty.
    LoggedRow row;
    const char* label;
    ServerLineKind kind;
  } cases[] = {
      {{LoggedRow::Kind::kCall, call, {}}, "CIDLOG: ", ServerLineKind::kLoggedCall},
      {{LoggedRow::Kind::kHungUp, call, {}}, "HUPLOG: ", ServerLineKind::kLoggedHungUp},
      {{LoggedRow::Kind::kMessage, {}, message}, "MSGLOG: ", ServerLineKind::kLoggedMessage},
  };
  for (const auto& c : cases) {
    const std::string line = FormatLoggedRow(c.row);
    EXPECT_TRUE(line.starts_with(c.label)) << line;
    const ServerLine parsed = ParseServerLine(line);
    EXPECT_EQ(parsed.kind, c.kind) << line;
    // Both halves are compared for every kind, so reading a message must leave the call empty, and
    // reading a call must leave the message empty.
    EXPECT_EQ(parsed.call, c.row.call) << line;
    EXPECT_EQ(parsed.message, c.row.message) << line;
  }
}

TEST(ApiLineTest, ReadsTheVersionInEitherFormServersSend) {
  // The code 210 alone makes a line kApi. The version is looked for afterwards and is empty when
  // the text has none, so a caller must be ready for kApi without a version.
  const struct {
    const char* line;
    const char* api;
  } cases[] = {
      {"210 API 1.5 Feature Set 1 2 3 4 5", "1.5"},
      {"210 API: 1.3 Feature Set 1 2 3 4", "1.3"},
      {"210 API 1.0", "1.0"},
      {"210 Something else", ""},
      {"210", ""},
  };
  for (const auto& c : cases) {
    const ServerLine line = ParseServerLine(c.line);
    EXPECT_EQ(line.kind, ServerLineKind::kApi) << c.line;
    EXPECT_EQ(line.api, c.api) << c.line;
  }
  // Vantu's own API line has to be readable by Vantu's own client.
  EXPECT_EQ(ParseServerLine(kApiLine).api, "1.5");
}

// Builds a record as the modem side would leave it. Clearing comes first: done after the fields
// were set it would wipe them, and left out it would leave the fields not passed here in an
// unknown state.
CallRecordData Record(const char* date, const char* time, const char* number, const char* name,
                      const char* timeCode) {
  CallRecordData r;
  callerid::ClearCallRecord(r);
  callerid::SetField(r.date, date);
  callerid::SetField(r.time, time);
  callerid::SetField(r.number, number);
  callerid::SetField(r.name, name);
  callerid::SetField(r.timeCode, timeCode);
  return r;
}

// A record in Vantu's form and the NCID call it must turn into. An empty timeCode is allowed and
// makes the test cover the time taken from the text instead.
struct ToNcidCase {
  const char* name;
  CallRecordData record;
  NcidCall call;
};

class CallFromRecordTest : public ::testing::TestWithParam<ToNcidCase> {};

TEST_P(CallFromRecordTest, MapsVantuFieldsAsNcidWritesThem) {
  EXPECT_EQ(CallFromRecord(GetParam().record), GetParam().call);
}

// "12/25/26" becomes "12252026", so the two-digit year is taken as 20xx. The OutOfArea row has no
// timeCode, and "0900" must then come from " 9:00 am". Phone numbers lose their dashes, "OUT OF
// AREA" gains them, and an empty number becomes "NO NUMBER". In the Latin-1 name each \xE4 is one
// byte that grows to two in UTF-8; a hex escape swallows any hex digits after it, so the next
// letter must not be one of a to f.
INSTANTIATE_TEST_SUITE_P(
    Records, CallFromRecordTest,
    ::testing::Values(ToNcidCase{"Local",
                                 Record("12/25/26", "  7:26 pm", "407-555-1212", "JOHN DOE", "1926"),
                                 {"12252026", "1926", "-", "4075551212", "NONE", "JOHN DOE"}},
                      ToNcidCase{"SevenDigits",
                                 Record("01/02/26", "12:05 am", "555-1776", "X", "0005"),
                                 {"01022026", "0005", "-", "5551776", "NONE", "X"}},
                      ToNcidCase{"Private",
                                 Record("01/02/26", "12:05 pm", "PRIVATE", "PRIVATE", "1205"),
                                 {"01022026", "1205", "-", "PRIVATE", "NONE", "PRIVATE"}},
                      ToNcidCase{"OutOfArea",
                                 Record("01/02/26", " 9:00 am", "OUT OF AREA", "OUT OF AREA", ""),
                                 {"01022026", "0900", "-", "OUT-OF-AREA", "NONE", "OUT-OF-AREA"}},
                      ToNcidCase{"NoName",
                                 Record("01/02/26", " 9:00 am", "", "NAME UNAVAILABLE", "0900"),
                                 {"01022026", "0900", "-", "NO NUMBER", "NONE", "NO NAME"}},
                      // The modem's bytes are Latin-1; NCID's lines are UTF-8.
                      ToNcidCase{"Latin1Name",
                                 Record("01/02/26", " 9:00 am", "555-1776", "V\xE4h\xE4l\xE4", "0900"),
                                 {"01022026", "0900", "-", "5551776", "NONE", "Vähälä"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CallFromLogRowTest, ReadsCallRowsAndRefusesOthers) {
  // A log row is date, time, number and name with tabs between them. The name in it is already
  // UTF-8 and passes unchanged.
  const auto call = CallFromLogRow("12/25/26\t11:05 am\t407-555-1212\tVähälä");
  ASSERT_TRUE(call.has_value());
  EXPECT_EQ(*call, (NcidCall{"12252026", "1105", "-", "4075551212", "NONE", "Vähälä"}));
  // Noon is the edge of the 12-hour clock: 12:00 pm is 1200, not 2400.
  EXPECT_EQ(CallFromLogRow("12/25/26\t12:00 pm\tOUT OF AREA\tNAME UNAVAILABLE")->time, "1200");
  // Refused in turn: a row with no tabs, a time without am or pm, an hour above 12, a date without
  // its leading zeros, a row with no name field, and an empty row. A log holds more than calls, so
  // such rows must give nothing and not a half-filled call.
  for (const char* row : {"     Paged 555-1212 with 000.", "12/25/26\t7:26\t1\tX", "12/25/26\t13:05 pm\t1\tX",
                          "1/5/26\t 7:26 pm\t1\tX", "12/25/26\t 7:26 pm\t1", ""})
    EXPECT_FALSE(CallFromLogRow(row).has_value()) << row;
}

// The opposite way to ToNcidCase: an NCID call and the five texts of the record made from it.
// recordName is the caller's name, as name is already taken by the test's own.
struct ToVantuCase {
  const char* name;
  NcidCall call;
  const char* date;
  const char* time;
  const char* timeCode;
  const char* number;
  const char* recordName;
};

class RecordFromCallTest : public ::testing::TestWithParam<ToVantuCase> {};

TEST_P(RecordFromCallTest, FillsVantuRecord) {
  const ToVantuCase& c = GetParam();
  // This clock should show only where a call's own date or time cannot be used. No row sends this
  // date or time itself, so seeing 12/24/26 or 2359 in a result proves that the clock was used.
  const ClockReading now{2026, 12, 24, 23, 59};
  const CallRecordData r = RecordFromCall(c.call, now);
  // The record's fields are character arrays; EXPECT_STREQ compares their text, where EXPECT_EQ
  // would compare addresses.
  EXPECT_STREQ(r.date, c.date);
  EXPECT_STREQ(r.time, c.time);
  EXPECT_STREQ(r.timeCode, c.timeCode);
  EXPECT_STREQ(r.number, c.number);
  EXPECT_STREQ(r.name, c.recordName);
}

// Ten digits are grouped 3-3-4, seven 3-4, and a leading 1 stands apart; nine digits stay as sent.
// ANONYMOUS as a number becomes PRIVATE, yet "Unavailable" as a name is kept.
// LongNumberLeavesAModemsName has a number of 60 characters: 79 - 8 - 9 - 60 - 3 is -1, so the
// floor of 16 decides the name's length. The last row goes back from UTF-8 to Latin-1 and turns
// the control byte \x01 into a space.
INSTANTIATE_TEST_SUITE_P(
    Calls, RecordFromCallTest,
    ::testing::Values(
        ToVantuCase{"TenDigits",
                    {"12252026", "1926", "-", "4075551212", "NONE", "JOHN DOE"},
                    "12/25/26",
                    "  7:26 pm",
                    "1926",
                    "407-555-1212",
                    "JOHN DOE"},
        // The server kept the 1: so does the row.
        ToVantuCase{"ElevenDigitsKeepTheOne",
                    {"12012008", "0001", "-", "14075552120", "NONE", "NO NAME"},
                    "12/01/08",
                    "12:01 am",
                    "0001",
                    "1-407-555-2120",
                    "NAME UNAVAILABLE"},
        ToVantuCase{"SevenDigits",
                    {"07142005", "2020", "1212", "5551776", "NONE", "SEVEN"},
                    "07/14/05",
                    "  8:20 pm",
                    "2020",
                    "555-1776",
                    "SEVEN"},
        ToVantuCase{"OtherLengthsAsSent",
                    {"12012008", "1200", "-", "075552120", "NONE", "NINE"},
                    "12/01/08",
                    "12:00 pm",
                    "1200",
                    "075552120",
                    "NINE"},
        ToVantuCase{"OutOfArea",
                    {"08012002", "1025", "-", "OUT-OF-AREA", "NONE", "OUT-OF-AREA"},
                    "08/01/02",
                    "10:25 am",
                    "1025",
                    "OUT OF AREA",
                    "OUT OF AREA"},
        ToVantuCase{"Anonymous",
                    {"08012002", "1025", "-", "ANONYMOUS", "NONE", "Unavailable"},
                    "08/01/02",
                    "10:25 am",
                    "1025",
                    "PRIVATE",
                    "Unavailable"},
        // A date or time that is none takes the clock's: the call is still logged.
        ToVantuCase{"BadDateAndTime",
                    {"MMDDYYYY", "2423", "-", "Restricted", "NONE", "Restricted"},
                    "12/24/26",
                    "11:59 pm",
                    "2359",
                    "Restricted",
                    "Restricted"},
        // A name longer than a modem's is kept whole while the row stays
        // within 79 characters: 8 + 9 + 12 + 3 leave 47 for it.
        ToVantuCase{
            "LongNameWhole",
            {"12252026", "1930", "-", "4075551212", "NONE", "Dr. Maximilian Fitzgerald-Worthington III"},
            "12/25/26",
            "  7:30 pm",
            "1930",
            "407-555-1212",
            "Dr. Maximilian Fitzgerald-Worthington III"},
        ToVantuCase{"LongNameCutToTheRow",
                    {"12252026", "1930", "-", "4075551212", "NONE",
                     "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"},
                    "12/25/26",
                    "  7:30 pm",
                    "1930",
                    "407-555-1212",
                    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstu"},
        // A long number leaves the name no less than a modem's 16 characters.
        ToVantuCase{"LongNumberLeavesAModemsName",
                    {"12252026", "1930", "-", "SIP:alice.anderson-smithson@voip.example.com:5060;user=phone",
                     "NONE", "1234567890123456789012345"},
                    "12/25/26",
                    "  7:30 pm",
                    "1930",
                    "SIP:alice.anderson-smithson@voip.example.com:5060;user=phone",
                    "1234567890123456"},
        ToVantuCase{"NothingButANumber",
                    {"", "", "", "5551776", "", ""},
                    "12/24/26",
                    "11:59 pm",
                    "2359",
                    "555-1776",
                    "NAME UNAVAILABLE"},
        ToVantuCase{"Utf8NameAndControlBytes",
                    {"01282008", "1509", "VOIP", "9085555002", "NONE", "V\xC3\xA4h\x01l\xC3\xA4"},
                    "01/28/08",
                    "  3:09 pm",
                    "1509",
                    "908-555-5002",
                    "V\xE4h l\xE4"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineSplitterTest, CutsLinesAcrossReadsAndDropsOverLongOnes) {
  // The bound of 10 is small enough for the lines below to fall just within it and just past it.
  LineSplitter splitter(10);
  std::vector<std::string> lines;
  // Stores a copy of each line, because a string_view need not stay valid after the sink returns.
  auto sink = [&lines](std::string_view line) { lines.emplace_back(line); };
  // No line feed yet, so nothing comes out; the rest arrives with the next call and makes "200
  // Hello".
  splitter.Feed("200 Hel", sink);
  // A bare line feed ends a line as well as "\r\n" does, and an empty line is passed on. The x at
  // the end starts the line that grows too long.
  splitter.Feed("lo\r\nAB\n\nx", sink);
  splitter.Feed("0123456789ABCDEF", sink);  // grows past the bound before its line feed
  // "GHIJ" still belongs to the over-long line and goes with it; reading starts again after its
  // line feed. "0123456789" is just 10 long and passes, since the carriage return does not count,
  // while the 11 characters of the last line are dropped.
  splitter.Feed("GHIJ\nafter\r\n0123456789\r\n01234567890\n", sink);
  EXPECT_EQ(lines, (std::vector<std::string>{"200 Hello", "AB", "", "after", "0123456789"}));
  // Two lines, not two pieces: the first over-long one came in three reads and counts once.
  EXPECT_EQ(splitter.DroppedLines(), 2u);
}

// The key is year, month, day, hour and minute in 12 digits, so comparing keys as text puts calls
// in order of time.
HistoryCall At(const std::string& row, const std::string& key) { return {row, key, ""}; }

struct RecoverCase {
  const char* name;
  // The server's log, in the order it sent it.
  std::vector<HistoryCall> history;
  // The last call that came from this server, or nothing if there has not been one, as on a first
  // connect.
  std::optional<LastCall> last;
  // Rows Vantu's own log already holds. A row may stand here more than once, and the number of
  // copies matters.
  std::vector<std::string> logged;
  // Positions in history, not rows, because two calls can have identical rows.
  std::vector<std::size_t> expected;
};

class CallsToRecoverTest : public ::testing::TestWithParam<RecoverCase> {};

TEST_P(CallsToRecoverTest, GivesOnlyTheMissedCalls) {
  const RecoverCase& c = GetParam();
  // Answers with a count and not yes or no. With a yes, a second call by the same caller in the
  // same minute would be taken for the one already logged and lost.
  auto logged = [&c](const std::string& row) {
    return static_cast<std::size_t>(std::count(c.logged.begin(), c.logged.end(), row));
  };
  EXPECT_EQ(CallsToRecover(c.history, c.last, logged).calls, c.expected);
}

// Four calls an hour apart from 09:00 to 12:00, at positions 0 to 3.
const std::vector<HistoryCall> kHistory = {At("a", "202612240900"), At("b", "202612241000"),
                                           At("c", "202612241100"), At("d", "202612241200")};

// With last call b at position 1, c and d are missed: {2, 3}. If c is logged already, just {3}. If
// the last call is no longer in the history, its time decides: 10:30 lies between b and c, so {2,
// 3} again. On a first connect the newest row held marks the start, and if none is held nothing is
// taken. Copies are set off one for one: x held once and sent three times leaves two to recover,
// while three held against one sent must not use up the later call d.
INSTANTIATE_TEST_SUITE_P(
    Histories, CallsToRecoverTest,
    ::testing::Values(
        RecoverCase{
            "AfterTheLastCallFromTheServer", kHistory, LastCall{"b", "202612241000"}, {"a", "b"}, {2, 3}},
        RecoverCase{"NothingMissed", kHistory, LastCall{"d", "202612241200"}, {"a", "b", "c", "d"}, {}},
        RecoverCase{"NeverTwice", kHistory, LastCall{"b", "202612241000"}, {"a", "b", "c"}, {3}},
        RecoverCase{
            "LastRolledOutOfTheServerLogGoesByTime", kHistory, LastCall{"x", "202612241030"}, {}, {2, 3}},
        RecoverCase{"LastRolledOutAndNothingNewer", kHistory, LastCall{"x", "202701010000"}, {}, {}},
        RecoverCase{"FirstConnectAfterNewestLogged", kHistory, std::nullopt, {"a", "b"}, {2, 3}},
        RecoverCase{"FirstConnectKnowsNoneOfThem", kHistory, std::nullopt, {}, {}},
        RecoverCase{"EmptyHistory", {}, LastCall{"b", "202612241000"}, {}, {}},
        RecoverCase{"OlderCallsAfterTheLastAreNoneMissed",
                    {At("b", "202612241000"), At("old", "202612200900"), At("c", "202612241100")},
                    LastCall{"b", "202612241000"},
                    {"b"},
                    {2}},
        // One caller twice in one minute: the rows are the same, the calls two.
        RecoverCase{"ASecondCallOfTheMinuteWhileAway",
                    {At("a", "202612240900"), At("x", "202612241000"), At("x", "202612241000")},
                    LastCall{"x", "202612241000"},
                    {"a", "x"},
                    {2}},
        RecoverCase{"BothCopiesHeld",
                    {At("x", "202612241000"), At("x", "202612241000")},
                    LastCall{"x", "202612241000"},
                    {"x", "x"},
                    {}},
        RecoverCase{"CopiesAroundAnotherCall",
                    {At("x", "202612241000"), At("y", "202612241000"), At("x", "202612241000"),
                     At("x", "202612241000")},
                    LastCall{"x", "202612241000"},
                    {"x"},
                    {1, 2, 3}},
        RecoverCase{"FirstConnectWithACopyMissed",
                    {At("a", "202612240900"), At("x", "202612241000"), At("x", "202612241000"),
                     At("d", "202612241200")},
                    std::nullopt,
                    {"a", "x"},
                    {2, 3}},
        RecoverCase{"MoreCopiesHeldThanTheServerHas",
                    {At("x", "202612241000"), At("d", "202612241200")},
                    LastCall{"x", "202612241000"},
                    {"x", "x", "x"},
                    {1}}),
    [](const auto& info) { return std::string(info.param.name); });

// A hostile or confused server: made-up calls at each reconnect are refused
// whole, and said to be, rather than poured into the log.
TEST(CallsToRecoverTest, RefusesAnImplausibleHistoryWhole) {
  // Says that nothing is logged, so every call after the last one counts as missed.
  const auto none = [](const std::string&) { return std::size_t{0}; };
  std::vector<HistoryCall> flood = {At("b", "202612241000")};
  // Runs up to and including the bound, which makes one call more than may be recovered. The rows
  // differ, so they cannot be taken for copies of one call.
  for (std::size_t i = 0; i <= kMaxRecoveredCalls; ++i)
    flood.push_back(At("f" + std::to_string(i), "202612241100"));
  const Recovery tooMany = CallsToRecover(flood, LastCall{"b", "202612241000"}, none);
  EXPECT_TRUE(tooMany.implausible);
  EXPECT_TRUE(tooMany.calls.empty());
  // Keeps b and exactly kMaxRecoveredCalls after it. b is the last call already known and not a
  // missed one, so this history is at the bound, not over it, and is taken in full.
  flood.resize(kMaxRecoveredCalls + 1);
  EXPECT_EQ(CallsToRecover(flood, LastCall{"b", "202612241000"}, none).calls.size(), kMaxRecoveredCalls);
}

// Who gives way to a newcomer: served oldest first, bounds of 4 in all and 2
// per address other than loopback.
TEST(ConnectionToDropTest, APeerWithManyConnectionsLosesItsOwnFirst) {
  // The second value marks loopback, which the bound per address leaves out.
  const Connection a{"10.0.0.1"}, b{"10.0.0.2"}, c{"10.0.0.3"}, local{"127.0.0.1", true};
  struct Case {
    std::vector<Connection> served;
    Connection newcomer;
    // A position in served, or nothing when the newcomer fits without anyone leaving.
    std::optional<std::size_t> dropped;
  };
  // {b, a, a} and a new a: a third one passes the bound of 2, so a's oldest at 1 goes, though the
  // total is not reached. {b, a, c, a} and b: four are served, a holds two of them, and its older
  // one at 1 goes. {b, c, local, local} and a: in a full house loopback counts like the others, so
  // 2. Where each address holds one, as in {b, c, a, local} and a, the oldest of all goes, at 0.
  for (const Case& t :
       {Case{{a, b}, c, std::nullopt}, Case{{b, a, a}, a, 1}, Case{{local, local}, local, std::nullopt},
        Case{{b, a, c, a}, b, 1}, Case{{b, c, local, local}, a, 2}, Case{{b, c, a, local}, a, 0},
        Case{{a, b, c, local}, b, 0}}) {
    // Only for the failure message: the addresses served, then the newcomer.
    std::string served;
    for (const Connection& s : t.served) served += s.address + " ";
    EXPECT_EQ(ConnectionToDrop(t.served, t.newcomer, 4, 2), t.dropped)
        << served << "+ " << t.newcomer.address;
  }
}

}  // namespace
}  // namespace network

// Calls from an NCID server follow the line's country as the modem's do.
TEST(NcidNumbersTest, FollowTheLinesCountry) {
  struct Case {
    const char* country;
    const char* sent;
    const char* kept;      // in Vantu's record
    const char* sentBack;  // to NCID's clients
  };
  // The same digits are grouped by country: 14075551212 gets dashes under US and stays bare under
  // GB. A leading plus survives both ways. A number that fits no pattern of the country, such as
  // 24075551212 under US, is kept as it came, and so can be sent back unchanged.
  const std::vector<Case> cases = {
      {"GB", "02079460123", "020 7946 0123", "02079460123"},
      {"GB", "+493012345678", "+49 30 12345678", "+493012345678"},
      {"GB", "14075551212", "14075551212", "14075551212"},
      {"GB", "1234567890123456", "1234567890123456", "1234567890123456"},
      {"AU", "0298765432", "(02) 9876 5432", "0298765432"},
      // The 1 a server kept stays, and goes on as it came.
      {"US", "14075551212", "1-407-555-1212", "14075551212"},
      {"US", "4075551212", "407-555-1212", "4075551212"},
      {"US", "24075551212", "24075551212", "24075551212"},
  };
  for (const Case& c : cases) {
    // Country is a fixed array in the global Settings; snprintf keeps within its size and ends the
    // text. It has to be set before both conversions below.
    std::snprintf(Settings.Country, sizeof Settings.Country, "%s", c.country);
    // The date and time sent are valid, so the empty clock reading is not needed.
    const CallRecordData r =
        network::RecordFromCall({"12252026", "1926", "-", c.sent, "NONE", "A CALLER"}, {});
    EXPECT_STREQ(r.number, c.kept) << c.country << " " << c.sent;
    // Converts the formatted record and not the sent text, so this shows that grouping a number
    // loses none of its digits.
    EXPECT_EQ(network::CallFromRecord(r).number, c.sentBack) << c.country << " " << c.sent;
  }
  // A row logged without the 1 (by an earlier Vantu) is the same call.
  std::snprintf(Settings.Country, sizeof Settings.Country, "%s", "US");
  // The key is what tells whether two rows are one call. If the two forms gave different keys, a
  // call logged without the 1 would look missing.
  EXPECT_EQ(network::CallRowKey("12/25/26\t  7:26 pm\t1-407-555-1212\tA CALLER"),
            network::CallRowKey("12/25/26\t  7:26 pm\t407-555-1212\tA CALLER"));
  // Settings is shared by the whole process. Left at US, the country would change how numbers come
  // out in whichever test runs next.
  Settings.Country[0] = '\0';
}
