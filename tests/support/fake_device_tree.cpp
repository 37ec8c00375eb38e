/*
 * Builds the tree from plain files, directories and relative symlinks under one fresh temporary
 * root. The constructor makes the folders that hold the links, so the add methods can be called in
 * any order. USB ttys and built-in ports differ in sysfs: the first get a "device" link, the
 * second a "type" file.
 */
#include "tests/support/fake_device_tree.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text << "\n";
}

}  // namespace

namespace test_support {

FakeDeviceTree::FakeDeviceTree() {
  std::string pattern = (fs::temp_directory_path() / "vantu-devices-XXXXXX").string();
  root_ = mkdtemp(pattern.data());
  fs::create_directories(root_ + "/dev/serial/by-id");
  fs::create_directories(root_ + "/sys/class/tty");
}

FakeDeviceTree::~FakeDeviceTree() {
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

void FakeDeviceTree::addUsbTty(const std::string& name, const std::string& byId, const std::string& maker,
                               const std::string& model) {
  WriteFile(root_ + "/dev/" + name, "");
  // The target is resolved from dev/serial/by-id, so two steps up reach dev whatever the root is.
  if (!byId.empty()) fs::create_symlink("../../" + name, root_ + "/dev/serial/by-id/" + byId);
  const std::string usb = "devices/pci0000:00/usb1/1-" + std::to_string(++usbPorts_);
  const fs::path device = fs::path(root_ + "/sys") / usb;
  if (!maker.empty() || !model.empty()) {
    WriteFile(device / "idVendor", "0403");
    WriteFile(device / "idProduct", "6001");
    if (!maker.empty()) WriteFile(device / "manufacturer", maker);
    // The blanks around the model mean that a reader has to trim the text before it equals model.
    if (!model.empty()) WriteFile(device / "product", "  " + model + " ");
  }
  // The first call with ttyUSB0 gives .../usb1/1-1/1-1:1.0/ttyUSB0, so maker and model lie two
  // levels above the port.
  const fs::path port = device / (usb.substr(usb.rfind('/') + 1) + ":1.0") / name;
  fs::create_directories(port);
  fs::create_directories(root_ + "/sys/class/tty/" + name);
  fs::create_symlink("../../../" + usb + "/" + port.parent_path().filename().string() + "/" + name,
                     root_ + "/sys/class/tty/" + name + "/device");
}

void FakeDeviceTree::addBuiltInPort(const std::string& name, int type) {
  WriteFile(root_ + "/dev/" + name, "");
  WriteFile(root_ + "/sys/class/tty/" + name + "/type", std::to_string(type));
}

void FakeDeviceTree::addDanglingById(const std::string& byId) {
  // The link dangles only while no ttyUSB9 has been added.
  fs::create_symlink("../../ttyUSB9", root_ + "/dev/serial/by-id/" + byId);
}

}  // namespace test_support
