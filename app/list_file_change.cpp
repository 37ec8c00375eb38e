/*
 * Applies an edit to a text file in the data folder as one read, change and replace.
 * ChangeListFileQuietly does the work and returns the result; ChangeListFile wraps it and turns
 * that result into status text or a message box. The change function sees the whole text and
 * returns the whole new text, or nothing to leave the file alone.
 */
#include "app/list_file_change.h"

#include "app/screening_link.h"
#include "files/atomic_file.h"
#include "settings/paths.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

std::string PathOf(const std::string& file) { return settings::DataDir() + "/" + file; }

void Complain(HWND owner, int statusId, const std::string& text) {
  SetDlgItemText(owner, statusId, text);
  MessageBox(owner, text, "Vantu", MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

std::optional<std::string> app::ReadListText(const std::string& file) {
  const std::string path = PathOf(file);
  struct stat info {};
  // Only ENOENT counts as an empty list, so the first change can create the file; another error
  // must not pass for empty, or the rewrite would drop the entries.
  if (stat(path.c_str(), &info) != 0) return errno == ENOENT ? std::optional<std::string>("") : std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file sets the fail bit on text, not the bad bit on in, so it still reads as "".
  if (in.bad()) return std::nullopt;
  return text.str();
}

app::ListFileChange app::ChangeListFileQuietly(
    const std::string& file, const std::function<std::optional<std::string>(const std::string&)>& change) {
  const std::optional<std::string> text = ReadListText(file);
  if (!text) return {false, "Could not read " + file + ": " + std::strerror(errno) + ". It was not changed."};
  const std::optional<std::string> changed = change(*text);
  // No change is not an error: changed stays false and error empty, which ChangeListFile tells
  // apart from a failure.
  if (!changed) return {};
  settings::EnsureDirectory(settings::DataDir());
  if (!files::ReplaceFileAtomically(PathOf(file), *changed))
    return {false, "Could not write " + file + ": " + std::strerror(errno) + ". It was not changed."};
  ReadScreeningListsNow();
  return {true, ""};
}

bool app::ChangeListFile(HWND owner, int statusId, const std::string& file,
                         const std::function<std::optional<std::string>(const std::string&)>& change,
                         const std::string& unchanged) {
  const ListFileChange result = ChangeListFileQuietly(file, change);
  if (!result.error.empty()) {
    Complain(owner, statusId, result.error);
    return false;
  }
  if (!result.changed) SetDlgItemText(owner, statusId, unchanged);
  return result.changed;
}
