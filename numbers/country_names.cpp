/*
 * Names countries in English through ICU and keeps one list of libphonenumber's regions, built at
 * the first call and shared by later ones.
 */
#include "numbers/country_names.h"

#include <phonenumbers/phonenumberutil.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <set>

namespace numbers {

std::string CountryName(const std::string& code) {
  icu::UnicodeString name;
  // A locale with a country and no language is all that the display name needs.
  icu::Locale("", code.c_str()).getDisplayCountry(icu::Locale::getEnglish(), name);
  std::string text;
  name.toUTF8String(text);
  return text.empty() ? code : text;
}

const std::vector<CountryChoice>& CountryChoices() {
  static const std::vector<CountryChoice> choices = [] {
    std::set<std::string> regions;
    i18n::phonenumbers::PhoneNumberUtil::GetInstance()->GetSupportedRegions(&regions);
    std::vector<CountryChoice> list;
    for (const std::string& code : regions) list.push_back({code, CountryName(code)});
    // The set is in code order, which is not name order: CH comes before DE, but Switzerland after
    // Germany.
    std::sort(list.begin(), list.end(),
              [](const CountryChoice& a, const CountryChoice& b) { return a.name < b.name; });
    return list;
  }();
  return choices;
}

}  // namespace numbers
