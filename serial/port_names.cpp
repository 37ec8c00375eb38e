/*
 * Turns a port name into a device path in two steps: the name is reduced to its digit, then the
 * digit picks the settings key to read. Writing builds the same key, so a stored path is found by
 * the next lookup.
 */
#include "serial/port_names.h"

#include "settings/profile.h"
#include "settings/settings.h"

#include <strings.h>

#include <cctype>

namespace serial {

namespace {
constexpr const char* kSerialDevicesSection = "Serial Devices";
}  // namespace

// Unlike PortNumber, neither name may be null here.
bool SamePortName(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

int PortNumber(const char* name) {
  if (name == nullptr) return 0;
  const bool com = std::toupper(static_cast<unsigned char>(name[0])) == 'C' &&
                   std::toupper(static_cast<unsigned char>(name[1])) == 'O' &&
                   std::toupper(static_cast<unsigned char>(name[2])) == 'M';
  // The tests stop at the first mismatch, so a short name is not read past its end; "COM10" fails
  // on its fifth character.
  if (!com || name[3] < '1' || name[3] > '9' || name[4] != '\0') return 0;
  return name[3] - '0';
}

std::optional<std::string> DevicePathFor(const char* name) {
  const int number = PortNumber(name);
  if (number == 0) return std::nullopt;
  const std::string key = "COM" + std::to_string(number);
  const std::string fallback = "/dev/ttyS" + std::to_string(number - 1);
  char path[256];  // by-id paths run long
  GetPrivateProfileString(kSerialDevicesSection, key.c_str(), fallback.c_str(), path, sizeof path,
                          settings::kIniFile);
  return std::string(path);
}

bool SetDevicePathFor(int n, const std::string& path) {
  if (n < 1 || n > 9) return false;
  const std::string key = "COM" + std::to_string(n);
  return WritePrivateProfileString(kSerialDevicesSection, key.c_str(), path.c_str(), settings::kIniFile);
}

}  // namespace serial
