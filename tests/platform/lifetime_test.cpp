// Windows that go away while something still refers to them: from inside
// their own procedure, under a modal loop, with messages and timers pending.
#include "tests/platform/test_window.h"

#include <gtest/gtest.h>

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

}  // namespace
