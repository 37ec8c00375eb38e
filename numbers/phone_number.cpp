/*
 * Reads texts as numbers on a line of a given country, through libphonenumber, and gives the forms
 * to show, compare, dial or describe. The functions that take a text rely on Parse; when it gives
 * null they fall back on the text itself, its bare digits or empty details, so "PRIVATE" passes
 * through without an error.
 */
#include "numbers/phone_number.h"

#include <phonenumbers/geocoding/phonenumber_offline_geocoder.h>
#include <phonenumbers/phonenumberutil.h>
#include <unicode/locid.h>

#include <cctype>
#include <memory>

namespace numbers {

namespace {

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberOfflineGeocoder;
using i18n::phonenumbers::PhoneNumberUtil;

PhoneNumberUtil& Util() { return *PhoneNumberUtil::GetInstance(); }

// With keepPlus a "+" is kept only ahead of the first digit: "+1 (407) 555-1212" gives
// "+14075551212". A "+" alone gives empty, so that it does not pass for a number.
std::string Digits(std::string_view text, bool keepPlus) {
  std::string digits;
  for (const char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c)) || (keepPlus && c == '+' && digits.empty())) digits += c;
  }
  return digits == "+" ? std::string() : digits;
}

// Only a text of digits, blanks, dashes, dots, brackets and one leading "+"
// is read as a number: libphonenumber would also read letters as the digits
// of a keypad, and "PRIVATE" is no number.
bool LooksLikeNumber(std::string_view text) {
  bool digit = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digit = true;
    } else if (c != ' ' && c != '-' && c != '.' && c != '(' && c != ')' && !(c == '+' && !digit)) {
      return false;
    }
  }
  return digit;
}

// The number a text gives on a line of country, when it is a possible one.
std::unique_ptr<PhoneNumber> Parse(std::string_view text, std::string_view country) {
  if (!LooksLikeNumber(text)) return nullptr;
  auto number = std::make_unique<PhoneNumber>();
  if (Util().Parse(std::string(text), std::string(country), number.get()) !=
      PhoneNumberUtil::NO_PARSING_ERROR)
    return nullptr;
  // Possible means little more than a fitting length; DescribeNumber asks for a valid number
  // besides.
  if (!Util().IsPossibleNumber(*number)) return nullptr;
  return number;
}

// Compares calling codes, not regions: on a US line a Canadian number counts as the country's own,
// both being +1, and DisplayForm shows it in national form.
bool OfCountry(const PhoneNumber& number, std::string_view country) {
  return number.country_code() == Util().GetCountryCodeForRegion(std::string(country));
}

const char* KindName(PhoneNumberUtil::PhoneNumberType type) {
  switch (type) {
    case PhoneNumberUtil::FIXED_LINE:
      return "fixed line";
    case PhoneNumberUtil::MOBILE:
      return "mobile";
    case PhoneNumberUtil::TOLL_FREE:
      return "toll-free";
    case PhoneNumberUtil::PREMIUM_RATE:
      return "premium rate";
    case PhoneNumberUtil::SHARED_COST:
      return "shared cost";
    case PhoneNumberUtil::VOIP:
      return "internet telephone";
    case PhoneNumberUtil::PERSONAL_NUMBER:
      return "personal number";
    case PhoneNumberUtil::PAGER:
      return "pager";
    case PhoneNumberUtil::UAN:
      return "company number";
    case PhoneNumberUtil::VOICEMAIL:
      return "voicemail";
    // These have no word of their own; DescribeNumber reports the first through fixed_or_mobile
    // instead.
    case PhoneNumberUtil::FIXED_LINE_OR_MOBILE:
    case PhoneNumberUtil::UNKNOWN:
      break;
  }
  return "";
}

}  // namespace

std::string DisplayForm(std::string_view sent, std::string_view country) {
  const auto number = Parse(sent, country);
  if (!number) return std::string(sent);
  std::string shown;
  Util().Format(*number,
                OfCountry(*number, country) ? PhoneNumberUtil::NATIONAL : PhoneNumberUtil::INTERNATIONAL,
                &shown);
  return shown;
}

std::string NormalisedForm(std::string_view text, std::string_view country) {
  const auto number = Parse(text, country);
  if (!number) return Digits(text, true);
  std::string e164;
  // E.164 makes different spellings equal: on a US line "(407) 555-1212" and "1-407-555-1212" both
  // give "+14075551212".
  Util().Format(*number, PhoneNumberUtil::E164, &e164);
  return e164;
}

bool SameNumber(std::string_view a, std::string_view b, std::string_view country) {
  const std::string first = NormalisedForm(a, country);
  // Texts without digits normalise to empty; without the first check "PRIVATE" would equal
  // "UNKNOWN".
  return !first.empty() && first == NormalisedForm(b, country);
}

std::string DialDigits(std::string_view text, std::string_view country) {
  const auto number = Parse(text, country);
  if (!number) return Digits(text, false);
  std::string dialed;
  // Adds the prefixes this line has to dial: "+44 20 7031 3000" on a US line becomes "011 44 20
  // 7031 3000", and Digits then leaves "011442070313000".
  Util().FormatOutOfCountryCallingNumber(*number, std::string(country), &dialed);
  return Digits(dialed, false);
}

NumberDetails DescribeNumber(std::string_view text, std::string_view country) {
  NumberDetails details;
  const auto number = Parse(text, country);
  if (!number || !Util().IsValidNumber(*number)) return details;
  const PhoneNumberUtil::PhoneNumberType type = Util().GetNumberType(*number);
  details.kind = KindName(type);
  details.fixed_or_mobile = type == PhoneNumberUtil::FIXED_LINE_OR_MOBILE;
  Util().GetRegionCodeForNumber(*number, &details.country);
  // "ZZ" is libphonenumber's code for an unknown region.
  if (details.country == "ZZ") details.country.clear();
  // Built once: the geocoder loads its tables as it is first asked.
  static PhoneNumberOfflineGeocoder geocoder;
  // The line's country sets the detail: a number of that region gives its place, one from
  // elsewhere the name of its country.
  details.place = geocoder.GetDescriptionForNumber(*number, icu::Locale::getEnglish(), std::string(country));
  return details;
}

std::string DetailsText(const NumberDetails& details) {
  // A part that is missing leaves the other alone, with no stray comma; with neither the text is
  // empty.
  if (details.kind.empty()) return details.place;
  if (details.place.empty()) return details.kind;
  return details.kind + ", " + details.place;
}

}  // namespace numbers
