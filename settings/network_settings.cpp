/*
 * Moves one section between the INI file and the shared NetworkSettings record. Each key is its
 * own read or write of the file, so a save that fails partway can leave some keys new and others
 * old.
 */
#include "settings/network_settings.h"

#include "settings/profile.h"
#include "settings/settings.h"

#include <string>

NetworkSettingsRecord NetworkSettings;

namespace {

constexpr int kNcidPort = 3333;

std::uint16_t ReadPort(const char* key) {
  // The profile read gives a signed 16-bit number and the cast restores high ports: 40000 arrives
  // as -25536 and becomes 40000 again. 65536 wraps to 0, which takes the default.
  const auto port = static_cast<std::uint16_t>(GetPrivateProfileInt(kNetworkSection, key, kNcidPort, kIniFile));
  return port == 0 ? kNcidPort : port;
}

}  // namespace

void LoadNetworkSettings() {
  NetworkSettingsRecord& n = NetworkSettings;
  n.ServeCalls = GetPrivateProfileInt(kNetworkSection, "ServeCalls", 0, kIniFile);
  GetPrivateProfileString(kNetworkSection, "ServeAddress", "127.0.0.1", n.ServeAddress,
                          sizeof n.ServeAddress, kIniFile);
  n.ServePort = ReadPort("ServePort");
  GetPrivateProfileString(kNetworkSection, "ServerHost", "", n.ServerHost, sizeof n.ServerHost, kIniFile);
  n.ServerPort = ReadPort("ServerPort");
}

bool WriteNetworkSettings() {
  const NetworkSettingsRecord& n = NetworkSettings;
  bool written = WriteProfileInt(kNetworkSection, "ServeCalls", n.ServeCalls);
  // &= does not short-circuit, so the later keys are still tried after one fails.
  written &= WritePrivateProfileString(kNetworkSection, "ServeAddress", n.ServeAddress, kIniFile);
  written &= WriteProfileUInt(kNetworkSection, "ServePort", n.ServePort);
  written &= WritePrivateProfileString(kNetworkSection, "ServerHost", n.ServerHost, kIniFile);
  written &= WriteProfileUInt(kNetworkSection, "ServerPort", n.ServerPort);
  return written;
}
