// The pieces that the three decoders share: fixed-width fields, the digit
// rule, the date and the 12-hour time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "callerid/call_record.h"
#include "callerid/fixed_text.h"

namespace callerid {

inline constexpr std::string_view kPrivate = "PRIVATE";
inline constexpr std::string_view kOutOfArea = "OUT OF AREA";
inline constexpr std::string_view kNameUnavailable = "NAME UNAVAILABLE";

// A decoded field: control bytes blanked, so the row keeps its columns.
template <std::size_t N>
void SetField(char (&field)[N], std::string_view text) {
  CopyToField(field, text, FieldBytes::kControlsBlanked);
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
bool DecodeNumber(std::string_view text, std::size_t pos, int count,
                  char (&number)[sizeof CallRecordData::number]);

}  // namespace callerid
