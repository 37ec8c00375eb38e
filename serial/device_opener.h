// Where OpenComm and DeviceProblem get the device behind a path: the
// Linux terminal devices, unless a test puts its own opener in their place.
#pragma once

#include "serial/device.h"
#include "serial/device_identity.h"

#include <memory>
#include <string>

namespace serial {

struct OpenedDevice {
  std::unique_ptr<Device> device;
  int failure = 0;  // COMM_OPEN_BUSY or COMM_OPEN_FAILED when device is null
};

enum class DevicePresence { kPresent, kMissing, kNoPermission };

struct DeviceOpener {
  OpenedDevice (*open)(const std::string& path);
  // Looks at the device without opening it.
  DevicePresence (*presence)(const std::string& path);
  // Which device the path leads to, without opening it.
  DeviceIdentity (*identify)(const std::string& path);
};

// The terminal devices (tty_device.h).
DeviceOpener TerminalDevices();

void SetDeviceOpener(const DeviceOpener& opener);
const DeviceOpener& GetDeviceOpener();

}  // namespace serial
