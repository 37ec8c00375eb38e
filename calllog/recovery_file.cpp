#include "calllog/recovery_file.h"

#include "calllog/log_text.h"
#include "files/atomic_file.h"
#include "files/file_calls.h"
#include "settings/paths.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace calllog {
namespace {

constexpr int kMaxNames = 9;  // Vantus on one log at the same time
constexpr const char* kSuffix = ".recover";

struct Recovery {
  bool attached = false;  // SwitchRecoveryTo has named a log
  std::string logPath;    // the log whose unsaved rows these are
  std::string path;       // this Vantu's recovery file; empty while it has none
  int fd = -1;            // open on it for appending, holding its lock
  std::vector<std::string> rows;
  // The file holds rows exactly; after any failure it may lack some or hold
  // part of one, and the next write puts the whole set in it anew.
  bool fileWhole = true;
  bool failing = false;  // the last write failed, and that was told
  std::string notice;    // for the status line, until taken
};

Recovery Current;

std::string Base(const std::string& logPath) {
  return logPath.empty() ? settings::DataDir() + "/UNTITLED.LOG" : logPath;
}

std::string NameFor(const std::string& logPath, int number) {
  if (number == 1) return Base(logPath) + kSuffix;
  return Base(logPath) + "." + std::to_string(number) + kSuffix;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool SameFile(int fd, const std::string& path) {
  struct stat open {};
  struct stat named {};
  return fstat(fd, &open) == 0 && stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

// Opens path and takes its lock; -1 when it cannot be opened (errno tells
// why), when a running Vantu holds it (errno EWOULDBLOCK), or when it was
// replaced or removed while the lock was taken.
int OpenLocked(const std::string& path, int flags) {
  const int fd = open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return -1;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0 || !SameFile(fd, path)) {
    const int why = errno;
    close(fd);
    errno = why == 0 ? EWOULDBLOCK : why;
    return -1;
  }
  return fd;
}

bool ReadRows(int fd, std::vector<std::string>& rows) {
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size >= kLogMaxLength) return false;
  std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  rows = SplitLogText(bytes).rows;
  return true;
}

bool AppendRows(int fd, const std::vector<std::string>& rows) {
  const std::string text = JoinLogRows(rows);
  const files::FileCalls& calls = files::CurrentFileCalls();
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = calls.write(fd, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return calls.fsync(fd) == 0;
}

void Release(int& fd, std::string& path, bool remove) {
  if (fd >= 0) {
    if (remove) unlink(path.c_str());  // before the lock goes, so nobody takes it meanwhile
    close(fd);
  }
  fd = -1;
  path.clear();
}

// A recovery file of this Vantu's own for the current log: the first name
// that is free, or an empty file nobody holds. A file with rows that nobody
// holds is left for the next takeover.
bool MakeOwn() {
  if (Current.fd >= 0) return true;
  const std::string folder = FolderOf(Base(Current.logPath));
  if (folder == settings::DataDir()) settings::EnsureDirectory(folder);
  for (int number = 1; number <= kMaxNames; ++number) {
    const std::string path = NameFor(Current.logPath, number);
    const int fd = OpenLocked(path, O_RDWR | O_CREAT | O_APPEND);
    if (fd < 0) continue;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size != 0) {
      close(fd);
      continue;
    }
    Current.fd = fd;
    Current.path = path;
    return true;
  }
  return false;
}

// The file now holds an unknown part of a row: it is written anew, whole.
bool Rewrite() {
  if (Current.fd < 0) return false;
  const int fd = files::ReplaceFileAtomicallyLocked(Current.path, JoinLogRows(Current.rows), false);
  if (fd < 0) return false;
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_APPEND);
  close(Current.fd);
  Current.fd = fd;
  return true;
}

std::string ShownPath() { return Current.path.empty() ? NameFor(Current.logPath, 1) : Current.path; }

// Told once when the file stops taking rows, and once when it takes them again.
void TellFailure() {
  Current.fileWhole = false;
  if (Current.failing) return;
  Current.failing = true;
  Current.notice = "Unsaved calls cannot be kept in " + ShownPath() + ": " + std::strerror(errno);
  std::fprintf(stderr, "vantu: %s\n", Current.notice.c_str());
}

void TellKept() {
  Current.fileWhole = true;
  if (!Current.failing) return;
  Current.failing = false;
  Current.notice = "Unsaved calls are kept in " + ShownPath() + " again";
  std::fprintf(stderr, "vantu: %s\n", Current.notice.c_str());
}

struct Leftover {
  std::string path;
  int fd;
};

// The recovery files of logPath that no running Vantu holds, locked, with
// their rows added to takeover.
std::vector<Leftover> TakeLeftovers(const std::string& logPath, Takeover& takeover) {
  std::vector<Leftover> found;
  for (int number = 1; number <= kMaxNames; ++number) {
    const std::string path = NameFor(logPath, number);
    if (Current.fd >= 0 && path == Current.path) continue;
    const int fd = OpenLocked(path, O_RDWR);
    if (fd < 0) {
      if (errno != ENOENT && errno != EWOULDBLOCK) takeover.unreadable.push_back(path);
      continue;
    }
    std::vector<std::string> rows;
    if (!ReadRows(fd, rows)) {
      takeover.unreadable.push_back(path);
      close(fd);
      continue;
    }
    takeover.rows.insert(takeover.rows.end(), rows.begin(), rows.end());
    found.push_back({path, fd});
  }
  return found;
}

// Makes this Vantu's file for the current log hold rows: the first leftover
// becomes its own, written anew, else a file of its own gets them.
bool KeepInOwnFile(const std::vector<std::string>& rows, std::vector<Leftover>& leftovers) {
  if (!leftovers.empty() && Current.fd < 0) {
    const int fd = files::ReplaceFileAtomicallyLocked(leftovers.front().path, JoinLogRows(rows), false);
    if (fd < 0) return false;
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_APPEND);
    Current.path = leftovers.front().path;
    Current.fd = fd;
    close(leftovers.front().fd);  // its file was replaced: nothing to remove
    leftovers.erase(leftovers.begin());
    return true;
  }
  return MakeOwn() && AppendRows(Current.fd, rows);
}

}  // namespace

Takeover SwitchRecoveryTo(const std::string& logPath) {
  Takeover takeover;
  const bool sameLog = Current.attached && logPath == Current.logPath;
  // The file of the log left behind stays until the rows are safe in the new one.
  std::string oldPath;
  int oldFd = -1;
  if (!sameLog) {
    oldPath = Current.path;
    oldFd = Current.fd;
    Current.fd = -1;
    Current.path.clear();
  }
  Current.attached = true;
  Current.logPath = logPath;

  std::vector<Leftover> leftovers = TakeLeftovers(logPath, takeover);
  std::vector<std::string> all = Current.rows;
  all.insert(all.end(), takeover.rows.begin(), takeover.rows.end());
  bool kept = true;
  if (Current.fd >= 0) {
    kept = takeover.rows.empty() || AppendRows(Current.fd, takeover.rows);
  } else if (!all.empty()) {
    kept = KeepInOwnFile(all, leftovers);
  }
  if (!kept) {
    // The leftovers stay for a later takeover; the rows that followed stay
    // in the old file, which this Vantu keeps.
    for (Leftover& leftover : leftovers) close(leftover.fd);
    takeover.rows.clear();
    if (sameLog) Current.fileWhole = false;  // it may hold some of the rows taken over
    if (!sameLog) {
      Release(Current.fd, Current.path, true);
      Current.fd = oldFd;
      Current.path = oldPath;
    }
    TellFailure();
    return takeover;
  }
  for (Leftover& leftover : leftovers) Release(leftover.fd, leftover.path, true);
  Release(oldFd, oldPath, true);
  Current.rows = std::move(all);
  if (!Current.rows.empty()) TellKept();
  return takeover;
}

void KeepUnsavedRow(const std::string& row) {
  // A file made just now, or one a failure left, is written anew with them all.
  const bool appendable = Current.fd >= 0 && Current.fileWhole;
  Current.rows.push_back(row);
  if (MakeOwn() && ((appendable && AppendRows(Current.fd, {row})) || Rewrite()))
    TellKept();
  else
    TellFailure();
}

void ForgetUnsavedRows() {
  Current.rows.clear();
  if (Current.fd < 0) return;
  const files::FileCalls& calls = files::CurrentFileCalls();
  if (calls.ftruncate(Current.fd, 0) == 0 && calls.fsync(Current.fd) == 0) {
    Current.fileWhole = true;
    return;
  }
  // Rows that came back after they were saved would be saved twice.
  Release(Current.fd, Current.path, true);
}

const std::vector<std::string>& UnsavedRows() { return Current.rows; }

std::string TakeRecoveryNotice() { return std::exchange(Current.notice, std::string()); }

void CloseRecovery() { Release(Current.fd, Current.path, Current.rows.empty()); }

void ResetRecovery() {
  Release(Current.fd, Current.path, false);
  Current = Recovery{};
}

}  // namespace calllog
