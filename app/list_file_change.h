// A change to one of the list files of the data folder made from a window:
// the file read, changed in memory, written whole and atomically, and the
// lists read again so that the change is in force at once.
#pragma once

#include "platform/window.h"

#include <functional>
#include <optional>
#include <string>

namespace app {

// The file's text; "" for a file not there; nothing, errno set, when it
// cannot be read.
std::optional<std::string> ReadListText(const std::string& file);

// The same without a word to the user, for a change an NCID client asked
// for: error says why the file could not be read or written (it was not
// changed); changed is false too when change gave nothing.
struct ListFileChange {
  bool changed = false;
  std::string error;
};
ListFileChange ChangeListFileQuietly(
    const std::string& file, const std::function<std::optional<std::string>(const std::string&)>& change);

// Rewrites the data folder's file ("phonebook.txt") with change applied to
// its text. When change gives nothing, unchanged goes to owner's status
// control statusId and the file stays; when the file cannot be read or
// written the user is told why, there and in a box over owner. true when
// the file was written.
bool ChangeListFile(HWND owner, int statusId, const std::string& file,
                    const std::function<std::optional<std::string>(const std::string&)>& change,
                    const std::string& unchanged);

}  // namespace app
