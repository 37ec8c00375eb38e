// A caller's number as people of the line's country write it, dial it and
// compare it. Numbers libphonenumber cannot read (texts such as "PRIVATE",
// digits of no known plan) are left as they are.
#pragma once

#include <string>
#include <string_view>

namespace numbers {

// How the number the network sent is shown and logged on a line of country:
// a number of that country in its national form ("020 7946 0123"), one of
// another country in the international form ("+49 30 12345678"). What
// cannot be read as a number is given back unchanged.
std::string DisplayForm(std::string_view sent, std::string_view country);

// The form numbers are matched by: E.164 ("+442079460123") when the text
// reads as a number of a known plan, so that "+44 20 7946 0123",
// "02079460123" and "020 7946 0123" on a British line are one number; else
// the text's digits (and a leading "+"); empty for a text without digits.
std::string NormalisedForm(std::string_view text, std::string_view country);

// Whether two texts are the same number on a line of country. Texts without
// digits are never the same number.
bool SameNumber(std::string_view a, std::string_view b, std::string_view country);

// The digits to dial from a line of country: the national digits for a
// number of that country ("02079460123"), the country's international prefix
// for another ("00493012345678" from Britain, "0011..." from Australia).
// Digits only; the text's own digits when it reads as no number.
std::string DialDigits(std::string_view text, std::string_view country);

// What is known of a number: its kind ("mobile", "toll-free", "premium
// rate", ...) and its place (a town or region of the line's country, the
// country of a foreign one). Either is empty when unknown.
struct NumberDetails {
  std::string kind;
  std::string place;
  std::string country;  // the number's own, ISO 3166 ("GB"); empty when unknown
  // The plan does not tell its fixed lines from its mobiles (North America):
  // kind is then empty.
  bool fixed_or_mobile = false;
};
NumberDetails DescribeNumber(std::string_view text, std::string_view country);

// kind and place joined by ", ", or one of them alone, or empty.
std::string DetailsText(const NumberDetails& details);

}  // namespace numbers
