// What is published of a call, as JSON text: pure functions, free of the
// broker and of Qt.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mqtt {

// A call's texts in UTF-8; a byte that is not part of UTF-8 is read as
// Latin-1, as the line sends it.
struct CallMessage {
  std::string id;        // unique per call: consumers drop QoS 1's duplicates by it
  std::string date;      // 2027-01-03
  std::string time;      // 14:05, 24-hour
  std::string number;    // as shown
  std::string name;      // as shown: the phone book's where there is one
  std::string sentName;  // what the line sent
  std::string source;    // "modem" or the NCID server's address
  std::optional<bool> blocked;
  std::string kind = {};   // "mobile", "toll-free"...: left out when not known
  std::string place = {};  // the town, region or country of the number: likewise
};

// A JSON string, quotes included, always valid UTF-8: UTF-8 is kept, any
// other byte becomes its Latin-1 character; quotes, backslashes and control
// bytes are escaped.
std::string JsonString(std::string_view text);

// One JSON object on one line (no raw line feed can occur in it).
std::string CallJson(const CallMessage& call);

// "2027-01-03" of the call record's "01/03/27"; empty when it is not a date.
std::string IsoDate(std::string_view mmddyy);
// "14:05" of the call record's "1405"; empty when it is not a time.
std::string ClockTime(std::string_view hhmm);

}  // namespace mqtt
