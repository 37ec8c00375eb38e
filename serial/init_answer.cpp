/*
 * Picks the next init string by exact match, and gathers modem bytes into lines, across calls,
 * until one decides.
 */
#include "serial/init_answer.h"

#include <strings.h>

namespace serial {

namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool Is(std::string_view line, const char* word) {
  // Without the length test an empty line would match any word, and "O" would match "OK".
  return line.size() == std::char_traits<char>::length(word) &&
         strncasecmp(line.data(), word, line.size()) == 0;
}

}  // namespace

std::string NextInitString(std::string_view sent) {
  if (sent == kDefaultInitString) return kFallbackInitStrings[0];
  // Stops before the last entry, which has no successor, so i + 1 stays in range.
  for (std::size_t i = 0; i + 1 < std::size(kFallbackInitStrings); ++i)
    if (sent == kFallbackInitStrings[i]) return kFallbackInitStrings[i + 1];
  return "";
}

InitAnswerReader::Answer InitAnswerReader::feed(std::string_view bytes) {
  for (const char c : bytes) {
    if (c != '\r' && c != '\n') {
      if (line_.size() < 80) line_ += c;
      continue;
    }
    const std::string_view line = Trimmed(line_);
    Answer answer = Answer::Undecided;
    if (Is(line, "OK") || Is(line, "0")) answer = Answer::Ok;
    if (Is(line, "ERROR") || Is(line, "4")) answer = Answer::Error;
    if (answer != Answer::Undecided) answerLine_ = std::string(line);
    // Emptied before returning; the LF of a CR LF pair then ends an empty line, which decides
    // nothing.
    line_.clear();
    if (answer != Answer::Undecided) return answer;
  }
  return Answer::Undecided;
}

}  // namespace serial
