// The line's country through every decoder: North American lines keep the
// 7, 10 and 11-digit rules; every other country keeps all the network sent,
// shown as that country writes it, whatever the number's length.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "callerid/call_year.h"
#include "callerid/decoders.h"
#include "replay.h"
#include "settings/settings.h"

using test_support::Frame;
using test_support::Hex;
using test_support::Param;

namespace {

constexpr int kYear = 2025;

std::string Mdmf(const std::string& number) {
  return "\n" + Frame(0x80, Param(1, Hex("04181926")) + Param(2, Hex(number)) + Param(7, Hex("A CALLER")));
}
std::string Sdmf(const std::string& number) { return "\n" + Frame(0x04, Hex("04181926") + Hex(number)); }
std::string Labelled(const std::string& number) {
  return "DATE = 0418\r\nTIME = 1926\r\nNMBR = " + number + "\r\nNAME = A CALLER";
}

// The number each decoder gives, or "no call" with the first dump text.
std::string NumberOf(const callerid::DecodeOutcome& outcome) {
  if (!outcome.callReady)
    return std::string("no call: ") + (outcome.errors.empty() ? "" : outcome.errors[0].dump);
  return outcome.record.number;
}

class LineCountryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("LC_ALL");
    unsetenv("LC_TELEPHONE");
    setenv("LANG", "C.UTF-8", 1);
  }
  void TearDown() override {
    Settings.Country[0] = '\0';
    setenv("LANG", "C.UTF-8", 1);
  }
  static void SetCountry(const char* code) {
    std::snprintf(Settings.Country, sizeof Settings.Country, "%s", code);
  }
  static void ExpectEveryDecoderGives(const std::string& sent, const std::string& shown) {
    EXPECT_EQ(NumberOf(callerid::DecodeMdmfText(Mdmf(sent), kYear)), shown) << "MDMF";
    EXPECT_EQ(NumberOf(callerid::DecodeSdmfText(Sdmf(sent), kYear)), shown) << "SDMF";
    EXPECT_EQ(NumberOf(callerid::DecodeLabelledText(Labelled(sent), kYear)), shown) << "labelled";
  }
};

struct CountryCase {
  const char* country;
  const char* locale;  // a LANG that gives the same country
  const char* sent;
  const char* shown;
};

const std::vector<CountryCase> kCountries = {
    {"GB", "en_GB.UTF-8", "02079460123", "020 7946 0123"},
    {"GB", "en_GB.UTF-8", "00493012345678", "+49 30 12345678"},
    {"DE", "de_DE.UTF-8", "03012345678", "030 12345678"},
    {"FR", "fr_FR.UTF-8", "0123456789", "01 23 45 67 89"},
    {"AU", "en_AU.UTF-8", "0298765432", "(02) 9876 5432"},
    {"IT", "it_IT.UTF-8", "0212345678", "02 1234 5678"},
    {"ES", "es_ES.UTF-8", "912345678", "912 34 56 78"},
    {"NL", "nl_NL.UTF-8", "0201234567", "020 123 4567"},
    {"JP", "ja_JP.UTF-8", "0312345678", "03-1234-5678"},
    {"SE", "sv_SE.UTF-8", "081234567", "08-123 45 67"},
    {"CH", "de_CH.UTF-8", "0441234567", "044 123 45 67"},
    {"IE", "en_IE.UTF-8", "014567890", "(01) 456 7890"},
    {"NZ", "en_NZ.UTF-8", "093456789", "09 345 6789"},
    {"MX", "es_MX.UTF-8", "5512345678", "55 1234 5678"},
    // No plan's number: every digit as it came, however many.
    {"GB", "en_GB.UTF-8", "123", "123"},
    {"DE", "de_DE.UTF-8", "0049301234567890123456", "0049301234567890123456"},
};

TEST_F(LineCountryTest, EveryCountryThroughEveryDecoderFromTheSettingAndFromTheLocale) {
  for (const CountryCase& c : kCountries) {
    SCOPED_TRACE(std::string(c.country) + " " + c.sent);
    SetCountry(c.country);
    ExpectEveryDecoderGives(c.sent, c.shown);
    SetCountry("");
    setenv("LANG", c.locale, 1);
    ExpectEveryDecoderGives(c.sent, c.shown);
    setenv("LANG", "C.UTF-8", 1);
  }
}

TEST_F(LineCountryTest, NorthAmericanLinesKeepTheirRules) {
  struct Case {
    const char* sent;
    const char* mdmf;
    const char* sdmf;
    const char* labelled;
  };
  const std::vector<Case> cases = {
      {"5551234", "555-1234", "555-1234", "555-1234"},
      {"3125550199", "312-555-0199", "312-555-0199", "312-555-0199"},
      {"13125550199", "312-555-0199", "312-555-0199", "312-555-0199"},
      // An eleventh digit that is no long-distance 1: the message formats
      // drop it as they always have; a labelled report keeps the number.
      {"23125550199", "312-555-0199", "312-555-0199", "23125550199"},
      {"555123456", "no call: Error 03 in Caller ID Data", "no call: Error 08 in Caller ID Data",
       "555123456"},
      {"442079460123", "no call: Error 03 in Caller ID Data", "no call: Error 08 in Caller ID Data",
       "442079460123"},
  };
  for (const char* country : {"", "US", "CA", "JM"}) {
    SetCountry(country);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(country) + " " + c.sent);
      EXPECT_EQ(NumberOf(callerid::DecodeMdmfText(Mdmf(c.sent), kYear)), c.mdmf);
      EXPECT_EQ(NumberOf(callerid::DecodeSdmfText(Sdmf(c.sent), kYear)), c.sdmf);
      EXPECT_EQ(NumberOf(callerid::DecodeLabelledText(Labelled(c.sent), kYear)), c.labelled);
    }
  }
}

TEST_F(LineCountryTest, NoCallIsRefusedForItsNumbersLength) {
  SetCountry("GB");
  // The longest number parameter a message can carry: 253 bytes (with the
  // name parameter dropped), kept whole.
  const std::string longest(253, '7');
  const std::string message = "\n" + Frame(0x80, Param(2, Hex(longest)));
  EXPECT_EQ(NumberOf(callerid::DecodeMdmfText(message, kYear)), longest);
  EXPECT_EQ(NumberOf(callerid::DecodeSdmfText(Sdmf(std::string(247, '1')), kYear)), std::string(247, '1'));
  // An empty number still brings the call.
  EXPECT_EQ(NumberOf(callerid::DecodeMdmfText("\n" + Frame(0x80, Param(2, "")), kYear)), "");
  EXPECT_EQ(NumberOf(callerid::DecodeSdmfText(Sdmf(""), kYear)), "");
  // A byte that is no character leaves the number; the rest stays.
  EXPECT_EQ(NumberOf(callerid::DecodeMdmfText("\n" + Frame(0x80, Param(2, "3032003131")), kYear)), "0211");
  // The reasons for a missing number are as anywhere.
  EXPECT_EQ(NumberOf(callerid::DecodeSdmfText(Sdmf("P"), kYear)), "PRIVATE");
  EXPECT_EQ(NumberOf(callerid::DecodeLabelledText("NMBR = O", kYear)), "OUT OF AREA");
}

TEST(CallYear, TheYearInWhichTheDateLiesClosestToToday) {
  struct Case {
    callerid::Today today;
    int month, day;
    int year;
  };
  const std::vector<Case> cases = {
      {{2026, 1, 3}, 12, 31, 2025},                                // a call that sat over the new year
      {{2026, 1, 3}, 1, 2, 2026},     {{2026, 1, 3}, 1, 5, 2026},  // a clock a little ahead
      {{2025, 12, 30}, 1, 2, 2026},                                // a modem's clock already in the new year
      {{2025, 12, 30}, 12, 31, 2025}, {{2025, 6, 15}, 12, 31, 2024},
      {{2025, 6, 15}, 1, 1, 2025},    {{2025, 6, 15}, 6, 17, 2025},  // two days ahead stays in this year
      {{2024, 3, 1}, 2, 29, 2024},    {{2026, 1, 3}, 13, 1, 2026},   // no month: today's year
      {{2026, 1, 3}, 0, 0, 2026},     {2026, 12, 31, 2026},          // today unknown: the year as given
  };
  for (const Case& c : cases)
    EXPECT_EQ(callerid::CallYear(c.month, c.day, c.today), c.year)
        << c.month << "/" << c.day << " on " << c.today.year << "-" << c.today.month << "-" << c.today.day;
}

TEST(CallYear, EveryDecoderDatesALateCallInTheOldYear) {
  const callerid::Today newYear(2026, 1, 3);
  EXPECT_STREQ(callerid::DecodeMdmfText(
                   "\n" + Frame(0x80, Param(1, Hex("12312350")) + Param(2, Hex("5551234"))), newYear)
                   .record.date,
               "12/31/25");
  EXPECT_STREQ(
      callerid::DecodeSdmfText("\n" + Frame(0x04, Hex("12312350") + Hex("5551234")), newYear).record.date,
      "12/31/25");
  EXPECT_STREQ(callerid::DecodeLabelledText("DATE = 1231\nNMBR = 5551234", newYear).record.date, "12/31/25");
  EXPECT_STREQ(
      callerid::DecodeFormattedText("\n01     12/31      11:50 P        555 123 4567", newYear).record.date,
      "12/31/25");
  EXPECT_STREQ(callerid::DecodeMdmfText("\n" + Frame(0x80, Param(1, Hex("01021200"))), newYear).record.date,
               "01/02/26");
}

}  // namespace
