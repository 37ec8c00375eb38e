// In-process devices that tests put behind a device path: OpenComm on a port
// name that maps to that path opens the test device instead of a file. With
// no "Serial Devices" entry COM1 maps to /dev/ttyS0, so a test can install a
// device at "/dev/ttyS0" without touching VANTU.INI; the real device is then
// never opened. Paths without a test device open the terminal devices as
// the program does.
#pragma once

#include "serial/device.h"

#include <memory>
#include <string>

namespace test_support {

class TestDevice : public serial::Device {
 public:
  // Called by OpenComm; false makes the open fail as a busy port would.
  virtual bool open() = 0;
};

// Replaces any device installed at the same path; the first one puts the
// test devices' opener behind OpenComm for good.
void InstallTestDevice(const std::string& path, std::shared_ptr<TestDevice> device);
void RemoveTestDevices();

}  // namespace test_support
