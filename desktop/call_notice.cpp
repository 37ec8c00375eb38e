/*
 * Turns a call's fields into a notification's two texts, trimming each field, converting all but
 * the name from Latin-1, and escaping the body only once it is put together.
 */
#include "desktop/call_notice.h"

#include "calllog/log_text.h"

namespace desktop {
namespace {

// The record's fixed-width fields may carry padding blanks.
std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string EscapeMarkup(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  // One pass over the input, so the "&" of an added "&lt;" is not escaped again.
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

CallNotice NoticeForCall(std::string_view date, std::string_view time, std::string_view number,
                         std::string_view name) {
  const std::string nameText(Trimmed(name));
  const std::string numberText = calllog::Latin1ToUtf8(Trimmed(number));
  std::string when = calllog::Latin1ToUtf8(Trimmed(date));
  const std::string timeText = calllog::Latin1ToUtf8(Trimmed(time));
  if (!when.empty() && !timeText.empty()) when += ' ';
  when += timeText;

  CallNotice notice;
  // Without a name the number moves up here and is left out of the body, which then holds only the
  // date and time. The summary is not escaped.
  notice.summary = !nameText.empty() ? nameText : numberText;
  std::string body = nameText.empty() ? std::string() : numberText;
  if (!body.empty() && !when.empty()) body += '\n';
  body += when;
  notice.body = EscapeMarkup(body);
  return notice;
}

}  // namespace desktop
