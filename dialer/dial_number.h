// The number of a logged call, cut into the fields the Dial box dials.
#pragma once

#include <string_view>

// On a North American line a number is dialed from its three fields; on a
// line of any other country from its digits as they must be dialed there.
struct DialNumberFields {
  char areaCode[4];    // 3 digits, or empty for a seven-digit number
  char exchange[4];    // 3 digits
  char lineNumber[5];  // 4 digits
  char digits[33];     // outside North America: what to dial, digits only; else empty
  char shown[40];      // outside North America: the number as the row shows it
};

// Filled by the Dial command, read by the Dial box.
extern DialNumberFields DialNumber;
namespace dialer {

// Every global of the dialer as at start: no number filled in.
void ResetDialerState();

enum class DialRowVerdict {
  Dial,     // the fields were filled
  Beep,     // refused with the default beep
  Silence,  // an empty row: refused without a sound
};

// Reads a log row (as the log's single-byte text): fields separated by runs of
// tabs, the third one the number. A paging row, a row without a number, a
// number that begins with a letter ("PRIVATE", "OUT OF AREA"), one shorter
// than NNN-NNNN, and one whose dialed characters are not all digits are
// refused. Outside North America the number is dialed as the line's country
// dials it (numbers/phone_number.h: the national digits, or the
// international prefix for a foreign number). Only digits are dialed, so
// nothing of a hand-edited row can reach the modem as a dial modifier or a
// command. A refused row's reason,
// for the status line, goes to *why when it is given.
DialRowVerdict ReadDialRow(std::string_view row, DialNumberFields* fields, const char** why = nullptr);

}  // namespace dialer
