// Changes Vantu's own windows make to a list file's text: a line added at
// the end, or that line taken out again. Every other line, comments and
// blank lines included, stays as the user wrote it, in its place.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace screening {

// A word as the list files read it back: in double quotes, with any double
// quote or control character in it made a blank (the files have no escape)
// and the blanks at either end dropped.
std::string QuotedWord(std::string_view text);

// The block or allow list's line for a caller: its number, and its name as
// the "#=" comment shown when the call is blocked or allowed.
std::string ListLineFor(std::string_view number, std::string_view name);
// The phone book's line that gives the number's calls a name.
std::string PhoneBookLineFor(std::string_view number, std::string_view name);

// The comment a line ends in, after a '#' that starts a word outside double
// quotes, blanks trimmed; "" for none and for a "#=" name comment.
std::string LineComment(std::string_view line);

// text with line added as its last line.
std::string WithLineAdded(std::string_view text, std::string_view line);
// text without the last line that is exactly line; nothing when it has none.
std::optional<std::string> WithLineRemoved(std::string_view text, std::string_view line);
// text with its line number (from 1) replaced by line, or taken out when
// line is nothing; nothing when that line no longer reads was (the file
// changed meanwhile). The line's own end, CR LF or LF, is kept.
std::optional<std::string> WithLineChanged(std::string_view text, int number, std::string_view was,
                                           std::optional<std::string_view> line);

}  // namespace screening
