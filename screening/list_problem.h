// A line of a list file that could not be read, kept so that the user can be
// told where it is; the rest of the file is still used.
#pragma once

#include <string>

namespace screening {

struct LineProblem {
  int line = 0;         // 1 for the file's first line
  std::string message;  // what is wrong, for the user, without the file's name
};

}  // namespace screening
