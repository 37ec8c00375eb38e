// The serial devices offered for a port name, read from a fake /dev and /sys.
#include "serial/device_list.h"

#include "tests/support/fake_device_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// "path | kernel name | description", the root cut off the path.
std::vector<std::string> Listed(const test_support::FakeDeviceTree& tree) {
  std::vector<std::string> rows;
  for (const serial::SerialDevice& d : serial::ListSerialDevices(tree.root())) {
    const std::string path =
        d.path.rfind(tree.root(), 0) == 0 ? d.path.substr(tree.root().size()) : "!" + d.path;
    rows.push_back(path + " | " + d.kernelName + " | " + d.description);
  }
  return rows;
}

TEST(SerialDevicesTest, LastingNamesComeFirstThenTheDevicesWithoutOneInNumberOrder) {
  test_support::FakeDeviceTree tree;
  tree.addUsbTty("ttyUSB0", "usb-FTDI_FT232R_USB_UART_A9X1-if00-port0", "FTDI", "FT232R USB UART");
  tree.addUsbTty("ttyACM0", "", "U.S.Robotics", "USB Modem");
  tree.addUsbTty("ttyUSB1", "", "", "");  // no USB facts in sysfs
  tree.addBuiltInPort("ttyS0", 4);
  tree.addBuiltInPort("ttyS1", 0);  // the kernel made it, no UART answered
  tree.addBuiltInPort("ttyS10", 4);
  tree.addBuiltInPort("ttyS2", 4);
  tree.addDanglingById("usb-Gone_Modem-if00");
  tree.addUsbTty("tty0", "", "", "");  // a console, no serial port
  EXPECT_EQ(Listed(tree),
            (std::vector<std::string>{
                "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A9X1-if00-port0 | ttyUSB0 | FTDI FT232R USB UART",
                "/dev/ttyACM0 | ttyACM0 | U.S.Robotics USB Modem",
                "/dev/ttyS0 | ttyS0 | built-in serial port",
                "/dev/ttyS2 | ttyS2 | built-in serial port",
                "/dev/ttyS10 | ttyS10 | built-in serial port",
                "/dev/ttyUSB1 | ttyUSB1 | ",
            }));
}

TEST(SerialDevicesTest, AMissingTreeOrANameThatCannotBeOneIniLineListsNothing) {
  EXPECT_TRUE(serial::ListSerialDevices("/vantu-no-such-root").empty());
  test_support::FakeDeviceTree tree;
  tree.addUsbTty("ttyUSB0", "usb-Bad\n[Modem Settings]", "Acme", "Modem");
  EXPECT_EQ(Listed(tree), (std::vector<std::string>{"/dev/ttyUSB0 | ttyUSB0 | Acme Modem"}));
}

}  // namespace
