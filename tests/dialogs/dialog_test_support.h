// What the settings dialog tests share: opening a dialog from its menu
// command with an action run inside it, and reading VANTU.INI back.
#pragma once

#include "tests/app/monitor_fixture.h"

#include <functional>
#include <string>
#include <vector>

class SettingsDialogTest : public MonitorTest {
 protected:
  // Opens the dialog from the Settings menu, runs action inside it, and
  // returns once the dialog has closed.
  void RunDialog(const char* templateName, int command, const std::function<void(HWND)>& action);
  // "key=value" lines of one section of VANTU.INI, in file order.
  std::vector<std::string> SectionLines(const char* section) const;
  // From now on every write of VANTU.INI fails (the file is a folder).
  void BreakIniWrites() const;
  std::string IniPath() const;
};

inline HWND Item(HWND dialog, int id) { return GetDlgItem(dialog, id); }
