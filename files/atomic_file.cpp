#include "files/atomic_file.h"

#include "files/file_calls.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

namespace files {
namespace {

constexpr const char* kTemporaryMark = ".tmp-";

// A write past the file-size limit (ulimit -f) raises SIGXFSZ, whose default
// ends the program; ignored, the write fails with EFBIG like any other.
void LetFileSizeLimitFailWrites() { signal(SIGXFSZ, SIG_IGN); }

// The file that a write to path really changes: the target of a symbolic
// link, so that a linked settings file stays linked.
std::string ResolveTarget(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr) return path;
  return resolved;
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = CurrentFileCalls().write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Opens a fresh file beside target; O_EXCL keeps two writers apart. The name
// carries the writer's process id, so leftovers can be told from saves that
// are still going on.
int CreateTemporary(const std::string& target, std::string& tempPath) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = target + kTemporaryMark + std::to_string(getpid()) + "-" + std::to_string(++counter);
    const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

void SyncDirectory(const std::string& dir) {
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

bool MayBeWritten(const struct stat& info, const std::string& path) {
  // The permission bits count for root too, who passes every access check.
  return (info.st_mode & 0222) != 0 && access(path.c_str(), W_OK) == 0;
}

// The common path of both replacements; returns the new file's descriptor,
// still open, or -1.
int Replace(const std::string& path, std::string_view data, bool lock, bool mustBeNew) {
  LetFileSizeLimitFailWrites();
  const std::string target = ResolveTarget(path);
  struct stat old {};
  const bool exists = stat(target.c_str(), &old) == 0;
  if (exists && (mustBeNew || !MayBeWritten(old, target))) return -1;

  std::string tempPath;
  const int fd = CreateTemporary(target, tempPath);
  if (fd < 0) return -1;
  bool ok = WriteAll(fd, data);
  if (ok && exists) ok = fchmod(fd, old.st_mode & 07777) == 0;
  ok = ok && CurrentFileCalls().fsync(fd) == 0;
  if (ok && lock) ok = flock(fd, LOCK_EX | LOCK_NB) == 0;
  if (ok) {
    // renameat2 with RENAME_NOREPLACE: two writers that both found no file
    // cannot replace each other's new one.
    ok = mustBeNew ? renameat2(AT_FDCWD, tempPath.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0
                   : rename(tempPath.c_str(), target.c_str()) == 0;
  }
  if (!ok) {
    close(fd);
    unlink(tempPath.c_str());
    return -1;
  }
  // The new contents are in place; syncing the folder only makes the rename
  // itself survive a power cut, so its failure does not undo the write.
  SyncDirectory(DirectoryOf(target));
  return fd;
}

// Process id in a temporary's name "<name>.tmp-<pid>-<counter>", or 0 when
// entry is not one of path's temporaries.
pid_t TemporaryOwner(const std::string& entry, const std::string& name) {
  const std::string prefix = name + kTemporaryMark;
  if (entry.compare(0, prefix.size(), prefix) != 0) return 0;
  const char* digits = entry.c_str() + prefix.size();
  char* end = nullptr;
  const long pid = std::strtol(digits, &end, 10);
  if (end == digits || *end != '-' || pid <= 0) return 0;
  const char* counter = end + 1;
  std::strtoul(counter, &end, 10);
  if (end == counter || *end != '\0') return 0;
  return static_cast<pid_t>(pid);
}

bool IsRunning(pid_t pid) { return pid != getpid() && (kill(pid, 0) == 0 || errno == EPERM); }

}  // namespace

bool ReplaceFileAtomically(const std::string& path, std::string_view data) {
  const int fd = Replace(path, data, false, false);
  if (fd < 0) return false;
  close(fd);
  return true;
}

int ReplaceFileAtomicallyLocked(const std::string& path, std::string_view data, bool mustBeNew) {
  return Replace(path, data, true, mustBeNew);
}

AppendOutcome AppendToFile(const std::string& path, std::string_view data, struct stat* after) {
  LetFileSizeLimitFailWrites();
  // Opening for appending changes nothing yet; what the open lets through
  // (root may open a file without write permission) is refused after it.
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return AppendOutcome::kFileAsBefore;
  struct stat before {};
  if (fstat(fd, &before) != 0 || !S_ISREG(before.st_mode) || (before.st_mode & 0222) == 0) {
    close(fd);
    return AppendOutcome::kFileAsBefore;
  }
  const FileCalls& calls = CurrentFileCalls();
  const bool written = WriteAll(fd, data) && calls.fsync(fd) == 0;
  // Whatever part of data reached the file goes again; when even that fails
  // the file holds an unknown part of data.
  const bool cutBack = written || (calls.ftruncate(fd, before.st_size) == 0 && calls.fsync(fd) == 0);
  if (after != nullptr && fstat(fd, after) != 0) *after = before;
  close(fd);  // after a successful fsync the data is on the disk, whatever close says
  if (written) return AppendOutcome::kAppended;
  return cutBack ? AppendOutcome::kFileAsBefore : AppendOutcome::kFileDamaged;
}

bool FileMayBeWritten(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return errno == ENOENT || errno == ENOTDIR;
  return MayBeWritten(info, path);
}

void RemoveLeftoverTemporaries(const std::string& path) {
  const std::string target = ResolveTarget(path);
  const std::string dir = DirectoryOf(target);
  const std::string name = NameOf(target);
  DIR* folder = opendir(dir.c_str());
  if (folder == nullptr) return;
  while (const dirent* entry = readdir(folder)) {
    const pid_t owner = TemporaryOwner(entry->d_name, name);
    if (owner != 0 && !IsRunning(owner)) unlink((dir + "/" + entry->d_name).c_str());
  }
  closedir(folder);
}

}  // namespace files
