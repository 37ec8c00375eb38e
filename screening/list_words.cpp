/*
 * Cuts a list file's text into lines and a line into words, going from left to right. SplitLine
 * refuses a line as a whole: on an error its words and its name are empty, so error must be looked
 * at before words, since a blank line has none either.
 */
#include "screening/list_words.h"

namespace screening {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Control bytes other than the tab have no place in a list and would reach
// the screen in a name; a byte of 0x80 or above is text (UTF-8).
bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte < 0x20 && c != '\t') || byte == 0x7f;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

void SplitLine(std::string_view line, bool equalsIsWord, LineWords& result) {
  result.words.clear();
  result.match_name.clear();
  result.error.clear();
  if (line.size() > kMaxLineLength) {
    result.error = "line longer than " + std::to_string(kMaxLineLength) + " characters";
    return;
  }
  for (const char c : line)
    if (IsControl(c)) {
      result.error = "control character in the line";
      return;
    }
  std::size_t at = 0;
  while (at < line.size()) {
    if (IsBlank(line[at])) {
      ++at;
      continue;
    }
    if (line[at] == '#') {
      if (at + 1 < line.size() && line[at + 1] == '=') result.match_name = Trimmed(line.substr(at + 2));
      break;
    }
    if (line[at] == '"') {
      const std::size_t close = line.find('"', at + 1);
      if (close == line.npos) {
        result.error = "a double quote is not closed";
        result.words.clear();
        return;
      }
      result.words.emplace_back(line.substr(at + 1, close - at - 1));
      // Scanning goes on right after the closing quote, so "a"b is two words, and "" is one empty
      // word.
      at = close + 1;
      continue;
    }
    if (equalsIsWord && line[at] == '=') {
      result.words.emplace_back("=");
      ++at;
      continue;
    }
    std::size_t end = at;
    // A '#' does not end a word, so a#b is one word and only a '#' met where a word would start
    // opens a comment.
    while (end < line.size() && !IsBlank(line[end]) && line[end] != '"' &&
           !(equalsIsWord && line[end] == '='))
      ++end;
    result.words.emplace_back(line.substr(at, end - at));
    at = end;
  }
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    text.remove_prefix(lf == text.npos ? text.size() : lf + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The views point into the caller's text, which must outlive them. "a\n\nb\n" gives "a", ""
    // and "b": a blank line counts, the last '\n' adds none.
    lines.push_back(line);
  }
  return lines;
}

}  // namespace screening
