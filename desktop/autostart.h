// Start at login: the user's autostart entry ($XDG_CONFIG_HOME/autostart/
// vantu.desktop), which a desktop session starts when the user logs in.
#pragma once

#include <string>

namespace desktop {

// The option an autostarted Vantu is given: start in the tray or minimised,
// and report a missing modem without a box.
inline constexpr const char* kAutostartOption = "--autostart";

std::string AutostartEntryPath();

// The entry that starts program (an absolute path) with kAutostartOption
// and, unless it is empty, the log (an absolute path). Both are quoted as the
// desktop entry format asks when they hold blanks or other reserved
// characters.
std::string AutostartEntryText(const std::string& program, const std::string& log);

bool AutostartEntryExists();

// Writes the entry (atomically, making the folder) or removes it; on failure
// returns false with a sentence for the user in *error.
bool WriteAutostartEntry(const std::string& program, const std::string& log, std::string* error);
bool RemoveAutostartEntry(std::string* error);

// The running program's absolute path, for the entry's Exec line.
std::string RunningProgramPath();

// The log Vantu was started on, kept for the entry: the LOGFILE of the
// command line made absolute (the session starts the entry in another
// folder), or "" for DEFAULT.LOG. StartedLog is "" until it is remembered.
void RememberStartedLog(const std::string& commandLineLog);
const std::string& StartedLog();

// The CMake build folder program runs from (a folder holding CMakeCache.txt,
// the program's own or one above it), or "" for an installed program. An
// entry naming a program there starts whatever that build holds at login,
// or nothing once it is gone.
std::string BuildFolderOf(const std::string& program);

}  // namespace desktop
