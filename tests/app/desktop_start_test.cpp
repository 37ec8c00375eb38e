// Vantu on the desktop: the start at login, which may never wait on a box.
#include "app/desktop_link.h"

#include "resources/resource_ids.h"
#include "tests/app/monitor_fixture.h"

#include <gtest/gtest.h>

namespace td = testing_driver;

namespace {

// The opening words shared by the message box and the status line; both are compared by prefix, so
// text may follow them.
constexpr const char* kOpenFailure = "Could not open COM Port - Be sure correct COM port is selected.";

class DesktopStartTest : public MonitorTest {
 protected:
  int OpenFailureBoxes() const {
    int count = 0;
    for (const auto& box : td::MessageBoxesShown()) count += box.text.rfind(kOpenFailure, 0) == 0 ? 1 : 0;
    return count;
  }
};

TEST_F(DesktopStartTest, StartAtLoginWithoutAModemAsksNothingAndSaysSoOnTheStatusLine) {
  // Set before Start, since the failed open that it keeps quiet happens during the start.
  app::SetStartedAtLogin(true);
  Start();  // COM1 names a device that does not exist
  EXPECT_EQ(OpenFailureBoxes(), 0);
  EXPECT_EQ(td::Text(GetDlgItem(main, IDC_STATUS)).rfind(kOpenFailure, 0), 0u)
      << td::Text(GetDlgItem(main, IDC_STATUS));
  EXPECT_TRUE(IsIconic(main)) << "no tray here, so the window starts minimised";
}

TEST_F(DesktopStartTest, OrdinaryStartStillShowsTheBox) {
  Start();
  EXPECT_EQ(OpenFailureBoxes(), 1);
  EXPECT_FALSE(IsIconic(main));
}

TEST_F(DesktopStartTest, CloseBoxExitsWhereThereIsNoTrayEvenWhenKeepingInTheTrayIsChosen) {
  AddIni("[General Settings]\nKeepInTray=1");
  Start();
  // KeepInTray=1 alone must not turn closing into hiding: with no tray, a hidden window could not
  // be brought back from one.
  SendMessage(main, WM_CLOSE, 0, 0);
  td::RunPending();
  EXPECT_FALSE(IsWindow(main));
}

}  // namespace
