#include "settings/ini_text.h"

#include <cstdint>

namespace settings::ini {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

// One line of the text: [begin, contentEnd) is the line without its ending,
// [contentEnd, end) the ending ("", "\n" or "\r\n").
struct Line {
  std::size_t begin = 0;
  std::size_t contentEnd = 0;
  std::size_t end = 0;
};

Line LineAt(std::string_view text, std::size_t begin) {
  Line line{begin, text.size(), text.size()};
  const std::size_t lf = text.find('\n', begin);
  if (lf != std::string_view::npos) {
    line.end = lf + 1;
    line.contentEnd = (lf > begin && text[lf - 1] == '\r') ? lf - 1 : lf;
  }
  return line;
}

enum class Kind { kOther, kHeader, kKey };

struct Parsed {
  Kind kind = Kind::kOther;
  std::string_view name;   // section of a header, key of a key line
  std::string_view value;  // value of a key line
};

Parsed Classify(std::string_view content) {
  const std::string_view body = TrimBlanks(content);
  if (body.empty() || body.front() == ';' || body.front() == '#') return {};
  if (body.front() == '[') {
    const std::string_view inner = body.substr(1);
    return {Kind::kHeader, TrimBlanks(inner.substr(0, inner.find(']'))), {}};
  }
  const std::size_t eq = body.find('=');
  if (eq == std::string_view::npos) return {};
  return {Kind::kKey, TrimBlanks(body.substr(0, eq)), TrimBlanks(body.substr(eq + 1))};
}

std::string_view Content(std::string_view text, const Line& line) {
  return text.substr(line.begin, line.contentEnd - line.begin);
}

// Where a key sits, or where it would go: the line a read finds, else the
// line after which a new key line belongs in the first header of the section.
struct Place {
  std::optional<Line> keyLine;
  std::optional<Line> insertAfter;
  std::string_view value;
};

Place Locate(std::string_view text, std::string_view section, std::string_view key) {
  Place place;
  bool inSection = false;
  bool inFirstSection = false;
  bool seenSection = false;
  for (std::size_t pos = 0; pos < text.size();) {
    const Line line = LineAt(text, pos);
    pos = line.end;
    const Parsed parsed = Classify(Content(text, line));
    if (parsed.kind == Kind::kHeader) {
      inSection = SameName(parsed.name, section);
      inFirstSection = inSection && !seenSection;
      if (inFirstSection) {
        seenSection = true;
        place.insertAfter = line;
      }
    } else if (parsed.kind == Kind::kKey && inSection) {
      if (SameName(parsed.name, key)) {
        place.keyLine = line;
        place.value = parsed.value;
        return place;
      }
      if (inFirstSection) place.insertAfter = line;
    }
  }
  return place;
}

std::string_view NewlineOf(std::string_view text) {
  const std::size_t lf = text.find('\n');
  return (lf != std::string_view::npos && lf > 0 && text[lf - 1] == '\r') ? "\r\n" : "\n";
}

// The ending that closes an unterminated line without changing its content:
// a line that ends in CR must not have that CR taken as part of its ending.
std::string_view TerminatorFor(std::string_view text, std::size_t lineEnd, std::string_view newline) {
  return (lineEnd > 0 && text[lineEnd - 1] == '\r') ? "\r\n" : newline;
}

// A UTF-8 byte-order mark, which some editors put before the first line.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// How many bytes of marks the text starts with. Reading skips them all and
// writing keeps them all, so the first line is the same line for both.
std::size_t LeadingMarks(std::string_view text) {
  std::size_t length = 0;
  while (text.substr(length, kByteOrderMark.size()) == kByteOrderMark) length += kByteOrderMark.size();
  return length;
}

}  // namespace

std::optional<std::string_view> FindValue(std::string_view text, std::string_view section,
                                          std::string_view key) {
  text.remove_prefix(LeadingMarks(text));
  const Place place = Locate(text, section, key);
  if (!place.keyLine) return std::nullopt;
  return place.value;
}

bool IsStorableName(std::string_view section, std::string_view key) {
  const auto oneLine = [](std::string_view s) { return s.find_first_of("\r\n") == s.npos; };
  if (!oneLine(section) || TrimBlanks(section) != section || section.find(']') != section.npos) return false;
  if (key.empty() || !oneLine(key) || TrimBlanks(key) != key || key.find('=') != key.npos) return false;
  return key.front() != '[' && key.front() != ';' && key.front() != '#';
}

std::string_view StoredForm(std::string_view value) {
  return TrimBlanks(value.substr(0, value.find_first_of("\r\n")));
}

std::string SetValue(std::string_view text, std::string_view section, std::string_view key,
                     std::string_view value) {
  if (const std::size_t marks = LeadingMarks(text); marks > 0) {
    return std::string(text.substr(0, marks)) + SetValue(text.substr(marks), section, key, value);
  }
  const std::string_view newline = NewlineOf(text);
  std::string keyLine(key);
  keyLine += '=';
  keyLine += value.substr(0, value.find_first_of("\r\n"));

  const Place place = Locate(text, section, key);
  std::string out;
  out.reserve(text.size() + keyLine.size() + section.size() + 8);
  if (place.keyLine) {
    const Line& line = *place.keyLine;
    out.append(text.substr(0, line.begin));
    out.append(keyLine);
    out.append(text.substr(line.contentEnd));
    return out;
  }
  if (place.insertAfter) {
    const Line& line = *place.insertAfter;
    out.append(text.substr(0, line.end));
    if (line.end == line.contentEnd) out.append(TerminatorFor(text, line.end, newline));
    out.append(keyLine);
    out.append(newline);
    out.append(text.substr(line.end));
    return out;
  }
  out.append(text);
  if (!text.empty()) {
    if (text.back() != '\n') out.append(TerminatorFor(text, text.size(), newline));
    out.append(newline);
  }
  out += '[';
  out.append(section);
  out += ']';
  out.append(newline);
  out.append(keyLine);
  out.append(newline);
  return out;
}

std::optional<std::int16_t> ParseInt16(std::string_view value) {
  std::size_t i = 0;
  while (i < value.size() && IsBlank(value[i])) ++i;
  bool negative = false;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
  if (i >= value.size() || value[i] < '0' || value[i] > '9') return std::nullopt;
  // Unsigned arithmetic wraps, so any number of digits stays defined.
  std::uint16_t magnitude = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
    magnitude = static_cast<std::uint16_t>(magnitude * 10u + static_cast<unsigned>(value[i] - '0'));
  const auto bits = static_cast<std::uint16_t>(negative ? 0u - magnitude : magnitude);
  return static_cast<std::int16_t>(bits);
}

}  // namespace settings::ini
