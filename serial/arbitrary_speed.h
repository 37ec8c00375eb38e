// Line speeds that have no termios constant (14400, a common modem speed),
// set through the kernel's arbitrary-speed interface. Kept apart because its
// header cannot be included together with <termios.h>.
#pragma once

#include <cstdint>

namespace serial {

// True for the speeds set this way.
bool IsArbitrarySpeed(std::uint32_t bitsPerSecond);
// Sets both directions of the terminal to the speed; false when the device
// refuses it.
bool SetArbitrarySpeed(int fd, std::uint32_t bitsPerSecond);
// The output speed in bits per second as the kernel holds it, 0 on failure.
std::uint32_t ArbitrarySpeedOf(int fd);

}  // namespace serial
