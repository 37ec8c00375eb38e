/*
 * Builds lines for the list files and edits a file's text in memory, handing back a changed copy
 * and leaving the text it was given alone. QuotedWord makes a caller's text fit for a line, and
 * the two line builders rest on it. Removing and changing go by exact text, apart from a '\r' at
 * the line's end, so a line must be passed as it stands in the file.
 */
#include "screening/list_edit.h"

namespace screening {

std::string QuotedWord(std::string_view text) {
  std::string word;
  // The cast keeps the bytes of a UTF-8 name, negative where char is signed, from passing for
  // control characters.
  for (const char c : text) word += c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c;
  // Padding blanks of the record's fixed-width fields are no part of it.
  const std::size_t first = word.find_first_not_of(' ');
  word =
      first == std::string::npos ? std::string() : word.substr(first, word.find_last_not_of(' ') - first + 1);
  return '"' + word + '"';
}

std::string ListLineFor(std::string_view number, std::string_view name) {
  std::string line = QuotedWord(number);
  if (name.empty()) return line;
  const std::string quoted = QuotedWord(name);
  // SplitLine takes what follows "#=" as it stands, so the quotes QuotedWord put round the name
  // are cut off again: "555" #= Ann.
  return line + " #= " + quoted.substr(1, quoted.size() - 2);
}

std::string PhoneBookLineFor(std::string_view number, std::string_view name) {
  return "alias NAME * = " + QuotedWord(name) + " if " + QuotedWord(number);
}

std::string LineComment(std::string_view line) {
  bool quoted = false;
  for (std::size_t at = 0; at < line.size(); ++at) {
    if (line[at] == '"') quoted = !quoted;
    const bool wordStart = at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t';
    if (quoted || line[at] != '#' || !wordStart) continue;
    if (at + 1 < line.size() && line[at + 1] == '=') return {};
    std::string_view comment = line.substr(at + 1);
    while (!comment.empty() && (comment.front() == ' ' || comment.front() == '\t')) comment.remove_prefix(1);
    while (!comment.empty() && (comment.back() == ' ' || comment.back() == '\t' || comment.back() == '\r'))
      comment.remove_suffix(1);
    return std::string(comment);
  }
  return {};
}

std::string WithLineAdded(std::string_view text, std::string_view line) {
  std::string changed(text);
  // Without this a last line with no line end would run together with the new one.
  if (!changed.empty() && changed.back() != '\n') changed += '\n';
  return changed.append(line).append("\n");
}

std::optional<std::string> WithLineRemoved(std::string_view text, std::string_view line) {
  // From the last line up: the line Vantu added last is the one taken out.
  std::size_t end = text.size();
  if (end > 0 && text[end - 1] == '\n') --end;
  for (;;) {
    // At end 0 the subtraction would wrap round and search the whole text again.
    const std::size_t newline = end == 0 ? std::string_view::npos : text.rfind('\n', end - 1);
    const std::size_t first = newline == std::string_view::npos ? 0 : newline + 1;
    std::string_view candidate = text.substr(first, end - first);
    if (!candidate.empty() && candidate.back() == '\r') candidate.remove_suffix(1);
    if (candidate == line) {
      const std::size_t after = end < text.size() ? end + 1 : end;  // with its line end
      return std::string(text.substr(0, first)).append(text.substr(after));
    }
    if (newline == std::string_view::npos) return std::nullopt;
    end = newline;
  }
}

std::optional<std::string> WithLineChanged(std::string_view text, int number, std::string_view was,
                                           std::optional<std::string_view> line) {
  std::size_t first = 0;
  for (int at = 1; at < number; ++at) {
    const std::size_t newline = text.find('\n', first);
    if (newline == std::string_view::npos) return std::nullopt;
    first = newline + 1;
  }
  if (number < 1 || first >= text.size()) return std::nullopt;
  const std::size_t newline = text.find('\n', first);
  const std::size_t end = newline == std::string_view::npos ? text.size() : newline;
  std::string_view current = text.substr(first, end - first);
  const bool crlf = !current.empty() && current.back() == '\r';
  if (crlf) current.remove_suffix(1);
  if (current != was) return std::nullopt;
  std::string changed(text.substr(0, first));
  if (line) {
    changed.append(*line);
    // The '\r' was cut off for the comparison and the rest starts at the '\n', so it is put back
    // here.
    if (crlf) changed += '\r';
    changed.append(text.substr(end));
  } else {
    changed.append(text.substr(newline == std::string_view::npos ? end : newline + 1));
  }
  return changed;
}

}  // namespace screening
