// The window services' own bookkeeping: handles that never name a newer
// window, and programmer's mistakes that end a test run loudly.
#include "tests/platform/test_window.h"

#include <gtest/gtest.h>

#include <set>

#include <unistd.h>

namespace td = testing_driver;

namespace {

// Exercises the bookkeeping behind windows, timers, messages and registered names. The HandleTest
// cases create windows, tear them down with the driver's reset and probe what is left through the
// old handles. The ProgrammerErrorTest cases pair calls that must end the process with similar
// calls that must pass quietly, so together they mark where a lookup or registration turns fatal.
TEST(HandleTest, HandleOfAWindowGoneNeverNamesALaterOne) {
  std::set<HWND> gone;
  for (int round = 0; round < 50; ++round) {
    HWND w = MakeSampleWindow();
    HWND list = GetDlgItem(w, IDC_SAMPLE_LIST);
    ASSERT_TRUE(IsWindow(w));
    ASSERT_TRUE(IsWindow(list));
    EXPECT_EQ(gone.count(w), 0u);
    EXPECT_EQ(gone.count(list), 0u);
    if (round % 2) DestroyWindow(w);  // else the reset destroys it
    td::Reset();
    gone.insert(w);
    gone.insert(list);
    HWND next = MakeSampleWindow();
    // Old handles are probed while a new window is alive, which is when a reused handle would
    // wrongly reach it. The set grows by two each round, so the last round probes 100.
    for (HWND old : gone) {
      EXPECT_FALSE(IsWindow(old));
      EXPECT_FALSE(PostMessage(old, WM_USER + 1, 0, 0));
      EXPECT_EQ(GetWindowText(old), "");
      EXPECT_EQ(GetDlgItem(old, IDC_SAMPLE_LIST), nullptr);
    }
    EXPECT_EQ(GetWindowText(next), "Sample");
    td::Reset();
  }
}

TEST(HandleTest, ResetClearsTimersMessagesAndWatchedDescriptors) {
  HWND w = MakeSampleWindow();
  SetTimer(w, 1, 100);
  PostMessage(w, WM_USER + 1, 0, 0);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  WatchReadable(fds[0]);
  td::Reset();
  EXPECT_FALSE(IsWatchedReadable(fds[0]));
  // The handle is stale by now, so this must fail without harm, just as the queue below must be
  // empty.
  EXPECT_FALSE(KillTimer(w, 1));
  Msg msg;
  EXPECT_FALSE(PeekMessage(&msg));
  close(fds[0]);
  close(fds[1]);
}

// Each mistake, made in a child process, ends it with a line naming it.
class ProgrammerErrorTest : public testing::Test {
 protected:
  void SetUp() override {
    // In this style the child runs the test binary anew up to the fatal statement, so it goes
    // through SetUp and builds its own window.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    main_ = MakeSampleWindow();
  }
  HWND main_ = nullptr;
};

LRESULT NoProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

const DialogTemplate kOtherBox{"SampleBox", "Another", nullptr, "MS Sans Serif", 8, 0, 0, 10, 10, 0, {}};

TEST_F(ProgrammerErrorTest, UnknownNamesAndIdsAndNamesTakenTwiceEndTheRun) {
  EXPECT_DEATH(DialogBox("NoSuchBox", main_, NoProc), "no dialog template \"NoSuchBox\"");
  EXPECT_DEATH(CreateWindowFromTemplate("NoSuchWindow", nullptr), "no dialog template \"NoSuchWindow\"");
  EXPECT_DEATH(LoadAccelerators("NoSuchTable"), "no accelerator table \"NoSuchTable\"");
  EXPECT_DEATH(GetDlgItemText(main_, 999), "no control 999 in \"SampleWindow\"");
  EXPECT_DEATH(IsDlgButtonChecked(main_, IDC_SAMPLE_BUTTON), "control 202 is no check box");
  EXPECT_DEATH(ListBox_AddString(GetDlgItem(main_, IDC_SAMPLE_STATUS), "row"), "list box operation");
  EXPECT_DEATH(RegisterDialogTemplate(kOtherBox), "dialog template \"SampleBox\" registered twice");
  EXPECT_DEATH(RegisterWindowClass(WindowClass{"Sample", NoProc, nullptr, nullptr}),
               "window class \"Sample\" registered twice");
  // Both are built outside the macro because the preprocessor would split its arguments at commas
  // that only braces enclose. The registrations inside the block happen in the child and leave
  // this process's tables unchanged.
  const WindowClass noMenu{"NoMenu", NoProc, nullptr, "NoSuchMenu"};
  const DialogTemplate noMenuWindow{"NoMenuWindow", "", "NoMenu", "MS Sans Serif", 8, 0, 0, 10, 10, 0, {}};
  EXPECT_DEATH(
      {
        RegisterWindowClass(noMenu);
        RegisterDialogTemplate(noMenuWindow);
        CreateWindowFromTemplate("NoMenuWindow", nullptr);
      },
      "no menu \"NoSuchMenu\"");
}

const DialogTemplate kTwiceBox{"TwiceBox", "Twice", nullptr, "MS Sans Serif", 8, 0,
                               0,          40,      20,      WS_SYSMENU,      {}};

TEST_F(ProgrammerErrorTest, WhatTheProgramReliesOnStaysQuiet) {
  // Writing to a missing control is ignored, whereas reading its text with GetDlgItemText ends the
  // run; likewise FindDialogTemplate returns null for a name that DialogBox dies on.
  SetDlgItemText(main_, 999, "nothing");  // a template without that field
  EXPECT_EQ(GetDlgItem(main_, 999), nullptr);
  EXPECT_EQ(FindDialogTemplate("NoSuchBox"), nullptr);
  // The same table or class once more changes nothing.
  RegisterDialogTemplate(kTwiceBox);
  RegisterDialogTemplate(kTwiceBox);
  // The lookup returns the address of the registered object itself, so a template has to outlive
  // its registration.
  EXPECT_EQ(FindDialogTemplate("TwiceBox"), &kTwiceBox);
  EXPECT_TRUE(RegisterWindowClass(WindowClass{"Twice", NoProc, nullptr, nullptr}));
  EXPECT_TRUE(RegisterWindowClass(WindowClass{"Twice", NoProc, nullptr, nullptr}));
}

}  // namespace
