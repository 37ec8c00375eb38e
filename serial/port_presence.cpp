#include "serial/port_presence.h"

#include "serial/device_opener.h"
#include "serial/port_names.h"

namespace serial {

std::string DescribePortDevice(const char* name) {
  const std::optional<std::string> path = DevicePathFor(name);
  if (!path) return {};
  std::string text = "COM" + std::to_string(PortNumber(name)) + " = " + *path;
  switch (GetDeviceOpener().presence(*path)) {
    case DevicePresence::kMissing:
      return text + " (missing)";
    case DevicePresence::kNoPermission:
      return text + " (no permission)";
    case DevicePresence::kPresent:
      break;
  }
  return text;
}

}  // namespace serial
