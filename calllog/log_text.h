// The log file's text, apart from any file or window: one row per line, each
// line ended by a line feed. Log files hold single-byte text (caller names come
// from the modem as bytes); the list holds UTF-8. Every byte is taken as the
// Latin-1 character of the same code, so any byte survives a read and a write.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace calllog {

// Room for years of calls: 32 000 000 bytes hold 400 000 rows of the longest
// kind (79 characters) or about 660 000 call rows; the warning comes at 29/32
// of the way. Read whole, such a log takes about as much memory again.
inline constexpr long kLogWarnLength = 29000000;  // from here on reading and writing warn
inline constexpr long kLogMaxLength = 32000000;   // from here on a file is refused, and never written

struct SplitText {
  std::vector<std::string> rows;  // as bytes, in file order
  bool cutAtNul = false;          // a NUL byte ended the text: bytes from it on were dropped
};

// The text up to its first NUL byte: what follows one is never read as rows.
// cutAtNul says whether there was one.
std::string_view LogTextBeforeNul(std::string_view bytes, bool& cutAtNul);

// Calls row with each piece of text between line feeds that is not empty,
// less one carriage return at its end.
template <typename Row>
void ForEachLogRow(std::string_view text, Row row) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view piece = text.substr(start, end - start);
    if (!piece.empty()) {
      if (piece.back() == '\r') piece.remove_suffix(1);
      row(piece);
    }
    start = end + 1;
  }
}

// The rows of ForEachLogRow, of the text before its first NUL byte.
SplitText SplitLogText(std::string_view bytes);

// Every row followed by one line feed; no header or trailer. A row that is
// empty or ends in a carriage return is followed by a carriage return and the
// line feed, so that SplitLogText gives back every row exactly.
std::string JoinLogRows(const std::vector<std::string>& rows);

// The row of a call: date, time, number and name (single-byte text, as a
// call's record holds it) joined by tabs, in UTF-8.
std::string CallRowText(std::string_view date, std::string_view time, std::string_view number,
                        std::string_view name);

// Bytes 0-255 as the characters U+0000-U+00FF, in UTF-8.
std::string Latin1ToUtf8(std::string_view bytes);
// The reverse. A character above U+00FF becomes '?'; a byte that does not
// start valid UTF-8 is kept as it is.
std::string Utf8ToLatin1(std::string_view text);

}  // namespace calllog
