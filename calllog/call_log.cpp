#include "calllog/call_log.h"

#include "calllog/log_text.h"
#include "calllog/log_view.h"
#include "calllog/recovery_file.h"
#include "resources/resource_ids.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <new>
#include <optional>
#include <vector>

std::string LogPath;
std::string LogTitle;
std::int16_t LogDirty = 0;
FileDialogRecord LogFileDialog;

namespace {

using calllog::SaveRefusal;

constexpr const char* kUntitled = "(Untitled)";
constexpr const char* kNearMaximum = "Your log file is approaching the maximum length.";
// A file that exists but whose rows did not all reach the list is never
// replaced by the list's rows alone.
constexpr const char* kNotOverwritten =
    "File %s could not be read, so it is not overwritten. Use Save As to save the log under "
    "another name.";
// Two Vantus on one log: the second never replaces the calls the first saves.
constexpr const char* kHeldElsewhere =
    "File %s is in use by another Vantu. Its rows are shown here, but new rows are not saved to "
    "it: use Save As to save them under another name.";
constexpr const char* kInUse =
    "File %s is in use by another Vantu, so it is not overwritten. Use Save As to save the log "
    "under another name.";
constexpr const char* kChanged =
    "File %s was changed by another program, so it is not overwritten. Use Save As to save the "
    "log under another name.";

using calllog::LogCalls;
using calllog::MutableLogCalls;

// The log's last row is selected, as after every row added.
void SelectLastRow(HWND window) { calllog::SelectLogRow(window, LogCalls().Count() - 1); }

// Reads exactly length bytes; false on a read error or a file that shrank.
bool ReadWhole(int fd, char* buffer, std::size_t length) {
  std::size_t done = 0;
  while (done < length) {
    const ssize_t got = read(fd, buffer + done, length - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

class FileCloser {
 public:
  explicit FileCloser(int fd) : fd_(fd) {}
  ~FileCloser() { close(fd_); }
  FileCloser(const FileCloser&) = delete;
  FileCloser& operator=(const FileCloser&) = delete;

 private:
  int fd_;
};

// ReadLogFile without the claim of the current log; current is true for it.
int ReadRows(HWND window, const std::string& path, bool current) {
  // O_NONBLOCK so that a named pipe given as the log cannot hang the program;
  // only a regular file has a length to read by.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    // No file, or no folder for it: the next save creates it.
    if (current && (errno == ENOENT || errno == ENOTDIR)) calllog::NoteLogFileMissing();
    return 0;
  }
  FileCloser closer(fd);
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return 0;
  const int firstRow = LogCalls().Count();
  const std::int32_t length = FileLength(fd);
  if (length == 0) {
    if (current) calllog::NoteLogFileRead(fd, firstRow, firstRow, true);
    return 1;
  }
  if (length >= calllog::kLogMaxLength) {
    MessageBox(window, "Log file too large - can not open.", "Error", MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  if (length >= calllog::kLogWarnLength) {
    MessageBox(window, kNearMaximum, "Warning", MB_OK | MB_ICONINFORMATION);
  }
  const std::size_t size = static_cast<std::size_t>(length);
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[size + 1]());
  if (!buffer || !ReadWhole(fd, buffer.get(), size)) return 0;
  const auto added = MutableLogCalls().AppendLogText(std::string_view(buffer.get(), size));
  buffer.reset();
  calllog::LogRowsAdded(window, firstRow);
  if (current) calllog::NoteLogFileRead(fd, firstRow, LogCalls().Count(), !added.cutAtNul);
  if (added.rows == 0) return 0;
  SelectLastRow(window);
  return 1;
}

// A row as the log file holds it: single-byte text.
std::string RowBytes(int index) { return std::string(LogCalls().Text(index)); }

std::string DefaultLogPath() { return settings::DataDir() + "/DEFAULT.LOG"; }

// DEFAULT.LOG's folder is made when it is first saved to; false, with the
// message naming the folder unless quiet, when it cannot be made.
bool MakeFolderFor(HWND window, const std::string& path, bool quiet) {
  if (path != DefaultLogPath()) return true;
  const std::string problem = settings::MakeDataDir();
  if (problem.empty()) return true;
  if (!quiet) MessageBox(window, problem, "Vantu", MB_OK | MB_ICONEXCLAMATION);
  return false;
}

// Saves the list's rows to the current log, LogPath, showing no message:
// appends the new rows when the file holds the earlier ones, else replaces it
// so that it stays whole until the new one is complete. A file this Vantu has
// not read whole, or that changed since, is replaced only with
// overwriteConfirmed. A missing DEFAULT.LOG has its folder made first.
// fileLength gets the length written.
SaveRefusal SaveCurrentLog(HWND window, bool overwriteConfirmed, long& fileLength) {
  return calllog::SaveLogFile(LogCalls().Count(), RowBytes, overwriteConfirmed, fileLength,
                              [window] { return MakeFolderFor(window, LogPath, true); });
}

// The message of a refused or failed save; writeFailed is the operation's own
// "Could not write file" text.
void ShowSaveRefusal(HWND window, SaveRefusal refusal, const char* writeFailed) {
  switch (refusal) {
    case SaveRefusal::kNone:
      return;
    case SaveRefusal::kInUse:
      ShowFileMessage(window, kInUse, LogTitle);
      return;
    case SaveRefusal::kNotRead:
      ShowFileMessage(window, kNotOverwritten, LogTitle);
      return;
    case SaveRefusal::kChanged:
      ShowFileMessage(window, kChanged, LogTitle);
      return;
    case SaveRefusal::kNoFolder:
      MakeFolderFor(window, LogPath, false);
      return;
    case SaveRefusal::kTooLarge:
    case SaveRefusal::kWriteFailed:
      ShowFileMessage(window, writeFailed, LogTitle);
      return;
  }
}

// The row AppendLogRow is saving right now with AutoSaveLog 1: should the
// save fail, it is kept as unsaved before any message box can wait for the user.
std::optional<std::string> RowAwaitingSave;

void KeepRowAwaitingSave() {
  if (!RowAwaitingSave) return;
  calllog::KeepUnsavedRow(*RowAwaitingSave);
  RowAwaitingSave.reset();
}

// The recovery file stopped or started again taking the unsaved rows.
void ShowRecoveryNotice(HWND window) {
  const std::string notice = calllog::TakeRecoveryNotice();
  if (!notice.empty()) SetDlgItemText(window, IDC_STATUS, notice);
}

std::string RecoveredNote;

std::string CallsRecoveredText(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " unsaved call recovered" : " unsaved calls recovered");
}

// LogPath became the current log: its unsaved rows follow it, and the rows a
// Vantu that is no longer running left unsaved for it come back as unsaved
// rows below the list's rows.
void FollowCurrentLog(HWND window) {
  const calllog::Takeover takeover = calllog::SwitchRecoveryTo(LogPath);
  for (const std::string& path : takeover.unreadable) {
    MessageBox(window, "The unsaved calls kept in " + path + " cannot be read. The file is left as it is.",
               "Vantu", MB_OK | MB_ICONEXCLAMATION);
  }
  ShowRecoveryNotice(window);
  RecoveredNote.clear();
  if (takeover.rows.empty()) return;
  RecoveredNote = CallsRecoveredText(takeover.rows.size());
  const int first = LogCalls().Count();
  for (const std::string& row : takeover.rows) MutableLogCalls().Append(row);
  calllog::LogRowsAdded(window, first);
  SelectLastRow(window);
  LogDirty = 1;
  SetDlgItemText(window, IDC_STATUS, RecoveredNote);
}

// Nothing is left unsaved: the saved rows, or the ones the user let go.
void NoteNothingUnsaved() {
  RowAwaitingSave.reset();
  calllog::ForgetUnsavedRows();
  LogDirty = 0;
}

// Writes the current log and says how it went; 1 saved, 0 not.
int SaveTo(HWND window, bool overwriteConfirmed, const char* writeFailed) {
  long length = 0;
  const SaveRefusal refusal = SaveCurrentLog(window, overwriteConfirmed, length);
  if (refusal != SaveRefusal::kNone) {
    KeepRowAwaitingSave();
    ShowSaveRefusal(window, refusal, writeFailed);
    return 0;
  }
  NoteNothingUnsaved();
  if (length >= calllog::kLogWarnLength) {
    MessageBox(window, kNearMaximum, "Warning", MB_OK | MB_ICONINFORMATION);
  }
  return 1;
}

// The file dialog of Open and Save As, proposing the current log; the name
// confirmed becomes LogPath and LogTitle.
bool AskForLogFile(HWND window, std::uint32_t flags, bool save) {
  LogFileDialog.owner = window;
  LogFileDialog.file = LogPath;
  LogFileDialog.fileTitle = LogTitle;
  LogFileDialog.flags = flags;
  if (!(save ? GetSaveFileName(LogFileDialog) : GetOpenFileName(LogFileDialog))) return false;
  LogPath = LogFileDialog.file;
  LogTitle = LogFileDialog.fileTitle;
  return true;
}

// A name Open accepted after asking whether to create it becomes an empty
// file; false when there was none and it could not be made.
void EmptyLog(HWND window) {
  MutableLogCalls().Clear();
  calllog::LogRowsCleared(window);
}

bool CreateIfMissing(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd >= 0) return close(fd) == 0;
  return errno == EEXIST;
}

}  // namespace

std::int32_t FileLength(int fd) {
  const off_t here = lseek(fd, 0, SEEK_CUR);
  const off_t end = lseek(fd, 0, SEEK_END);
  lseek(fd, here, SEEK_SET);
  if (end > INT32_MAX) return INT32_MAX;
  return static_cast<std::int32_t>(end);
}

void AppendLogRow(HWND window, const std::string& text) {
  const std::string bytes = calllog::Utf8ToLatin1(text);
  const int first = LogCalls().Count();
  MutableLogCalls().Append(bytes);
  calllog::LogRowsAdded(window, first);
  SelectLastRow(window);
  if (Settings.AutoSaveLog == 1) {
    RowAwaitingSave = bytes;
    if (SaveLog(window)) return;
    // A row whose automatic save failed is unsaved like any other, so closing
    // asks about it instead of dropping it.
    KeepRowAwaitingSave();
  } else {
    calllog::KeepUnsavedRow(bytes);
  }
  ShowRecoveryNotice(window);
  LogDirty = 1;
}

int ReadLogFile(HWND window, const std::string& path) {
  const bool current = !path.empty() && path == LogPath;
  if (current && !calllog::ClaimLogFile(path)) ShowFileMessage(window, kHeldElsewhere, LogTitle);
  const int read = ReadRows(window, path, current);
  if (current) FollowCurrentLog(window);
  return read;
}

bool calllog::SaveUnsavedRowsIfSafe(HWND window) {
  if (LogDirty == 0) return true;
  if (LogPath.empty()) return false;
  long length = 0;
  if (SaveCurrentLog(window, false, length) != SaveRefusal::kNone) return false;
  NoteNothingUnsaved();
  return true;
}

void SetMainTitle(HWND window, const std::string& title) {
  SetWindowText(window, "Vantu - " + (title.empty() ? std::string(kUntitled) : title));
}

void ShowFileMessage(HWND window, const char* format, const std::string& title) {
  std::string text = format;
  const std::size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, title.empty() ? kUntitled : title);
  MessageBox(window, text, "Vantu", MB_OK | MB_ICONEXCLAMATION);
}

int ConfirmSaveChanges(HWND window, const std::string& title) {
  const std::string text =
      "Save current changes in " + (title.empty() ? std::string(kUntitled) : title) + "?";
  int answer = MessageBox(window, text, "Vantu", MB_YESNOCANCEL | MB_ICONQUESTION);
  if (answer == IDYES && SaveLog(window) == 0) answer = IDCANCEL;
  return answer;
}

void AdoptDefaultLog(HWND window) {
  LogTitle = "DEFAULT.LOG";
  LogPath = DefaultLogPath();
  ReadLogFile(window, LogPath);
  SetMainTitle(window, LogTitle);
}

void InitLogFileDialog(HWND window) {
  LogFileDialog = FileDialogRecord{};
  LogFileDialog.owner = window;
  LogFileDialog.filters = {
      {"Log Files (*.LOG)", "*.log"}, {"Text Files (*.TXT)", "*.txt"}, {"All Files (*.*)", "*.*"}};
  LogFileDialog.filterIndex = 0;
  LogFileDialog.defaultExtension = "log";
  LogFileDialog.initialDirectory = settings::DataDir();  // where DEFAULT.LOG lives
}

int SaveLog(HWND window) {
  if (Settings.AutoSaveLog != 0 && LogPath.empty()) AdoptDefaultLog(window);
  if (LogPath.empty()) return SaveLogAs(window);
  // A refused save leaves LogDirty as it was: rows that were unsaved stay so,
  // and an empty list has nothing to ask about.
  return SaveTo(window, false, "Could not write file %s.");
}

int SaveLogAs(HWND window) {
  if (!AskForLogFile(window, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, true)) return 0;
  SetMainTitle(window, LogTitle);
  // The dialog asked before an existing file is replaced; only another
  // Vantu's log is still refused.
  const bool claimed = calllog::ClaimLogFile(LogPath);
  FollowCurrentLog(window);
  if (!claimed) {
    ShowFileMessage(window, kInUse, LogTitle);
    return 0;
  }
  return SaveTo(window, true, "Could not write file %s");
}

void calllog::NewLog(HWND window) {
  if (LogDirty != 0 && ConfirmSaveChanges(window, LogTitle) == IDCANCEL) return;
  NoteNothingUnsaved();
  EmptyLog(window);
  LogPath.clear();
  LogTitle.clear();
  calllog::ClaimLogFile(LogPath);
  SetMainTitle(window, LogTitle);
  FollowCurrentLog(window);
}

void calllog::OpenLog(HWND window) {
  if (LogDirty != 0 && ConfirmSaveChanges(window, LogTitle) == IDCANCEL) return;
  // Saved, or let go at the question; a cancelled dialog keeps the rows but
  // leaves nothing to ask about, as before.
  NoteNothingUnsaved();
  if (AskForLogFile(window, OFN_HIDEREADONLY | OFN_CREATEPROMPT, false)) {
    EmptyLog(window);
    const char* failure = nullptr;
    if (!CreateIfMissing(LogPath)) {
      failure = "Could not write file %s.";
    } else if (ReadLogFile(window, LogPath) == 0) {
      failure = "Could not read file %s";
    }
    if (failure != nullptr) {
      ShowFileMessage(window, failure, LogTitle);
      LogPath.clear();
      LogTitle.clear();
      calllog::ClaimLogFile(LogPath);
      FollowCurrentLog(window);
    }
  }
  SetMainTitle(window, LogTitle);
}

bool calllog::LogAllowsClose(HWND window) {
  if (LogDirty == 0) return true;
  const int answer = ConfirmSaveChanges(window, LogTitle);
  if (answer == IDNO) NoteNothingUnsaved();
  return answer != IDCANCEL;
}

void calllog::ResetLogState() {
  LogPath.clear();
  LogTitle.clear();
  LogDirty = 0;
  calllog::ResetLogFile();
  calllog::ResetRecovery();
  RowAwaitingSave.reset();
  RecoveredNote.clear();
  LogFileDialog = FileDialogRecord{};
  calllog::ResetLogView();
}

const std::string& calllog::RecoveredCallsNote() { return RecoveredNote; }
