// The keys of VANTU.INI outside "Positions", one row each: its section and
// key, how its value is written, the width of its text, its default and the
// field of Settings that holds it. LoadSettings reads every row; the writers
// below write rows by section and key, so a key is spelt in one place.
//
// To add a setting, give SettingsRecord (settings.h) a field and add one row
// to kSettingRows (setting_table.cpp):
//   {kGeneralSection, "TrayIcon", Settings.TrayIcon, 1},                  a number, "%d"
//   {kPagingSection, "RedialDelay", Settings.RedialDelay, 3, kUnsigned},  a number, "%u"
//   {kNetworkSection, "ServerHost", Settings.ServerHost, "127.0.0.1"},    a text
// A text's width is its field's size: it holds width - 1 characters. A new
// section needs only its name constant in settings.h. Rows of one section
// stand together in the order WriteSection writes them, which is the order
// keys new to the file take in it.
#pragma once

#include "settings/settings.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace settings {

enum class SettingType { kSigned, kUnsigned, kText };
inline constexpr SettingType kUnsigned = SettingType::kUnsigned;

struct Setting {
  // A number, read as 16 bits and written as "%d" (kSigned) or "%u" of its 16 bits.
  constexpr Setting(const char* section, const char* key, std::int16_t& field, int defaultValue,
                    SettingType form = SettingType::kSigned)
      : section(section),
        key(key),
        type(form),
        width(sizeof field),
        defaultNumber(defaultValue),
        number(&field) {}
  // A text of at most Width - 1 characters.
  template <std::size_t Width>
  constexpr Setting(const char* section, const char* key, char (&field)[Width], const char* defaultValue)
      : section(section),
        key(key),
        type(SettingType::kText),
        width(static_cast<int>(Width)),
        defaultText(defaultValue),
        text(field) {}

  const char* section;
  const char* key;
  SettingType type;
  int width;
  int defaultNumber = 0;
  const char* defaultText = nullptr;
  std::int16_t* number = nullptr;  // in Settings, for a number
  char* text = nullptr;            // in Settings, for a text
};

// Every row, sections together.
std::span<const Setting> SettingTable();

class ProfileFile;

// ReadSetting sets the row's field from kIniFile as read into file, or to its
// default when the key is missing; WriteSetting writes the field as the key's
// value, false when nothing was written.
void ReadSetting(const Setting& row, const ProfileFile& file);
bool WriteSetting(const Setting& row);

// Write every row of section in table order, or the named keys of section in
// the order given (a key without a row writes nothing and makes it false).
// Each key is tried even after one fails; false when any was not written.
bool WriteSection(const char* section);
bool WriteSettings(const char* section, std::initializer_list<const char*> keys);

}  // namespace settings
