// The three profile operations over INI files. A file name without '/' (such
// as "VANTU.INI") lives in ConfigDir(); a name with '/' is used as given.
// Section and key names match without regard to letter case.
#pragma once

#include <cstdint>
#include <string>

// The stored number (its leading decimal number, wrapped to 16 bits), or
// defaultValue (kept in 16 bits) when the file, section or key is missing or
// the value does not start with a number.
std::int16_t GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* file);

// Copies the stored text, or defaultValue when the file, section or key is
// missing, into buffer: at most width - 1 characters, then a zero byte.
// Returns the number of characters copied. Nothing is copied when width < 1.
int GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                            int width, const char* file);

namespace settings {

// An INI file read once, for many keys: each look-up gives what the function
// of the same name above gives, for the file as it was when this was made
// (reading forty keys so opens the file once, not forty times).
class ProfileFile {
 public:
  explicit ProfileFile(const char* file);
  std::int16_t getInt(const char* section, const char* key, int defaultValue) const;
  int getString(const char* section, const char* key, const char* defaultValue, char* buffer,
                int width) const;

 private:
  bool read_ = false;  // false: missing or unreadable, every key has its default
  std::string text_;
};

}  // namespace settings

// Stores value as the key's value, creating the file (and, for a bare file
// name, ConfigDir()), the section and the key as needed; every other line of
// the file stays as it was. The file is replaced atomically: a failure leaves
// the old file whole; a file that already holds the key so, byte for byte,
// is left alone. Returns false when the value could not be stored.
bool WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file);
