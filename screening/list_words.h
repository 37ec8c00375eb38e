// The words of one line of a phone-book, block or allow file: runs of
// non-blank characters or everything between double quotes, then an optional
// comment that starts with '#' at the start of a word. A comment that starts
// with "#=" gives a name to show for the caller.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace screening {

// Lines longer than this are refused as no list's line is; it bounds the
// work one line can cost.
constexpr std::size_t kMaxLineLength = 4096;

struct LineWords {
  std::vector<std::string> words;
  std::string match_name;  // after "#=", blanks trimmed; "" without one
  std::string error;       // why the line cannot be read; "" when it can
};

// With equalsIsWord an unquoted '=' is a word of its own even when written
// against its neighbours ("a=b" is three words), as the alias file has it.
// result is emptied first: one kept for every line of a file lets a list of
// many lines be read without making its words' vector again for each.
void SplitLine(std::string_view line, bool equalsIsWord, LineWords& result);

// The lines of a file: split at '\n', a '\r' before it dropped.
std::vector<std::string_view> SplitLines(std::string_view text);

}  // namespace screening
