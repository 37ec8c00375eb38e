#include "serial/port_presence.h"

#include "serial/device_opener.h"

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

}  // namespace serial
