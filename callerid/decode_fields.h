// The pieces that the three decoders share: fixed-width fields, the digit
// rule, the date and the 12-hour time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "callerid/call_record.h"

namespace callerid {

inline constexpr std::string_view kPrivate = "PRIVATE";
inline constexpr std::string_view kOutOfArea = "OUT OF AREA";
inline constexpr std::string_view kNameUnavailable = "NAME UNAVAILABLE";

// A control byte (C0, DEL or C1), which would split a call's row in the log
// file or shift its columns.
constexpr bool IsControlByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || (byte >= 0x7F && byte <= 0x9F);
}

// Copies text into a field of N bytes, cut to N - 1 characters, each control
// byte written as a blank.
template <std::size_t N>
void SetField(char (&field)[N], std::string_view text) {
  std::size_t length = text.size() < N - 1 ? text.size() : N - 1;
  for (std::size_t i = 0; i < length; ++i) {
    field[i] = IsControlByte(text[i]) ? ' ' : text[i];
  }
  field[length] = '\0';
}

// The digit rule: each of count pairs from pos is read as a decimal number
// less 30 ("30" to "39" give "0" to "9"; other pairs longer texts such as
// "-28"), written one after another.
std::string DigitText(std::string_view text, std::size_t pos, int count);

// The year of the date: two digits, the years since 1900 modulo 100.
std::string YearText(int year);

// The 12-hour time of an hour and minute, with two blanks before a one-digit
// hour.
void WriteTwelveHourTime(int hour, int minute, char (&time)[10]);

// Four date and time bytes MMDD and four bytes HHMM from pos: date, timeCode
// (the first four characters of the time's digit text) and time.
void DecodeDateTime(std::string_view text, std::size_t pos, int year, CallRecordData& record);

// A number of 7, 10 or 11 bytes from pos into NNN-NNNN or NNN-NNN-NNNN (of 11,
// the first is dropped). False, and number untouched, for any other count.
bool DecodeNumber(std::string_view text, std::size_t pos, int count, char (&number)[sizeof CallRecordData::number]);

}  // namespace callerid
