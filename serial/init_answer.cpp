/*
 * Picks the next init string to try and assembles port bytes into lines until one decides the
 * answer. An unfinished line is kept in line_ between calls, so an answer may arrive split.
 */
#include "serial/init_answer.h"

#include "serial/modem_reply.h"

namespace serial {

std::string NextInitString(std::string_view sent) {
  if (sent == kDefaultInitString) return kFallbackInitStrings[0];
  // The bound stops before the last fallback, which has no successor and so gives "".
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
    const std::string_view line = TrimmedReplyLine(line_);
    Answer answer = Answer::Undecided;
    if (IsResultCode(line, "OK") || IsResultCode(line, "0")) answer = Answer::Ok;
    if (IsResultCode(line, "ERROR") || IsResultCode(line, "4")) answer = Answer::Error;
    if (answer != Answer::Undecided) answerLine_ = std::string(line);
    line_.clear();
    // Bytes after the deciding line are not looked at.
    if (answer != Answer::Undecided) return answer;
  }
  return Answer::Undecided;
}

}  // namespace serial
