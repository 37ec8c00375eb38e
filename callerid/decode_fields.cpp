/*
 * Turns the digits of a caller-ID message, and numbers that come as plain text, into the
 * fixed-size fields of a call record. Dates and times pass through DigitText, which reads two hex
 * characters per digit, and are then laid out for display. Numbers part by the line's country: a
 * North American one gets its dashes here, while another goes through NumberFromText to the
 * numbers module.
 */
#include "callerid/decode_fields.h"

#include <cstdio>

#include "callerid/hex_text.h"
#include "numbers/line_country.h"
#include "numbers/phone_number.h"

namespace callerid {

namespace {

// Hours and minutes of the time code: a digit text can begin a number with a
// minus sign ("-28" for the byte "2D"), and such an hour counts as negative.
int SignedDecimal(std::string_view text, std::size_t pos) {
  std::string_view two = pos < text.size() ? text.substr(pos, 2) : std::string_view();
  const bool negative = !two.empty() && two[0] == '-';
  const int value = DecimalPair(negative ? two.substr(1) : two, 0);
  return negative ? -value : value;
}

bool AllDigits(std::string_view text) {
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return !text.empty();
}

// Gives 0 for anything but two digits, which CallYear takes as no calendar month or day and
// answers with today's year.
int TwoDigitValue(std::string_view text) {
  return text.size() == 2 && AllDigits(text) ? (text[0] - '0') * 10 + (text[1] - '0') : 0;
}

std::string NanpDashes(std::string_view digits) {
  if (digits.size() == 7) return std::string(digits.substr(0, 3)) + "-" + std::string(digits.substr(3, 4));
  return std::string(digits.substr(0, 3)) + "-" + std::string(digits.substr(3, 3)) + "-" +
         std::string(digits.substr(6, 4));
}

}  // namespace

std::string DigitText(std::string_view text, std::size_t pos, int count) {
  std::string digits;
  for (int i = 0; i < count; ++i) {
    // The hex text of a digit's byte, read as decimal, is 30 plus the digit: "35" gives 5. A byte
    // that is no digit can add more than one character, so the result may be longer than count but
    // never shorter.
    digits += std::to_string(DecimalPair(text, pos + 2 * static_cast<std::size_t>(i)) - 30);
  }
  return digits;
}

std::string YearText(int year) {
  // 2027 gives 27. The added 100 keeps a year before 1900 from going negative: 1899 gives -1, then
  // 99.
  int twoDigits = ((year - 1900) % 100 + 100) % 100;
  char text[3];
  std::snprintf(text, sizeof text, "%02d", twoDigits);
  return text;
}

std::string DateText(std::string_view month, std::string_view day, const Today& today) {
  const int year = CallYear(TwoDigitValue(month), TwoDigitValue(day), today);
  return std::string(month) + "/" + std::string(day) + "/" + YearText(year);
}

CallRecordData NoCallerIdRecord(const Today& today, int hour, int minute) {
  CallRecordData record;
  ClearCallRecord(record);
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/", today.month, today.day);
  // The date is today's own, so its year is taken directly and not chosen by CallYear.
  SetField(record.date, text + YearText(today.year));
  std::snprintf(text, sizeof text, "%02d%02d", hour, minute);
  SetField(record.timeCode, text);
  WriteTwelveHourTime(hour, minute, record.time);
  SetField(record.number, kNoCallerId);
  return record;
}

void WriteTwelveHourTime(int hour, int minute, char (&time)[10]) {
  // Hours and minutes of two characters fit the field; anything wider is cut.
  char text[32];
  // 12 and 0 come first, as the later branches would print noon as am and midnight as hour 0. A
  // negative hour ends in the am branch for hours below 10.
  if (hour == 12) {
    std::snprintf(text, sizeof text, "%2d:%02d pm", 12, minute);
  } else if (hour == 0) {
    std::snprintf(text, sizeof text, "%2d:%02d am", 12, minute);
  } else if (hour > 12 && hour - 12 < 10) {
    std::snprintf(text, sizeof text, " %2d:%02d pm", hour - 12, minute);
  } else if (hour > 12) {
    std::snprintf(text, sizeof text, "%2d:%02d pm", hour - 12, minute);
  } else if (hour < 10) {
    std::snprintf(text, sizeof text, " %2d:%02d am", hour, minute);
  } else {
    std::snprintf(text, sizeof text, "%2d:%02d am", hour, minute);
  }
  SetField(time, text);
}

void DecodeDateTime(std::string_view text, std::size_t pos, const Today& today, CallRecordData& record) {
  const std::string monthDay = DigitText(text, pos, 4);
  SetField(record.date,
           DateText(std::string_view(monthDay).substr(0, 2), std::string_view(monthDay).substr(2, 2), today));
  // The four month and day digits take eight characters, so the time starts at pos + 8. Hour and
  // minute are then read back from the stored field: "1926" gives 19 and 26, shown as "  7:26 pm".
  SetField(record.timeCode, DigitText(text, pos + 8, 4));
  std::string_view code = record.timeCode;
  WriteTwelveHourTime(SignedDecimal(code, 0), SignedDecimal(code, 2), record.time);
}

bool DecodeNumber(std::string_view text, std::size_t pos, int count,
                  char (&number)[sizeof CallRecordData::number]) {
  if (!numbers::LineIsNorthAmerican()) {
    std::string sent;
    for (int i = 0; i < count; ++i)
      sent += static_cast<char>(HexPair(text, pos + 2 * static_cast<std::size_t>(i)));
    SetField(number, NumberFromText(sent));
    return true;
  }
  // Of eleven digits the first is skipped, two hex characters, whatever its value. A count other
  // than 7, 10 or 11 leaves number untouched.
  if (count == 11) {
    pos += 2;
  } else if (count != 10 && count != 7) {
    return false;
  }
  SetField(number, NanpDashes(DigitText(text, pos, count == 7 ? 7 : 10)));
  return true;
}

std::string NumberFromText(std::string_view sent) {
  std::string kept;
  for (const char c : sent)
    if (!settings::IsControlByte(c)) kept += c;
  const std::string country = numbers::LineCountry();
  if (!numbers::IsNorthAmerican(country)) return numbers::DisplayForm(kept, country);
  // Digits and nothing else: a text with line noise in it is kept as it came.
  std::string_view digits = sent;
  // "15550100143" loses its leading 1 and comes out as "555-010-0143".
  if (digits.size() == 11 && digits[0] == '1') digits.remove_prefix(1);
  if (AllDigits(digits) && (digits.size() == 7 || digits.size() == 10)) return NanpDashes(digits);
  return kept;
}

}  // namespace callerid
