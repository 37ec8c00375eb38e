/*
 * Turns the raw bytes of a contact's field into one line of UTF-8 of limited length.
 * CleanContactText judges the text as a whole: one bad sequence makes it convert every byte from
 * Latin-1. Cutting comes after that, because the conversion can lengthen the text.
 */
#include "screening/contacts.h"

namespace screening {

namespace {

// The length of the UTF-8 sequence at text[at], or 0 when none starts there.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = lead < 0x80                    ? 1
                       : lead >= 0xC2 && lead <= 0xDF ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 0;
  if (length == 0 || at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
  // Overlong forms and UTF-16 halves are no characters.
  if (lead == 0xE0 && byte(at + 1) < 0xA0) return 0;
  if (lead == 0xED && byte(at + 1) > 0x9F) return 0;
  if (lead == 0xF0 && byte(at + 1) < 0x90) return 0;
  // 0xF4 0x90 would start U+110000, beyond the last code point, U+10FFFF.
  if (lead == 0xF4 && byte(at + 1) > 0x8F) return 0;
  return length;
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = Utf8Length(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

}  // namespace

std::string Latin1AsUtf8(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out += c;
    } else {
      // The top two bits go into the first byte and the low six into the second: 0xE9 becomes 0xC3
      // 0xA9.
      out += static_cast<char>(0xC0 | (byte >> 6));
      out += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return out;
}

std::string CleanContactText(std::string_view text, std::size_t maxBytes) {
  std::string utf8 = IsValidUtf8(text) ? std::string(text) : Latin1AsUtf8(text);
  for (char& c : utf8)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  std::size_t first = utf8.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  utf8 = utf8.substr(first, utf8.find_last_not_of(' ') - first + 1);
  if (utf8.size() > maxBytes) {
    // utf8[cut] is the first byte to go. While it continues a character the cut moves back: with
    // maxBytes 4, the five bytes of "abcé" are cut at 3, leaving "abc".
    std::size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) --cut;
    utf8.resize(cut);
    while (!utf8.empty() && utf8.back() == ' ') utf8.pop_back();
  }
  return utf8;
}

}  // namespace screening
