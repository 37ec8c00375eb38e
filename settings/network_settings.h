// The section "Network Settings" of VANTU.INI: whether Vantu serves its calls
// to NCID clients, and the NCID server it takes calls from. Off by default;
// serving listens on the loopback address unless the user names another.
#pragma once

#include <cstdint>

constexpr const char* kNetworkSection = "Network Settings";

struct NetworkSettingsRecord {
  std::int16_t ServeCalls;  // 1: NCID clients may connect
  char ServeAddress[46];    // the address listened on; an IPv6 address fits
  std::uint16_t ServePort;
  char ServerHost[254];     // empty: Vantu is no NCID client
  std::uint16_t ServerPort;
};

extern NetworkSettingsRecord NetworkSettings;

// Reads the section's five keys (defaults for what is missing). A port of 0
// or one that is no number takes 3333.
void LoadNetworkSettings();
// Writes the five keys; false when the file could not be written.
bool WriteNetworkSettings();
