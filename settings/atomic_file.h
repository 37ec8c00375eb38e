// Replacing a file so that a reader sees either the old or the new contents,
// never a part of them, even after a crash or on a full disk.
#pragma once

#include <string>
#include <string_view>

namespace vantu {

// Writes data to a temporary file in the same directory, flushes (fsync) it,
// renames it over path, then fsyncs the directory. On any failure before the
// rename the old file is untouched, the temporary removed and false returned.
// Keeps the old file's permission bits when it exists (a new file gets
// 0666 less the umask). When path is a symbolic link, the file it points to is
// replaced and the link stays.
bool ReplaceFileAtomically(const std::string& path, std::string_view data);

}  // namespace vantu
