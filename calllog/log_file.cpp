#include "calllog/log_file.h"

#include "calllog/log_text.h"
#include "files/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

namespace calllog {
namespace {

// Enough to tell that someone else wrote the file: a replaced file has a new
// inode, an appended or edited one a new size or modification time.
struct FileId {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  timespec mtime{};
};

FileId IdOf(const struct stat& info) { return {info.st_dev, info.st_ino, info.st_size, info.st_mtim}; }

bool SameFile(const FileId& a, const FileId& b) { return a.dev == b.dev && a.ino == b.ino; }
bool Unchanged(const FileId& a, const FileId& b) {
  return SameFile(a, b) && a.size == b.size && a.mtime.tv_sec == b.mtime.tv_sec &&
         a.mtime.tv_nsec == b.mtime.tv_nsec;
}

enum class Knowledge {
  kUnknown,  // exists, or may, but was not read whole
  kMissing,  // there was no file when it was read
  kKnown,    // read whole or written here; id says how it was then
};

struct CurrentFile {
  std::string path;
  int lockFd = -1;  // open on the file whose lock this process holds
  FileId lockId;
  bool heldByOther = false;
  Knowledge knowledge = Knowledge::kUnknown;
  FileId id;
  std::optional<bool> endsWithLineFeed;  // of the file as id says; nothing: not looked at
  int rowsInFile = -1;                   // list rows [0, rowsInFile) are the file's rows; -1: not so
};

CurrentFile Current;

void ReleaseLock() {
  if (Current.lockFd >= 0) close(Current.lockFd);
  Current.lockFd = -1;
  Current.heldByOther = false;
}

void HoldLock(int fd) {
  ReleaseLock();
  struct stat info {};
  fstat(fd, &info);
  Current.lockFd = fd;
  Current.lockId = IdOf(info);
}

// Takes the lock of the file now at the current path, if there is one.
void TryLock() {
  const int fd = open(Current.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
    HoldLock(fd);
    return;
  }
  Current.heldByOther = errno == EWOULDBLOCK;
  close(fd);
}

// The lock of the file at the path now, taken anew when that file is not the
// one locked before (it was replaced or created meanwhile).
bool HoldsLockOf(const FileId& now) {
  if (Current.lockFd >= 0 && SameFile(Current.lockId, now)) return true;
  ReleaseLock();
  TryLock();
  return Current.lockFd >= 0 && SameFile(Current.lockId, now);
}

// A file whose last line has no line end gets one before rows are added.
// Known for a file written here; a file read is looked at once.
bool EndsWithLineFeed() {
  if (Current.endsWithLineFeed) return *Current.endsWithLineFeed;
  const off_t size = Current.id.size;
  if (size == 0) return true;
  const int fd = open(Current.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return true;
  char last = '\n';
  const bool read = pread(fd, &last, 1, size - 1) == 1;
  close(fd);
  if (read) Current.endsWithLineFeed = last == '\n';
  return !read || last == '\n';
}

// What the file is after a write here: written (when known) or what is at
// the path now, holding rowCount of the list's rows.
void NoteWritten(int rowCount, const struct stat* written, std::optional<bool> endsWithLineFeed) {
  struct stat info {};
  if (written != nullptr)
    info = *written;
  else if (stat(Current.path.c_str(), &info) != 0) {
    Current.knowledge = Knowledge::kUnknown;
    Current.rowsInFile = -1;
    Current.endsWithLineFeed.reset();
    return;
  }
  Current.knowledge = Knowledge::kKnown;
  Current.id = IdOf(info);
  Current.rowsInFile = rowCount;
  Current.endsWithLineFeed = endsWithLineFeed;
}

std::string RowsFrom(int first, int rowCount, const std::function<std::string(int)>& row) {
  std::vector<std::string> rows;
  rows.reserve(static_cast<std::size_t>(std::max(0, rowCount - first)));
  for (int i = first; i < rowCount; ++i) rows.push_back(row(i));
  return JoinLogRows(rows);
}

SaveRefusal ReplaceWhole(int rowCount, const std::function<std::string(int)>& row, bool exists,
                         long& fileLength) {
  const std::string text = RowsFrom(0, rowCount, row);
  if (static_cast<long>(text.size()) >= kLogMaxLength) return SaveRefusal::kTooLarge;
  const int fd = files::ReplaceFileAtomicallyLocked(Current.path, text, !exists);
  if (fd < 0) return SaveRefusal::kWriteFailed;
  HoldLock(fd);
  struct stat written {};
  const bool known = fstat(fd, &written) == 0;
  NoteWritten(rowCount, known ? &written : nullptr, text.empty() || text.back() == '\n');
  fileLength = static_cast<long>(text.size());
  return SaveRefusal::kNone;
}

// The file ends in an unknown part of the rows an append failed to add: it is
// replaced whole at once, so that it holds each row once. Should that fail
// too, it is known to be this Vantu's own file but not which rows it holds,
// so the next save replaces it whole.
SaveRefusal ReplaceDamaged(int rowCount, const std::function<std::string(int)>& row, long& fileLength) {
  if (ReplaceWhole(rowCount, row, true, fileLength) == SaveRefusal::kNone) return SaveRefusal::kNone;
  NoteWritten(-1, nullptr, std::nullopt);
  return SaveRefusal::kWriteFailed;
}

SaveRefusal Append(int rowCount, const std::function<std::string(int)>& row, long& fileLength) {
  std::string text = RowsFrom(Current.rowsInFile, rowCount, row);
  if (!text.empty() && !EndsWithLineFeed()) text.insert(text.begin(), '\n');
  const long length = static_cast<long>(Current.id.size) + static_cast<long>(text.size());
  if (length >= kLogMaxLength) return SaveRefusal::kTooLarge;
  if (!text.empty()) {
    struct stat after {};  // its inode stays 0 when the file could not be opened
    const auto outcome = files::AppendToFile(Current.path, text, &after);
    const struct stat* written = after.st_ino != 0 ? &after : nullptr;
    switch (outcome) {
      case files::AppendOutcome::kAppended:
        NoteWritten(rowCount, written, text.back() == '\n');
        break;
      case files::AppendOutcome::kFileAsBefore:
        // Cut back: the file still holds the same rows, but its time has
        // changed.
        NoteWritten(Current.rowsInFile, written, Current.endsWithLineFeed);
        return SaveRefusal::kWriteFailed;
      case files::AppendOutcome::kFileDamaged:
        return ReplaceDamaged(rowCount, row, fileLength);
    }
  }
  fileLength = length;
  return SaveRefusal::kNone;
}

}  // namespace

bool ClaimLogFile(const std::string& path) {
  if (path != Current.path) {
    ReleaseLock();
    Current.path = path;
  }
  Current.knowledge = Knowledge::kUnknown;
  Current.rowsInFile = -1;
  Current.endsWithLineFeed.reset();
  if (path.empty()) return true;
  files::RemoveLeftoverTemporaries(path);
  if (Current.lockFd < 0) TryLock();
  return !Current.heldByOther;
}

void NoteLogFileMissing() {
  Current.knowledge = Knowledge::kMissing;
  Current.rowsInFile = -1;
  Current.endsWithLineFeed.reset();
}

void NoteLogFileRead(int fd, int firstRow, int rowsAfter, bool complete) {
  Current.endsWithLineFeed.reset();
  struct stat info {};
  if (!complete || fstat(fd, &info) != 0) {
    Current.knowledge = Knowledge::kUnknown;
    Current.rowsInFile = -1;
    return;
  }
  Current.knowledge = Knowledge::kKnown;
  Current.id = IdOf(info);
  Current.rowsInFile = firstRow == 0 ? rowsAfter : -1;
}

SaveRefusal SaveLogFile(int rowCount, const std::function<std::string(int)>& row, bool overwriteConfirmed,
                        long& fileLength, const std::function<bool()>& makeFolder) {
  if (Current.path.empty()) return SaveRefusal::kWriteFailed;
  struct stat info {};
  const bool exists = stat(Current.path.c_str(), &info) == 0;
  if (!exists) {
    if (makeFolder && !makeFolder()) return SaveRefusal::kNoFolder;
    return ReplaceWhole(rowCount, row, false, fileLength);
  }

  const FileId now = IdOf(info);
  const bool locked = HoldsLockOf(now);
  if (!locked && Current.heldByOther) return SaveRefusal::kInUse;
  const bool known = Current.knowledge == Knowledge::kKnown && Unchanged(Current.id, now);
  if (!overwriteConfirmed && !known) {
    return Current.knowledge == Knowledge::kUnknown ? SaveRefusal::kNotRead : SaveRefusal::kChanged;
  }
  if (!locked) return SaveRefusal::kWriteFailed;  // not a regular file, or not ours to open
  if (known && Current.rowsInFile >= 0 && Current.rowsInFile <= rowCount) {
    return Append(rowCount, row, fileLength);
  }
  return ReplaceWhole(rowCount, row, true, fileLength);
}

void ResetLogFile() {
  ReleaseLock();
  Current = CurrentFile{};
}

}  // namespace calllog
