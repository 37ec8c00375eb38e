// The number-information pairs of a call's line: what they say of a number,
// where they go, and that a client which finds each label by its last
// "*LABEL*" (as NCID's shell client does) still reads the older fields the
// same.
#include "network/number_fields.h"
#include "network/ncid_lines.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <utility>

namespace network {
namespace {

TEST(NumberFieldsTest, TellsTheNumbersFormKindCountryAndPlace) {
  struct Case {
    const char* number;
    const char* country;
    NumberFields fields;
  };
  const Case cases[] = {
      {"02079460123", "GB", {"020 7946 0123", "FIX", "GB", "London"}},
      // North America's plan does not tell fixed lines from mobiles.
      {"4075551212", "US", {"(407) 555-1212", "FIX/CELL", "US", "Florida"}},
      {"08001111111", "GB", {"0800 111 1111", "T-FREE", "GB", "United Kingdom"}},
      {"0412345678", "AU", {"0412 345 678", "CELL", "AU", "Australia"}},
      {"+493012345678", "GB", {"+49 30 12345678", "FIX", "DE", "Germany"}},
      {"PRIVATE", "GB", {}},
      {"12345", "GB", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberFieldsFor(c.number, c.country), c.fields) << c.number;
}

TEST(NumberFieldsTest, GoBeforeTheNamePairAndLeaveOutWhatIsEmptyOrALabel) {
  const NcidCall call{"12252026", "1930", "-", "02079460123", "NONE", "NAME"};
  const std::string line = FormatCallLine("CID", call);
  EXPECT_EQ(WithNumberFields(line, {"020 7946 0123", "", "GB", "NMBR"}),
            "CID: *DATE*12252026*TIME*1930*LINE*-*NMBR*02079460123*MESG*NONE*FNMBR*020 7946 0123*CTRY*GB*"
            "NAME*NAME*");
  EXPECT_EQ(WithNumberFields(line, {}), line);
  EXPECT_EQ(WithNumberFields(line, {"a*b\r\n", "", "", ""}),
            "CID: *DATE*12252026*TIME*1930*LINE*-*NMBR*02079460123*MESG*NONE*FNMBR*a b  *NAME*NAME*");
}

// NCID's shell client's field reader: everything up to the last "*LABEL*"
// dropped, then the value up to the next '*'.
std::string ShellClientField(const std::string& label, const std::string& line) {
  std::string result = std::regex_replace(line, std::regex(".*\\*" + label + "\\*"), "",
                                          std::regex_constants::format_first_only);
  return std::regex_replace(result, std::regex("(\\*?\\??[@_\\w\\s-]+)\\*.*"), "$1",
                            std::regex_constants::format_first_only);
}

TEST(NumberFieldsTest, AClientThatFindsLabelsByTheLastMatchReadsTheSameFields) {
  const std::pair<NcidCall, const char*> calls[] = {
      {{"12252026", "1930", "HOME", "02079460123", "NONE", "SMITH JOHN"}, "GB"},
      {{"12252026", "1930", "-", "08001111111", "NONE", "LINE"}, "GB"},
      {{"12252026", "1930", "-", "4075551212", "NONE", "WIRELESS CALLER"}, "US"}};
  for (const auto& [call, country] : calls) {
    const std::string plain = FormatCallLine("CID", call);
    const std::string described = WithNumberFields(plain, NumberFieldsFor(call.number, country));
    ASSERT_NE(described, plain);
    for (const char* label : {"DATE", "TIME", "LINE", "NMBR", "MESG", "NAME"})
      EXPECT_EQ(ShellClientField(label, described), ShellClientField(label, plain))
          << label << " " << described;
    EXPECT_EQ(ParseServerLine(described).call, ParseServerLine(plain).call);
  }
}

}  // namespace
}  // namespace network
