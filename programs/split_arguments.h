// A command line as the user types it in [Programs] OnCall=, split into the
// program and its arguments the way a shell splits words, but with nothing
// else a shell does: no variables, no globs, no redirection, no ";". So a
// name or number in the call can never become a command.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace programs {

// Words are separated by blanks and tabs. 'single quotes' keep everything
// inside as it is; "double quotes" keep everything but \" and \\, which
// stand for " and \; outside quotes a backslash keeps the next character.
// Quotes join with what touches them: a"b c"d is one word, ab cd.
struct SplitCommand {
  std::vector<std::string> words;  // empty for a line of blanks
  std::string error;               // why the line cannot be split; then no words
};
SplitCommand SplitArguments(std::string_view line);

// A program named "~/..." (or "~") taken from home; any other word as it is.
std::string ExpandHome(const std::string& program, std::string_view home);

}  // namespace programs
