// The countries a line can be in, by name, for the General Settings list.
#pragma once

#include <string>
#include <vector>

namespace numbers {

struct CountryChoice {
  std::string code;  // ISO 3166 two letters, "GB"
  std::string name;  // in English, "United Kingdom"
};

// Every country libphonenumber has a numbering plan for, sorted by name.
const std::vector<CountryChoice>& CountryChoices();

// The English name of a country code; the code itself when it has none.
std::string CountryName(const std::string& code);

}  // namespace numbers
