// What the settings dialog tests share: opening a dialog from its menu
// command with an action run inside it, and reading VANTU.INI back.
#pragma once

#include "tests/app/monitor_fixture.h"

#include <functional>
#include <ostream>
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

// The ways out of a settings dialog, as a table of cases: whether the
// changes made in it apply for this run, and whether they reach VANTU.INI.
enum class Way { Ok, Save, Cancel, Escape, CloseBox };

struct CloseCase {
  const char* name;
  Way way;
  bool applied;
  bool written;
};

inline void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

inline const CloseCase kCloseCases[] = {
    {"Ok", Way::Ok, true, false},
    {"Save", Way::Save, true, true},
    {"Cancel", Way::Cancel, false, false},
    {"Escape", Way::Escape, false, false},
    {"CloseBox", Way::CloseBox, false, false},
};

// Leaves the dialog the way the case says; saveId is its Save button.
void CloseDialogBy(HWND dialog, Way way, int saveId);
