// The current log file on disk as this Vantu knows it. A running Vantu holds
// an exclusive lock (flock) on its current log, so a second Vantu can tell the
// file is taken; and it remembers the file as it last read or wrote it, so a
// save never replaces rows it has not seen. A save that only adds rows below
// the ones the file already holds appends them, so its cost does not grow
// with the log.
#pragma once

#include <functional>
#include <string>

namespace calllog {

// path becomes the current log file (an empty path: none). Its lock is taken
// when it exists and no other Vantu holds it; leftovers of interrupted saves
// beside it are removed. Returns false when another running Vantu holds it.
bool ClaimLogFile(const std::string& path);

// What ReadLogFile found at the current log file's path.
void NoteLogFileMissing();
// The file open on fd was read into the list, which held firstRow rows before
// and rowsAfter rows after; complete when every line of the file reached it.
void NoteLogFileRead(int fd, int firstRow, int rowsAfter, bool complete);

enum class SaveRefusal {
  kNone,      // the save may go ahead
  kInUse,     // another running Vantu holds the file
  kNotRead,   // the file exists but its rows did not all reach the list
  kChanged,   // the file changed since it was read or written here
  kTooLarge,  // the file would be one that reading refuses
  kNoFolder,  // the file is missing and makeFolder could not make its folder
  kWriteFailed,
};

// Writes the list's rowCount rows to the current log file, row(i) giving row
// i as the file's single-byte text: appends the rows the file does not hold
// yet when it holds the first ones already (only those are asked for), else
// replaces it whole. With overwriteConfirmed (Save As) a file not known here
// may be replaced. fileLength receives the file's length afterwards.
// makeFolder, when given, runs before a missing file is made (a file that is
// there has its folder: a save then costs no look at the folder).
SaveRefusal SaveLogFile(int rowCount, const std::function<std::string(int)>& row, bool overwriteConfirmed,
                        long& fileLength, const std::function<bool()>& makeFolder = {});

// Forgets everything, releasing the lock: for a fresh start in tests.
void ResetLogFile();

}  // namespace calllog
