/*
 * Makes, finds and removes the desktop entry that starts the program at login. The entry's command
 * is escaped twice, first as Exec arguments and then as a string value, and the finished text
 * replaces the old file in one step. RememberStartedLog fills the one piece of shared state, which
 * StartedLog hands back; it must run while the working folder is still the one the command line
 * was given in.
 */
#include "desktop/autostart.h"

#include "files/atomic_file.h"
#include "settings/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace desktop {
namespace {

std::string StartedLogPath;

std::string AutostartDir() {
  // ConfigDir() is <config home>/vantu; the entry belongs in <config home>/autostart.
  const std::string vantuDir = settings::ConfigDir();
  // With /home/u/.config/vantu the cut falls at the last slash, giving /home/u/.config/autostart.
  return vantuDir.substr(0, vantuDir.rfind('/')) + "/autostart";
}

// An argument of an Exec line: quoted when it holds a reserved character,
// with the characters that stay special inside quotes escaped.
std::string ExecArgument(const std::string& argument) {
  if (argument.find_first_of(" \t\n\"'\\><~|&;$*?#()`%=") == std::string::npos) return argument;
  std::string quoted = "\"";
  for (const char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';  // a field code otherwise
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

// In a desktop entry's string values a backslash starts an escape.
std::string EntryValue(const std::string& value) {
  std::string escaped;
  for (const char c : value) {
    // This runs over text ExecArgument has already escaped: a$b, quoted there as "a\$b", is
    // written "a\\$b", and a reader undoes the two layers in reverse order.
    if (c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

}  // namespace

std::string AutostartEntryPath() { return AutostartDir() + "/vantu.desktop"; }

std::string AutostartEntryText(const std::string& program, const std::string& log) {
  std::string exec = ExecArgument(program) + " " + kAutostartOption;
  // A log named like an option goes after "--", so that it is read as a file. The raw name is
  // tested, since quoting could put a quote mark first.
  if (!log.empty()) exec += (log[0] == '-' ? " -- " : " ") + ExecArgument(log);
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Vantu\n"
         "Comment=Show who is calling and keep a log of calls\n"
         "Exec=" +
         EntryValue(exec) +
         "\n"
         "Icon=vantu\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n";
}

bool AutostartEntryExists() {
  struct stat info {};
  return stat(AutostartEntryPath().c_str(), &info) == 0;
}

bool WriteAutostartEntry(const std::string& program, const std::string& log, std::string* error) {
  const std::string dir = AutostartDir();
  if (!settings::EnsureDirectory(dir)) {
    *error = "Could not create the folder " + dir + ": " + std::strerror(errno);
    return false;
  }
  if (!files::ReplaceFileAtomically(AutostartEntryPath(), AutostartEntryText(program, log))) {
    *error = "Could not write " + AutostartEntryPath() + ".";
    return false;
  }
  return true;
}

bool RemoveAutostartEntry(std::string* error) {
  const std::string path = AutostartEntryPath();
  // An entry that is already gone counts as removed.
  if (unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  *error = "Could not remove " + path + ": " + std::strerror(errno);
  return false;
}

std::string RunningProgramPath() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  // The bare name leaves the session to search PATH; BuildFolderOf then finds no folder in it and
  // returns "".
  if (length <= 0) return "vantu";
  return std::string(path, static_cast<std::size_t>(length));
}

void RememberStartedLog(const std::string& commandLineLog) {
  std::error_code failed;
  const fs::path absolute = commandLineLog.empty() ? fs::path() : fs::absolute(commandLineLog, failed);
  // An empty log stays empty. Started in /home/u, ../logs/./a.log becomes /home/logs/a.log; this
  // works on the text alone, so the file need not exist and links are not followed.
  StartedLogPath = failed ? commandLineLog : absolute.lexically_normal().string();
}

const std::string& StartedLog() { return StartedLogPath; }

std::string BuildFolderOf(const std::string& program) {
  std::error_code failed;
  for (fs::path folder = fs::path(program).parent_path(); !folder.empty(); folder = folder.parent_path()) {
    if (fs::exists(folder / "CMakeCache.txt", failed)) return folder.string();
    // The root is its own parent, so without this stop the climb would never end.
    if (folder == folder.root_path()) break;
  }
  return {};
}

}  // namespace desktop
