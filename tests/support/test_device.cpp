/*
 * Puts an opener in front of the terminal devices that looks up each path in a map of test devices
 * first. Opening, presence and identity all make the same lookup and pass a path that is not in
 * the map on to the terminal devices. The map is shared by the whole process and has no lock.
 */
#include "tests/support/test_device.h"

#include "serial/device_opener.h"

#include <cstdint>
#include <map>
#include <string>

namespace test_support {

namespace {

// Being local to the function, the map is created at first use, whatever the order in which static
// objects are set up.
std::map<std::string, std::shared_ptr<TestDevice>>& Installed() {
  static std::map<std::string, std::shared_ptr<TestDevice>> devices;
  return devices;
}

std::shared_ptr<TestDevice> Find(const std::string& path) {
  const auto found = Installed().find(path);
  return found == Installed().end() ? nullptr : found->second;
}

// A test device stays owned by the test; the port holds it only while open.
class TestDevicePort final : public serial::Device {
 public:
  explicit TestDevicePort(std::shared_ptr<TestDevice> device) : device_(std::move(device)) {}
  int read(char* buffer, int count) override { return device_->read(buffer, count); }
  int write(const char* data, int count) override { return device_->write(data, count); }
  void flush(int queue) override { device_->flush(queue); }
  bool setDtr(bool on) override { return device_->setDtr(on); }
  bool apply(const DCB& dcb) override { return device_->apply(dcb); }
  void close() override { device_->close(); }
  void queueSizes(CommStatus& status) const override { device_->queueSizes(status); }

 private:
  std::shared_ptr<TestDevice> device_;
};

serial::OpenedDevice OpenTestOrTerminal(const std::string& path) {
  std::shared_ptr<TestDevice> test = Find(path);
  if (test == nullptr) return serial::TerminalDevices().open(path);
  // A refusal by the test device is reported as COMM_OPEN_BUSY with no device.
  if (!test->open()) return {nullptr, COMM_OPEN_BUSY};
  return {std::make_unique<TestDevicePort>(std::move(test)), 0};
}

serial::DevicePresence PresenceOfTestOrTerminal(const std::string& path) {
  // Being installed is enough to count as present; the device is not asked to open.
  return Find(path) != nullptr ? serial::DevicePresence::kPresent : serial::TerminalDevices().presence(path);
}

// A test device is one device, plugged in or not; another installed at its
// path is another device that has taken its name.
serial::DeviceIdentity IdentityOfTestOrTerminal(const std::string& path) {
  const std::shared_ptr<TestDevice> test = Find(path);
  if (test == nullptr) return serial::TerminalDevices().identify(path);
  serial::DeviceIdentity identity;
  identity.present = true;
  // The object's address stands in for a sysfs path: the same object keeps its identity, and a
  // replacement alive beside it gets a different one.
  identity.sysfsPath = "test device " + std::to_string(reinterpret_cast<std::uintptr_t>(test.get()));
  return identity;
}

}  // namespace

void InstallTestDevice(const std::string& path, std::shared_ptr<TestDevice> device) {
  // Setting the opener again on later installs changes nothing, since it looks in the map at each
  // call.
  serial::SetDeviceOpener({OpenTestOrTerminal, PresenceOfTestOrTerminal, IdentityOfTestOrTerminal});
  Installed()[path] = std::move(device);
}

// The opener stays in place and now passes every path on. A port still open keeps its device alive
// through its own shared pointer.
void RemoveTestDevices() { Installed().clear(); }

}  // namespace test_support
