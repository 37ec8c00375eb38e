#include "serial/port_presence.h"

#include "serial/test_device.h"

#include <sys/stat.h>
#include <unistd.h>

namespace serial {

std::string DeviceProblem(const std::string& path) {
  if (FindTestDevice(path) != nullptr) return {};
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return "missing";
  if (access(path.c_str(), R_OK | W_OK) != 0) return "no permission";
  return {};
}

}  // namespace serial
