// What a desktop notification says of a call: pure text, no desktop services.
#pragma once

#include <string>
#include <string_view>

namespace desktop {

struct CallNotice {
  std::string summary;  // the caller's name, or the number when there is no name
  std::string body;     // the number, then the date and time (markup escaped)
};

// The notice for a call, from the call record's single-byte (Latin-1) date,
// time and number and the name as the Incoming Call box shows it (UTF-8: a
// phone book's name may hold any character). Notification servers may read
// the body as markup, so a caller's "<" or "&" is escaped and never styles
// the text.
CallNotice NoticeForCall(std::string_view date, std::string_view time, std::string_view number,
                         std::string_view name);

// "&", "<" and ">" as entities.
std::string EscapeMarkup(std::string_view text);

}  // namespace desktop
