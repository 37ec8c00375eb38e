// The broker's password, read from a file of the user's that nobody else may
// read: never kept in VANTU.INI.
#pragma once

#include <optional>
#include <string>

namespace mqtt {

// The file's first line. Nothing, and why in error, when the file cannot be
// read or its group or others may read or write it.
std::optional<std::string> ReadPasswordFile(const std::string& path, std::string& error);

}  // namespace mqtt
