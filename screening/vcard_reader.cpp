#include "screening/vcard_reader.h"

#include "screening/list_words.h"
#include "screening/pattern.h"

#include <strings.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace screening {

namespace {

bool Same(std::string_view a, const char* b) {
  return a.size() == std::char_traits<char>::length(b) && strncasecmp(a.data(), b, a.size()) == 0;
}

// One property of a card, its folded lines joined.
struct Property {
  std::string name;                                         // without its group, as written
  std::vector<std::pair<std::string, std::string>> params;  // name ("TYPE" for a bare one), value
  std::string value;                                        // as written, still encoded
  int line = 0;                                             // where it starts
};

std::optional<std::string_view> Param(const Property& property, const char* name) {
  for (const auto& [key, value] : property.params)
    if (Same(key, name)) return value;
  return std::nullopt;
}

// The name and parameters before the first ':' outside double quotes, cut
// at the ';' outside them.
std::vector<std::string_view> HeadParts(std::string_view head) {
  std::vector<std::string_view> parts;
  bool quoted = false;
  std::size_t start = 0;
  for (std::size_t at = 0; at <= head.size(); ++at) {
    if (at < head.size() && head[at] == '"') quoted = !quoted;
    if (at == head.size() || (head[at] == ';' && !quoted)) {
      parts.push_back(head.substr(start, at - start));
      start = at + 1;
    }
  }
  return parts;
}

std::size_t ColonOutsideQuotes(std::string_view line) {
  bool quoted = false;
  for (std::size_t at = 0; at < line.size(); ++at) {
    if (line[at] == '"') quoted = !quoted;
    if (line[at] == ':' && !quoted) return at;
  }
  return std::string_view::npos;
}

bool IsEncodingWord(std::string_view word) {
  return Same(word, "QUOTED-PRINTABLE") || Same(word, "BASE64") || Same(word, "8BIT") || Same(word, "7BIT");
}

std::optional<Property> ReadProperty(std::string_view line, int number) {
  const std::size_t colon = ColonOutsideQuotes(line);
  if (colon == std::string_view::npos) return std::nullopt;
  const std::vector<std::string_view> parts = HeadParts(line.substr(0, colon));
  Property property;
  property.line = number;
  const std::string_view name = parts.front();
  const std::size_t dot = name.rfind('.');  // "item1.TEL": a group of Apple's
  property.name = name.substr(dot == std::string_view::npos ? 0 : dot + 1);
  for (std::size_t i = 1; i < parts.size(); ++i) {
    const std::size_t equals = parts[i].find('=');
    if (equals == std::string_view::npos)  // vCard 2.1's bare "CELL" or "QUOTED-PRINTABLE"
      property.params.emplace_back(IsEncodingWord(parts[i]) ? "ENCODING" : "TYPE", parts[i]);
    else
      property.params.emplace_back(parts[i].substr(0, equals), parts[i].substr(equals + 1));
  }
  property.value = line.substr(colon + 1);
  return property;
}

bool IsQuotedPrintable(std::string_view head) {
  for (std::size_t at = 0; at + 16 <= head.size(); ++at)
    if (Same(head.substr(at, 16), "QUOTED-PRINTABLE")) return true;
  return false;
}

// The file's lines joined where folded: a line that starts with a blank goes
// on the one before it, and a quoted-printable value that ends in '=' goes
// on in the next line whatever it starts with.
std::vector<std::pair<std::string, int>> LogicalLines(std::string_view text) {
  std::vector<std::pair<std::string, int>> lines;
  bool softBreak = false;
  // Whether the line's head (before its ':') is read yet and says
  // quoted-printable: looked at once, as a photo's value runs to thousands
  // of folded lines.
  bool headRead = false;
  bool quotedPrintable = false;
  int number = 0;
  for (const std::string_view line : SplitLines(text)) {
    ++number;
    const bool folded = !line.empty() && (line[0] == ' ' || line[0] == '\t');
    if (!lines.empty() && (softBreak || folded)) {
      lines.back().first.append(softBreak ? line : line.substr(1));
    } else {
      lines.emplace_back(std::string(line), number);
      headRead = quotedPrintable = false;
    }
    std::string& joined = lines.back().first;
    if (!headRead) {
      const std::size_t colon = ColonOutsideQuotes(joined);
      // A head runs to a few dozen bytes; past a line's length there is none.
      headRead = colon != std::string::npos || joined.size() > kMaxLineLength;
      quotedPrintable = headRead && IsQuotedPrintable(std::string_view(joined).substr(0, colon));
    }
    softBreak = quotedPrintable && !joined.empty() && joined.back() == '=';
    if (softBreak) joined.pop_back();
  }
  return lines;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string DecodeQuotedPrintable(std::string_view value) {
  std::string out;
  for (std::size_t at = 0; at < value.size(); ++at) {
    if (value[at] == '=' && at + 2 < value.size() && HexDigit(value[at + 1]) >= 0 &&
        HexDigit(value[at + 2]) >= 0) {
      out += static_cast<char>(HexDigit(value[at + 1]) * 16 + HexDigit(value[at + 2]));
      at += 2;
    } else {
      out += value[at];
    }
  }
  return out;
}

// The value's bytes as text: quoted-printable decoded, a Latin-1 charset
// made UTF-8 (any other is taken as UTF-8, which CleanContactText checks).
std::string DecodedValue(const Property& property) {
  const std::optional<std::string_view> encoding = Param(property, "ENCODING");
  std::string value = encoding && (Same(*encoding, "QUOTED-PRINTABLE") || Same(*encoding, "Q"))
                          ? DecodeQuotedPrintable(property.value)
                          : property.value;
  const std::optional<std::string_view> charset = Param(property, "CHARSET");
  if (charset && (Same(*charset, "ISO-8859-1") || Same(*charset, "LATIN1") ||
                  Same(*charset, "WINDOWS-1252") || Same(*charset, "CP1252")))
    value = Latin1AsUtf8(value);
  return value;
}

// A structured value's components at the ';' no backslash escapes, each
// with its escapes ("\,", "\;", "\\", "\n") undone.
std::vector<std::string> Components(std::string_view value) {
  std::vector<std::string> parts(1);
  for (std::size_t at = 0; at < value.size(); ++at) {
    const char c = value[at];
    if (c == '\\' && at + 1 < value.size()) {
      const char next = value[++at];
      parts.back() += next == 'n' || next == 'N' ? ' ' : next;
    } else if (c == ';') {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) {
    const std::string clean = CleanContactText(word, kMaxContactName);
    if (clean.empty()) continue;
    if (!text.empty()) text += ' ';
    text += clean;
  }
  return CleanContactText(text, kMaxContactName);  // the parts together within the length too
}

// N is "Family;Given;Additional;Prefix;Suffix": shown as one says it.
std::string NameFromN(const std::vector<std::string>& parts) {
  const auto part = [&](std::size_t i) { return i < parts.size() ? parts[i] : std::string(); };
  return Joined({part(3), part(1), part(2), part(0), part(4)});
}

// A tel: URI's number without its parameters ("tel:+1-555-0143;ext=2").
std::string NumberOf(std::string value) {
  if (value.size() >= 4 && Same(std::string_view(value).substr(0, 4), "tel:")) value.erase(0, 4);
  if (const std::size_t semicolon = value.find(';'); semicolon != std::string::npos) value.resize(semicolon);
  return value;
}

struct Card {
  int begin = 0;
  std::string fn, n, org;
  std::vector<std::pair<std::string, int>> numbers;
};

void AddCard(const Card& card, ContactsRead& read) {
  if (card.numbers.empty()) return;
  const std::string& name = !card.fn.empty() ? card.fn : !card.n.empty() ? card.n : card.org;
  if (name.empty()) {
    read.problems.push_back({card.begin, "a card with numbers and no name (no FN, N or ORG)"});
    return;
  }
  for (const auto& [number, line] : card.numbers) read.contacts.push_back({name, number, line});
}

void TakeProperty(const Property& property, Card& card, ContactsRead& read) {
  const std::string value = DecodedValue(property);
  if (Same(property.name, "FN")) {
    if (card.fn.empty()) card.fn = Joined(Components(value));
  } else if (Same(property.name, "N")) {
    if (card.n.empty()) card.n = NameFromN(Components(value));
  } else if (Same(property.name, "ORG")) {
    if (card.org.empty()) card.org = Joined({Components(value).front()});
  } else if (Same(property.name, "TEL")) {
    const std::string number = CleanContactText(NumberOf(Components(value).front()), kMaxContactNumber + 1);
    if (DigitsOf(number).empty())
      read.problems.push_back({property.line, "a TEL without digits"});
    else if (number.size() > kMaxContactNumber)
      read.problems.push_back({property.line, "a TEL too long for a telephone number"});
    else
      card.numbers.emplace_back(number, property.line);
  }
}

}  // namespace

ContactsRead ReadVCards(std::string_view text) {
  ContactsRead read;
  std::optional<Card> card;
  for (const auto& [line, number] : LogicalLines(text)) {
    const std::optional<Property> property = ReadProperty(line, number);
    if (!property) continue;  // a blank line, or a stray line of an old export
    if (Same(property->name, "BEGIN") && Same(property->value, "VCARD")) {
      if (card) {
        read.problems.push_back({card->begin, "a card without END:VCARD"});
        AddCard(*card, read);
      }
      card = Card{number, {}, {}, {}, {}};
    } else if (Same(property->name, "END") && Same(property->value, "VCARD")) {
      if (card) AddCard(*card, read);
      card.reset();
    } else if (card) {
      TakeProperty(*property, *card, read);
    }
  }
  if (card) {
    read.problems.push_back({card->begin, "a card without END:VCARD"});
    AddCard(*card, read);
  }
  return read;
}

}  // namespace screening
