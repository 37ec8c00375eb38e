#include "settings/settings.h"

#include "settings/atomic_file.h"
#include "settings/ini_text.h"
#include "settings/paths.h"
#include "settings/profile.h"

#include <cstdio>
#include <cstring>
#include <string_view>

SettingsRecord Settings;

namespace {

std::int16_t ReadInt(const char* section, const char* key, int defaultValue) {
  return GetPrivateProfileInt(section, key, defaultValue, kIniFile);
}

template <std::size_t Width>
void ReadText(const char* section, const char* key, const char* defaultValue, char (&field)[Width]) {
  GetPrivateProfileString(section, key, defaultValue, field, static_cast<int>(Width), kIniFile);
}

}  // namespace

void LoadSettings() {
  // A crash in the middle of an earlier run's save left its temporary file.
  vantu::RemoveLeftoverTemporaries(vantu::ConfigDir() + "/" + kIniFile);
  SettingsRecord& s = Settings;
  s.BoxSize = ReadInt(kGeneralSection, "BoxSize", 1);
  s.BoxIncludes = ReadInt(kGeneralSection, "BoxIncludes", 0);
  s.LogPagingEvents = ReadInt(kGeneralSection, "LogPagingEvents", 1);
  s.AutoSaveLog = ReadInt(kGeneralSection, "AutoSaveLog", 0);
  s.IncomingBoxOn = ReadInt(kGeneralSection, "IncomingBoxOn", 1);
  s.DisplayDelay = ReadInt(kGeneralSection, "DisplayDelay", 20);

  ReadText(kModemSection, "ComPort", "COM1", s.ComPort);
  ReadText(kModemSection, "2ndComPort", "Same as Primary", s.SecondComPort);
  ReadText(kModemSection, "InitString", "AT X4 V1 #cid=2", s.InitString);
  ReadText(kModemSection, "BaudRate", "1200", s.BaudRate);
  s.Parity = ReadInt(kModemSection, "Parity", 0);
  s.DataBits = ReadInt(kModemSection, "DataBits", 8);
  s.StopBits = ReadInt(kModemSection, "StopBits", 1);

  ReadText(kPagingSection, "PagerNo", "", s.PagerNo);
  ReadText(kPagingSection, "ForwardCode", "000", s.ForwardCode);
  ReadText(kPagingSection, "OutCode", "111", s.OutCode);
  ReadText(kPagingSection, "PrivateCode", "999", s.PrivateCode);
  s.PreOrPost = ReadInt(kPagingSection, "PreOrPost", 0);
  s.AreaCodeOn = ReadInt(kPagingSection, "AreaCodeOn", 0);
  s.FrwdLocal = ReadInt(kPagingSection, "FrwdLocal", 1);
  s.FrwdOut = ReadInt(kPagingSection, "FrwdOut", 1);
  s.FrwdPrivate = ReadInt(kPagingSection, "FrwdPrivate", 1);
  s.PagingDelay = ReadInt(kPagingSection, "PagingDelay", 4);
  s.ForwardingDelay = ReadInt(kPagingSection, "ForwardingDelay", 3);
  s.DashesOn = ReadInt(kPagingSection, "DashesOn", 1);
  s.NumberOfRedials = ReadInt(kPagingSection, "NumberOfRedials", 3);
  s.RedialDelay = ReadInt(kPagingSection, "RedialDelay", 3);
  s.FrwdLocalTemp = ReadInt(kPagingSection, "FrwdLocalTemp", 1);
  s.FrwdOutTemp = ReadInt(kPagingSection, "FrwdOutTemp", 1);
  s.FrwdPrivateTemp = ReadInt(kPagingSection, "FrwdPrivateTemp", 1);

  ReadText(kPrivateSection, "TabStops", "47,92,156", s.TabStops);
  s.ModemResetOnExit = ReadInt(kPrivateSection, "ModemResetOnExit", 1);
  s.HangUpDelay = ReadInt(kPrivateSection, "HangUpDelay", 3000);
  s.UseCommas = ReadInt(kPrivateSection, "UseCommas", 0);
  s.IncludeTime = ReadInt(kPrivateSection, "IncludeTime", 0);

  ParseTabStops(s.TabStops, s.TabStopValues);
}

void ParseTabStops(const char* text, std::int16_t out[3]) {
  static constexpr std::int16_t kFallback[3] = {47, 92, 156};
  int found = 0;
  for (const char* p = text; *p != '\0' && found < 3;) {
    if (*p == ',') {
      ++p;
      continue;
    }
    const char* pieceEnd = std::strchr(p, ',');
    if (pieceEnd == nullptr) pieceEnd = p + std::strlen(p);
    const std::string_view piece(p, static_cast<std::size_t>(pieceEnd - p));
    out[found++] = vantu::ini::ParseInt16(piece).value_or(0);
    p = pieceEnd;
  }
  for (; found < 3; ++found) out[found] = kFallback[found];
}

bool WriteProfileInt(const char* section, const char* key, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  return WritePrivateProfileString(section, key, text, kIniFile);
}

bool WriteProfileUInt(const char* section, const char* key, std::uint16_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
  return WritePrivateProfileString(section, key, text, kIniFile);
}
