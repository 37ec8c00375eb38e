#include "serial/device_list.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <string_view>
#include <system_error>
#include <tuple>

namespace serial {

namespace fs = std::filesystem;

namespace {

std::string deviceTreeForTests;

// The kernel names worth offering: USB adapters and modems, Bluetooth
// serial links, and built-in UARTs (checked further, see HasUart).
constexpr std::string_view kSerialPrefixes[] = {"ttyUSB", "ttyACM", "rfcomm", "ttyS", "ttyAMA"};

// A name with a control character (a line break) could not be written as
// one line of VANTU.INI; no device of the kernel's is named so.
bool PrintableName(const std::string& name) {
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0x20 && c != 0x7F; });
}

bool IsSerialName(const std::string& name) {
  for (const std::string_view prefix : kSerialPrefixes)
    if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
        std::isdigit(static_cast<unsigned char>(name[prefix.size()])))
      return true;
  return false;
}

// One line of a sysfs attribute, without the spaces and line end around it.
std::string ReadAttribute(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  const std::size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

// A USB device's name from its folder: maker and model, or its ids.
std::string UsbDeviceName(const fs::path& device) {
  const std::string maker = ReadAttribute(device / "manufacturer");
  const std::string model = ReadAttribute(device / "product");
  if (maker.empty() && model.empty())
    return "USB " + ReadAttribute(device / "idVendor") + ':' + ReadAttribute(device / "idProduct");
  return maker.empty() || model.empty() ? maker + model : maker + " " + model;
}

// The USB device a tty belongs to: the nearest folder above its sysfs
// device that has an idVendor.
std::string UsbDescription(const fs::path& sys, const std::string& name) {
  std::error_code error;
  fs::path at = fs::canonical(sys / "class/tty" / name / "device", error);
  if (error) return {};
  const fs::path top = fs::weakly_canonical(sys, error);
  for (; !at.empty() && at != top && at != at.root_path(); at = at.parent_path()) {
    if (fs::exists(at / "idVendor", error)) return UsbDeviceName(at);
  }
  return {};
}

bool IsBuiltIn(const std::string& name) { return name.rfind("ttyS", 0) == 0 || name.rfind("ttyAMA", 0) == 0; }

// The kernel creates ttyS0 to ttyS31 whatever the hardware; a port's "type"
// is 0 when no UART answered there.
bool HasUart(const fs::path& sys, const std::string& name) {
  const fs::path type = sys / "class/tty" / name / "type";
  std::error_code error;
  if (!fs::exists(type, error))
    return name.rfind("ttyAMA", 0) == 0 && fs::exists(sys / "class/tty" / name, error);
  const std::string value = ReadAttribute(type);
  return !value.empty() && value != "0";
}

std::string Describe(const fs::path& sys, const std::string& name) {
  if (IsBuiltIn(name)) return "built-in serial port";
  if (name.rfind("rfcomm", 0) == 0) return "Bluetooth serial link";
  return UsbDescription(sys, name);
}

// ttyS2 before ttyS10: the name's letters, then its number.
bool KernelOrder(const SerialDevice& a, const SerialDevice& b) {
  const auto split = [](const std::string& name) {
    const std::size_t at = std::min(name.find_first_of("0123456789"), name.size());
    const std::string digits = name.substr(at);
    return std::tuple{name.substr(0, at), digits.size(), digits};  // shorter numbers are smaller
  };
  return split(a.kernelName) < split(b.kernelName);
}

std::vector<fs::directory_entry> Entries(const fs::path& folder) {
  std::vector<fs::directory_entry> entries;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    entries.push_back(*it);
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  return entries;
}

}  // namespace

std::vector<SerialDevice> ListSerialDevices(const std::string& root) {
  const fs::path dev = fs::path(root + "/dev");
  const fs::path sys = fs::path(root + "/sys");
  std::vector<SerialDevice> devices;
  std::set<std::string> named;  // kernel names already reached by a lasting name
  std::error_code error;
  const fs::path devFolder = fs::weakly_canonical(dev, error);
  for (const auto& link : Entries(dev / "serial/by-id")) {
    const fs::path target = fs::canonical(link.path(), error);
    if (error || target.parent_path() != devFolder) continue;  // gone, or no device of this tree
    if (!PrintableName(link.path().string())) continue;
    const std::string name = target.filename().string();
    named.insert(name);
    devices.push_back({link.path().string(), name, Describe(sys, name)});
  }
  std::vector<SerialDevice> others;
  for (const auto& entry : Entries(dev)) {
    const std::string name = entry.path().filename().string();
    if (!IsSerialName(name) || named.count(name) != 0 || !PrintableName(entry.path().string())) continue;
    if (IsBuiltIn(name) && !HasUart(sys, name)) continue;
    others.push_back({entry.path().string(), name, Describe(sys, name)});
  }
  std::sort(others.begin(), others.end(), KernelOrder);
  devices.insert(devices.end(), others.begin(), others.end());
  return devices;
}

std::vector<SerialDevice> ListPresentSerialDevices() { return ListSerialDevices(deviceTreeForTests); }

void SetDeviceTreeForTests(const std::string& root) { deviceTreeForTests = root; }

}  // namespace serial
