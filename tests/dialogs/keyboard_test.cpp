// The keyboard of every window as a desktop user expects it: F1 opens the
// help of the window that has the keyboard, and Tab into a group of radio
// buttons lands on the one checked.
#include "resources/resource_ids.h"
#include "tests/dialogs/dialog_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace td = testing_driver;

namespace {

struct HelpCase {
  const char* templateName;
  int command;
  int topic;
};

void PrintTo(const HelpCase& c, std::ostream* os) { *os << c.templateName; }

class F1Test : public SettingsDialogTest, public testing::WithParamInterface<HelpCase> {};

TEST_P(F1Test, OpensTheDialogsTopicAndLeavesItOpen) {
  Start();
  RunDialog(GetParam().templateName, GetParam().command, [&](HWND dialog) {
    td::PressKey(dialog, VK_F1);  // to the control that has the focus
    EXPECT_TRUE(td::HelpVisible());
    EXPECT_EQ(td::HelpTopicShown(), GetParam().topic);
    EXPECT_EQ(td::ActiveModalDialog(), dialog);
    td::Click(Item(dialog, IDCANCEL));
  });
}

INSTANTIATE_TEST_SUITE_P(SettingsDialogs, F1Test,
                         testing::Values(HelpCase{"GeneralSettingsBox", IDM_GENERAL_SETTINGS, 400},
                                         HelpCase{"ModemSettingsBox", IDM_MODEM_SETTINGS, 300},
                                         HelpCase{"PagingSettingsBox", IDM_PAGING_SETTINGS, 200},
                                         HelpCase{"NetworkSettingsBox", IDM_NETWORK_SETTINGS, 600},
                                         HelpCase{"MqttSettingsBox", IDM_MQTT_SETTINGS, 700},
                                         HelpCase{"ScreeningSettingsBox", IDM_SCREENING_SETTINGS, 800},
                                         HelpCase{"ProgramsSettingsBox", IDM_PROGRAMS_SETTINGS, 900}));

using KeyboardTest = SettingsDialogTest;

TEST_F(KeyboardTest, F1InTheMainWindowOpensTheContents) {
  Start();
  td::PressKey(main, VK_F1);
  td::RunPending();
  EXPECT_TRUE(td::HelpVisible());
  EXPECT_EQ(td::HelpTopicShown(), 1);
}

// The About and Incoming Call boxes have no help of their own: the main
// window's contents tell of them.
TEST_F(KeyboardTest, F1InABoxWithoutHelpOpensItsOwnersTopic) {
  Start();
  td::OnDialog("AboutBox", [&](HWND box) {
    td::PressKey(box, VK_F1);
    EXPECT_EQ(td::HelpTopicShown(), 1);
    EXPECT_EQ(td::ActiveModalDialog(), box);
    td::PressKey(box, VK_ESCAPE);
  });
  td::ClickMenu(main, IDM_ABOUT);
  td::RunPending();
  WinHelp(main, "vantu.hlp", HELP_QUIT, 0);

  bool boxOpen = false;
  td::OnDialog("IncomingCallBox10", [&](HWND box) {
    td::PressKey(box, VK_F1);
    EXPECT_EQ(td::HelpTopicShown(), 1);
    boxOpen = td::ActiveModalDialog() == box;
    td::CloseWindow(box);
  });
  td::AnswerMessageBox(IDOK);  // the test call's question
  td::ClickMenu(main, IDM_TEST_SETTINGS);
  td::RunPending();
  EXPECT_TRUE(boxOpen);
}

TEST_F(KeyboardTest, F1WithAModifierIsNoHelpRequest) {
  Start();
  td::PressKey(main, VK_F1, td::Shift);
  td::RunPending();
  EXPECT_FALSE(td::HelpVisible());
}

TEST_F(KeyboardTest, TabIntoARadioGroupLandsOnTheCheckedButton) {
  AddIni("[General Settings]\nBoxSize=1\nBoxIncludes=2\n");
  Start();
  RunDialog("GeneralSettingsBox", IDM_GENERAL_SETTINGS, [&](HWND dialog) {
    SetFocus(Item(dialog, IDC_LOG_PAGING_EVENTS));
    td::PressKey(dialog, VK_TAB);
    EXPECT_EQ(GetFocus(), Item(dialog, IDC_SIZE_MEDIUM));
    td::PressKey(dialog, VK_TAB);  // from a button that is no tab stop of its own
    EXPECT_EQ(GetFocus(), Item(dialog, IDC_INCLUDE_NUMBER));
    td::PressKey(dialog, VK_TAB, td::Shift);
    EXPECT_EQ(GetFocus(), Item(dialog, IDC_SIZE_MEDIUM));
    td::PressKey(dialog, VK_TAB, td::Shift);
    EXPECT_EQ(GetFocus(), Item(dialog, IDC_LOG_PAGING_EVENTS));
    EXPECT_TRUE(td::Checked(Item(dialog, IDC_SIZE_MEDIUM)));  // Tab checks nothing
    EXPECT_TRUE(td::Checked(Item(dialog, IDC_INCLUDE_NUMBER)));
    td::Click(Item(dialog, IDCANCEL));
  });
}

// PreOrPost 2 checks neither button: Tab lands on the group's first.
TEST_F(KeyboardTest, TabIntoARadioGroupWithNoneCheckedLandsOnItsFirst) {
  AddIni("[Paging Settings]\nPreOrPost=2\nForwardCode=123\n");
  Start();
  RunDialog("PagingSettingsBox", IDM_PAGING_SETTINGS, [&](HWND dialog) {
    SetFocus(Item(dialog, IDC_FORWARD_CODE));
    td::PressKey(dialog, VK_TAB);
    EXPECT_EQ(GetFocus(), Item(dialog, IDC_PREFIX));
    EXPECT_FALSE(td::Checked(Item(dialog, IDC_PREFIX)));
    td::Click(Item(dialog, IDCANCEL));
  });
}

}  // namespace
