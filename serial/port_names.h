// Port names "COM1" to "COM9" and the device paths behind them.
#pragma once

#include <optional>
#include <string>

namespace serial {

// The secondary port's name for "no port of its own: page and dial on the
// caller-ID modem".
constexpr const char* kSameAsPrimary = "Same as Primary";

// Port names and the secondary's "Same as Primary" are compared in any
// letter case, as a hand-edited VANTU.INI may write them.
bool SamePortName(const char* a, const char* b);
// The digit 1-9 of "COMn" in any letter case, or 0 for any other name.
int PortNumber(const char* name);
// The device path for a port name: key COMn of section "Serial Devices" in
// VANTU.INI, else /dev/ttyS0 for COM1 up to /dev/ttyS8 for COM9. Nothing for
// a name outside COM1..COM9.
std::optional<std::string> DevicePathFor(const char* name);
// Makes port n (1 to 9) open path from now on: writes key COMn of section
// "Serial Devices". False when VANTU.INI could not be written.
bool SetDevicePathFor(int n, const std::string& path);

}  // namespace serial
