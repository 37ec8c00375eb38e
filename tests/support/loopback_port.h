// Loopback ports for the servers and brokers a test starts.
#pragma once

#include <cstdint>

namespace test_support {

// A port nobody listens on now, chosen by the system.
std::uint16_t FreeLoopbackPort();

}  // namespace test_support
