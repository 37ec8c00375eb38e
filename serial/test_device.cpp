/*
 * Keeps devices by path in one table for the whole process. Installing at a used path replaces its
 * entry; a device already looked up stays alive after removal through its shared pointer.
 */
#include "serial/test_device.h"

#include <map>

namespace serial {

namespace {
std::map<std::string, std::shared_ptr<TestDevice>>& Installed() {
  static std::map<std::string, std::shared_ptr<TestDevice>> devices;
  return devices;
}
}  // namespace

void InstallTestDevice(const std::string& path, std::shared_ptr<TestDevice> device) {
  Installed()[path] = std::move(device);
}

void RemoveTestDevices() { Installed().clear(); }

std::shared_ptr<TestDevice> FindTestDevice(const std::string& path) {
  const auto found = Installed().find(path);
  return found == Installed().end() ? nullptr : found->second;
}

}  // namespace serial
