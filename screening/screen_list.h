// The block and allow lists: blocked.txt and allowed.txt, in the syntax of
// NCID's blacklist and whitelist files. Each line holds expressions (runs of
// non-blank characters or quoted strings) and may end in a comment; a "#="
// comment names the caller that any expression of the line matches.
#pragma once

#include "screening/list_problem.h"

#include <string>
#include <string_view>
#include <vector>

namespace screening {

struct ListEntry {
  std::string expression;
  std::string match_name;  // "" without a "#=" comment
  int line = 0;
};

struct ScreenListText {
  std::vector<ListEntry> entries;  // in the file's order
  std::vector<LineProblem> problems;
};

ScreenListText ReadScreenList(std::string_view text);

}  // namespace screening
