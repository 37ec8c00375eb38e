#include "callerid/labelled.h"

#include <cctype>

#include "callerid/hex_text.h"

namespace callerid {

namespace {

struct TagName {
  std::string_view name;
  LabelledTag tag;
};

constexpr TagName kTags[] = {
    {"DATE", LabelledTag::Date},   {"TIME", LabelledTag::Time},
    {"NMBR", LabelledTag::Number}, {"DDN_NMBR", LabelledTag::DirectoryNumber},
    {"NAME", LabelledTag::Name},   {"MESG", LabelledTag::Message},
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool SameLetters(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(text[i])) != upper[i]) return false;
  return true;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// True while a line not yet ended may still become an item: what is there
// is the start of a tag, or a whole tag and blanks before the "=".
bool MayBecomeItem(std::string_view line) {
  std::string_view rest = line;
  while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
  std::string_view tagPart = rest;
  while (!tagPart.empty() && IsBlank(tagPart.back())) tagPart.remove_suffix(1);
  for (const TagName& tag : kTags) {
    if (tagPart.size() <= tag.name.size() && SameLetters(tagPart, tag.name.substr(0, tagPart.size())) &&
        (tagPart.size() == tag.name.size() || tagPart.size() == rest.size()))
      return true;
  }
  return false;
}

bool AllHex(std::string_view text) {
  for (const char c : text)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// An MESG value still arriving that no more characters can make a whole
// message: one that is not hex text, begins with another type, or is longer
// than its length value allows.
bool CannotBecomeWholeMessage(std::string_view value) {
  if (!AllHex(value)) return true;
  if (value.size() >= 2 && !(value.starts_with("80") || value.starts_with("04"))) return true;
  return value.size() >= 4 && value.size() > 2 * static_cast<std::size_t>(HexPair(value, 2)) + 6;
}

// How the lines of one report are kept: what a waiting report drops (see
// SqueezeWaitingReport), and the room its MESG values kept whole still have.
struct Keeping {
  bool waiting;
  std::size_t roomLeft = kWholeMessagesChars;
  bool cutTooLong = false;
};

std::string_view CutValue(std::string_view line, std::string_view value, std::string& kept) {
  const std::size_t valueAt = static_cast<std::size_t>(value.data() - line.data());
  kept.assign(line.substr(0, valueAt + kKeptMessageChars));
  kept += "...";
  return kept.size() < line.size() ? std::string_view(kept) : line;
}

bool AlreadyCut(std::string_view value) {
  return value.size() == kKeptMessageChars + 3 && value.ends_with("...");
}

// One line of a report as it is kept. A value is too long once it passes the
// room left while it may still become a whole message, at whatever read its
// line ended: so reads of any size cut the same values for the same reason.
std::string_view KeptLine(std::string_view line, bool ended, Keeping& keeping, std::string& kept) {
  if (keeping.waiting && ended && IsNoiseLine(line)) return {};
  const std::optional<LabelledItem> item = ParseLabelledLine(line);
  if (!item || item->tag != LabelledTag::Message || item->value.size() <= kKeptMessageChars ||
      AlreadyCut(item->value))
    return line;
  const std::string_view value = item->value;
  if (value.size() > keeping.roomLeft && !CannotBecomeWholeMessage(value.substr(0, keeping.roomLeft + 1))) {
    keeping.cutTooLong = true;
    return CutValue(line, value, kept);
  }
  const bool usable = ended ? IsWholeMessage(value) : !CannotBecomeWholeMessage(value);
  if (!usable) return keeping.waiting ? CutValue(line, value, kept) : line;
  keeping.roomLeft -= value.size();
  return line;
}

KeptReport KeepReport(std::string_view report, Keeping keeping) {
  KeptReport result;
  result.text.reserve(report.size());
  std::string kept;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t lineEnd = report.find_first_of("\r\n", pos);
    const bool ended = lineEnd != std::string_view::npos;
    // A complete report's last line has ended, though its line end is not in it.
    result.text += KeptLine(report.substr(pos, ended ? lineEnd - pos : std::string_view::npos),
                            ended || !keeping.waiting, keeping, kept);
    if (!ended) break;
    result.text += report[lineEnd];
    pos = lineEnd + 1;
  }
  result.cutTooLong = keeping.cutTooLong;
  return result;
}

}  // namespace

bool IsWholeMessage(std::string_view value) {
  if (value.size() < 6 || !(value.starts_with("80") || value.starts_with("04")) || !AllHex(value))
    return false;
  return value.size() == 2 * static_cast<std::size_t>(HexPair(value, 2)) + 6;
}

KeptReport SqueezeWaitingReport(std::string_view report) { return KeepReport(report, Keeping{true}); }

KeptReport CutTooLongMessages(std::string_view report) { return KeepReport(report, Keeping{false}); }

std::optional<LabelledItem> ParseLabelledLine(std::string_view line) {
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  const std::string_view tagText = Trim(line.substr(0, equals));
  for (const TagName& tag : kTags)
    if (SameLetters(tagText, tag.name)) return LabelledItem{tag.tag, Trim(line.substr(equals + 1))};
  return std::nullopt;
}

bool IsNoiseLine(std::string_view line) {
  for (const char c : line)
    if (std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

LabelledSpan FindLabelledReport(std::string_view text, std::size_t limit, bool quiet) {
  if (limit > text.size()) limit = text.size();
  LabelledSpan span;
  unsigned seen = 0;  // one bit for each tag the report has
  auto has = [&seen](LabelledTag tag) { return (seen & (1u << static_cast<unsigned>(tag))) != 0; };
  auto close = [&span] {
    span.complete = true;
    return span;
  };

  std::size_t pos = 0;
  while (pos < limit) {
    std::size_t lineEnd = text.find_first_of("\r\n", pos);
    const bool ended = lineEnd != std::string_view::npos && lineEnd < limit;
    if (!ended) lineEnd = limit;
    // A line cut by limit ends there: another message begins with its line feed.
    const bool settled = ended || lineEnd < text.size() || quiet;
    const std::string_view line = text.substr(pos, lineEnd - pos);
    const std::optional<LabelledItem> item = ParseLabelledLine(line);

    if (item && settled) {
      const bool repeated = item->tag != LabelledTag::Message && has(item->tag);
      if (span.found && repeated) return close();  // the next report's first item
      if (!span.found) {
        span.found = true;
        span.at = pos;
      }
      seen |= 1u << static_cast<unsigned>(item->tag);
      span.end = lineEnd;
      const bool number = has(LabelledTag::Number) || has(LabelledTag::DirectoryNumber);
      if (number && has(LabelledTag::Name) && has(LabelledTag::Date) && has(LabelledTag::Time))
        return close();
    } else if (!settled) {
      // The last line is still arriving: an item in the making keeps the
      // report open, any other line ends it.
      if (span.found && !item && !IsNoiseLine(line) && !MayBecomeItem(line)) return close();
      return span;
    } else if (!IsNoiseLine(line) && span.found) {
      return close();  // RING, a modem reply, the line of another message
    }
    pos = lineEnd + 1;
  }
  if (span.found && (quiet || limit < text.size())) return close();
  return span;
}

}  // namespace callerid
