#include "app/stop_save.h"

#include "calllog/call_log.h"
#include "resources/resource_ids.h"
#include "settings/paths.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>

namespace {

constexpr int kMaxNameAttempts = 100;

std::string UnsavedLogName(int attempt) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char name[64];
  std::strftime(name, sizeof name, "UNSAVED-%Y%m%d-%H%M%S", &local);
  std::string text = name;
  if (attempt > 1) text += "-" + std::to_string(attempt);
  return text + ".LOG";
}

// Claims a name no file has yet, so that nothing is overwritten; "" when the
// data folder cannot take a new file.
std::string ClaimNewLogFile() {
  for (int attempt = 1; attempt <= kMaxNameAttempts; ++attempt) {
    const std::string path = vantu::DataFilePath(UnsavedLogName(attempt).c_str());
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      close(fd);
      return path;
    }
    if (errno != EEXIST) break;
  }
  return "";
}

void PrintRows(HWND window) {
  std::fputs("vantu: the unsaved calls could not be written to any file; they follow:\n", stderr);
  HWND list = GetDlgItem(window, IDC_LOG_LIST);
  for (int i = 0; i < ListBox_GetCount(list); ++i)
    std::fprintf(stderr, "%s\n", ListBox_GetText(list, i).c_str());
}

}  // namespace

void SaveRowsBeforeStop(HWND window) {
  // An untitled log would go to Save As, which a stop cancels.
  if (SaveUnsavedRowsIfSafe(window)) return;
  const std::string path = ClaimNewLogFile();
  if (!path.empty() && WriteLogFile(window, path) == 1) {
    std::fprintf(stderr, "vantu: the unsaved calls were saved to %s\n", path.c_str());
    LogDirty = 0;
    return;
  }
  if (!path.empty()) unlink(path.c_str());
  PrintRows(window);
}
