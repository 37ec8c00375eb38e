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
    {"NoCallerIdAsPrivate", {}, "NO CALLER ID", "*", "000*999"},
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
    // Compared exactly.
    {"PrivateInLowerCaseIsANumber", {.forward = ""}, "private", "*", ""},
    // The dashed forms are taken apart by position; only their digits go.
    {"PiecesKeepOnlyTheirDigits", {.forward = "", .areaCodeOn = 1}, "2;2-5,5-01\r2", "*", "22*55*012"},
    // Any other form is sent whole, all its digits as one piece, whatever
    // AreaCodeOn says: no digit is lost.
    {"EightDigits", {}, "12345678", "*", "000*12345678"},
    {"ElevenDigitsLeadingZero", {.areaCodeOn = 1}, "01632960961", "*", "000*01632960961"},
    {"Extension", {}, "4321", "*", "000*4321"},
    {"NationalFormWithSpaces", {}, "020 7946 0123", "*", "000*02079460123"},
    {"InternationalForm", {.preOrPost = 1}, "+49 30 12345678", "*", "493012345678*000"},
    {"OtherFormWithTime", {.forward = "", .includeTime = 1}, "4321", "*", "4321*1926"},
    {"OtherFormNoSeparator", {}, "12345678", "", "00012345678"},
    {"OtherSeparatorIsAnotherForm", {.forward = ""}, "555 0142", "*", "5550142"},
    {"DashedButShort", {.areaCodeOn = 1}, "212-55", "*", "000*21255"},
    {"DashedButNineCharacters", {.forward = ""}, "555-01423", "*", "55501423"},
    {"DashedButLong", {.forward = ""}, "212-555-0142-99", "*", "212555014299"},
    // A call without a number still pages the codes.
    {"EmptyNumberSendsTheCodeAlone", {}, "", "*", "000"},
    {"EmptyNumberWithTime", {.preOrPost = 1, .includeTime = 1}, "", "*", "000*1926"},
    {"EmptyNumberNoCodes", {.forward = ""}, "", "*", ""},
    {"EmptyOutCodeLeavesNoSeparator", {.out = ""}, "OUT OF AREA", "*", "000"},
    // Only digits of the caller's number and dial characters of the codes
    // are sent: a line break or a dial modifier would start another command.
    {"OtherFormNonDigitsDropped", {.forward = ""}, "2;2\r5,5", "*", "2255"},
    {"CodeControlBytesDropped", {.forward = "1\r;"}, "555-0142", "*", "1*555*0142"},
};

class ComposePageDigitsTest : public testing::TestWithParam<Case> {};

TEST_P(ComposePageDigitsTest, Composes) {
  const Case& c = GetParam();
  EXPECT_EQ(ComposePageDigits(Make(c.options), c.number, "1926", c.separator), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ComposePageDigitsTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// The longest of either kind fills PageDigits exactly: the dashed form with
// every piece, and a number of another form as long as a call's number holds.
TEST(ComposePageDigits, FitsPageDigitsAtItsLongest) {
  Options longest{.forward = "123", .areaCodeOn = 1, .includeTime = 1};
  EXPECT_EQ(ComposePageDigits(Make(longest), "212-555-0142", "1926", "*").size(), 21u);
  const std::string widest(sizeof CallRecordData::number - 1, '9');
  EXPECT_EQ(ComposePageDigits(Make(longest), widest, "1926", "*"), "123*" + widest + "*1926");
  EXPECT_EQ(ComposePageDigits(Make(longest), widest, "1926", "*").size(), kPageDigitsMax);
}

}  // namespace
