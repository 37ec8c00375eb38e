// The local time now as text, for names and lines that carry it.
#pragma once

#include <string>

namespace app {

// Now in local time, formatted as strftime does; "" if it does not fit 64 bytes.
std::string LocalTimeNow(const char* format);

}  // namespace app
