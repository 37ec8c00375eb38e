/*
 * Takes a snapshot of the device a path leads to and compares two such snapshots. IdentifyTerminal
 * gets the kind and number from stat, then resolves links for the by-id name and the sysfs place;
 * a lookup that fails leaves its field empty instead of reporting an error. MayReopenByItself
 * works on the two snapshots alone and touches no file, so its answer is only as fresh as the
 * second one.
 */
#include "serial/device_identity.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <climits>
#include <cstdlib>

namespace serial {

namespace {

// UNIX 98 pseudo-terminals: the terminal side's eight majors, and the
// multiplexer that makes a new one at each open.
constexpr unsigned kPtySlaveMajor = 136;
constexpr unsigned kPtySlaveMajors = 8;
constexpr unsigned kPtyMultiplexerMajor = 5;
constexpr unsigned kPtyMultiplexerMinor = 2;
constexpr const char* kByIdFolder = "/dev/serial/by-id";

std::string RealPath(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

// Eight majors from 136 cover 136 to 143; 144 is already outside.
bool IsPseudoTerminal(dev_t number) {
  const unsigned major = ::major(number);
  return (major >= kPtySlaveMajor && major < kPtySlaveMajor + kPtySlaveMajors) ||
         (major == kPtyMultiplexerMajor && ::minor(number) == kPtyMultiplexerMinor);
}

// The by-id link that leads to the device at realPath.
std::string ByIdNameOf(const std::string& realPath) {
  DIR* folder = opendir(kByIdFolder);
  if (folder == nullptr) return {};
  std::string found;
  while (const dirent* entry = readdir(folder)) {
    if (entry->d_name[0] == '.') continue;
    const std::string link = std::string(kByIdFolder) + "/" + entry->d_name;
    if (RealPath(link) == realPath) {
      found = link;
      break;
    }
  }
  closedir(folder);
  return found;
}

}  // namespace

DeviceIdentity IdentifyTerminal(const std::string& path) {
  DeviceIdentity identity;
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISCHR(info.st_mode)) return identity;
  identity.present = true;
  identity.number = info.st_rdev;
  identity.pseudoTerminal = IsPseudoTerminal(info.st_rdev);
  // The names are not looked up here, because MayReopenByItself turns a pseudo-terminal down on
  // this flag alone.
  if (identity.pseudoTerminal) return identity;
  identity.byIdName = ByIdNameOf(RealPath(path));
  identity.sysfsPath = RealPath("/sys/dev/char/" + std::to_string(::major(info.st_rdev)) + ":" +
                                std::to_string(::minor(info.st_rdev)));
  return identity;
}

bool MayReopenByItself(const DeviceIdentity& lost, const DeviceIdentity& now) {
  if (!now.present || now.pseudoTerminal) return false;
  if (!lost.present) return true;  // never opened: whatever modem is plugged in
  if (lost.pseudoTerminal) return false;
  // Two by-id names settle it without the number, so a modem that was ttyUSB0 and comes back as
  // ttyUSB1 still matches.
  if (!lost.byIdName.empty() && !now.byIdName.empty()) return lost.byIdName == now.byIdName;
  return lost.number == now.number && lost.sysfsPath == now.sysfsPath;
}

}  // namespace serial
