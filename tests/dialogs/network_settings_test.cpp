// The Network Settings dialog: its way to its help, the server names it
// refuses, and the boxes that let served clients give jobs.
#include "resources/resource_ids.h"
#include "settings/settings.h"
#include "tests/dialogs/dialog_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace td = testing_driver;
using Lines = std::vector<std::string>;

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

// A server that is no host name or address (a hand-copied comment, a
// typing slip) is refused on OK and Save, the text kept for correction; a
// host name, an address or nothing is taken.
TEST_F(SettingsDialogTest, AServerThatIsNoHostNameOrAddressIsRefused) {
  Start();
  const Lines refusal{
      "Vantu cannot take calls from the NCID server \"nas ; the server\": it is not a host name or an IP "
      "address. Enter a host name or an IP address, or leave it empty."};
  RunDialog("NetworkSettingsBox", IDM_NETWORK_SETTINGS, [&](HWND dialog) {
    const HWND field = Item(dialog, IDC_SERVER_HOST);
    td::TypeText(field, "nas ; the server");
    td::Click(Item(dialog, IDOK));
    EXPECT_EQ(BoxTexts(), refusal);
    EXPECT_EQ(td::ActiveModalDialog(), dialog);
    EXPECT_EQ(GetFocus(), field);
    td::ClearMessageBoxesShown();
    td::Click(Item(dialog, IDC_NETWORK_SAVE));
    EXPECT_EQ(BoxTexts(), refusal);
    td::Click(Item(dialog, IDCANCEL));
  });
  EXPECT_STREQ(Settings.ServerHost, "");
  EXPECT_TRUE(SectionLines("Network Settings").empty());

  for (const char* good : {"nas.local", "192.0.2.7", "::1", ""}) {
    td::ClearMessageBoxesShown();
    RunDialog("NetworkSettingsBox", IDM_NETWORK_SETTINGS, [&](HWND dialog) {
      td::TypeText(Item(dialog, IDC_SERVER_HOST), good);
      td::Click(Item(dialog, IDOK));
    });
    EXPECT_TRUE(BoxTexts().empty()) << good;
    EXPECT_STREQ(Settings.ServerHost, good);
  }
}

// Both off by default; ticked (the first by its key), saved, and shown
// ticked when the dialog opens again.
TEST_F(SettingsDialogTest, ClientJobBoxesAreOffByDefaultAndSaved) {
  Start();
  RunDialog("NetworkSettingsBox", IDM_NETWORK_SETTINGS, [&](HWND dialog) {
    EXPECT_FALSE(td::Checked(Item(dialog, IDC_CLIENT_JOBS)));
    EXPECT_FALSE(td::Checked(Item(dialog, IDC_CLIENT_DIAL)));
    td::PressKey(dialog, 'L', td::Alt);
    EXPECT_TRUE(td::Checked(Item(dialog, IDC_CLIENT_JOBS)));
    td::Click(Item(dialog, IDC_CLIENT_DIAL));
    td::Click(Item(dialog, IDC_NETWORK_SAVE));
  });
  EXPECT_EQ(Settings.ClientJobs, 1);
  EXPECT_EQ(Settings.ClientDial, 1);
  const Lines saved = SectionLines("Network Settings");
  EXPECT_NE(std::find(saved.begin(), saved.end(), "ClientJobs=1"), saved.end());
  EXPECT_NE(std::find(saved.begin(), saved.end(), "ClientDial=1"), saved.end());
  RunDialog("NetworkSettingsBox", IDM_NETWORK_SETTINGS, [&](HWND dialog) {
    EXPECT_TRUE(td::Checked(Item(dialog, IDC_CLIENT_JOBS)));
    EXPECT_TRUE(td::Checked(Item(dialog, IDC_CLIENT_DIAL)));
    td::Click(Item(dialog, IDC_CLIENT_DIAL));
    td::Click(Item(dialog, IDOK));
  });
  EXPECT_EQ(Settings.ClientDial, 0);
}

}  // namespace
