// Replacing a file so that a reader sees either the old or the new contents,
// never a part of them, even after a crash or on a full disk; and appending to
// one so that a failed write leaves it as it was.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

namespace files {

// Writes data to a temporary file in the same directory, flushes (fsync) it,
// renames it over path, then fsyncs the directory. On any failure before the
// rename the old file is untouched, the temporary removed and false returned.
// Keeps the old file's permission bits when it exists (a new file gets
// 0666 less the umask). When path is a symbolic link, the file it points to is
// replaced and the link stays. A file that may not be written (no write
// permission bit, or not writable by this user) is never replaced, even though
// the rename would only need the folder to be writable.
bool ReplaceFileAtomically(const std::string& path, std::string_view data);

// As ReplaceFileAtomically, and the new file is locked (flock, exclusive)
// before it takes path's place, so that whoever holds the old file's lock never
// leaves the path unlocked. Returns the new file's open descriptor, which keeps
// the lock, or -1. With mustBeNew it fails instead of replacing a file that
// appeared at path meanwhile.
int ReplaceFileAtomicallyLocked(const std::string& path, std::string_view data, bool mustBeNew);

enum class AppendOutcome {
  kAppended,      // data is in the file, flushed to the disk
  kFileAsBefore,  // nothing was added, or what was added was cut back again
  kFileDamaged,   // the write failed and so did the cut-back: the file ends in
                  // an unknown part of data
};

// Adds data at the end of the file at path, then fsyncs it. On failure the
// file is cut back to its old length, so it holds no part of data. A file
// that may not be written (see FileMayBeWritten) is left alone. Once the
// file was opened, after (when given) gets its state as the write left it.
AppendOutcome AppendToFile(const std::string& path, std::string_view data, struct stat* after = nullptr);

// False for an existing file that may not be written; true when it may, or
// when there is no file at path.
bool FileMayBeWritten(const std::string& path);

// Removes the temporary files that saves of path by processes that are no
// longer running left beside it (a crash in the middle of a save).
void RemoveLeftoverTemporaries(const std::string& path);

}  // namespace files
