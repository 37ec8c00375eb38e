/*
 * Reads two-character pairs as numbers; both public functions share ReadPair and differ only in
 * the base.
 */
#include "callerid/hex_text.h"

namespace callerid {

namespace {

int DigitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') {
    value = c - '0';
  } else if (c >= 'a' && c <= 'f') {
    value = c - 'a' + 10;
  } else if (c >= 'A' && c <= 'F') {
    value = c - 'A' + 10;
  }
  // Letters come out as 10 to 15, so base 10 turns them away here; -1 passes through unchanged.
  return value < base ? value : -1;
}

int ReadPair(std::string_view text, std::size_t pos, int base) {
  if (pos >= text.size()) {
    return 0;
  }
  std::string_view pair = text.substr(pos, 2);
  std::size_t i = 0;
  while (i < pair.size() && pair[i] == ' ') {
    ++i;
  }
  int value = 0;
  for (; i < pair.size(); ++i) {
    int digit = DigitValue(pair[i], base);
    if (digit < 0) {
      break;
    }
    // In base 16, "1F" gives 1 * 16 + 15 = 31, while "4G" stops at the G and gives 4.
    value = value * base + digit;
  }
  return value;
}

}  // namespace

int HexPair(std::string_view text, std::size_t pos) { return ReadPair(text, pos, 16); }

int DecimalPair(std::string_view text, std::size_t pos) { return ReadPair(text, pos, 10); }

}  // namespace callerid
