// The serial devices present on this system, for choosing the device behind
// a port name: the lasting names under /dev/serial/by-id first, then the
// kernel's names of devices that have none, each with what the system says
// of it (a USB device's maker and model, from sysfs).
#pragma once

#include <string>
#include <vector>

namespace serial {

struct SerialDevice {
  std::string path;         // what a [Serial Devices] entry names: /dev/serial/by-id/usb-...
  std::string kernelName;   // the device it leads to: ttyUSB0
  std::string description;  // "FTDI FT232R USB UART", "built-in serial port", or empty
};

// Looks under root + "/dev" and root + "/sys"; root is empty for the system
// itself, a folder of its own for a test's fake tree (the paths returned
// then start with it). Never opens a device. A by-id name whose device is
// gone is left out, and so is a built-in port the kernel knows has no UART
// (/dev/ttyS* exist whether or not the machine has the hardware).
std::vector<SerialDevice> ListSerialDevices(const std::string& root);

// Where the Modem Settings dialog looks: ListSerialDevices of the system,
// or of the tree a test put in its place.
std::vector<SerialDevice> ListPresentSerialDevices();
void SetDeviceTreeForTests(const std::string& root);  // "" puts the system back

}  // namespace serial
