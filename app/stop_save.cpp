#include "app/stop_save.h"

#include "app/local_time.h"
#include "calllog/call_log.h"
#include "calllog/log_text.h"
#include "calllog/recovery_file.h"
#include "files/atomic_file.h"
#include "resources/resource_ids.h"
#include "settings/paths.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

using namespace app;

namespace {

constexpr int kMaxNameAttempts = 100;

std::string UnsavedLogName(int attempt) {
  std::string text = LocalTimeNow("UNSAVED-%Y%m%d-%H%M%S");
  if (attempt > 1) {
    text += '-';
    text += std::to_string(attempt);
  }
  return text + ".LOG";
}

// Claims a name no file has yet, so that nothing is overwritten; "" when the
// data folder cannot take a new file.
std::string ClaimNewLogFile() {
  for (int attempt = 1; attempt <= kMaxNameAttempts; ++attempt) {
    std::string path = settings::DataFilePath(UnsavedLogName(attempt).c_str());
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      close(fd);
      return path;
    }
    if (errno != EEXIST) break;
  }
  return "";
}

void PrintRows(const std::vector<std::string>& rows) {
  std::fputs("vantu: the unsaved calls could not be written to any file; they follow:\n", stderr);
  for (const std::string& row : rows) std::fprintf(stderr, "%s\n", calllog::Latin1ToUtf8(row).c_str());
}

}  // namespace

void app::SaveRowsBeforeStop(HWND window) {
  // An untitled log would go to Save As, which a stop cancels.
  if (calllog::SaveUnsavedRowsIfSafe(window)) return;
  // Only the rows that are not in the log file: the log may be too large to
  // take them, and its own rows are safe in it.
  const std::vector<std::string>& rows = calllog::UnsavedRows();
  const std::string path = ClaimNewLogFile();
  if (!path.empty() && files::ReplaceFileAtomically(path, calllog::JoinLogRows(rows))) {
    std::fprintf(stderr, "vantu: the unsaved calls were saved to %s\n", path.c_str());
    calllog::ForgetUnsavedRows();
    LogDirty = 0;
    return;
  }
  if (!path.empty()) unlink(path.c_str());
  // They stay in the recovery file too, and come back at the next start.
  PrintRows(rows);
}
