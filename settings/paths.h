// Per-user places for the program's files, after the XDG base-directory rules.
#pragma once

#include <string>

namespace settings {

// $XDG_CONFIG_HOME/vantu, or $HOME/.config/vantu when the variable is unset,
// empty or not an absolute path. Holds VANTU.INI.
std::string ConfigDir();
// $XDG_DATA_HOME/vantu, or $HOME/.local/share/vantu. Holds the files that sat
// beside the program: DEFAULT.LOG, VANTUERR.TXT.
std::string DataDir();
// $XDG_CACHE_HOME/vantu, or $HOME/.cache/vantu. Holds what can be made again.
std::string CacheDir();
// mkdir -p (new folders get 0700); true when dir is a directory afterwards.
bool EnsureDirectory(const std::string& dir);
// Makes DataDir(); "" when it is there afterwards, else the message for the
// user, naming the folder that could not be made.
std::string MakeDataDir();
// DataDir()/name; makes DataDir on the way.
std::string DataFilePath(const char* name);

}  // namespace settings
