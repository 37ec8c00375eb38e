#include "paging/compose_page.h"

#include "callerid/decode_fields.h"

#include <initializer_list>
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

// The characters from position first (1-based) to last.
std::string_view Piece(std::string_view text, std::size_t first, std::size_t last) {
  return text.substr(first - 1, last - first + 1);
}

// Joins the pieces that are not empty: an empty code or number gives only
// the pieces there are, never a stray separator.
std::string Join(std::initializer_list<std::string> pieces, const std::string& separator) {
  std::string joined;
  for (const std::string& piece : pieces) {
    if (piece.empty()) continue;
    if (!joined.empty()) joined += separator;
    joined += piece;
  }
  return joined;
}

// NNN-NNNN and NNN-NNN-NNNN, the forms the North American decoders give: a
// dash at each place between the pieces.
bool IsLocalForm(std::string_view number) { return number.size() == 8 && number[3] == '-'; }
bool IsAreaCodeForm(std::string_view number) {
  return number.size() == 12 && number[3] == '-' && number[7] == '-';
}

// The caller's part of the page: the out-of-area or private code, the
// pieces of a dashed number, or all the digits of a number of another form.
std::string CallerPart(const SettingsRecord& settings, std::string_view number,
                       const std::string& separator) {
  if (number == callerid::kOutOfArea) return DialCode(settings.OutCode);
  if (number == callerid::kPrivate || number == callerid::kNoCallerId) return DialCode(settings.PrivateCode);
  if (IsLocalForm(number)) return Join({Digits(Piece(number, 1, 3)), Digits(Piece(number, 5, 8))}, separator);
  if (!IsAreaCodeForm(number)) return Digits(number);
  const std::string area = settings.AreaCodeOn == 1 ? Digits(Piece(number, 1, 3)) : std::string();
  return Join({area, Digits(Piece(number, 5, 7)), Digits(Piece(number, 9, 12))}, separator);
}

}  // namespace

std::string ComposePageDigits(const SettingsRecord& settings, const std::string& number,
                              const std::string& timeCode, const std::string& separator) {
  const std::string forward = DialCode(settings.ForwardCode);
  const std::string caller = CallerPart(settings, number, separator);
  std::string digits =
      settings.PreOrPost == 0 ? Join({forward, caller}, separator) : Join({caller, forward}, separator);
  if (settings.IncludeTime != 0) digits = Join({digits, Digits(timeCode)}, separator);
  return digits;
}
