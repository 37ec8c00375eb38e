// The call log: its rows (kept in the store of log_view.h, shown by the main
// window's list IDC_LOG_LIST), the log file that keeps them, and the File
// commands. Every operation takes the main window, which owns the list and
// every message box shown here.
#pragma once

#include "calllog/log_file.h"
#include "platform/window.h"

#include <cstdint>
#include <string>

// The current log file: full path and name with extension; both empty when
// no file is named.
extern std::string LogPath;
extern std::string LogTitle;
// 1 while the list holds rows that are not saved.
extern std::int16_t LogDirty;
// Shared by Open and Save As, so the filter chosen last is offered next.
extern FileDialogRecord LogFileDialog;

// The only way rows enter the list from outside this module. Adds text (UTF-8)
// as the last row, selects it, then saves (AutoSaveLog 1) or marks the log
// changed (any other value).
void AppendLogRow(HWND window, const std::string& text);

// Adds the rows of the file at path below the list's rows; 1 on success.
// Reading the current log (path is LogPath) also claims it: a log that another
// running Vantu holds is read and shown, with a message that this Vantu will
// not save to it.
int ReadLogFile(HWND window, const std::string& path);
namespace calllog {

// Saves unsaved rows to the current log when that is safe, showing no
// message: a log is named, no other running Vantu holds it, it is as this
// Vantu last read or wrote it (or there is none yet), and it may be written.
// True when no row is left unsaved.
bool SaveUnsavedRowsIfSafe(HWND window);

}  // namespace calllog

// Length of an open file; its position is kept.
std::int32_t FileLength(int fd);

// Caption "Vantu - title", or "Vantu - (Untitled)".
void SetMainTitle(HWND window, const std::string& title);
// "Vantu" box with format's one %s replaced by title or "(Untitled)".
void ShowFileMessage(HWND window, const char* format, const std::string& title);
// "Save current changes in ...?"; returns IDYES, IDNO or IDCANCEL (a Yes whose
// save failed becomes IDCANCEL).
int ConfirmSaveChanges(HWND window, const std::string& title);

// DEFAULT.LOG in the per-user data folder becomes the current log; its rows
// are read below the list's rows.
void AdoptDefaultLog(HWND window);
void InitLogFileDialog(HWND window);

int SaveLog(HWND window);    // the Save command; 1 saved, 0 not saved
int SaveLogAs(HWND window);  // the Save As command; 1 saved, 0 not saved
namespace calllog {

void NewLog(HWND window);   // the New command
void OpenLog(HWND window);  // the Open command
// The main window's close request: true when the window may be destroyed.
bool LogAllowsClose(HWND window);

// "N unsaved calls recovered" when the current log took over rows another
// Vantu left unsaved; "" otherwise.
const std::string& RecoveredCallsNote();

// Forgets the current log and its rows: for a fresh start in tests.
void ResetLogState();

}  // namespace calllog
