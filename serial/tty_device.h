// A Linux terminal device (serial port, USB modem, pseudo-terminal) in raw
// mode, opened for this process alone.
#pragma once

#include "serial/device_opener.h"

#include <memory>
#include <string>

namespace serial {

OpenedDevice OpenTtyDevice(const std::string& path);
// Whether the device exists and this user may read and write it (the dialout
// group), looked at without opening it.
DevicePresence TtyPresence(const std::string& path);

// The termios speed constant for a speed in bits per second, or 0 when the
// speed is not one Linux offers.
unsigned SpeedConstant(std::uint32_t bitsPerSecond);

}  // namespace serial
