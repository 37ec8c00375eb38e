// Reading the two-character pairs in which the modem sends each byte.
#pragma once

#include <cstddef>
#include <string_view>

namespace callerid {

// The pair at pos read as a hexadecimal number: leading blanks skipped, the
// number ends at the first character that is no hexadecimal digit, no digit
// gives 0. Characters past the end of text do not exist, so a pair that
// starts at the end reads as 0.
int HexPair(std::string_view text, std::size_t pos);
// The same, read as a decimal number.
int DecimalPair(std::string_view text, std::size_t pos);

}  // namespace callerid
