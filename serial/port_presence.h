// Whether the device behind a port name is there and may be opened, told in
// words for the Modem Settings dialog.
#pragma once

#include <string>

namespace serial {

// "COM1 = /dev/ttyS0" for the device the name opens, followed by
// " (missing)" when there is no such device and " (no permission)" when this
// user may not read and write it (not in the dialout group). Empty for a name
// outside COM1..COM9. Looks the device up without opening it.
std::string DescribePortDevice(const char* name);

}  // namespace serial
