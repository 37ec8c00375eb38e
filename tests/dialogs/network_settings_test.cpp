// The Network Settings dialog's way to its help.
#include "resources/resource_ids.h"
#include "tests/dialogs/dialog_test_support.h"

#include <gtest/gtest.h>

namespace td = testing_driver;

namespace {

// Help is pressed inside the modal dialog: topic 600 must come up while the dialog is still the
// active modal one, so it takes the Cancel at the end to close it.
TEST_F(SettingsDialogTest, NetworkHelpShowsItsOwnTopicAndTheDialogStaysOpen) {
  Start();
  RunDialog("NetworkSettingsBox", IDM_NETWORK_SETTINGS, [&](HWND dialog) {
    td::Click(Item(dialog, IDHELP));
    EXPECT_TRUE(td::HelpVisible());
    EXPECT_EQ(td::HelpTopicShown(), 600);
    EXPECT_NE(td::HelpText().find("NCID"), std::string::npos) << td::HelpText();
    EXPECT_EQ(td::ActiveModalDialog(), dialog);
    td::Click(Item(dialog, IDCANCEL));
  });
}

}  // namespace
