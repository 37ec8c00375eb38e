// Windows that go away while something still refers to them: from inside
// their own procedure, under a modal loop, with messages and timers pending.
#include "tests/platform/test_window.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace td = testing_driver;

namespace {

class LifetimeTest : public testing::Test {
 protected:
  void SetUp() override {
    g_handler = nullptr;
    main_ = MakeSampleWindow();
  }
  void TearDown() override { g_handler = nullptr; }
  size_t Count(UINT message) const {
    size_t n = 0;
    for (const Received& r : g_received) n += r.message == message;
    return n;
  }
  HWND main_;
};

TEST_F(LifetimeTest, DestroyingAWindowAgainWhileItIsBeingDestroyedEndsOnce) {
  // Its destruction handler asks for the destruction again, directly and by
  // a close request: the window still goes exactly once.
  g_handler = [&](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_DESTROY) {
      DestroyWindow(h);
      SendMessage(h, WM_CLOSE, 0, 0);
      SetTimer(h, 3, 10);
      PostMessage(h, WM_USER + 1, 0, 0);
    }
    return std::nullopt;
  };
  SetTimer(main_, 2, 100);
  PostMessage(main_, WM_USER + 2, 0, 0);
  EXPECT_TRUE(DestroyWindow(main_));
  EXPECT_FALSE(IsWindow(main_));
  EXPECT_FALSE(DestroyWindow(main_));
  EXPECT_EQ(SendMessage(main_, WM_USER + 3, 0, 0), 0);
  EXPECT_FALSE(PostMessage(main_, WM_USER + 4, 0, 0));
  td::RunFor(1000);
  EXPECT_EQ(Count(WM_DESTROY), 1u);
  EXPECT_EQ(Count(WM_TIMER), 0u);
  EXPECT_EQ(Count(WM_USER + 1) + Count(WM_USER + 2) + Count(WM_USER + 3) + Count(WM_USER + 4), 0u);
}

TEST_F(LifetimeTest, QuitWhileAFileDialogIsOpenCancelsItAndReachesTheMainLoop) {
  // The main window goes away beneath the dialog and posts the quit.
  g_handler = [&](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_TIMER) DestroyWindow(h);
    if (msg == WM_DESTROY) PostQuitMessage(4);
    return std::nullopt;
  };
  SetTimer(main_, 1, 1000);
  FileDialogRecord rec;
  rec.owner = main_;
  rec.defaultExtension = "log";
  rec.flags = OFN_OVERWRITEPROMPT;
  td::AnswerFileDialog("calls", 5000);
  EXPECT_FALSE(GetSaveFileName(rec));
  EXPECT_TRUE(rec.fileTitle.empty());
  EXPECT_TRUE(td::MessageBoxesShown().empty());
  EXPECT_EQ(RunMainLoop(nullptr, nullptr, nullptr), 4);
}

// Three loops deep: the main window's timer destroys it while a box opened
// from the dialog's timer is up; the dialog goes with its owner, the box is
// answered afterwards and its caller finds the dialog gone.
HWND g_dialog;
int g_boxAnswer;
bool g_dialogAliveAfterBox;

LRESULT BoxFromTimerProc(HWND dlg, UINT msg, WPARAM, LPARAM) {
  if (msg == WM_INITDIALOG) {
    g_dialog = dlg;
    SetTimer(dlg, 1, 100);
    return 1;
  }
  if (msg == WM_TIMER) {
    KillTimer(dlg, 1);
    g_boxAnswer = MessageBox(dlg, "Inner", "Box", MB_OKCANCEL);
    g_dialogAliveAfterBox = IsWindow(dlg);
    SetDlgItemText(dlg, IDC_SAMPLE_EDIT, "after");  // on a window that is gone: nothing
    return 1;
  }
  return 0;
}

TEST_F(LifetimeTest, OwnerDestroyedBeneathABoxOverItsDialog) {
  g_handler = [&](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_TIMER) DestroyWindow(h);
    return std::nullopt;
  };
  SetTimer(main_, 1, 300);
  td::AnswerMessageBox(IDCANCEL, 1000);
  EXPECT_EQ(DialogBox("SampleBox", main_, BoxFromTimerProc), 0);
  EXPECT_EQ(g_boxAnswer, IDCANCEL);
  EXPECT_FALSE(g_dialogAliveAfterBox);
  EXPECT_FALSE(IsWindow(g_dialog));
  EXPECT_FALSE(IsWindow(main_));
  td::RunFor(2000);
  EXPECT_EQ(Count(WM_DESTROY), 1u);
  EXPECT_EQ(Count(WM_TIMER), 1u);
}

LRESULT EndsAtOnceProc(HWND dlg, UINT msg, WPARAM, LPARAM) {
  if (msg == WM_INITDIALOG) {
    EndDialog(dlg, 5);
    EndDialog(dlg, 6);  // the last result counts
    return 1;
  }
  return 0;
}

TEST_F(LifetimeTest, DialogEndedFromItsInitialisationNeverShowsOrRunsItsLoop) {
  bool actionRan = false;
  td::OnDialog("SampleBox", [&](HWND) { actionRan = true; });
  EXPECT_EQ(DialogBox("SampleBox", main_, EndsAtOnceProc), 6);
  EXPECT_FALSE(actionRan);
  EXPECT_TRUE(IsWindowEnabled(main_));
  EXPECT_EQ(td::ActiveModalDialog(), nullptr);
}

TEST_F(LifetimeTest, ClosedDescriptorStopsBeingWatched) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  WatchReadable(fds[0]);
  close(fds[0]);
  close(fds[1]);
  g_handler = [&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_TIMER) PostQuitMessage(1);
    return std::nullopt;
  };
  SetTimer(main_, 1, 100);
  EXPECT_EQ(RunMainLoop(main_, nullptr, [] { return false; }), 1);
  EXPECT_FALSE(IsWatchedReadable(fds[0]));
}

}  // namespace
