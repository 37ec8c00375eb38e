// The formatted line: the call as plain text at fixed positions from its line
// feed: month 8-9, "/", day 11-12, hour 18-19, ":", minute 21-22, "A" or "P"
// at 24, the number's groups at 33-35, 37-39 and 41-44 ("O" or "P" at 33 for
// out of area or private).
#include <cstdio>
#include <string>

#include "callerid/data_errors.h"
#include "callerid/decode_fields.h"
#include "callerid/decoders.h"
#include "callerid/hex_text.h"

using namespace callerid;

namespace {

// The characters at the given positions, with a dash between groups; the
// field ends where the text does.
std::string Pick(std::string_view text, std::initializer_list<int> positions) {
  std::string picked;
  for (int pos : positions) {
    if (pos < 0) {
      picked += '-';
    } else if (static_cast<std::size_t>(pos) < text.size()) {
      picked += text[static_cast<std::size_t>(pos)];
    } else {
      break;
    }
  }
  return picked;
}

char At(std::string_view text, std::size_t pos) { return pos < text.size() ? text[pos] : '\0'; }

}  // namespace

DecodeOutcome callerid::DecodeFormattedText(std::string_view text, const Today& today) {
  DecodeOutcome outcome;
  CallRecordData& record = outcome.record;
  ClearCallRecord(record);

  std::string date = Pick(text, {8, 9});
  if (text.size() > 12) date = callerid::DateText(date, Pick(text, {11, 12}), today);
  callerid::SetField(record.date, date);

  const int hour = callerid::DecimalPair(text, 18);
  const int minute = callerid::DecimalPair(text, 21);
  const char half = At(text, 24);
  if (half == 'P' || half == 'A') {
    int hour24 = half == 'P' ? (hour == 12 ? 12 : hour + 12) : (hour == 12 ? 0 : hour);
    char time[32];
    std::snprintf(time, sizeof time, half == 'P' ? "%2d:%02d pm" : "%2d:%02d am", hour, minute);
    callerid::SetField(record.time, time);
    // An hour off the 12-hour clock could give five digits; the code keeps four.
    char code[32];
    std::snprintf(code, sizeof code, "%02d%02d", hour24, minute);
    callerid::SetField(record.timeCode, code);
  } else {
    outcome.errors.push_back(kError20);
  }

  const char first = At(text, 33);
  if (first == 'O') {
    callerid::SetField(record.number, callerid::kOutOfArea);
  } else if (first == 'P') {
    callerid::SetField(record.number, callerid::kPrivate);
  } else {
    callerid::SetField(record.number, Pick(text, {33, 34, 35, -1, 37, 38, 39, -1, 41, 42, 43, 44}));
  }
  callerid::SetField(record.name, callerid::kNameUnavailable);
  outcome.callReady = true;
  return outcome;
}
