/*
 * Puts into words why a serial device cannot be used. The presence check comes first; the failure
 * code matters only when the device is there and may be used. For a busy device, /proc is searched
 * for a process with a descriptor whose link target equals the device's resolved path.
 */
#include "serial/port_presence.h"

#include "serial/comm.h"
#include "serial/device_opener.h"
#include "serial/port_names.h"

#include <dirent.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>

namespace serial {

std::string DeviceProblem(const std::string& path) {
  switch (GetDeviceOpener().presence(path)) {
    case DevicePresence::kMissing:
      return "missing";
    case DevicePresence::kNoPermission:
      return "no permission";
    case DevicePresence::kPresent:
      break;
  }
  return {};
}

namespace {

// The device a path names, symbolic links (such as /dev/serial/by-id/...) followed.
std::string RealPath(const std::string& path) {
  char resolved[PATH_MAX];
  // The descriptor links in /proc show the final target, so a by-id link must be resolved to match
  // them. A path that cannot be resolved is compared as given.
  return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

std::string ProcessName(const std::string& pid) {
  std::ifstream comm("/proc/" + pid + "/comm");
  std::string name;
  std::getline(comm, name);
  // Empty when the process has ended meanwhile, which the caller words as "a program".
  return name;
}

// Whether one of the process's open descriptors is the device.
bool HoldsDevice(const std::string& pid, const std::string& device) {
  const std::string folder = "/proc/" + pid + "/fd";
  DIR* fds = opendir(folder.c_str());
  if (fds == nullptr) return false;  // another user's process
  bool holds = false;
  while (const dirent* fd = readdir(fds)) {
    if (fd->d_name[0] == '.') continue;
    char target[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length. A
    // descriptor closed since the listing gives -1 and is passed over.
    const ssize_t n = readlink((folder + "/" + fd->d_name).c_str(), target, sizeof target - 1);
    if (n > 0 && std::string(target, static_cast<std::size_t>(n)) == device) {
      holds = true;
      break;
    }
  }
  closedir(fds);
  return holds;
}

}  // namespace

std::string DeviceHolder(const std::string& path) {
  const std::string device = RealPath(path);
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return {};
  std::string holder;
  const std::string self = std::to_string(getpid());
  while (const dirent* entry = readdir(proc)) {
    const std::string pid = entry->d_name;
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
    if (!HoldsDevice(pid, device)) continue;
    const std::string name = ProcessName(pid);
    if (pid == self)
      holder = "this Vantu";
    else if (name == "vantu")
      holder = "another Vantu (process " + pid + ")";
    else
      holder = (name.empty() ? std::string("a program") : name) + " (process " + pid + ")";
    // If this process is 4242 and process 5000 also holds the device, 5000 is reported whichever
    // comes first: a find of 4242 is overwritten, a find of 5000 ends the search.
    if (pid != self) break;  // another program says more than this one
  }
  closedir(proc);
  return holder;
}

std::string OpenFailureReason(const std::string& path, int failure) {
  switch (GetDeviceOpener().presence(path)) {
    case DevicePresence::kMissing:
      return "the device is missing. Is the modem plugged in and switched on?";
    case DevicePresence::kNoPermission:
      return "no permission to use it. Serial devices belong to the dialout group: join it with\n"
             "    sudo usermod -aG dialout $USER\nthen log out and back in.";
    case DevicePresence::kPresent:
      break;
  }
  if (failure == COMM_OPEN_BUSY) {
    const std::string holder = DeviceHolder(path);
    // An empty holder does not mean the device is free, since the descriptors of another user's
    // process may not be listed.
    return "it is in use by " + (holder.empty() ? std::string("another program") : holder) + ".";
  }
  return "it is not a serial device, or it would not take the line settings.";
}

std::string ExplainOpenFailure(const char* name, int failure) {
  const std::optional<std::string> path = DevicePathFor(name);
  if (!path) return std::string("Port: ") + name + "\nReason: Vantu knows the ports COM1 to COM9 only.";
  return "Port: COM" + std::to_string(PortNumber(name)) + "\nDevice: " + *path +
         "\nReason: " + OpenFailureReason(*path, failure);
}

}  // namespace serial
