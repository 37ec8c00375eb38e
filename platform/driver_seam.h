// The one seam through which a test driver stands in for the person at the
// screen. The window services ask it at every modal question and timer start
// and for the screens' layout; the program as shipped installs nothing, and
// then the person answers and the window system's screens count.
#pragma once

#include "platform/window.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::internal {

struct ScriptedClick {  // the button to click, after this much time
  int button;
  std::uint32_t afterMs;
};
struct ScriptedFile {  // a path as typed (nullopt cancels), after this much time
  std::optional<std::string> path;
  std::uint32_t afterMs;
};

class DriverSeam {
 public:
  virtual ~DriverSeam() = default;
  // A message box is shown; firstButton is its OK, Yes or Retry. nullopt:
  // the person answers.
  virtual std::optional<ScriptedClick> MessageBoxShown(HWND owner, const std::string& text,
                                                       const std::string& caption, unsigned flags,
                                                       int firstButton) = 0;
  virtual std::optional<ScriptedFile> FileDialogShown(bool save, const std::string& proposedFile,
                                                      unsigned flags) = 0;
  // A dialog from templateName is shown: what to run inside its loop, if anything.
  virtual std::function<void(HWND)> DialogShown(const std::string& templateName) = 0;
  virtual bool TimerStartFails() = 0;
  virtual void Beeped() = 0;  // the default beep sounded
  // The screens' usable areas in place of the window system's, if set.
  virtual std::optional<std::vector<Rect>> Screens() = 0;
};

void InstallDriverSeam(DriverSeam* seam);  // nullptr: the person and the real screens
DriverSeam& Seam();                        // the installed one, or the person's

}  // namespace platform::internal
