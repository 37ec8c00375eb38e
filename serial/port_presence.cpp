#include "serial/port_presence.h"

#include "serial/port_names.h"
#include "serial/test_device.h"

#include <sys/stat.h>
#include <unistd.h>


namespace serial {

std::string DescribePortDevice(const char* name) {
  const std::optional<std::string> path = DevicePathFor(name);
  if (!path) return {};
  std::string text = "COM" + std::to_string(PortNumber(name)) + " = " + *path;
  if (FindTestDevice(*path) != nullptr) return text;
  struct stat info {};
  if (stat(path->c_str(), &info) != 0) return text + " (missing)";
  if (access(path->c_str(), R_OK | W_OK) != 0) return text + " (no permission)";
  return text;
}

}  // namespace serial
