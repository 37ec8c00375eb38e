// The file the programs' output and troubles go to (programs.txt beside the
// dump file), kept to a bounded size: once it would pass its limit it is
// renamed to programs.old.txt, replacing the one before, and a new one begun.
#pragma once

#include <cstdint>
#include <string>

namespace app {

// Appends text to the file at path; "" when written, else why not (a full
// disk, a folder that cannot be made), for the status line.
std::string AppendProgramLog(const std::string& path, const std::string& text, std::uintmax_t limit);

// The kept older half of path: "programs.txt" gives "programs.old.txt".
std::string OlderProgramLog(const std::string& path);

}  // namespace app
