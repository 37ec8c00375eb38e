// The system calls through which the file writers change files, behind one
// seam, so that a test can make them fail as a full disk, a file-size limit
// or a failing device would (a short write, a refused fsync or ftruncate).
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace files {

struct FileCalls {
  ssize_t (*write)(int fd, const void* data, std::size_t count);
  int (*fsync)(int fd);
  int (*ftruncate)(int fd, off_t length);
};

// The calls in use: the system's own unless a test put others in place.
const FileCalls& CurrentFileCalls();
// Puts calls in place; SystemFileCalls() gives the system's own back.
void SetFileCalls(const FileCalls& calls);
FileCalls SystemFileCalls();

}  // namespace files
