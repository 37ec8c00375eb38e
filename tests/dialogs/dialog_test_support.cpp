/*
 * Drives a settings dialog from its menu command to its closing, and reads back what reached
 * VANTU.INI. The caller's action runs while the dialog is open and must close it, for which
 * CloseDialogBy offers the five ways out. The file is read afresh at each call, so results show
 * its state at that moment.
 */
#include "tests/dialogs/dialog_test_support.h"

#include <filesystem>
#include <sstream>

namespace td = testing_driver;

void SettingsDialogTest::RunDialog(const char* templateName, int command,
                                   const std::function<void(HWND)>& action) {
  bool ran = false;
  td::OnDialog(templateName, [&](HWND dialog) {
    ran = true;
    action(dialog);
  });
  // The handler is registered before this click, so it is in place when the dialog opens.
  td::ClickMenu(main, command);
  td::RunPending();
  ASSERT_TRUE(ran) << templateName << " did not open";
  ASSERT_EQ(td::ActiveModalDialog(), nullptr) << templateName << " is still open";
}

std::vector<std::string> SettingsDialogTest::SectionLines(const char* section) const {
  std::istringstream in(ReadBytes(IniPath()));
  std::vector<std::string> lines;
  const std::string header = std::string("[") + section + "]";
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] == '[') {
      inside = line == header;
      continue;
    }
    if (inside && !line.empty()) lines.push_back(line);
  }
  return lines;
}

void SettingsDialogTest::BreakIniWrites() const {
  // The file must go first, because create_directory does not replace a file.
  std::filesystem::remove(IniPath());
  std::filesystem::create_directory(IniPath());
}

std::string SettingsDialogTest::IniPath() const { return root + "/config/vantu/VANTU.INI"; }

void CloseDialogBy(HWND dialog, Way way, int saveId) {
  switch (way) {
    case Way::Ok:
      testing_driver::Click(Item(dialog, IDOK));
      break;
    case Way::Save:
      testing_driver::Click(Item(dialog, saveId));
      break;
    case Way::Cancel:
      testing_driver::Click(Item(dialog, IDCANCEL));
      break;
    case Way::Escape:
      testing_driver::PressKey(dialog, VK_ESCAPE);
      break;
    case Way::CloseBox:
      testing_driver::CloseWindow(dialog);
      break;
  }
}
