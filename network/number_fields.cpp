/*
 * Adds what is known of a call's phone number to its NCID line as extra label and value pairs.
 * NumberFieldsFor looks the number up and fills the fields, and WithNumberFields splices them into
 * a finished line. An empty field means nothing to tell: its pair is left out, and a line that
 * gains no pairs comes back unchanged.
 */
#include "network/number_fields.h"

#include "network/ncid_lines.h"
#include "numbers/phone_number.h"

#include <algorithm>
#include <utility>

namespace network {

namespace {

// The kinds of numbers/phone_number.h in the words of NCID's NTYPE.
std::string KindWord(std::string_view kind) {
  static constexpr std::pair<std::string_view, std::string_view> kWords[] = {
      {"fixed line", "FIX"},           {"mobile", "CELL"},        {"toll-free", "T-FREE"},
      {"premium rate", "PREMIUM"},     {"shared cost", "SHARED"}, {"internet telephone", "VOIP"},
      {"personal number", "PERSONAL"}, {"pager", "PAGER"},        {"company number", "UAN"},
      {"voicemail", "VOICEMAIL"}};
  for (const auto& [from, to] : kWords)
    if (from == kind) return std::string(to);
  // A kind missing from the table gives no word, so the line gets no NTYPE pair.
  return "";
}

// A value as a field pair carries it: no '*' or control byte, and nothing
// that a client could take for a label.
std::string PairValue(std::string_view text) {
  std::string value = FieldText(text);
  static constexpr std::string_view kLabels[] = {"DATE", "TIME",  "LINE",  "NMBR", "MESG",
                                                 "NAME", "FNMBR", "NTYPE", "CTRY", "LOCA"};
  if (std::find(std::begin(kLabels), std::end(kLabels), value) != std::end(kLabels)) return "";
  return value;
}

}  // namespace

std::string NumberTypeWord(std::string_view kind, bool fixedOrMobile) {
  return fixedOrMobile ? "FIX/CELL" : KindWord(kind);
}

NumberFields NumberFieldsFor(std::string_view number, std::string_view lineCountry) {
  const numbers::NumberDetails details = numbers::DescribeNumber(number, lineCountry);
  // Without country, kind or place, the formatted number is left out too.
  if (details.country.empty() && details.kind.empty() && details.place.empty()) return {};
  return {numbers::DisplayForm(number, lineCountry), NumberTypeWord(details.kind, details.fixed_or_mobile),
          details.country, details.place};
}

std::string WithNumberFields(std::string_view line, const NumberFields& fields) {
  std::string pairs;
  const std::pair<std::string_view, const std::string*> named[] = {{"FNMBR", &fields.formatted},
                                                                   {"NTYPE", &fields.type},
                                                                   {"CTRY", &fields.country},
                                                                   {"LOCA", &fields.place}};
  for (const auto& [label, value] : named) {
    const std::string shown = PairValue(*value);
    if (!shown.empty()) pairs += std::string(label) + "*" + shown + "*";
  }
  // The NAME pair is the last: "*NAME*<value>*", its value free of '*'.
  if (pairs.empty() || line.size() < 2 || line.back() != '*') return std::string(line);
  const std::size_t value = line.rfind('*', line.size() - 2);
  // The test for 0 keeps value - 1 from wrapping round to a search of the whole line.
  const std::size_t label =
      value == 0 || value == std::string_view::npos ? std::string_view::npos : line.rfind('*', value - 1);
  if (label == std::string_view::npos || line.substr(label, value - label + 1) != "*NAME*")
    return std::string(line);
  // The '*' at label stays in front, since pairs starts without one and ends with one:
  // "*NMBR*123*NAME*Bob*" with type CELL becomes "*NMBR*123*NTYPE*CELL*NAME*Bob*".
  return std::string(line.substr(0, label + 1)) + pairs + std::string(line.substr(label + 1));
}

}  // namespace network
