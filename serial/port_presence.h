// Whether the device behind a path is there and may be opened, told in
// words for the Modem Settings dialog.
#pragma once

#include <string>

namespace serial {

// "missing" when there is no such device, "no permission" when this user
// may not read and write it (not in the dialout group), "" when it may be
// opened as far as can be told without opening it.
std::string DeviceProblem(const std::string& path);

// Why OpenComm(name) failed with the failure code it returned, in lines for
// the user: "Port: COM1", "Device: /dev/ttyACM0", then a "Reason: ..." line:
// the device is missing, this user may not use it (with how to join the
// dialout group), or it is in use, naming the program that holds it where
// the system tells (another Vantu, with its process number).
std::string ExplainOpenFailure(const char* name, int failure);
// The reason alone, for the device at path ("the device is missing. ...").
std::string OpenFailureReason(const std::string& path, int failure);

// The program holding the device open, for the reason line: "this Vantu",
// "another Vantu (process 4242)", "minicom (process 4242)", or "" when no
// process of this user has it open.
std::string DeviceHolder(const std::string& path);

}  // namespace serial
