// Where the program a command line names is, found as execvp finds it: a
// name with a "/" is that file, any other name is looked for in each folder
// of PATH. For the settings dialog, which tells a user at once that the
// program they typed cannot be run.
#pragma once

#include <string>
#include <string_view>

namespace programs {

// The executable file the name stands for, or "" when there is none (no
// such file, a folder, a file without execute permission).
std::string FindProgram(const std::string& name, std::string_view path);

}  // namespace programs
