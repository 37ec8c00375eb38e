/*
 * Appends text to a log file, first renaming one that would outgrow its limit to the older log's
 * name, and returns an error message, or an empty string on success.
 */
#include "app/program_log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace app {

// "logs/vantu.log" gives "logs/vantu.old.log".
std::string OlderProgramLog(const std::string& path) {
  const std::filesystem::path file(path);
  return (file.parent_path() / (file.stem().string() + ".old" + file.extension().string())).string();
}

std::string AppendProgramLog(const std::string& path, const std::string& text, std::uintmax_t limit) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  // With a limit of 1000, 990 bytes plus 20 move the file aside; an empty or missing one stays,
  // however long the text.
  if (!error && size > 0 && size + text.size() > limit) {
    std::filesystem::rename(path, OlderProgramLog(path), error);
    if (error) return "cannot make room in " + path + ": " + error.message();
  }
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (file == nullptr) return "cannot write " + path + ": " + std::strerror(errno);
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // Kept because fclose may overwrite errno.
  const int savedErrno = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) return "cannot write " + path + ": " + std::strerror(written ? errno : savedErrno);
  return "";
}

}  // namespace app
