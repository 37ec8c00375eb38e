// Start at login: the user's autostart entry ($XDG_CONFIG_HOME/autostart/
// vantu.desktop), which a desktop session starts when the user logs in.
#pragma once

#include <string>

namespace desktop {

// The option an autostarted Vantu is given: start in the tray or minimised,
// and report a missing modem without a box.
inline constexpr const char* kAutostartOption = "--autostart";

std::string AutostartEntryPath();

// The entry that starts program (an absolute path) with kAutostartOption.
// The path is quoted as the desktop entry format asks when it holds blanks
// or other reserved characters.
std::string AutostartEntryText(const std::string& program);

bool AutostartEntryExists();

// Writes the entry (atomically, making the folder) or removes it; on failure
// returns false with a sentence for the user in *error.
bool WriteAutostartEntry(const std::string& program, std::string* error);
bool RemoveAutostartEntry(std::string* error);

// The running program's absolute path, for the entry's Exec line.
std::string RunningProgramPath();

}  // namespace desktop
