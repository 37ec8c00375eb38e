/*
 * Turns one call or message into the text a module reads on its standard input. Small helpers put
 * the date, time and number in their printed form and give back unchanged whatever does not fit
 * it; ModuleInput then passes each result through AddLine, the one place that writes a line end.
 * Readers tell fields apart by position alone, so an absent field still takes up its line.
 */
#include "programs/module_input.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace programs {

namespace {

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
  });
}

std::string Date(const std::string& date) {
  // Text that is not exactly eight digits is passed as it came; 12312024 becomes 12/31/2024.
  if (date.size() != 8 || !AllDigits(date)) return date;
  return date.substr(0, 2) + "/" + date.substr(2, 2) + "/" + date.substr(4);
}

std::string Time(const std::string& time) {
  if (time.size() != 4 || !AllDigits(time)) return time;
  return time.substr(0, 2) + ":" + time.substr(2);
}

// A number with dashes or a plus sign already in it fails the digit test and is returned as it is,
// as are words such as PRIVATE.
std::string Number(const std::string& number, bool northAmerican) {
  if (number == "-") return "NO-NUMBER";
  if (!northAmerican || !AllDigits(number)) return number;
  switch (number.size()) {
    case 7:
      return number.substr(0, 3) + "-" + number.substr(3);
    case 10:
      return number.substr(0, 3) + "-" + number.substr(3, 3) + "-" + number.substr(6);
    case 11:
      if (number[0] != '1') break;
      return "1-" + number.substr(1, 3) + "-" + number.substr(4, 3) + "-" + number.substr(7);
    default:
      break;
  }
  return number;
}

std::string Known(const std::string& field) { return field.empty() ? "-" : field; }

// One line of the input: control bytes (a line feed above all) as blanks.
void AddLine(std::string& input, std::string_view field) {
  for (const char c : field) {
    // Without the cast, a byte such as 0xC3 from a UTF-8 name would be negative where char is
    // signed, and the test below would blank it.
    const auto byte = static_cast<unsigned char>(c);
    input += byte < 0x20 || byte == 0x7f ? ' ' : c;
  }
  input += '\n';
}

}  // namespace

bool IsMessageType(const std::string& type) { return type == "MSG" || type == "NOT"; }

std::string ModuleInput(const ModuleEntry& entry, bool northAmerican) {
  const bool message = IsMessageType(entry.type);
  std::string input;
  AddLine(input, Date(entry.date));
  AddLine(input, Time(entry.time));
  AddLine(input, Number(entry.number, northAmerican));
  AddLine(input, entry.name == "-" ? "NO NAME" : entry.name);
  // NCID's client passes a call's line without a label as a blank (the
  // modules' `read` takes it as empty), a message's as it came.
  AddLine(input, !message && (entry.line == "-" || entry.line.empty()) ? " " : entry.line);
  AddLine(input, entry.type);
  // For a call the text is dropped but its line stays, which keeps FNMBR the ninth line.
  AddLine(input, message ? entry.mesg : "");
  AddLine(input, message ? Known(entry.mtype) : "");
  AddLine(input, Known(entry.fnmbr));
  AddLine(input, Known(entry.ntype));
  AddLine(input, Known(entry.ctry));
  AddLine(input, Known(entry.loca));
  AddLine(input, Known(entry.cari));
  return input;
}

}  // namespace programs
