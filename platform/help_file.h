// The help file format of our own (see help_format.md) and where it is found.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform_internal {

struct HelpTopic {
  int context = 0;
  std::string title;
  std::vector<std::string> keywords;
  std::string body;  // simple HTML
};

std::vector<HelpTopic> ParseHelpFile(const std::string& text);
// $VANTU_HELP_DIR, <exe dir>/../share/vantu (as installed, and in the build
// tree), then <exe dir>.
std::optional<std::string> FindHelpFile(const std::string& name);

}  // namespace platform_internal
