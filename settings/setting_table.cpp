/*
 * Ties INI keys to the fields of Settings that hold their values, so that loading and saving go
 * through one list of rows. Loading walks SettingTable() and hands each row to ReadSetting with a
 * file already read; saving goes through WriteSection or WriteSettings, which pick rows and pass
 * them to WriteSetting. The rows point into the global Settings and hold no values of their own,
 * so a writer stores whatever the fields hold at that moment.
 */
#include "settings/setting_table.h"

#include "settings/profile.h"

#include <cstring>

namespace settings {

namespace {

// The rows can be constexpr because Settings has static storage, so its fields' addresses are
// constants. The field's type picks the constructor: a std::int16_t takes a numeric default, a
// char array a text default, and the array's size becomes the width. SecondComPort is a tight fit:
// its 16 bytes hold the 15 characters of "Same as Primary" and the zero byte.
constexpr Setting kSettingRows[] = {
    // Written by the General Settings dialog in this order.
    {kGeneralSection, "LogPagingEvents", Settings.LogPagingEvents, 1},
    {kGeneralSection, "AutoSaveLog", Settings.AutoSaveLog, 0},
    {kGeneralSection, "IncomingBoxOn", Settings.IncomingBoxOn, 1},
    {kGeneralSection, "DisplayDelay", Settings.DisplayDelay, 20, kUnsigned},
    {kGeneralSection, "BoxSize", Settings.BoxSize, 1},
    {kGeneralSection, "BoxIncludes", Settings.BoxIncludes, 0},
    {kGeneralSection, "Notifications", Settings.Notifications, 1},
    {kGeneralSection, "KeepInTray", Settings.KeepInTray, 0},
    {kGeneralSection, "Country", Settings.Country, ""},

    {kModemSection, "ComPort", Settings.ComPort, "COM1"},
    {kModemSection, "2ndComPort", Settings.SecondComPort, "Same as Primary"},
    {kModemSection, "InitString", Settings.InitString, "AT X4 V1 #cid=2"},
    {kModemSection, "BaudRate", Settings.BaudRate, "1200"},
    {kModemSection, "Parity", Settings.Parity, 0},
    {kModemSection, "DataBits", Settings.DataBits, 8},
    {kModemSection, "StopBits", Settings.StopBits, 1},

    {kPagingSection, "PreOrPost", Settings.PreOrPost, 0},
    {kPagingSection, "AreaCodeOn", Settings.AreaCodeOn, 0},
    {kPagingSection, "DashesOn", Settings.DashesOn, 1},
    {kPagingSection, "FrwdLocal", Settings.FrwdLocal, 1},
    {kPagingSection, "FrwdOut", Settings.FrwdOut, 1},
    {kPagingSection, "FrwdPrivate", Settings.FrwdPrivate, 1},
    {kPagingSection, "PagingDelay", Settings.PagingDelay, 4, kUnsigned},
    {kPagingSection, "ForwardingDelay", Settings.ForwardingDelay, 3, kUnsigned},
    {kPagingSection, "NumberOfRedials", Settings.NumberOfRedials, 3, kUnsigned},
    {kPagingSection, "RedialDelay", Settings.RedialDelay, 3, kUnsigned},
    {kPagingSection, "PagerNo", Settings.PagerNo, ""},
    {kPagingSection, "ForwardCode", Settings.ForwardCode, "000"},
    {kPagingSection, "OutCode", Settings.OutCode, "111"},
    {kPagingSection, "PrivateCode", Settings.PrivateCode, "999"},
    // What the paging switch turns back on; the dialog leaves them alone.
    {kPagingSection, "FrwdLocalTemp", Settings.FrwdLocalTemp, 1},
    {kPagingSection, "FrwdOutTemp", Settings.FrwdOutTemp, 1},
    {kPagingSection, "FrwdPrivateTemp", Settings.FrwdPrivateTemp, 1},

    {kPrivateSection, "TabStops", Settings.TabStops, "47,92,156"},
    {kPrivateSection, "ModemResetOnExit", Settings.ModemResetOnExit, 1},
    {kPrivateSection, "HangUpDelay", Settings.HangUpDelay, 3000},
    {kPrivateSection, "UseCommas", Settings.UseCommas, 0},
    {kPrivateSection, "IncludeTime", Settings.IncludeTime, 0},
    {kNetworkSection, "ServeCalls", Settings.ServeCalls, 0},
    {kNetworkSection, "ServeAddress", Settings.ServeAddress, "127.0.0.1"},
    {kNetworkSection, "ServePort", Settings.ServePort, 3333, kUnsigned},
    {kNetworkSection, "ServerHost", Settings.ServerHost, ""},
    {kNetworkSection, "ServerPort", Settings.ServerPort, 3333, kUnsigned},
    {kNetworkSection, "ClientJobs", Settings.ClientJobs, 0},
    {kNetworkSection, "ClientDial", Settings.ClientDial, 0},
    {kScreeningSection, "Regex", Settings.ScreenRegex, 0},
    {kScreeningSection, "OnlyKnown", Settings.OnlyKnown, 0},
    {kScreeningSection, "BlockWithheld", Settings.BlockWithheld, 0},
    {kScreeningSection, "HangUp", Settings.ScreenHangUp, 1},
    {kScreeningSection, "HangUpDelay", Settings.ScreenHangUpDelay, 2, kUnsigned},
    {kMqttSection, "Broker", Settings.MqttBroker, ""},
    {kMqttSection, "Topic", Settings.MqttTopic, "vantu"},
    {kMqttSection, "ClientId", Settings.MqttClientId, ""},
    {kMqttSection, "User", Settings.MqttUser, ""},
    {kMqttSection, "PasswordFile", Settings.MqttPasswordFile, ""},
    {kMqttSection, "CAFile", Settings.MqttCaFile, ""},
    {kMqttSection, "Discovery", Settings.MqttDiscovery, 1},
    {kMqttSection, "Retain", Settings.MqttRetain, 1},
    {kProgramsSection, "OnCall", Settings.OnCall, ""},
    {kProgramsSection, "OnRing", Settings.OnRing, ""},
    {kProgramsSection, "TimeLimit", Settings.ProgramTimeLimit, 30, kUnsigned},
};

// Compares with strcmp, so the case must match the table exactly, although look-ups in the file
// ignore it. The key alone would not do: "HangUpDelay" is one row in Private with default 3000 and
// another in Screening with default 2.
const Setting* FindRow(const char* section, const char* key) {
  for (const Setting& row : kSettingRows)
    if (std::strcmp(row.section, section) == 0 && std::strcmp(row.key, key) == 0) return &row;
  return nullptr;
}

}  // namespace

std::span<const Setting> SettingTable() { return kSettingRows; }

// The type decides which pointer may be followed: text is set in kText rows only, number in the
// others only, and the unused one is nullptr.
void ReadSetting(const Setting& row, const ProfileFile& file) {
  if (row.type == SettingType::kText)
    file.getString(row.section, row.key, row.defaultText, row.text, row.width);
  else
    *row.number = file.getInt(row.section, row.key, row.defaultNumber);
}

bool WriteSetting(const Setting& row) {
  switch (row.type) {
    case SettingType::kText:
      return WritePrivateProfileString(row.section, row.key, row.text, kIniFile);
    case SettingType::kUnsigned:
      // The field is signed, so the cast brings back the upper half of the range: a port of 40000
      // is held as -25536 and goes to the file as 40000 again.
      return WriteProfileUInt(row.section, row.key, static_cast<std::uint16_t>(*row.number));
    case SettingType::kSigned:
      break;
  }
  return WriteProfileInt(row.section, row.key, *row.number);
}

// &= evaluates its right side even when written is already false, so a failure skips no later row.
// Each row is stored by a call of its own: keys stored before or after a failed one stay in the
// file.
bool WriteSection(const char* section) {
  bool written = true;
  for (const Setting& row : kSettingRows)
    if (std::strcmp(row.section, section) == 0) written &= WriteSetting(row);
  return written;
}

bool WriteSettings(const char* section, std::initializer_list<const char*> keys) {
  bool written = true;
  for (const char* key : keys) {
    const Setting* row = FindRow(section, key);
    // The nullptr test has to come first, as && then keeps WriteSetting from following a missing
    // row.
    written &= row != nullptr && WriteSetting(*row);
  }
  return written;
}

}  // namespace settings
