// A Linux terminal device (serial port, USB modem, pseudo-terminal) in raw
// mode, opened for this process alone.
#pragma once

#include "serial/device.h"

#include <memory>
#include <string>

namespace serial {

struct TtyOpenResult {
  std::unique_ptr<Device> device;
  int failure = 0;  // COMM_OPEN_BUSY or COMM_OPEN_FAILED when device is null
};

TtyOpenResult OpenTtyDevice(const std::string& path);

// The termios speed constant for a speed in bits per second, or 0 when the
// speed is not one Linux offers.
unsigned SpeedConstant(std::uint32_t bitsPerSecond);

}  // namespace serial
