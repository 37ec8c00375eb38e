#include "settings/profile.h"

#include "files/atomic_file.h"
#include "settings/ini_text.h"
#include "settings/paths.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

using namespace settings;

namespace {

std::string ResolvePath(const char* file) {
  if (std::strchr(file, '/') != nullptr) return file;
  return settings::ConfigDir() + "/" + file;
}

struct FileText {
  enum Status { kRead, kMissing, kUnreadable } status;
  std::string text;
};

FileText ReadWholeFile(const std::string& path) {
  std::FILE* stream = std::fopen(path.c_str(), "rb");
  if (stream == nullptr) return {errno == ENOENT ? FileText::kMissing : FileText::kUnreadable, {}};
  FileText file{FileText::kRead, {}};
  char chunk[8192];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, stream)) > 0) file.text.append(chunk, got);
  if (std::ferror(stream) != 0) file = {FileText::kUnreadable, {}};
  std::fclose(stream);
  return file;
}

// The stored value as a C string sees it: up to a NUL byte, if any.
std::optional<std::string> LookUp(bool read, const std::string& text, const char* section, const char* key) {
  if (!read || section == nullptr || key == nullptr) return std::nullopt;
  const std::optional<std::string_view> value = settings::ini::FindValue(text, section, key);
  if (!value) return std::nullopt;
  return std::string(value->substr(0, value->find('\0')));
}

}  // namespace

settings::ProfileFile::ProfileFile(const char* file) {
  if (file == nullptr) return;
  FileText read = ReadWholeFile(ResolvePath(file));
  read_ = read.status == FileText::kRead;
  if (read_) text_ = std::move(read.text);
}

std::int16_t settings::ProfileFile::getInt(const char* section, const char* key, int defaultValue) const {
  if (const std::optional<std::string> value = LookUp(read_, text_, section, key))
    if (const std::optional<std::int16_t> number = settings::ini::ParseInt16(*value)) return *number;
  return static_cast<std::int16_t>(defaultValue);
}

int settings::ProfileFile::getString(const char* section, const char* key, const char* defaultValue,
                                     char* buffer, int width) const {
  if (buffer == nullptr || width < 1) return 0;
  const std::optional<std::string> value = LookUp(read_, text_, section, key);
  const char* source = value ? value->c_str() : (defaultValue != nullptr ? defaultValue : "");
  // strnlen, not strlen: a default need not be terminated within the width.
  const std::size_t length = strnlen(source, static_cast<std::size_t>(width - 1));
  std::memmove(buffer, source, length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

std::int16_t GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* file) {
  return ProfileFile(file).getInt(section, key, defaultValue);
}

int GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                            int width, const char* file) {
  if (buffer == nullptr || width < 1) return 0;
  return ProfileFile(file).getString(section, key, defaultValue, buffer, width);
}

bool WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file) {
  if (section == nullptr || key == nullptr || value == nullptr || file == nullptr) return false;
  if (!settings::ini::IsStorableName(section, key)) return false;
  if (std::strchr(file, '/') == nullptr && !settings::EnsureDirectory(settings::ConfigDir())) return false;
  const std::string path = ResolvePath(file);

  // A file that exists but cannot be read must not be replaced by one that
  // holds only this key.
  const FileText old = ReadWholeFile(path);
  if (old.status == FileText::kUnreadable) return false;
  const std::string text = settings::ini::SetValue(old.text, section, key, value);
  // A key that already reads so costs no write: each replace flushes the file
  // and its folder to the disk, which on a slow disk takes a good part of a
  // second, and the shutdown writes several keys that seldom change.
  if (old.status == FileText::kRead && text == old.text) return true;
  return files::ReplaceFileAtomically(path, text);
}
