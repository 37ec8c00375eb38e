// The pieces that the three decoders share: fixed-width fields, the digit
// rule, the date and the 12-hour time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "callerid/call_record.h"
#include "callerid/call_year.h"
#include "settings/fixed_text.h"

namespace callerid {

inline constexpr std::string_view kPrivate = "PRIVATE";
inline constexpr std::string_view kOutOfArea = "OUT OF AREA";
inline constexpr std::string_view kNameUnavailable = "NAME UNAVAILABLE";
// The number of a call that rang without caller ID.
inline constexpr std::string_view kNoCallerId = "NO CALLER ID";

// The record of a call that rang without caller ID, at the given local time:
// its date and time, kNoCallerId as the number, no name.
CallRecordData NoCallerIdRecord(const Today& today, int hour, int minute);

// A decoded field: control bytes blanked, so the row keeps its columns.
template <std::size_t N>
void SetField(char (&field)[N], std::string_view text) {
  settings::CopyToField(field, text, settings::FieldBytes::kControlsBlanked);
}

// The digit rule: each of count pairs from pos is read as a decimal number
// less 30 ("30" to "39" give "0" to "9"; other pairs longer texts such as
// "-28"), written one after another.
std::string DigitText(std::string_view text, std::size_t pos, int count);

// The year of the date: two digits, the years since 1900 modulo 100.
std::string YearText(int year);

// "MM/DD/YY" of a month and day of two characters each, in the year closest
// to today (call_year.h).
std::string DateText(std::string_view month, std::string_view day, const Today& today);

// The 12-hour time of an hour and minute, with two blanks before a one-digit
// hour.
void WriteTwelveHourTime(int hour, int minute, char (&time)[10]);

// Four date and time bytes MMDD and four bytes HHMM from pos: date, timeCode
// (the first four characters of the time's digit text) and time.
void DecodeDateTime(std::string_view text, std::size_t pos, const Today& today, CallRecordData& record);

// A number of count bytes from pos, by the rule of the line's country. On a
// North American line 7, 10 or 11 bytes give NNN-NNNN or NNN-NNN-NNNN (of
// 11, the first is dropped), and any other count is false with number
// untouched. Elsewhere every character the network sent is kept, shown as
// the country writes it (numbers/phone_number.h), whatever the count.
bool DecodeNumber(std::string_view text, std::size_t pos, int count,
                  char (&number)[sizeof CallRecordData::number]);

// A number a modem or server sent as text (a labelled report, NCID), by the
// rule of the line's country: on a North American line 7 and 10 digits, and
// 11 that begin with the long-distance 1, as NNN-NNNN or NNN-NNN-NNNN, any
// other text as it came; elsewhere as the country writes it. Control bytes
// are left out.
std::string NumberFromText(std::string_view sent);

}  // namespace callerid
