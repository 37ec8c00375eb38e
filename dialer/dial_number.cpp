#include "dialer/dial_number.h"

#include "numbers/line_country.h"
#include "numbers/phone_number.h"

#include <algorithm>
#include <string>
#include <vector>

DialNumberFields DialNumber = {};

namespace dialer {

namespace {

// The row's fields; a run of tabs is one separator, leading tabs are ignored.
std::vector<std::string_view> TabFields(std::string_view row) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (start <= row.size()) {
    std::size_t end = row.find('\t', start);
    if (end == std::string_view::npos) end = row.size();
    if (end > start) fields.push_back(row.substr(start, end - start));
    start = end + 1;
  }
  return fields;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool AllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

template <std::size_t N>
void CopyField(char (&field)[N], std::string_view text) {
  const std::size_t n = std::min(text.size(), N - 1);
  text.copy(field, n);  // an empty area code has no data to copy from
  field[n] = '\0';
}

// A number of a line outside North America: dialed whole as its country
// dials it.
DialRowVerdict ReadOtherCountry(std::string_view number, const std::string& country, DialNumberFields* fields,
                                const char*& reason) {
  const std::string digits = numbers::DialDigits(number, country);
  reason = "Cannot dial: this row's number has too few digits to dial.";
  if (digits.size() < 3) return DialRowVerdict::Beep;
  reason = "Cannot dial: this row's number is too long to dial.";
  if (digits.size() >= sizeof fields->digits) return DialRowVerdict::Beep;
  *fields = {};
  CopyField(fields->digits, digits);
  CopyField(fields->shown, number);
  reason = nullptr;
  return DialRowVerdict::Dial;
}

}  // namespace

DialRowVerdict ReadDialRow(std::string_view row, DialNumberFields* fields, const char** why) {
  const char* ignored = nullptr;
  const char*& reason = why ? *why : ignored;
  const std::vector<std::string_view> parts = TabFields(row);
  if (parts.empty()) {
    reason = "Nothing to dial: the row is empty.";
    return DialRowVerdict::Silence;
  }
  reason = "Nothing to dial: this row holds no telephone number.";
  if (parts[0].front() == ' ') {
    reason = "Nothing to dial: a paging row holds no caller's number.";
    return DialRowVerdict::Beep;
  }
  if (parts.size() < 3) return DialRowVerdict::Beep;
  const std::string_view number = parts[2];
  if (IsLetter(number.front())) {
    reason = "Nothing to dial: the caller's number was not sent (private or out of area).";
    return DialRowVerdict::Beep;
  }
  const std::string country = numbers::LineCountry();
  if (!numbers::IsNorthAmerican(country)) return ReadOtherCountry(number, country, fields, reason);
  reason = "Cannot dial: this row's number is not of the form NNN-NNNN or NNN-NNN-NNNN.";
  // Shorter than NNN-NNNN, the exchange and the line would lie before the
  // number's start: there is nothing sound to dial.
  if (number.size() < 8) return DialRowVerdict::Beep;

  std::string_view area, exchange, line;
  if (number.size() == 12) {  // NNN-NNN-NNNN; the dashes are not checked
    area = number.substr(0, 3);
    exchange = number.substr(4, 3);
    line = number.substr(8, 4);
  } else {  // NNN-NNNN, or the last eight characters of a longer number
    exchange = number.substr(number.size() - 8, 3);
    line = number.substr(number.size() - 4, 4);
  }
  if (!AllDigits(area) || !AllDigits(exchange) || !AllDigits(line)) return DialRowVerdict::Beep;
  CopyField(fields->areaCode, area);
  CopyField(fields->exchange, exchange);
  CopyField(fields->lineNumber, line);
  fields->digits[0] = fields->shown[0] = '\0';
  reason = nullptr;
  return DialRowVerdict::Dial;
}

void ResetDialerState() { DialNumber = {}; }

}  // namespace dialer
