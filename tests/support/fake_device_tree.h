// A /dev and /sys of serial devices in a temporary folder, made as the
// kernel and udev lay them out: by-id links to the device nodes, and each
// tty's sysfs "device" link into the USB device that holds its maker and
// model. Removed with the object.
#pragma once

#include <string>

namespace test_support {

class FakeDeviceTree {
 public:
  FakeDeviceTree();
  ~FakeDeviceTree();
  FakeDeviceTree(const FakeDeviceTree&) = delete;
  FakeDeviceTree& operator=(const FakeDeviceTree&) = delete;

  const std::string& root() const { return root_; }
  // /dev/<name>, with /dev/serial/by-id/<byId> leading to it unless byId is
  // empty, and a USB device of that maker and model above it in sysfs
  // unless both are empty.
  void addUsbTty(const std::string& name, const std::string& byId, const std::string& maker,
                 const std::string& model);
  // /dev/<name> with the sysfs "type" of a built-in port: 0 when no UART is there.
  void addBuiltInPort(const std::string& name, int type);
  // A by-id link whose device is gone.
  void addDanglingById(const std::string& byId);

 private:
  std::string root_;
  int usbPorts_ = 0;
};

}  // namespace test_support
