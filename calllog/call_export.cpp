/*
 * Turns the rows of a call log into the whole text of a CSV or JSON file. ExportCalls walks the
 * store, passes over rows without a call or refused by include, converts four fields and escapes
 * them for the chosen format. Time24 and HourOf share ReadTime, so they accept the same forms of
 * time.
 */
#include "calllog/call_export.h"

#include "calllog/log_text.h"
#include "calllog/shown_names.h"

#include <cstdio>

namespace calllog {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Hour and minute of "h:mm am" or "hh:mm pm"; false for another form.
bool ReadTime(std::string_view time, int& hour, int& minute) {
  time = Trimmed(time);
  const std::size_t colon = time.find(':');
  // Exactly six characters from the colon on, as in ":41 pm", keep the indexes below in range:
  // "7:41 pm" has its colon at 1 and a length of 7.
  if (colon == std::string_view::npos || colon == 0 || colon > 2 || time.size() != colon + 6) return false;
  const std::string_view h = time.substr(0, colon), m = time.substr(colon + 1, 2),
                         half = time.substr(colon + 4);
  if (time[colon + 3] != ' ' || !IsDigit(m[0]) || !IsDigit(m[1])) return false;
  hour = 0;
  for (const char c : h) {
    if (!IsDigit(c)) return false;
    hour = hour * 10 + (c - '0');
  }
  minute = (m[0] - '0') * 10 + (m[1] - '0');
  if (hour < 1 || hour > 12 || minute > 59) return false;
  // The remainder is taken before 12 is added, so 12 am gives 0, 12 pm stays 12 and 7 pm gives 19.
  if (half == "am")
    hour %= 12;
  else if (half == "pm")
    hour = hour % 12 + 12;
  else
    return false;
  return true;
}

// A field as RFC 4180 has it: quoted when it holds a comma, a quote or a
// line end, its quotes doubled.
void AppendCsvField(std::string& out, std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += field;
    return;
  }
  out += '"';
  for (const char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    // Unsigned, so that UTF-8 bytes from 0x80 up are not taken for control characters where char
    // is signed.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  out += '"';
}

}  // namespace

std::string IsoDate(std::string_view logDate) {
  if (logDate.size() != 8) return std::string(logDate);
  return "20" + std::string(logDate.substr(6, 2)) + '-' + std::string(logDate.substr(0, 2)) + '-' +
         std::string(logDate.substr(3, 2));
}

std::string Time24(std::string_view logTime) {
  int hour = 0, minute = 0;
  if (!ReadTime(logTime, hour, minute)) return std::string(Trimmed(logTime));
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
  return text;
}

int HourOf(std::string_view logTime) {
  int hour = 0, minute = 0;
  return ReadTime(logTime, hour, minute) ? hour : -1;
}

std::string ExportCalls(const CallStore& store, ExportFormat format,
                        const std::function<bool(int)>& include) {
  std::string out = format == ExportFormat::kCsv ? "date,time,number,name\r\n" : "[";
  bool first = true;
  for (int row = 0; row < store.Count(); ++row) {
    const auto call = store.Call(row);
    // An empty include is tested first because calling an empty std::function throws; include is
    // asked only about rows that hold a call.
    if (!call || (include && !include(row))) continue;
    // The order must match the CSV heading and kKeys, which are paired with these fields by
    // position.
    const std::string fields[4] = {IsoDate(call->date), Time24(call->time), Latin1ToUtf8(call->number),
                                   ShownName(call->number, call->name)};
    if (format == ExportFormat::kCsv) {
      for (int i = 0; i < 4; ++i) {
        if (i > 0) out += ',';
        AppendCsvField(out, fields[i]);
      }
      out += "\r\n";
    } else {
      static constexpr const char* kKeys[4] = {"date", "time", "number", "name"};
      // The comma goes before a record because later rows may all be passed over, and JSON allows
      // none after the last.
      out += first ? "\n  {" : ",\n  {";
      for (int i = 0; i < 4; ++i) {
        if (i > 0) out += ", ";
        AppendJsonString(out, kKeys[i]);
        out += ": ";
        AppendJsonString(out, fields[i]);
      }
      out += '}';
    }
    first = false;
  }
  // With no record written the text is "[]" and a line feed.
  if (format == ExportFormat::kJson) out += first ? "]\n" : "\n]\n";
  return out;
}

}  // namespace calllog
