#include "settings/paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace settings {
namespace {

std::string HomeDir() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return home;
  // A session without HOME still has a password-file entry.
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
    return entry->pw_dir;
  return ".";
}

// The XDG rules ignore a variable that is unset, empty or relative.
std::string BaseDir(const char* variable, const char* fallbackUnderHome) {
  const char* value = std::getenv(variable);
  if (value != nullptr && value[0] == '/') return value;
  return HomeDir() + "/" + fallbackUnderHome;
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string ConfigDir() { return BaseDir("XDG_CONFIG_HOME", ".config") + "/vantu"; }

std::string DataDir() { return BaseDir("XDG_DATA_HOME", ".local/share") + "/vantu"; }

std::string CacheDir() { return BaseDir("XDG_CACHE_HOME", ".cache") + "/vantu"; }

bool EnsureDirectory(const std::string& dir) {
  if (dir.empty()) return false;
  if (IsDirectory(dir)) return true;
  // Make every missing parent first; each step tolerates a folder that
  // appeared meanwhile.
  for (std::size_t slash = dir.find('/', 1); slash != std::string::npos; slash = dir.find('/', slash + 1)) {
    const std::string parent = dir.substr(0, slash);
    if (mkdir(parent.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
  return IsDirectory(dir);
}

std::string MakeDataDir() {
  const std::string dir = DataDir();
  if (EnsureDirectory(dir)) return "";
  return "Could not create folder " + dir + " for the call log.";
}

std::string DataFilePath(const char* name) {
  const std::string dir = DataDir();
  EnsureDirectory(dir);
  return dir + "/" + name;
}

}  // namespace settings
