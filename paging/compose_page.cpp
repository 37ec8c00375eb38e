#include "paging/compose_page.h"

#include <string_view>

namespace {

std::string Keep(std::string_view text, std::string_view allowed) {
  std::string kept;
  for (char c : text)
    if (allowed.find(c) != std::string_view::npos) kept += c;
  return kept;
}

std::string Digits(std::string_view text) { return Keep(text, "0123456789"); }
std::string DialCode(const char* code) { return Keep(code, "0123456789*#"); }

// The characters from position first (1-based) to last, as far as they exist.
std::string_view Piece(std::string_view text, std::size_t first, std::size_t last) {
  if (text.size() < first) return {};
  return text.substr(first - 1, last - first + 1);
}

// The caller's part of the page: the out-of-area or private code, or the
// number's digits without the dashes.
std::string CallerPart(const SettingsRecord& settings, std::string_view number,
                       const std::string& separator) {
  if (number == "OUT OF AREA") return DialCode(settings.OutCode);
  if (number == "PRIVATE") return DialCode(settings.PrivateCode);
  if (number.size() == 8) return Digits(Piece(number, 1, 3)) + separator + Digits(Piece(number, 5, 8));
  std::string part;
  if (settings.AreaCodeOn == 1) part = Digits(Piece(number, 1, 3)) + separator;
  return part + Digits(Piece(number, 5, 7)) + separator + Digits(Piece(number, 9, 12));
}

}  // namespace

std::string ComposePageDigits(const SettingsRecord& settings, const std::string& number,
                              const std::string& timeCode, const std::string& separator) {
  const std::string forward = DialCode(settings.ForwardCode);
  std::string digits = CallerPart(settings, number, separator);
  if (!forward.empty())
    digits = settings.PreOrPost == 0 ? forward + separator + digits : digits + separator + forward;
  if (settings.IncludeTime != 0) digits += separator + Digits(timeCode);
  return digits;
}
