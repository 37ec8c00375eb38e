// Which device a path leads to, told apart from a device that takes its name
// later. A USB modem plugged in again gets its old name back, but so may
// another modem plugged in meanwhile; and a pseudo-terminal's number is soon
// given to another program's terminal, which a modem's init string would
// ruin.
#pragma once

#include <cstdint>
#include <string>

namespace serial {

struct DeviceIdentity {
  bool present = false;  // the path leads to a device now
  bool pseudoTerminal = false;
  // The lasting name under /dev/serial/by-id that leads to the device (it
  // holds the USB device's maker, model and serial number), or "".
  std::string byIdName;
  std::uint64_t number = 0;  // major and minor device number
  // Where the device sits in sysfs (the USB port, the UART), e.g.
  // /sys/devices/pci0000:00/.../1-2:1.0/ttyACM0/tty/ttyACM0, or "".
  std::string sysfsPath;
};

// The terminal device behind path, looked at without opening it.
DeviceIdentity IdentifyTerminal(const std::string& path);

// Whether the caller-ID port may be opened again by itself, without the
// user, on what its path leads to now, after lost (the device it last had
// open; not present when it has never opened). Never a pseudo-terminal;
// after a loss only the same device: the same by-id name when both have one,
// else the same device number at the same place in sysfs.
bool MayReopenByItself(const DeviceIdentity& lost, const DeviceIdentity& now);

}  // namespace serial
