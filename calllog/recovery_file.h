// The recovery file: every row that is in the list but not yet saved to the
// log file is also kept on disk as it arrives (appended and flushed), so that
// a crash, a kill or a power cut loses no call. It sits beside the log and is
// named after it, "<log name>.recover" (for an untitled log,
// "UNTITLED.LOG.recover" in the data folder); a second Vantu on the same log
// uses "<log name>.2.recover", and so on. It holds the rows as the log would,
// one line each.
//
// The Vantu that writes a recovery file holds an exclusive lock (flock) on it,
// so a file that nobody holds was left by a Vantu that is no longer running:
// its rows are taken over when that log next becomes the current one.
#pragma once

#include <string>
#include <vector>

namespace calllog {

struct Takeover {
  std::vector<std::string> rows;        // rows left by Vantus no longer running, oldest first
  std::vector<std::string> unreadable;  // recovery files that could not be read, left in place
};

// The current log became logPath (empty: untitled). The unsaved rows kept so
// far move to its recovery file, and the rows of its recovery files that no
// running Vantu holds are taken over: from now on they are this Vantu's
// unsaved rows, kept in its own file, and the files they came from are gone,
// so they come back only once. Returns the rows taken over.
Takeover SwitchRecoveryTo(const std::string& logPath);

// A row (as the log file holds it) that is not saved: kept and flushed. After
// a failure (a full disk for a moment) the next write puts every unsaved row
// in the file anew, so that none of the failed moment is missing from it.
void KeepUnsavedRow(const std::string& row);
// Every unsaved row was saved, or dropped by the user: the file is emptied.
void ForgetUnsavedRows();
// The unsaved rows, oldest first, as the log file holds them.
const std::vector<std::string>& UnsavedRows();
// What the status line is to say, once, or "": that the file cannot be
// written ("Unsaved calls cannot be kept in PATH: REASON"), or, after that,
// that it takes the rows again ("Unsaved calls are kept in PATH again").
// Standard error gets the same line.
std::string TakeRecoveryNotice();
// The program ends: the file is removed when it holds no row, and kept for
// the next start when it does.
void CloseRecovery();

// Forgets everything without touching the files: for a fresh start in tests.
void ResetRecovery();

}  // namespace calllog
