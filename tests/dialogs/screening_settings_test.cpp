// The Screening Settings dialog: its fields, Save, a refused hold, and Help.
#include "resources/resource_ids.h"
#include "settings/settings.h"
#include "tests/dialogs/dialog_test_support.h"

#include <gtest/gtest.h>

namespace td = testing_driver;

namespace {

// The tests operate the Screening Settings dialog and compare its fields with Settings and the ini
// file. The first changes options, presses Save and expects the new values in both places. The
// second enters a hold of 0, sees OK refused with the dialog still open, and leaves by Cancel.
TEST_F(SettingsDialogTest, ScreeningShowsTheSettingsAndSaveWritesWhatWasChosen) {
  Start();
  RunDialog("ScreeningSettingsBox", IDM_SCREENING_SETTINGS, [&](HWND dialog) {
    EXPECT_FALSE(td::Checked(Item(dialog, IDC_SCREEN_ONLY_KNOWN)));
    EXPECT_TRUE(td::Checked(Item(dialog, IDC_HANG_UP_OFF_HOOK)));
    EXPECT_EQ(td::Text(Item(dialog, IDC_HANG_UP_DELAY)), "2");
    td::Click(Item(dialog, IDC_SCREEN_ONLY_KNOWN));
    td::Click(Item(dialog, IDC_SCREEN_REGEX));
    // Choosing fax takes the place of off hook, which was checked at the start, and is stored as
    // HangUp=2.
    td::Click(Item(dialog, IDC_HANG_UP_FAX));
    td::TypeText(Item(dialog, IDC_HANG_UP_DELAY), "5");
    td::Click(Item(dialog, IDC_SCREENING_SAVE));
  });
  EXPECT_EQ(Settings.OnlyKnown, 1);
  EXPECT_EQ(Settings.ScreenRegex, 1);
  // This option was not clicked, so it shows that Save leaves an untouched setting at 0.
  EXPECT_EQ(Settings.BlockWithheld, 0);
  EXPECT_EQ(Settings.ScreenHangUp, 2);
  EXPECT_EQ(Settings.ScreenHangUpDelay, 5);
  EXPECT_EQ(IniValue("Screening", "HangUp"), "2");
  EXPECT_EQ(IniValue("Screening", "HangUpDelay"), "5");
  EXPECT_EQ(IniValue("Screening", "OnlyKnown"), "1");
}

TEST_F(SettingsDialogTest, ScreeningRefusesAHoldOutsideAMinuteAndHelpShowsItsTopic) {
  Start();
  RunDialog("ScreeningSettingsBox", IDM_SCREENING_SETTINGS, [&](HWND dialog) {
    td::Click(Item(dialog, IDHELP));
    EXPECT_EQ(td::HelpTopicShown(), 800);
    EXPECT_NE(td::HelpText().find("blocked.txt"), std::string::npos);
    td::TypeText(Item(dialog, IDC_HANG_UP_DELAY), "0");
    // The answer is arranged before the click, since the click is what can raise the message box.
    td::AnswerMessageBox(IDOK);
    td::Click(Item(dialog, IDOK));
    EXPECT_EQ(td::ActiveModalDialog(), dialog);  // still open, the hold to mend
    td::Click(Item(dialog, IDCANCEL));
  });
  // Cancel discards the typed 0, so the hold is still the 2 that the first test finds in the
  // field.
  EXPECT_EQ(Settings.ScreenHangUpDelay, 2);
}

}  // namespace
