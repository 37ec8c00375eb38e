// The country of the telephone line, which decides how its numbers are read,
// shown and dialed: [General Settings] Country= when it names a country,
// else the territory of the user's locale, else the United States (what
// Vantu did before it knew of countries).
#pragma once

#include <string>
#include <string_view>

namespace numbers {

inline constexpr std::string_view kDefaultCountry = "US";

// The territory of a locale name ("en_GB.UTF-8@euro" gives "GB"); empty for
// one without ("C", "POSIX", "C.UTF-8", "de").
std::string TerritoryOfLocale(std::string_view locale);

// The territory of the locale the telephone category follows: the first of
// LC_ALL, LC_TELEPHONE and LANG that is set and not empty decides (as the C
// library takes them). Empty when it names none.
std::string LocaleTerritory(const char* lcAll, const char* lcTelephone, const char* lang);

// A two-letter code of a country libphonenumber knows (upper case), or empty.
std::string KnownCountry(std::string_view code);

// The line's country now, from Settings.Country and the environment.
std::string LineCountry();

// The countries of the North American Numbering Plan (+1): US, CA and the
// others, whose numbers keep the 7, 10 and 11-digit rules.
bool IsNorthAmerican(std::string_view country);
bool LineIsNorthAmerican();

}  // namespace numbers
