#include "callerid/decode_fields.h"

#include <cstdio>

#include "callerid/hex_text.h"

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

}  // namespace

std::string DigitText(std::string_view text, std::size_t pos, int count) {
  std::string digits;
  for (int i = 0; i < count; ++i) {
    digits += std::to_string(DecimalPair(text, pos + 2 * static_cast<std::size_t>(i)) - 30);
  }
  return digits;
}

std::string YearText(int year) {
  int twoDigits = ((year - 1900) % 100 + 100) % 100;
  char text[3];
  std::snprintf(text, sizeof text, "%02d", twoDigits);
  return text;
}

void WriteTwelveHourTime(int hour, int minute, char (&time)[10]) {
  // Hours and minutes of two characters fit the field; anything wider is cut.
  char text[32];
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

void DecodeDateTime(std::string_view text, std::size_t pos, int year, CallRecordData& record) {
  std::string monthDay = DigitText(text, pos, 4);
  SetField(record.date, monthDay.substr(0, 2) + "/" + monthDay.substr(2, 2) + "/" + YearText(year));
  SetField(record.timeCode, DigitText(text, pos + 8, 4));
  std::string_view code = record.timeCode;
  WriteTwelveHourTime(SignedDecimal(code, 0), SignedDecimal(code, 2), record.time);
}

bool DecodeNumber(std::string_view text, std::size_t pos, int count,
                  char (&number)[sizeof CallRecordData::number]) {
  if (count == 11) {
    pos += 2;
  } else if (count != 10 && count != 7) {
    return false;
  }
  if (count == 7) {
    std::string digits = DigitText(text, pos, 7);
    SetField(number, digits.substr(0, 3) + "-" + digits.substr(3, 4));
  } else {
    std::string digits = DigitText(text, pos, 10);
    SetField(number, digits.substr(0, 3) + "-" + digits.substr(3, 3) + "-" + digits.substr(6, 4));
  }
  return true;
}

}  // namespace callerid
