// What the command line asks for: the log to open, the usage, the version, or
// nothing sensible (the usage on standard error, exit status 2).
#pragma once

#include <string>
#include <vector>

namespace app {

struct CommandLine {
  enum class Action { Run, Help, Version, Mistake };
  Action action = Action::Run;
  std::string logFile;              // Run: the log named, or "" for DEFAULT.LOG
  bool atLogin = false;             // --autostart: started by the session at login
  std::string mistake;              // Mistake: what was wrong, for the user
  std::vector<std::string> qtArgs;  // Qt's own options (-platform xcb, ...), kept for Qt
};

// args without the program's name. "--" ends the options, so a log whose name
// begins with "-" can be named after it.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The text of --help: the options, where the settings and logs live, and
// how the COM names of the settings map to devices.
std::string UsageText(const std::string& configDir, const std::string& dataDir);

}  // namespace app
