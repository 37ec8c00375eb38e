/*
 * Settles the line's country by trying the setting, the locale's territory and the default in
 * turn. The first two go through KnownCountry, so LineCountry returns an upper-case code that
 * libphonenumber has a calling code for. Nothing is kept between calls, so a changed setting
 * counts from the next one.
 */
#include "numbers/line_country.h"

#include <phonenumbers/phonenumberutil.h>

#include <cctype>
#include <cstdlib>

#include "settings/settings.h"

namespace numbers {

namespace {

using i18n::phonenumbers::PhoneNumberUtil;

bool Set(const char* value) { return value != nullptr && value[0] != '\0'; }

}  // namespace

std::string TerritoryOfLocale(std::string_view locale) {
  const std::size_t cut = locale.find_first_of(".@");
  locale = locale.substr(0, cut);
  const std::size_t underscore = locale.find('_');
  if (underscore == std::string_view::npos) return "";
  return KnownCountry(locale.substr(underscore + 1));
}

std::string LocaleTerritory(const char* lcAll, const char* lcTelephone, const char* lang) {
  // The first value set decides even when it names no territory: LC_ALL "C" with LANG
  // "en_GB.UTF-8" gives empty, not "GB".
  for (const char* value : {lcAll, lcTelephone, lang})
    if (Set(value)) return TerritoryOfLocale(value);
  return "";
}

// "gb" gives "GB"; "UK" gives empty, since libphonenumber knows that country as GB.
std::string KnownCountry(std::string_view code) {
  if (code.size() != 2) return "";
  std::string upper;
  for (const char c : code) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // "001", the non-geographic entities, is no country of a line.
  return PhoneNumberUtil::GetInstance()->GetCountryCodeForRegion(upper) != 0 ? upper : "";
}

std::string LineCountry() {
  // A hand-edited code that names no country counts as none.
  std::string chosen = KnownCountry(Settings.Country);
  if (!chosen.empty()) return chosen;
  std::string territory =
      LocaleTerritory(std::getenv("LC_ALL"), std::getenv("LC_TELEPHONE"), std::getenv("LANG"));
  return territory.empty() ? std::string(kDefaultCountry) : territory;
}

bool IsNorthAmerican(std::string_view country) {
  return PhoneNumberUtil::GetInstance()->GetCountryCodeForRegion(std::string(country)) == 1;
}

bool LineIsNorthAmerican() { return IsNorthAmerican(LineCountry()); }

}  // namespace numbers
