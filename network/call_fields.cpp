/*
 * Translates calls between Vantu's forms (the call record and the tab-separated log row) and
 * NCID's text fields. Both ways into NCID, from a record or a row, convert date and time first and
 * then meet in Fields, which converts number and name. The way back checks the server's date and
 * time, fills in the clock's where they fail, and fits the name last into the space left in the
 * row. Two further functions build text keys, one to match rows and one to order calls. Nothing is
 * kept between calls, but number handling depends on numbers::LineCountry().
 */
#include "network/call_fields.h"

#include "callerid/decode_fields.h"
#include "calllog/log_text.h"
#include "numbers/line_country.h"
#include "numbers/phone_number.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

namespace network {

namespace {

// These words stand in for a missing number or name. Both directions compare with them, so a
// changed spelling changes what is sent and what is recognised.
constexpr std::string_view kNcidOutOfArea = "OUT-OF-AREA";
constexpr std::string_view kNcidNoName = "NO NAME";
constexpr std::string_view kNcidNoNumber = "NO NUMBER";

// Empty text is refused, so a caller may pass what succeeds here straight to Number. The cast is
// needed because isdigit is undefined for negative values, which bytes above 0x7F can be.
bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// Expects digits already tested by AllDigits and has no overflow check; the callers here pass at
// most four.
int Number(std::string_view digits) {
  int value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

std::string TwoDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

// Takes mmddyyyy. The length and digit tests come first because substr and Number depend on them.
// Month and day are range-checked separately, and the year is free.
bool ValidDate(std::string_view date) {
  if (date.size() != 8 || !AllDigits(date)) return false;
  const int month = Number(date.substr(0, 2));
  const int day = Number(date.substr(2, 2));
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// Accepts "0000" to "2359"; "2423" fails on its hour.
bool ValidTime(std::string_view time) {
  return time.size() == 4 && AllDigits(time) && Number(time.substr(0, 2)) < 24 &&
         Number(time.substr(2, 2)) < 60;
}

// "NNN-NNN-NNNN", "(02) 9876 5432" or "+49 30 12345678" back to its digits
// (and "+"); other numbers as they are.
std::string NumberForNcid(std::string_view number) {
  if (number == callerid::kOutOfArea) return std::string(kNcidOutOfArea);
  // Needs its own answer: with no digits to find, the last line would hand back the empty text.
  if (number.empty()) return std::string(kNcidNoNumber);
  std::string digits;
  for (char c : number)
    if (std::string_view("-() .").find(c) == std::string_view::npos) digits += c;
  // The "+" is set aside for the digit test but kept in the result, so "+49 30 12345678" becomes
  // "+493012345678". A number holding a letter fails the test and goes out with its punctuation
  // intact.
  const std::string_view plain = std::string_view(digits).substr(digits.starts_with('+') ? 1 : 0);
  return AllDigits(plain) ? digits : std::string(number);
}

std::string NumberForVantu(std::string_view number) {
  if (number == kNcidOutOfArea || number == "O") return std::string(callerid::kOutOfArea);
  if (number == "PRIVATE" || number == "ANONYMOUS" || number == "P") return std::string(callerid::kPrivate);
  if (number == kNcidNoNumber || number == "-") return "";
  // The line's country decides how the number is written. A leading 1 the
  // server kept on a North American number stays, before the number's dashes.
  if (number.size() == 11 && number[0] == '1' && AllDigits(number) &&
      numbers::IsNorthAmerican(numbers::LineCountry()))
    return "1-" + callerid::NumberFromText(number.substr(1));
  return callerid::NumberFromText(number);
}

std::string NameForNcid(std::string_view name) {
  if (name == callerid::kNameUnavailable || name.empty()) return std::string(kNcidNoName);
  if (name == callerid::kOutOfArea) return std::string(kNcidOutOfArea);
  return std::string(name);
}

// Both "NO NAME" and an empty name become kNameUnavailable, so an empty name does not come back as
// empty.
std::string NameForVantu(std::string_view name) {
  if (name == kNcidNoName || name.empty()) return std::string(callerid::kNameUnavailable);
  if (name == kNcidOutOfArea) return std::string(callerid::kOutOfArea);
  return std::string(name);
}

// "MM/DD/YY" as mmddyyyy (the years of 2000 on); empty when it is no date.
std::string DateForNcid(std::string_view date) {
  // The size test makes the fixed positions valid to read. Form is checked here and ranges are
  // left to ValidDate: "03/09/24" gives "03092024".
  if (date.size() != 8 || date[2] != '/' || date[5] != '/') return "";
  const std::string_view mm = date.substr(0, 2), dd = date.substr(3, 2), yy = date.substr(6, 2);
  if (!AllDigits(mm) || !AllDigits(dd) || !AllDigits(yy)) return "";
  return std::string(mm) + std::string(dd) + "20" + std::string(yy);
}

// " 7:26 pm" or "11:05 am" as hhmm; empty when it is no time.
std::string TimeForNcid(std::string_view time) {
  while (!time.empty() && time.front() == ' ') time.remove_prefix(1);
  const std::size_t colon = time.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon > 2) return "";
  const std::string_view hh = time.substr(0, colon);
  const std::string_view rest = time.substr(colon + 1);
  // What follows the colon must be exactly two digits, a space and two letters, as in "26 pm"; the
  // size test comes first so that rest[2] exists.
  if (rest.size() != 5 || !AllDigits(rest.substr(0, 2)) || rest[2] != ' ' || !AllDigits(hh)) return "";
  int hour = Number(hh);
  const std::string_view half = rest.substr(3);
  if (hour < 1 || hour > 12 || (half != "am" && half != "pm")) return "";
  // Twelve is the exception in both halves: 12 am is hour 00 and 12 pm stays 12, while 7:26 pm
  // becomes "1926".
  if (half == "am" && hour == 12) hour = 0;
  if (half == "pm" && hour != 12) hour += 12;
  return TwoDigits(hour) + std::string(rest.substr(0, 2));
}

// Number and name must already be UTF-8. The callers pass no line or message, so those fields get
// fixed fillers.
NcidCall Fields(std::string date, std::string time, std::string_view number, std::string_view name) {
  NcidCall call;
  call.date = std::move(date);
  call.time = std::move(time);
// GCC 12 warns of an overlap in the inlined copy of this short literal, a
// false positive of its -Wrestrict (GCC bug 105651).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
  call.line = "-";
#pragma GCC diagnostic pop
  call.number = NumberForNcid(number);
  call.mesg = "NONE";
  call.name = NameForNcid(name);
  return call;
}

}  // namespace

NcidCall CallFromRecord(const CallRecordData& record) {
  // The record's own 24-hour code is preferred; the displayed time is parsed only when that code
  // is not valid.
  std::string time = ValidTime(record.timeCode) ? std::string(record.timeCode) : TimeForNcid(record.time);
  return Fields(DateForNcid(record.date), std::move(time), calllog::Latin1ToUtf8(record.number),
                calllog::Latin1ToUtf8(record.name));
}

std::optional<NcidCall> CallFromLogRow(std::string_view row) {
  std::vector<std::string_view> columns;
  for (;;) {
    const std::size_t tab = row.find('\t');
    // With no tab left, substr takes the whole remainder, so the last column is stored before the
    // loop ends. Empty columns are kept and count towards the four.
    columns.push_back(row.substr(0, tab));
    if (tab == std::string_view::npos) break;
    row.remove_prefix(tab + 1);
  }
  if (columns.size() != 4) return std::nullopt;
  std::string date = DateForNcid(columns[0]);
  std::string time = TimeForNcid(columns[1]);
  if (date.empty() || time.empty()) return std::nullopt;
  return Fields(std::move(date), std::move(time), columns[2], columns[3]);
}

std::string CallRowKey(std::string_view row) {
  const std::size_t first = row.find('\t');
  // A missing tab is passed along as npos, so the one test of third covers rows with too few
  // columns.
  const std::size_t second = first == std::string_view::npos ? first : row.find('\t', first + 1);
  const std::size_t third = second == std::string_view::npos ? second : row.find('\t', second + 1);
  if (third == std::string_view::npos) return std::string(row);
  const std::string_view number = row.substr(second + 1, third - second - 1);
  const std::string normalised = numbers::NormalisedForm(number, numbers::LineCountry());
  // A number with no normalised form keeps its own text; otherwise such calls at the same time
  // would share an empty number and match each other.
  return std::string(row.substr(0, second + 1)) + (normalised.empty() ? std::string(number) : normalised) +
         std::string(row.substr(third));
}

CallRecordData RecordFromCall(const NcidCall& call, const ClockReading& now) {
  CallRecordData record;
  callerid::ClearCallRecord(record);
  // Date and time fall back to the clock independently, so a bad date does not discard a good
  // time.
  int month = now.month, day = now.day, year = now.year, hour = now.hour, minute = now.minute;
  if (ValidDate(call.date)) {
    month = Number(call.date.substr(0, 2));
    day = Number(call.date.substr(2, 2));
    year = Number(call.date.substr(4, 4));
  }
  if (ValidTime(call.time)) {
    hour = Number(call.time.substr(0, 2));
    minute = Number(call.time.substr(2, 2));
  }
  callerid::SetField(record.date, TwoDigits(month) + "/" + TwoDigits(day) + "/" + callerid::YearText(year));
  callerid::SetField(record.timeCode, TwoDigits(hour) + TwoDigits(minute));
  callerid::WriteTwelveHourTime(hour, minute, record.time);
  callerid::SetField(record.number, calllog::Utf8ToLatin1(NumberForVantu(call.number)));
  // The whole name, as far as the row's kMaxRowLength allows, and never less
  // than a modem's name.
  const std::size_t used =
      std::strlen(record.date) + std::strlen(record.time) + std::strlen(record.number) + 3;
  // The 3 in used stands for the row's tabs. With 8 characters each of date and time and 12 of
  // number, used is 31 and room is 48. The comparison before the subtraction keeps the unsigned
  // result from wrapping.
  const std::size_t room =
      std::max<std::size_t>(callerid::kModemNameLength, used < kMaxRowLength ? kMaxRowLength - used : 0);
  // The cut follows the conversion to Latin-1, where one byte is one character, so it cannot split
  // a UTF-8 sequence.
  callerid::SetField(record.name,
                     std::string_view(calllog::Utf8ToLatin1(NameForVantu(call.name))).substr(0, room));
  return record;
}

// Year first and fixed widths make plain text comparison follow time: "03092024" and "1926" give
// "202403091926".
std::string CallTimeKey(const NcidCall& call) {
  if (!ValidDate(call.date) || !ValidTime(call.time)) return "";
  return call.date.substr(4, 4) + call.date.substr(0, 4) + call.time;
}

}  // namespace network
