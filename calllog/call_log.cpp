#include "calllog/call_log.h"

#include "calllog/log_text.h"
#include "resources/resource_ids.h"
#include "settings/atomic_file.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <new>
#include <vector>

std::string LogPath;
std::string LogTitle;
std::int16_t LogDirty = 0;
FileDialogRecord LogFileDialog;

namespace {

constexpr const char* kUntitled = "(Untitled)";
constexpr const char* kNearMaximum = "Your log file is approaching the maximum length.";
// A file that exists but whose rows did not all reach the list is never
// replaced by the list's rows alone.
constexpr const char* kNotOverwritten =
    "File %s could not be read, so it is not overwritten. Use Save As to save the log under "
    "another name.";

// The file that was read only in part, or not at all though it exists: saving
// the list over it would lose its rows. Empty when there is none.
std::string UnreadLogPath;

HWND LogList(HWND window) { return GetDlgItem(window, IDC_LOG_LIST); }

void NoteUnread(const std::string& path) { UnreadLogPath = path; }
void NoteFullyRead(const std::string& path) {
  if (UnreadLogPath == path) UnreadLogPath.clear();
}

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

}  // namespace

std::int32_t FileLength(int fd) {
  const off_t here = lseek(fd, 0, SEEK_CUR);
  const off_t end = lseek(fd, 0, SEEK_END);
  lseek(fd, here, SEEK_SET);
  if (end > INT32_MAX) return INT32_MAX;
  return static_cast<std::int32_t>(end);
}

void AppendLogRow(HWND window, const std::string& text) {
  HWND list = LogList(window);
  ListBox_AddString(list, text);
  ListBox_SetCurSel(list, ListBox_GetCount(list) - 1);
  // A row whose automatic save failed is unsaved like any other, so closing
  // asks about it instead of dropping it.
  if (Settings.AutoSaveLog != 1 || !SaveLog(window)) {
    LogDirty = 1;
  }
}

int ReadLogFile(HWND window, const std::string& path) {
  // O_NONBLOCK so that a named pipe given as the log cannot hang the program;
  // only a regular file has a length to read by.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno != ENOENT) NoteUnread(path);  // there, but not ours to read
    return 0;
  }
  FileCloser closer(fd);
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    NoteUnread(path);
    return 0;
  }
  const std::int32_t length = FileLength(fd);
  if (length == 0) {
    NoteFullyRead(path);
    return 1;
  }
  if (length >= calllog::kLogMaxLength) {
    MessageBox(window, "Log file too large - can not open.", "Error", MB_OK | MB_ICONEXCLAMATION);
    NoteUnread(path);
    return 0;
  }
  if (length >= calllog::kLogWarnLength) {
    MessageBox(window, kNearMaximum, "Warning", MB_OK | MB_ICONINFORMATION);
  }
  const std::size_t size = static_cast<std::size_t>(length);
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[size + 1]());
  if (!buffer || !ReadWhole(fd, buffer.get(), size)) {
    NoteUnread(path);
    return 0;
  }
  const calllog::SplitText split = calllog::SplitLogText(std::string_view(buffer.get(), size));
  if (split.cutAtNul) {
    NoteUnread(path);
  } else {
    NoteFullyRead(path);
  }
  if (split.rows.empty()) return 0;
  HWND list = LogList(window);
  for (const std::string& row : split.rows) ListBox_AddString(list, calllog::Latin1ToUtf8(row));
  ListBox_SetCurSel(list, ListBox_GetCount(list) - 1);
  return 1;
}

int WriteLogFile(HWND window, const std::string& path) {
  HWND list = LogList(window);
  const int count = ListBox_GetCount(list);
  std::vector<std::string> rows;
  rows.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) rows.push_back(calllog::Utf8ToLatin1(ListBox_GetText(list, i)));
  const std::string text = calllog::JoinLogRows(rows);
  if (!vantu::ReplaceFileAtomically(path, text)) return 0;
  NoteFullyRead(path);
  if (static_cast<long>(text.size()) >= calllog::kLogWarnLength) {
    MessageBox(window, kNearMaximum, "Warning", MB_OK | MB_ICONINFORMATION);
  }
  return 1;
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
  LogPath = vantu::DataFilePath("DEFAULT.LOG");
  ReadLogFile(window, LogPath);
  SetMainTitle(window, LogTitle);
}

void InitLogFileDialog(HWND window) {
  LogFileDialog = FileDialogRecord{};
  LogFileDialog.owner = window;
  LogFileDialog.filters = {{"Log Files (*.LOG)", "*.log"},
                           {"Text Files (*.TXT)", "*.txt"},
                           {"All Files (*.*)", "*.*"}};
  LogFileDialog.filterIndex = 0;
  LogFileDialog.defaultExtension = "log";
}

int SaveLog(HWND window) {
  if (Settings.AutoSaveLog != 0 && LogPath.empty()) AdoptDefaultLog(window);
  if (LogPath.empty()) return SaveLogAs(window);
  if (LogPath == UnreadLogPath) {
    // The rows stay in the list and count as unsaved until Save As puts
    // them somewhere else.
    ShowFileMessage(window, kNotOverwritten, LogTitle);
    LogDirty = 1;
    return 0;
  }
  if (WriteLogFile(window, LogPath) == 0) {
    ShowFileMessage(window, "Could not write file %s.", LogTitle);
    return 0;
  }
  LogDirty = 0;
  return 1;
}

int SaveLogAs(HWND window) {
  LogFileDialog.owner = window;
  LogFileDialog.file = LogPath;
  LogFileDialog.fileTitle = LogTitle;
  LogFileDialog.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  if (!GetSaveFileName(LogFileDialog)) return 0;
  LogPath = LogFileDialog.file;
  LogTitle = LogFileDialog.fileTitle;
  SetMainTitle(window, LogTitle);
  if (WriteLogFile(window, LogPath) == 0) {
    ShowFileMessage(window, "Could not write file %s", LogTitle);
    return 0;
  }
  LogDirty = 0;
  return 1;
}

void NewLog(HWND window) {
  if (LogDirty != 0 && ConfirmSaveChanges(window, LogTitle) == IDCANCEL) return;
  ListBox_ResetContent(LogList(window));
  LogPath.clear();
  LogTitle.clear();
  SetMainTitle(window, LogTitle);
  LogDirty = 0;
}

void OpenLog(HWND window) {
  if (LogDirty != 0 && ConfirmSaveChanges(window, LogTitle) == IDCANCEL) return;
  LogFileDialog.owner = window;
  LogFileDialog.file = LogPath;
  LogFileDialog.fileTitle = LogTitle;
  LogFileDialog.flags = OFN_HIDEREADONLY | OFN_CREATEPROMPT;
  if (GetOpenFileName(LogFileDialog)) {
    LogPath = LogFileDialog.file;
    LogTitle = LogFileDialog.fileTitle;
    ListBox_ResetContent(LogList(window));
    if (ReadLogFile(window, LogPath) == 0) {
      ShowFileMessage(window, "Could not read file %s", LogTitle);
      LogPath.clear();
      LogTitle.clear();
    }
  }
  SetMainTitle(window, LogTitle);
  LogDirty = 0;
}

bool LogAllowsClose(HWND window) {
  return LogDirty == 0 || ConfirmSaveChanges(window, LogTitle) != IDCANCEL;
}

void ResetLogState() {
  LogPath.clear();
  LogTitle.clear();
  LogDirty = 0;
  UnreadLogPath.clear();
  LogFileDialog = FileDialogRecord{};
}
