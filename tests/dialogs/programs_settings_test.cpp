// The Programs Settings dialog: its fields, Save, the command lines it
// refuses, and Help.
#include "resources/resource_ids.h"
#include "settings/settings.h"
#include "tests/dialogs/dialog_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace td = testing_driver;

namespace {

// These tests drive the Programs Settings dialog through its controls and then check what reached
// the ini file and the global Settings. Each one prepares its files, calls Start, and passes
// RunDialog a function that works on the open dialog, so the checks after RunDialog see the state
// left once it has closed. Save is expected to change both the ini file and Settings, whereas OK
// changes only Settings and keeps the dialog open while an entry is refused.
TEST_F(SettingsDialogTest, ProgramsShowsTheSettingsAndSaveWritesWhatWasChosen) {
  const std::string script = TempFile("on call.sh");
  std::ofstream(script) << "#!/bin/sh\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  // The ini text goes in before Start, so that the dialog shows it. Only OnRing is given; the
  // empty command and the limit of 30 are what the fields show without an entry.
  AddIni("[Programs]\nOnRing=0\n");
  Start();
  RunDialog("ProgramsSettingsBox", IDM_PROGRAMS_SETTINGS, [&](HWND dialog) {
    EXPECT_EQ(td::Text(Item(dialog, IDC_PROGRAMS_ON_CALL)), "");
    EXPECT_EQ(td::Text(Item(dialog, IDC_PROGRAMS_ON_RING)), "When the ringing stops");
    EXPECT_EQ(td::Text(Item(dialog, IDC_PROGRAMS_TIME_LIMIT)), "30");
    td::TypeText(Item(dialog, IDC_PROGRAMS_ON_CALL), "'" + script + "' --to \"me and you\"");
    // The entry's index is also the stored value: choosing 4 is expected to give OnRing=4, just as
    // the 0 above selects the first text.
    td::SelectComboEntry(Item(dialog, IDC_PROGRAMS_ON_RING), 4);
    td::TypeText(Item(dialog, IDC_PROGRAMS_TIME_LIMIT), "60");
    td::Click(Item(dialog, IDC_PROGRAMS_SAVE));
  });
  EXPECT_EQ(IniValue("Programs", "OnCall"), "'" + script + "' --to \"me and you\"");
  EXPECT_EQ(IniValue("Programs", "OnRing"), "4");
  EXPECT_EQ(IniValue("Programs", "TimeLimit"), "60");
  EXPECT_EQ(Settings.ProgramTimeLimit, 60);
}

TEST_F(SettingsDialogTest, ProgramsRefusesWhatCannotRunAndHelpShowsItsTopic) {
  const std::string plain = TempFile("not-executable.sh");
  std::ofstream(plain) << "#!/bin/sh\n";
  Start();
  RunDialog("ProgramsSettingsBox", IDM_PROGRAMS_SETTINGS, [&](HWND dialog) {
    td::Click(Item(dialog, IDHELP));
    EXPECT_EQ(td::HelpTopicShown(), 900);
    EXPECT_NE(td::HelpText().find("ncid-notify"), std::string::npos);
    // The three lines are a path that does not exist, a file without execute permission and a
    // quote left open. The open quote must stay last, because the check after the loop reads the
    // message box of the final round.
    for (const std::string& line : {std::string("/nonexistent/ncid-notify"), plain, std::string("'open")}) {
      td::TypeText(Item(dialog, IDC_PROGRAMS_ON_CALL), line);
      td::ClearMessageBoxesShown();
      td::Click(Item(dialog, IDOK));
      EXPECT_EQ(td::ActiveModalDialog(), dialog) << line;  // still open, the line to mend
      ASSERT_EQ(td::MessageBoxesShown().size(), 1u) << line;
    }
    EXPECT_NE(td::MessageBoxesShown()[0].text.find("a ' is not closed"), std::string::npos);
    td::TypeText(Item(dialog, IDC_PROGRAMS_ON_CALL), "sh -c true");  // found in PATH
    // The command is now one that can run, so the limit of 0 alone keeps the dialog open; with 5
    // the next OK goes through.
    td::TypeText(Item(dialog, IDC_PROGRAMS_TIME_LIMIT), "0");
    td::ClearMessageBoxesShown();
    td::Click(Item(dialog, IDOK));
    EXPECT_EQ(td::ActiveModalDialog(), dialog);
    td::TypeText(Item(dialog, IDC_PROGRAMS_TIME_LIMIT), "5");
    td::Click(Item(dialog, IDOK));
  });
  EXPECT_STREQ(Settings.OnCall, "sh -c true");
  EXPECT_EQ(Settings.ProgramTimeLimit, 5);
  EXPECT_EQ(IniValue("Programs", "OnCall"), "") << "OK writes nothing";
}

}  // namespace
