/*
 * Fills the global Settings from the INI file and writes single integers back to it. LoadSettings
 * reads the file once and applies each table row to it; ParseTabStops comes last because it needs
 * the TabStops text that a row has just set. The integer writers format into a local buffer and
 * hand the text to WritePrivateProfileString.
 */
#include "settings/settings.h"

#include "files/atomic_file.h"
#include "settings/ini_text.h"
#include "settings/paths.h"
#include "settings/profile.h"
#include "settings/setting_table.h"

#include <cstdio>
#include <cstring>
#include <string_view>

using namespace settings;

SettingsRecord Settings;

void settings::ResetSettingsState() { Settings = SettingsRecord{}; }

void LoadSettings() {
  // A crash in the middle of an earlier run's save left its temporary file.
  files::RemoveLeftoverTemporaries(settings::ConfigDir() + "/" + kIniFile);
  const ProfileFile file(kIniFile);  // one read for every key
  for (const Setting& row : SettingTable()) ReadSetting(row, file);
  ParseTabStops(Settings.TabStops, Settings.TabStopValues);
}

// Commas are skipped before a piece is taken, so a piece is never empty. For example ",,10,x"
// gives 10, then 0 for the piece without a number, then 156 for the missing third.
void settings::ParseTabStops(const char* text, std::int16_t out[3]) {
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
    out[found++] = settings::ini::ParseInt16(piece).value_or(0);
    p = pieceEnd;
  }
  for (; found < 3; ++found) out[found] = kFallback[found];
}

bool settings::WriteProfileInt(const char* section, const char* key, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  return WritePrivateProfileString(section, key, text, kIniFile);
}

bool settings::WriteProfileUInt(const char* section, const char* key, std::uint16_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
  return WritePrivateProfileString(section, key, text, kIniFile);
}
