/*
 * Opens the file first and then checks the open descriptor, so the checks and the reading concern
 * the same file even if the path is replaced in between.
 */
#include "mqtt/password_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace mqtt {

std::optional<std::string> ReadPasswordFile(const std::string& path, std::string& error) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = "cannot read the password file " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  struct stat info {};
  std::string text;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = "the password file " + path + " is not a plain file";
  } else if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    error = "the password file " + path + " may be read by others (chmod 600 it)";
  } else {
    char buffer[4096];
    ssize_t got = 0;
    while (text.size() < 65536 && (got = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, got);
    if (got < 0) error = "cannot read the password file " + path + ": " + std::strerror(errno);
  }
  close(fd);
  // The caller must pass error in empty: text left over in it counts as a failure even after a
  // good read.
  if (!error.empty()) return std::nullopt;
  const std::size_t end = text.find_first_of("\r\n");
  // Cutting at either character also handles CRLF endings; an empty first line gives an empty
  // password, not nothing.
  return end == std::string::npos ? text : text.substr(0, end);
}

}  // namespace mqtt
