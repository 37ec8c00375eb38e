// A labelled report: item lines of a tag and a value, in any order. Each item
// gives what the MDMF parameter of the same meaning gives: DATE and TIME the
// date and time (01), NMBR the number (02), DDN_NMBR the number with the name
// default (03), NAME the name (07), and a name of just "P" or "O" the reasons
// for a missing name (08). Numbers follow the line's country
// (NumberFromText): these modems also report extensions and international
// numbers, which are kept as the modem sent them.
#include <string>

#include "callerid/data_errors.h"
#include "callerid/decode_fields.h"
#include "callerid/decoders.h"
#include "callerid/labelled.h"

using namespace callerid;

namespace {

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

void DecodeNumberItem(std::string_view value, CallRecordData& record) {
  if (value == "P") {
    callerid::SetField(record.number, callerid::kPrivate);
  } else if (value == "O") {
    callerid::SetField(record.number, callerid::kOutOfArea);
  } else {
    callerid::SetField(record.number, callerid::NumberFromText(value));
  }
}

void DecodeNameItem(std::string_view value, CallRecordData& record) {
  if (value == "P") {
    callerid::SetField(record.name, callerid::kPrivate);
  } else if (value == "O") {
    callerid::SetField(record.name, callerid::kOutOfArea);
  } else {
    callerid::SetField(record.name, value.substr(0, callerid::kModemNameLength));
  }
}

// The fields a message in a MESG item gave, over what the report had.
template <std::size_t N>
void TakeIfGiven(char (&field)[N], const char (&given)[N]) {
  if (given[0] != '\0') callerid::SetField(field, given);
}

bool DecodeMessageItem(std::string_view value, const Today& today, DecodeOutcome& outcome) {
  if (!IsWholeMessage(value)) {
    outcome.errors.push_back(kUnusedMessage);
    return false;
  }
  std::string frame = "\n";
  frame += value;
  DecodeOutcome inner = value.starts_with("80") ? DecodeMdmfText(frame, today) : DecodeSdmfText(frame, today);
  outcome.errors.insert(outcome.errors.end(), inner.errors.begin(), inner.errors.end());
  if (!inner.callReady) return false;
  CallRecordData& record = outcome.record;
  TakeIfGiven(record.date, inner.record.date);
  TakeIfGiven(record.time, inner.record.time);
  TakeIfGiven(record.timeCode, inner.record.timeCode);
  TakeIfGiven(record.number, inner.record.number);
  TakeIfGiven(record.name, inner.record.name);
  return true;
}

}  // namespace

DecodeOutcome callerid::DecodeLabelledText(std::string_view text, const Today& today) {
  DecodeOutcome outcome;
  CallRecordData& record = outcome.record;
  ClearCallRecord(record);
  bool anyItem = false;
  bool nameDefault = false;  // a DDN_NMBR, or a number missing for a reason

  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t lineEnd = text.find_first_of("\r\n", pos);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    const auto item = callerid::ParseLabelledLine(text.substr(pos, lineEnd - pos));
    pos = lineEnd + 1;
    if (!item || item->value.empty()) continue;
    const std::string_view value = item->value;
    switch (item->tag) {
      case LabelledTag::Date:
        if (value.size() == 4 && AllDigits(value)) {
          callerid::SetField(record.date, callerid::DateText(value.substr(0, 2), value.substr(2), today));
        } else {
          outcome.errors.push_back(kError02);
        }
        anyItem = true;
        break;
      case LabelledTag::Time:
        if (value.size() == 4 && AllDigits(value)) {
          callerid::SetField(record.timeCode, value);
          callerid::WriteTwelveHourTime(std::stoi(std::string(value.substr(0, 2))),
                                        std::stoi(std::string(value.substr(2))), record.time);
        } else {
          outcome.errors.push_back(kError02);
        }
        anyItem = true;
        break;
      case LabelledTag::Number:
      case LabelledTag::DirectoryNumber:
        DecodeNumberItem(value, record);
        nameDefault =
            nameDefault || item->tag == LabelledTag::DirectoryNumber || value == "P" || value == "O";
        anyItem = true;
        break;
      case LabelledTag::Name:
        DecodeNameItem(value, record);
        anyItem = true;
        break;
      case LabelledTag::Message:
        anyItem = DecodeMessageItem(value, today, outcome) || anyItem;
        break;
    }
  }
  if (nameDefault && record.name[0] == '\0') callerid::SetField(record.name, callerid::kNameUnavailable);
  outcome.callReady = anyItem;
  return outcome;
}
