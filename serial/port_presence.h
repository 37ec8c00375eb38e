// Whether the device behind a path is there and may be opened, told in
// words for the Modem Settings dialog.
#pragma once

#include <string>

namespace serial {

// "missing" when there is no such device, "no permission" when this user
// may not read and write it (not in the dialout group), "" when it may be
// opened as far as can be told without opening it.
std::string DeviceProblem(const std::string& path);

}  // namespace serial
