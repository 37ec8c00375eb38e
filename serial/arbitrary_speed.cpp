/*
 * Sets and reads a terminal's speed as a plain number through termios2.
 */
#include "serial/arbitrary_speed.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace serial {

bool IsArbitrarySpeed(std::uint32_t bitsPerSecond) { return bitsPerSecond == 14400; }

bool SetArbitrarySpeed(int fd, std::uint32_t bitsPerSecond) {
  termios2 t{};
  // Reading first keeps the other line settings as they are.
  if (ioctl(fd, TCGETS2, &t) != 0) return false;
  // BOTHER makes the kernel take the speed from c_ospeed, not from a constant.
  t.c_cflag = (t.c_cflag & ~CBAUD) | BOTHER;
  t.c_cflag &= ~(CIBAUD);  // the input speed follows the output speed
  t.c_ospeed = bitsPerSecond;
  t.c_ispeed = bitsPerSecond;
  return ioctl(fd, TCSETS2, &t) == 0;
}

std::uint32_t ArbitrarySpeedOf(int fd) {
  termios2 t{};
  return ioctl(fd, TCGETS2, &t) == 0 ? t.c_ospeed : 0;
}

}  // namespace serial
