/*
 * Resolves a program name against a colon-separated list of folders that the caller passes in,
 * returning the first candidate that passes the check on disk.
 */
#include "programs/find_program.h"

#include <sys/stat.h>
#include <unistd.h>

namespace programs {

namespace {

bool Executable(const std::string& file) {
  struct stat status {};
  // A folder can carry execute permission too, which is why the regular-file test comes before
  // access.
  return stat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(file.c_str(), X_OK) == 0;
}

}  // namespace

std::string FindProgram(const std::string& name, std::string_view path) {
  if (name.empty()) return "";
  if (name.find('/') != std::string::npos) return Executable(name) ? name : "";
  while (true) {
    const std::size_t colon = path.find(':');
    const std::string_view entry = path.substr(0, colon);
    std::string file(entry.empty() ? std::string_view(".") : entry);  // an empty entry is the current folder
    file += '/';
    file += name;
    if (Executable(file)) return file;
    // The last entry has no colon after it: "/bin:" is tried as /bin, then as the current folder.
    if (colon == std::string_view::npos) return "";
    path.remove_prefix(colon + 1);
  }
}

}  // namespace programs
