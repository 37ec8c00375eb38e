#include "paging/compose_page.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

struct Options {
  const char* forward = "000";
  int preOrPost = 0;
  int areaCodeOn = 0;
  int includeTime = 0;
  const char* out = "111";
};

SettingsRecord Make(const Options& o) {
  SettingsRecord s{};
  std::strcpy(s.ForwardCode, o.forward);
  std::strcpy(s.OutCode, o.out);
  std::strcpy(s.PrivateCode, "999");
  s.PreOrPost = static_cast<std::int16_t>(o.preOrPost);
  s.AreaCodeOn = static_cast<std::int16_t>(o.areaCodeOn);
  s.IncludeTime = static_cast<std::int16_t>(o.includeTime);
  return s;
}

struct Case {
  const char* name;
  Options options;
  const char* number;
  const char* separator;
  const char* expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case kCases[] = {
    // The rows of the table: no forward code, prefix, postscript.
    {"OutNoCode", {.forward = ""}, "OUT OF AREA", "*", "111"},
    {"OutPrefix", {}, "OUT OF AREA", "*", "000*111"},
    {"OutPostscript", {.preOrPost = 1}, "OUT OF AREA", "*", "111*000"},
    {"PrivateNoCode", {.forward = ""}, "PRIVATE", "*", "999"},
    {"PrivatePrefix", {}, "PRIVATE", "*", "000*999"},
    {"PrivatePostscript", {.preOrPost = 7}, "PRIVATE", "*", "999*000"},
    {"SevenDigitNoCode", {.forward = ""}, "555-0142", "*", "555*0142"},
    {"SevenDigitPrefix", {}, "555-0142", "*", "000*555*0142"},
    {"SevenDigitPostscript", {.preOrPost = 1}, "555-0142", "*", "555*0142*000"},
    {"TenDigitAreaNoCode", {.forward = "", .areaCodeOn = 1}, "212-555-0142", "*", "212*555*0142"},
    {"TenDigitAreaPrefix", {.areaCodeOn = 1}, "212-555-0142", "*", "000*212*555*0142"},
    {"TenDigitAreaPostscript", {.preOrPost = 1, .areaCodeOn = 1}, "212-555-0142", "*", "212*555*0142*000"},
    {"TenDigitNoAreaNoCode", {.forward = ""}, "212-555-0142", "*", "555*0142"},
    {"TenDigitNoAreaPrefix", {}, "212-555-0142", "*", "000*555*0142"},
    {"TenDigitNoAreaPostscript", {.preOrPost = 1}, "212-555-0142", "*", "555*0142*000"},
    // Only AreaCodeOn = 1 sends the area code; it plays no part for codes.
    {"AreaCodeTwoIsOff", {.areaCodeOn = 2}, "212-555-0142", "*", "000*555*0142"},
    {"AreaCodeIgnoredForOut", {.areaCodeOn = 1}, "OUT OF AREA", "*", "000*111"},
    // The time code goes last, whatever the row.
    {"TimeAfterPostscript",
     {.preOrPost = 1, .areaCodeOn = 1, .includeTime = 1},
     "212-555-0142",
     "*",
     "212*555*0142*000*1926"},
    {"TimeAfterPrivate", {.includeTime = 1}, "PRIVATE", "*", "000*999*1926"},
    {"LongestText",
     {.forward = "123", .areaCodeOn = 1, .includeTime = 1},
     "212-555-0142",
     "*",
     "123*212*555*0142*1926"},
    // Without dashes the pieces join directly; the dialog's samples use "-".
    {"NoSeparator", {}, "212-555-0142", "", "0005550142"},
    {"DashSeparator", {.areaCodeOn = 1}, "212-555-0142", "-", "000-212-555-0142"},
    // Compared exactly; characters between the pieces are not looked at.
    {"PrivateInLowerCaseIsANumber", {.forward = ""}, "private", "*", ""},
    {"PositionsNotDashes", {.forward = ""}, "555x0142", "*", "555*0142"},
    // A number of other lengths is read by position as the 12-character
    // form; pieces past its end are left out with their separators, so a
    // call without a number still pages the codes.
    {"EmptyNumberSendsTheCodeAlone", {}, "", "*", "000"},
    {"EmptyNumberWithTime", {.preOrPost = 1, .includeTime = 1}, "", "*", "000*1926"},
    {"EmptyNumberNoCodes", {.forward = ""}, "", "*", ""},
    {"ShortNumberKeepsItsPieces", {.areaCodeOn = 1}, "212-55", "*", "000*212*55"},
    {"NineCharactersReadAsLongForm", {.forward = ""}, "555-01423", "*", "014*3"},
    {"LongerThanTwelveIgnoresTheRest",
     {.forward = "", .areaCodeOn = 1},
     "212-555-0142-99",
     "*",
     "212*555*0142"},
    {"EmptyOutCodeLeavesNoSeparator", {.out = ""}, "OUT OF AREA", "*", "000"},
    // Only digits of the caller's number and dial characters of the codes
    // are sent: a line break or a dial modifier would start another command.
    {"NumberNonDigitsDropped", {.forward = "", .areaCodeOn = 1}, "2;2-5,5-01\r2", "*", "22*55*012"},
    {"CodeControlBytesDropped", {.forward = "1\r;"}, "555-0142", "*", "1*555*0142"},
};

class ComposePageDigitsTest : public testing::TestWithParam<Case> {};

TEST_P(ComposePageDigitsTest, Composes) {
  const Case& c = GetParam();
  EXPECT_EQ(ComposePageDigits(Make(c.options), c.number, "1926", c.separator), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ComposePageDigitsTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(ComposePageDigits, FitsPageDigitsAtItsLongest) {
  Options longest{.forward = "123", .areaCodeOn = 1, .includeTime = 1};
  EXPECT_EQ(ComposePageDigits(Make(longest), "212-555-0142", "1926", "*").size(), kPageDigitsMax);
}

}  // namespace
