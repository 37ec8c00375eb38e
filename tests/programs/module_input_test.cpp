// The module input of the calls and messages NCID's documents show, line by
// line as NCID's client hands them to its output modules.
#include "programs/module_input.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One row of the table: an entry, whether its number is to be treated as North American, and the
// exact text expected for it. The what text is printed only when the comparison fails, to tell
// which row it was.
struct InputCase {
  const char* what;
  programs::ModuleEntry entry;
  bool northAmerican;
  const char* input;
};

class ModuleInputTest : public testing::TestWithParam<InputCase> {};

TEST_P(ModuleInputTest, LinesAreThoseNcidsClientGivesItsModules) {
  const InputCase& c = GetParam();
  EXPECT_EQ(programs::ModuleInput(c.entry, c.northAmerican), c.input) << c.what;
}

// Builds a call with a fixed date and time, so 10282015 and 0320 come out as 10/28/2015 and 03:20.
// MESG is set to NONE on purpose: the expected texts have an empty seventh line, which shows that
// it is dropped for calls.
programs::ModuleEntry Call(const char* type, const char* number, const char* name, const char* line) {
  programs::ModuleEntry entry;
  entry.type = type;
  entry.date = "10282015";
  entry.time = "0320";
  entry.number = number;
  entry.name = name;
  entry.line = line;
  entry.mesg = "NONE";
  return entry;
}

// Works on its own copy and fills the four fields that become lines nine to twelve; rows that skip
// this step expect "-" there.
programs::ModuleEntry Described(programs::ModuleEntry entry) {
  entry.fnmbr = "407-555-1212";
  entry.ntype = "CELL";
  entry.ctry = "US";
  entry.loca = "Orlando, FL";
  return entry;
}

// The line "-" stays "-" in a message, whereas a call with the same value gets a single space.
programs::ModuleEntry Message() {
  programs::ModuleEntry entry;
  entry.type = "MSG";
  entry.date = "03302015";
  entry.time = "1423";
  entry.number = "4075551212";
  entry.name = "JOHN";
  entry.line = "-";
  entry.mesg = "This is a user message";
  entry.mtype = "IN";
  return entry;
}

// The newline, carriage return and 0x7f in the name each become one space, giving "TWO LINES" and
// two trailing spaces, so the name still fills exactly one line.
programs::ModuleEntry Garbled() {
  programs::ModuleEntry entry = Call("CID", "4075551212", "TWO\nLINES\r\x7f", "POTS");
  entry.date = "10/28";  // not mmddyyyy: passed as it came
  entry.time = "3:20";
  return entry;
}

// Each expected text is thirteen lines, every one ended by a newline, and empty fields keep their
// line because position alone tells them apart. Digits are grouped by length: 5551212 gives
// 555-1212 and 14075551212 gives 1-407-555-1212.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModuleInputTest,
    testing::Values(
        InputCase{"a plain call, its MESG not passed",
                  Described(Call("CID", "4075551212", "JOHN DOE", "POTS")), true,
                  "10/28/2015\n03:20\n407-555-1212\nJOHN "
                  "DOE\nPOTS\nCID\n\n\n407-555-1212\nCELL\nUS\nOrlando, FL\n-\n"},
        InputCase{"a withheld number without a name or line", Call("CID", "PRIVATE", "-", "-"), true,
                  "10/28/2015\n03:20\nPRIVATE\nNO NAME\n \nCID\n\n\n-\n-\n-\n-\n-\n"},
        InputCase{"no number at all", Call("CID", "-", "NO NAME", ""), true,
                  "10/28/2015\n03:20\nNO-NUMBER\nNO NAME\n \nCID\n\n\n-\n-\n-\n-\n-\n"},
        InputCase{"a blocked call hung up, relayed from a server with its line",
                  Call("HUP", "14075551212", "SPAMMER", "HOME"), true,
                  "10/28/2015\n03:20\n1-407-555-1212\nSPAMMER\nHOME\nHUP\n\n\n-\n-\n-\n-\n-\n"},
        InputCase{"seven digits", Call("CID", "5551212", "A", "-"), true,
                  "10/28/2015\n03:20\n555-1212\nA\n \nCID\n\n\n-\n-\n-\n-\n-\n"},
        InputCase{"a number of a line outside North America is left alone",
                  Call("CID", "02079460123", "A", "-"), false,
                  "10/28/2015\n03:20\n02079460123\nA\n \nCID\n\n\n-\n-\n-\n-\n-\n"},
        InputCase{
            "a message with its MESG and MTYPE, its line as it came", Message(), true,
            "03/30/2015\n14:23\n407-555-1212\nJOHN\n-\nMSG\nThis is a user message\nIN\n-\n-\n-\n-\n-\n"},
        InputCase{"fields that cannot break a line, and dates and times passed as they came", Garbled(), true,
                  "10/28\n3:20\n407-555-1212\nTWO LINES  \nPOTS\nCID\n\n\n-\n-\n-\n-\n-\n"}));

}  // namespace
