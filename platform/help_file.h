// The help file format of our own (see help_format.md) and where it is found.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform::internal {

struct HelpTopic {
  int context = 0;
  std::string title;
  std::vector<std::string> keywords;
  std::string body;  // simple HTML
};

std::vector<HelpTopic> ParseHelpFile(const std::string& text);
// Where an installed program looks for its help: <prefix>/share/help/C/vantu
// for a program in <prefix>/bin (as installed, and in the build tree), then
// the program's own folder.
std::vector<std::string> InstalledHelpFolders(const std::string& programDir);
// $VANTU_HELP_DIR first, then the installed folders.
std::optional<std::string> FindHelpFile(const std::string& name);

}  // namespace platform::internal
