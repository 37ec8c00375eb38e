/*
 * Table-driven checks of how a caller's number is written, dialed, compared and described for the
 * country of the line it came in on, and of how that country is found. The number tests pass the
 * country with each call, so they depend on no setting. The line-country test instead goes through
 * the global Settings and the process environment, writing both before it asks for the country.
 * The last tests cover which countries share +1 and the list of country names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "numbers/country_names.h"
#include "numbers/line_country.h"
#include "numbers/phone_number.h"
#include "settings/settings.h"

namespace {

// One number as received on a line of one country. A text without digits is shown unchanged but
// dials nothing, so its dialed form is empty.
struct FormCase {
  const char* country;
  const char* sent;
  const char* shown;   // in the list, the box, the log
  const char* dialed;  // from a line of that country
};

// The same number the network sent, in each country's own writing.
const std::vector<FormCase> kForms = {
    {"GB", "02079460123", "020 7946 0123", "02079460123"},
    {"GB", "2079460123", "020 7946 0123", "02079460123"},  // sent without the trunk 0
    {"GB", "00493012345678", "+49 30 12345678", "00493012345678"},
    {"GB", "+493012345678", "+49 30 12345678", "00493012345678"},
    {"DE", "03012345678", "030 12345678", "03012345678"},
    {"FR", "0123456789", "01 23 45 67 89", "0123456789"},
    {"AU", "0298765432", "(02) 9876 5432", "0298765432"},
    {"AU", "00114930123456", "+49 30 123456", "00114930123456"},
    {"AU", "+442079460123", "+44 20 7946 0123", "0011442079460123"},
    {"IT", "0212345678", "02 1234 5678", "0212345678"},
    {"ES", "912345678", "912 34 56 78", "912345678"},
    {"NL", "0201234567", "020 123 4567", "0201234567"},
    {"JP", "0312345678", "03-1234-5678", "0312345678"},
    {"SE", "081234567", "08-123 45 67", "081234567"},
    {"CH", "0441234567", "044 123 45 67", "0441234567"},
    {"IE", "014567890", "(01) 456 7890", "014567890"},
    {"NZ", "093456789", "09 345 6789", "093456789"},
    {"IN", "9876543210", "098765 43210", "09876543210"},
    // What reads as no number of the plan is shown and dialed as it came.
    {"GB", "12345678901234567890", "12345678901234567890", "12345678901234567890"},
    {"DE", "123", "123", "123"},
    {"GB", "PRIVATE", "PRIVATE", ""},
    {"GB", "", "", ""},
};

TEST(PhoneNumberForms, ShownAndDialedAsTheCountryDoes) {
  for (const FormCase& c : kForms) {
    // Three expectations share each row, so the trace names the country and number in any failure.
    SCOPED_TRACE(std::string(c.country) + " " + c.sent);
    EXPECT_EQ(numbers::DisplayForm(c.sent, c.country), c.shown);
    // Dialing depends on the line's country: +493012345678 goes out as 00493012345678 from GB,
    // while AU puts 0011 before a foreign number.
    EXPECT_EQ(numbers::DialDigits(c.sent, c.country), c.dialed);
    // What is shown dials the same as what was sent: a row read back from the log.
    EXPECT_EQ(numbers::DialDigits(numbers::DisplayForm(c.sent, c.country), c.country), c.dialed);
  }
}

TEST(PhoneNumberForms, SameNumberWhateverItsWriting) {
  struct Case {
    const char* a;
    const char* b;
    const char* country;
    bool same;
  };
  const std::vector<Case> cases = {
      {"+44 20 7946 0123", "02079460123", "GB", true},
      {"020 7946 0123", "+442079460123", "GB", true},
      {"0044 20 7946 0123", "020 7946 0123", "GB", true},
      {"020 7946 0123", "020 7946 0124", "GB", false},
      // The same digits are another number on a line of another country.
      {"02079460123", "+442079460123", "DE", false},
      {"312-555-0199", "13125550199", "US", true},
      {"+1 312 555 0199", "312-555-0199", "US", true},
      // Digits of no plan compare as digits; texts without any never match.
      {"12345", "1-2-3-4-5", "GB", true},
      {"PRIVATE", "PRIVATE", "GB", false},
      {"", "", "US", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(numbers::SameNumber(c.a, c.b, c.country), c.same) << c.a << " / " << c.b << " in " << c.country;
  }
  // The trunk 0 gives way to +44, and the spaces go. A text with no number in it normalises to an
  // empty string.
  EXPECT_EQ(numbers::NormalisedForm("020 7946 0123", "GB"), "+442079460123");
  EXPECT_EQ(numbers::NormalisedForm("NO CALLER ID", "GB"), "");
}

TEST(PhoneNumberForms, KindAndPlaceWhereKnown) {
  struct Case {
    const char* sent;
    const char* country;
    const char* details;
  };
  // The place is a city for the line's own fixed numbers, as London or Berlin here, but only the
  // country when the Berlin number is seen from GB. Numbers tied to no city also give the country,
  // and what is no valid number gives no text at all.
  const std::vector<Case> cases = {
      {"02079460123", "GB", "fixed line, London"},
      {"08001111111", "GB", "toll-free, United Kingdom"},
      {"09098790000", "GB", "premium rate, United Kingdom"},
      {"0412345678", "AU", "mobile, Australia"},
      {"03012345678", "DE", "fixed line, Berlin"},
      {"+493012345678", "GB", "fixed line, Germany"},
      {"12345", "GB", ""},
      {"OUT OF AREA", "GB", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(numbers::DetailsText(numbers::DescribeNumber(c.sent, c.country)), c.details) << c.sent;
}

TEST(LineCountry, LocaleTerritoryFollowsTheCLibrarysOrder) {
  EXPECT_EQ(numbers::TerritoryOfLocale("en_GB.UTF-8"), "GB");
  EXPECT_EQ(numbers::TerritoryOfLocale("de_DE@euro"), "DE");
  EXPECT_EQ(numbers::TerritoryOfLocale("sr_RS.UTF-8@latin"), "RS");
  // A bare language or a code such as ZZ, which belongs to no country, yields an empty string.
  for (const char* none : {"C", "POSIX", "C.UTF-8", "de", "en_ZZ.UTF-8", ""})
    EXPECT_EQ(numbers::TerritoryOfLocale(none), "") << none;

  // The first argument that is neither null nor empty decides, and the later ones are not
  // consulted.
  EXPECT_EQ(numbers::LocaleTerritory("de_DE.UTF-8", "en_GB.UTF-8", "fr_FR.UTF-8"), "DE");
  EXPECT_EQ(numbers::LocaleTerritory("", "en_GB.UTF-8", "fr_FR.UTF-8"), "GB");
  EXPECT_EQ(numbers::LocaleTerritory(nullptr, nullptr, "en_AU.UTF-8"), "AU");
  // LC_ALL set to a locale of no territory decides all the same.
  EXPECT_EQ(numbers::LocaleTerritory("C.UTF-8", "en_GB.UTF-8", "en_GB.UTF-8"), "");
}

TEST(LineCountry, SettingThenLocaleThenUnitedStates) {
  struct Case {
    const char* setting;
    const char* lang;
    const char* country;
  };
  // A setting in lower case still counts, and US is the answer when neither setting nor locale
  // names a country.
  const std::vector<Case> cases = {
      {"", "C.UTF-8", "US"},     {"", "en_GB.UTF-8", "GB"},   {"DE", "en_GB.UTF-8", "DE"},
      {"gb", "C.UTF-8", "GB"},   {"XX", "en_AU.UTF-8", "AU"},  // a code of no country counts as none
      {"", "de_ZZ.UTF-8", "US"},
  };
  for (const Case& c : cases) {
    std::snprintf(Settings.Country, sizeof Settings.Country, "%s", c.setting);
    setenv("LANG", c.lang, 1);
    // Either of these variables would outrank LANG, so one inherited from the shell running the
    // tests would change the result.
    unsetenv("LC_ALL");
    unsetenv("LC_TELEPHONE");
    EXPECT_EQ(numbers::LineCountry(), c.country) << c.setting << " " << c.lang;
  }
  // Settings and the environment outlive this test, so both are left naming no country, whichever
  // row came last.
  Settings.Country[0] = '\0';
  setenv("LANG", "C.UTF-8", 1);
}

TEST(LineCountry, NorthAmericaIsTheWholeOfPlusOne) {
  for (const char* country : {"US", "CA", "JM", "PR", "BS"})
    EXPECT_TRUE(numbers::IsNorthAmerican(country)) << country;
  // Mexico is in North America but has its own calling code, so it does not count; nor does an
  // empty code.
  for (const char* country : {"GB", "MX", "DE", "AU", ""})
    EXPECT_FALSE(numbers::IsNorthAmerican(country)) << country;
}

TEST(CountryNames, EveryCountryByNameInOrder) {
  const auto& choices = numbers::CountryChoices();
  ASSERT_GT(choices.size(), 200u);
  EXPECT_TRUE(std::is_sorted(choices.begin(), choices.end(),
                             [](const auto& a, const auto& b) { return a.name < b.name; }));
  const auto uk = std::find_if(choices.begin(), choices.end(), [](const auto& c) { return c.code == "GB"; });
  // Stops the test here if GB is absent, since the next line dereferences the iterator.
  ASSERT_NE(uk, choices.end());
  EXPECT_EQ(uk->name, "United Kingdom");
  EXPECT_EQ(numbers::CountryName("DE"), "Germany");
}

}  // namespace
