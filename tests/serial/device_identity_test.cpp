// Telling the device that went away from one that took its name.
#include "serial/device_identity.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "serial_test_support.h"

namespace {

using serial::DeviceIdentity;

// An empty `byId` stands for a device without a lasting name. pseudoTerminal is left at its
// default, as it is for a real modem here.
DeviceIdentity Usb(const std::string& byId, std::uint64_t number, const std::string& sysfs) {
  DeviceIdentity identity;
  identity.present = true;
  identity.byIdName = byId;
  identity.number = number;
  identity.sysfsPath = sysfs;
  return identity;
}

// Has no by-id name and no sysfs path, so nothing but the flag and the number describes it.
DeviceIdentity PseudoTerminal(std::uint64_t number) {
  DeviceIdentity identity;
  identity.present = true;
  identity.pseudoTerminal = true;
  identity.number = number;
  return identity;
}

// When both sides have a by-id name, it decides alone: Modem_0001 is accepted under a new number
// and socket, while Modem_0002 is refused under the old ones. If either name is missing, number
// and sysfs path must both agree. A pseudo-terminal is refused on either side, even with an equal
// number, because such numbers are handed out again to unrelated programs.
TEST(MayReopenByItself, OnlyTheDeviceThatWentAwayAndNeverAPseudoTerminal) {
  const std::string port1 = "/sys/devices/pci0000:00/usb1/1-2/1-2:1.0/tty/ttyACM0";
  const std::string port2 = "/sys/devices/pci0000:00/usb1/1-3/1-3:1.0/tty/ttyACM0";
  const DeviceIdentity modem = Usb("/dev/serial/by-id/usb-Maker_Modem_0001-if00", 0xA600, port1);
  const DeviceIdentity noById = Usb("", 0xA600, port1);
  // With nothing to compare against, a present device is accepted unless it is a pseudo-terminal.
  const DeviceIdentity never;  // the port has not opened since start-up
  struct Case {
    const char* what;
    DeviceIdentity lost, now;
    bool reopened;
  };
  const std::vector<Case> cases = {
      {"the same modem in the same socket", modem, modem, true},
      {"the same modem in another socket", modem,
       Usb("/dev/serial/by-id/usb-Maker_Modem_0001-if00", 0xA601, port2), true},
      {"another modem of the same make in the same socket", modem,
       Usb("/dev/serial/by-id/usb-Maker_Modem_0002-if00", 0xA600, port1), false},
      {"no by-id names: the same number in the same place", noById, noById, true},
      {"no by-id names: the same number in another place", noById, Usb("", 0xA600, port2), false},
      {"no by-id names: another number in the same place", noById, Usb("", 0xA601, port1), false},
      {"a by-id name on one side only: number and place decide", modem, noById, true},
      {"nothing there", modem, DeviceIdentity{}, false},
      {"a pseudo-terminal of the same number", PseudoTerminal(0x8803), PseudoTerminal(0x8803), false},
      {"a pseudo-terminal where the modem was", modem, PseudoTerminal(0x8803), false},
      {"a modem where a pseudo-terminal was", PseudoTerminal(0x8803), modem, false},
      {"never opened: whatever modem is plugged in", never, modem, true},
      {"never opened: not a pseudo-terminal", never, PseudoTerminal(0x8803), false},
  };
  for (const Case& c : cases) EXPECT_EQ(serial::MayReopenByItself(c.lost, c.now), c.reopened) << c.what;
}

// Uses real device nodes, so the answers come from the running system rather than from hand-made
// identities.
TEST(IdentifyTerminal, TellsAPseudoTerminalFromOtherDevicesAndFindsNothingWhereNothingIs) {
  test_support::Pty pty;
  const DeviceIdentity terminal = serial::IdentifyTerminal(pty.slavePath());
  EXPECT_TRUE(terminal.present);
  EXPECT_TRUE(terminal.pseudoTerminal);

  const DeviceIdentity null = serial::IdentifyTerminal("/dev/null");  // a character device of another kind
  EXPECT_TRUE(null.present);
  EXPECT_FALSE(null.pseudoTerminal);
  // Some containers run without sysfs. The path can be checked only where the kernel's index of
  // character devices exists.
  if (std::filesystem::exists("/sys/dev/char")) {
    EXPECT_EQ(null.sysfsPath, "/sys/devices/virtual/mem/null");
  }
  EXPECT_EQ(null.byIdName, "");

  EXPECT_FALSE(serial::IdentifyTerminal("/dev/no-such-device").present);
  // The path exists, which shows that being there is not enough to count as present.
  EXPECT_FALSE(serial::IdentifyTerminal("/tmp").present) << "a folder is no device";
}

}  // namespace
