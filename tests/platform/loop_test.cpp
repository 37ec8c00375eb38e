// The queue, timers, clock and modal loops under the virtual clock.
#include "tests/platform/test_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace td = testing_driver;

namespace {

// Picks the recorded messages from lo to hi, both included, in order of arrival. Passing the same
// number twice counts one kind.
std::vector<UINT> MessagesOf(UINT lo, UINT hi) {
  std::vector<UINT> out;
  for (const Received& r : g_received)
    if (r.message >= lo && r.message <= hi) out.push_back(r.message);
  return out;
}

// Gives each test a new sample window. The handler is cleared before the window is made, so no
// earlier one sees its creation, and again at the end, because the tests' handlers capture locals
// by reference and must not be called once the test body has returned.
class LoopTest : public testing::Test {
 protected:
  void SetUp() override {
    g_handler = nullptr;
    main_ = MakeSampleWindow();
  }
  void TearDown() override { g_handler = nullptr; }
  HWND main_;
};

TEST_F(LoopTest, PostedMessagesKeepTheirOrderAndSentOnesRunAtOnce) {
  g_handler = [&](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_USER + 1) {
      PostMessage(h, WM_USER + 3, 0, 0);  // after those already waiting
      // Sending calls the window procedure right here, nested in the handling of WM_USER + 1, and
      // brings back its result. So 4 is recorded straight after 1, while 3 waits behind 2.
      EXPECT_EQ(SendMessage(h, WM_USER + 4, 0, 0), 44);
      return 0;
    }
    if (msg == WM_USER + 4) return 44;
    return std::nullopt;
  };
  PostMessage(main_, WM_USER + 1, 0, 0);
  PostMessage(main_, WM_USER + 2, 0, 0);
  td::RunPending();
  EXPECT_EQ(MessagesOf(WM_USER + 1, WM_USER + 9),
            (std::vector<UINT>{WM_USER + 1, WM_USER + 4, WM_USER + 2, WM_USER + 3}));
}

TEST_F(LoopTest, QuitMessageCarriesItsCodeAndEndsTheMainLoop) {
  PostMessage(main_, WM_USER + 1, 0, 0);
  PostQuitMessage(7);
  PostMessage(main_, WM_USER + 2, 0, 0);
  EXPECT_EQ(RunMainLoop(main_, nullptr, nullptr), 7);
  // The quit keeps its place in the queue: the message posted before it is delivered, the one
  // posted after it is not.
  EXPECT_EQ(MessagesOf(WM_USER + 1, WM_USER + 2), (std::vector<UINT>{WM_USER + 1}));
}

TEST_F(LoopTest, TimersTickOncePerPeriodRestartAndStop) {
  const std::uint32_t t0 = GetTickCount();
  ASSERT_EQ(SetTimer(main_, 2, 1000), 2u);
  td::RunFor(2500);
  // Ticks fall due at 1000 and 2000; the third, at 3000, lies beyond the 2500 run.
  ASSERT_EQ(MessagesOf(WM_TIMER, WM_TIMER).size(), 2u);
  EXPECT_EQ(g_received[0].tick - t0, 1000u);
  EXPECT_EQ(g_received[1].tick - t0, 2000u);

  g_received.clear();
  ASSERT_EQ(SetTimer(main_, 2, 1000), 2u);  // restarts: next tick 1000 from now
  // The clock stands at t0 + 2500 here. Without the restart the old schedule would tick at t0 +
  // 3000, inside these 900 ms; with it the next tick comes at t0 + 3500.
  td::RunFor(900);
  EXPECT_TRUE(g_received.empty());
  td::RunFor(100);
  ASSERT_EQ(g_received.size(), 1u);
  EXPECT_EQ(g_received[0].wParam, 2u);

  EXPECT_TRUE(KillTimer(main_, 2));
  // The second call finds no such timer and says so.
  EXPECT_FALSE(KillTimer(main_, 2));
  g_received.clear();
  td::RunFor(5000);
  EXPECT_TRUE(g_received.empty());
}

TEST_F(LoopTest, TimerStartsFailOnRequestAndDieWithTheirWindow) {
  // The next two starts return 0, as if no timer were to be had; the third works and returns its
  // id. That running timer is then the one that must fall silent with its window.
  td::FailNextTimerStarts(2);
  EXPECT_EQ(SetTimer(main_, 1, 1000), 0u);
  EXPECT_EQ(SetTimer(main_, 1, 1000), 0u);
  EXPECT_EQ(SetTimer(main_, 1, 1000), 1u);
  DestroyWindow(main_);
  td::RunFor(3000);
  EXPECT_EQ(MessagesOf(WM_TIMER, WM_TIMER).size(), 0u);
}

TEST_F(LoopTest, TimersAndWakesKeepTheirPeriodAcrossTheTickCountWrap) {
  // Static, so that the hook can use it without a capture; it therefore outlives the test and is
  // cleared first.
  static std::vector<std::uint32_t> readAt;
  readAt.clear();
  td::RunFor(0xFFFFFFFFu - GetTickCount() - 500);  // half a second before the 32-bit wrap
  const std::uint32_t t0 = GetTickCount();
  ASSERT_EQ(t0, 0xFFFFFFFFu - 500);
  td::SetMainLoopHooks(main_, nullptr, [] {
    readAt.push_back(GetTickCount());
    return false;
  });
  SetTimer(main_, 1, 1000);
  // t0 is 500 below the largest 32-bit value, so t0 + 700 wraps round to 199. Comparing plain tick
  // values would take this wake for long overdue.
  ScheduleWakeAt(t0 + 700);  // past the wrap: a small tick
  td::RunFor(2100);
  std::vector<std::uint32_t> ticks;
  for (const Received& r : g_received)
    if (r.message == WM_TIMER) ticks.push_back(r.tick - t0);
  EXPECT_EQ(ticks, (std::vector<std::uint32_t>{1000, 2000}));
  for (std::uint32_t& t : readAt) t -= t0;
  EXPECT_EQ(readAt, (std::vector<std::uint32_t>{0, 700, 1000, 2000}));  // the wake, and after each tick
}

TEST_F(LoopTest, BlockingWaitAdvancesTimeDeliversNothingThenLateTimerFiresOnce) {
  SetTimer(main_, 2, 1000);
  PostMessage(main_, WM_USER + 1, 0, 0);
  const std::uint32_t t0 = GetTickCount();
  // Twelve timer periods go by without the loop running, so the posted message and the timer both
  // have to wait. RunPending then delivers the message and a single tick, not twelve.
  BlockingWait(12000);
  EXPECT_EQ(GetTickCount() - t0, 12000u);
  EXPECT_TRUE(g_received.empty());
  td::RunPending();
  EXPECT_EQ(MessagesOf(WM_USER + 1, WM_USER + 1).size(), 1u);
  EXPECT_EQ(MessagesOf(WM_TIMER, WM_TIMER).size(), 1u);  // no pile-up of the missed ticks
}

TEST_F(LoopTest, IdleReadRunsOnlyWhenNoMessageWaitsAndNoModalLoopIsOpen) {
  static int reads;
  static bool modalSeen;
  reads = 0;
  modalSeen = false;
  td::SetMainLoopHooks(main_, nullptr, [] {
    ++reads;
    // Remembers whether any read ever happened inside a modal loop, since the hook has no other
    // way to report it to the test.
    modalSeen = modalSeen || InModalLoop();
    return false;
  });
  g_handler = [&](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_USER + 1) {
      EXPECT_EQ(reads, 0);  // messages come first
      MessageBox(h, "Open", "Message", MB_OK);
    }
    return std::nullopt;
  };
  // The box stays up for 3000 virtual milliseconds, so a timer of 1000 falls due three times, the
  // last just as the answer comes.
  td::AnswerMessageBox(IDOK, 3000);
  PostMessage(main_, WM_USER + 1, 0, 0);
  SetTimer(main_, 2, 1000);  // ticks inside the box's loop
  td::RunPending();
  EXPECT_FALSE(modalSeen);
  EXPECT_GE(reads, 1);
  EXPECT_EQ(MessagesOf(WM_TIMER, WM_TIMER).size(), 3u);
}

TEST_F(LoopTest, ScheduledWakeRunsTheIdleRead) {
  static std::vector<std::uint32_t> readAt;
  readAt.clear();
  td::SetMainLoopHooks(main_, nullptr, [] {
    readAt.push_back(GetTickCount());
    return false;
  });
  const std::uint32_t t0 = GetTickCount();
  ScheduleWakeAt(t0 + 250);
  // No timer is set, so only the wake can bring about a second idle read.
  td::RunFor(1000);
  ASSERT_EQ(readAt.size(), 2u);  // once at the start, once at the wake
  EXPECT_EQ(readAt[1] - t0, 250u);
}

// Wakes that fall due while a dialog is open wait for the idle read of the
// main loop: the dialog's loop lets time run on to its timer meanwhile.
LRESULT WakeInDialogProc(HWND dlg, UINT msg, WPARAM, LPARAM) {
  if (msg == WM_INITDIALOG) {
    ScheduleWakeAt(GetTickCount());        // due at once
    ScheduleWakeAt(GetTickCount() + 200);  // falls due inside the dialog
    // Later than both wakes, so the dialog can end only if a wake that is due, but cannot be
    // served yet, does not hold the clock at its own time.
    SetTimer(dlg, 1, 500);
    return 1;
  }
  if (msg == WM_TIMER) {
    EndDialog(dlg, 7);
    return 1;
  }
  return 0;
}

TEST_F(LoopTest, WakesDueInsideADialogLetTimeRunOnAndAreReadAfterIt) {
  static std::vector<std::uint32_t> readAt;
  // Tells the hook that the dialog has closed. The hook posts the quit only then, which is what
  // ends RunMainLoop.
  static std::optional<std::uint32_t> closedAt;
  readAt.clear();
  closedAt.reset();
  LRESULT result = 0;
  g_handler = [&](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_USER + 1) {
      result = DialogBox("SampleBox", h, WakeInDialogProc);
      closedAt = GetTickCount();
    }
    return std::nullopt;
  };
  const std::uint32_t t0 = GetTickCount();
  PostMessage(main_, WM_USER + 1, 0, 0);
  EXPECT_EQ(RunMainLoop(main_, nullptr,
                        [] {
                          readAt.push_back(GetTickCount());
                          if (closedAt) PostQuitMessage(5);
                          return false;
                        }),
            5);
  EXPECT_EQ(result, 7);
  ASSERT_TRUE(closedAt);
  EXPECT_EQ(*closedAt - t0, 500u);
  // One entry only: nothing was read at 0 or 200 while the dialog was open, and a single read
  // after it serves both wakes.
  EXPECT_EQ(readAt, std::vector<std::uint32_t>{*closedAt});

  // The same inside a driver run from a dialog's action.
  td::OnDialog("SampleBox", [](HWND dlg) {
    // Due at once but not to be served while the dialog is open; RunFor must still get through its
    // 300 ms instead of stopping at this wake.
    ScheduleWakeAt(GetTickCount());
    td::RunFor(300);
    EndDialog(dlg, 3);
  });
  const std::uint32_t t1 = GetTickCount();
  EXPECT_EQ(DialogBox("SampleBox", main_, nullptr), 3);
  EXPECT_EQ(GetTickCount() - t1, 300u);
}

// A dialog over the main window, a box over the dialog: the page timer of the
// main window and posted messages keep arriving two levels deep.
LRESULT NestedBoxProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_INITDIALOG) {
    SetTimer(dlg, 1, 1000);
    return 1;
  }
  if (msg == WM_TIMER) {
    // Stopped before the box opens, because the box's own loop delivers timers too: a second tick
    // would come back in here and open another box.
    KillTimer(dlg, 1);
    // The dialog's parent is the main window. The message is still queued when the box opens, so
    // it is the box's loop that delivers it.
    PostMessage(GetParent(dlg), WM_USER + 5, 0, 0);
    EXPECT_EQ(MessageBox(dlg, "Inner", "Warning", MB_RETRYCANCEL | MB_ICONSTOP), IDCANCEL);
    EndDialog(dlg, 42);
    return 1;
  }
  if (msg == WM_COMMAND && wParam == IDCANCEL) {
    EndDialog(dlg, 0);
    return 1;
  }
  return 0;
}

TEST_F(LoopTest, ModalLoopsTwoDeepDeliverEveryWindowsMessagesAndTimers) {
  std::vector<std::string> depths;
  g_handler = [&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // A box is listed from the moment it opens, so an empty list means the tick came while only
    // the dialog was up. Ticks at 400 and 800 count as "dialog", those at 1200, 1600, 2000, 2400
    // and 2800 as "box".
    if (msg == WM_TIMER) depths.push_back(td::MessageBoxesShown().empty() ? "dialog" : "box");
    if (msg == WM_USER + 5) depths.push_back("posted");
    return std::nullopt;
  };
  SetTimer(main_, 2, 400);
  // The delay counts from the opening of the box: it opens at 1000 and is answered at 3000.
  td::AnswerMessageBox(IDCANCEL, 2000);
  HWND ownerSeen = nullptr;
  td::OnDialog("SampleBox", [&](HWND dlg) {
    ownerSeen = GetParent(dlg);
    // While the dialog is open its owner is disabled; line by line below, the end of DialogBox
    // must enable it again.
    EXPECT_FALSE(IsWindowEnabled(main_));
    EXPECT_EQ(td::ActiveModalDialog(), dlg);
  });
  EXPECT_EQ(DialogBox("SampleBox", main_, NestedBoxProc), 42);
  EXPECT_EQ(ownerSeen, main_);
  EXPECT_TRUE(IsWindowEnabled(main_));
  ASSERT_EQ(td::MessageBoxesShown().size(), 1u);
  EXPECT_EQ(td::MessageBoxesShown()[0].caption, "Warning");
  EXPECT_EQ(td::MessageBoxesShown()[0].flags, MB_RETRYCANCEL | MB_ICONSTOP);
  // The box belongs to the dialog that opened it, not to the window beneath.
  EXPECT_NE(td::MessageBoxesShown()[0].owner, main_);
  // 1000 ms in the dialog (2 ticks), then 2000 ms in the box over it (5 ticks).
  EXPECT_EQ(depths,
            (std::vector<std::string>{"dialog", "dialog", "posted", "box", "box", "box", "box", "box"}));
}

TEST_F(LoopTest, UnscriptedBoxTakesItsFirstButtonAndIsRecorded) {
  // No answer has been scripted, so the box takes Yes, the first button of this set. The answer
  // scripted next serves the second box, which has no owner.
  EXPECT_EQ(
      MessageBox(main_, "Save current changes in (Untitled)?", "Vantu", MB_YESNOCANCEL | MB_ICONQUESTION),
      IDYES);
  td::AnswerMessageBox(IDNO);
  EXPECT_EQ(MessageBox(nullptr, "Again?", "Vantu", MB_YESNO), IDNO);
  ASSERT_EQ(td::MessageBoxesShown().size(), 2u);
  EXPECT_EQ(td::MessageBoxesShown()[0].owner, main_);
  EXPECT_EQ(td::MessageBoxesShown()[0].text, "Save current changes in (Untitled)?");
  EXPECT_EQ(td::MessageBoxesShown()[1].answer, IDNO);
}

// Adds a scratch directory and a filled-in dialog record to the loop tests. The process id in the
// directory's name keeps test processes running side by side apart, and the directory is removed
// before the base teardown.
class FileDialogTest : public LoopTest {
 protected:
  void SetUp() override {
    LoopTest::SetUp();
    dir_ = std::filesystem::temp_directory_path() / ("vantu-fd-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    rec_.owner = main_;
    rec_.filters = {
        {"Log Files (*.LOG)", "*.log"}, {"Text Files (*.TXT)", "*.txt"}, {"All Files (*.*)", "*.*"}};
    rec_.defaultExtension = "log";
    // The proposed file also sets the directory: a bare name given as an answer, such as "calls",
    // ends up in dir_.
    rec_.file = (dir_ / "DEFAULT.LOG").string();
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    LoopTest::TearDown();
  }
  std::filesystem::path dir_;
  FileDialogRecord rec_;
};

TEST_F(FileDialogTest, SaveAddsTheDefaultExtensionWhileTimersKeepFiring) {
  SetTimer(main_, 2, 1000);
  rec_.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  // Answered after 3500 ms, which leaves room for ticks at 1000, 2000 and 3000. The name has no
  // extension, so "calls" becomes "calls.log"; "old.log" and "missing.txt" in the tests below keep
  // their own.
  td::AnswerFileDialog("calls", 3500);
  ASSERT_TRUE(GetSaveFileName(rec_));
  EXPECT_EQ(rec_.file, (dir_ / "calls.log").string());
  EXPECT_EQ(rec_.fileTitle, "calls.log");
  EXPECT_EQ(MessagesOf(WM_TIMER, WM_TIMER).size(), 3u);
  ASSERT_EQ(td::FileDialogsShown().size(), 1u);
  EXPECT_TRUE(td::FileDialogsShown()[0].save);
  EXPECT_EQ(td::FileDialogsShown()[0].proposedFile, (dir_ / "DEFAULT.LOG").string());
  EXPECT_TRUE(td::MessageBoxesShown().empty());  // nothing to replace
}

TEST_F(FileDialogTest, SaveAsksBeforeReplacingAndNoOffersTheDialogAgain) {
  std::ofstream(dir_ / "old.log") << "x\n";
  rec_.flags = OFN_OVERWRITEPROMPT;
  // The scripted answers are used up in turn: the first dialog picks the existing file, the box
  // refuses to replace it, and the dialog that opens again is cancelled by nullopt, which makes
  // the whole call return false.
  td::AnswerFileDialog("old.log");
  td::AnswerMessageBox(IDNO);
  td::AnswerFileDialog(std::nullopt);
  EXPECT_FALSE(GetSaveFileName(rec_));
  ASSERT_EQ(td::MessageBoxesShown().size(), 1u);
  EXPECT_NE(td::MessageBoxesShown()[0].text.find("already exists"), std::string::npos);
  ASSERT_EQ(td::FileDialogsShown().size(), 2u);
  // The second dialog starts from the name just refused, not from DEFAULT.LOG.
  EXPECT_EQ(td::FileDialogsShown()[1].proposedFile, (dir_ / "old.log").string());
}

TEST_F(FileDialogTest, OpenAsksBeforeAcceptingAMissingFile) {
  rec_.flags = OFN_HIDEREADONLY | OFN_CREATEPROMPT;
  td::AnswerFileDialog("missing.txt");
  // Yes accepts the name although no such file is there, and the call succeeds without showing the
  // dialog again.
  td::AnswerMessageBox(IDYES);
  ASSERT_TRUE(GetOpenFileName(rec_));
  EXPECT_EQ(rec_.fileTitle, "missing.txt");
  ASSERT_EQ(td::MessageBoxesShown().size(), 1u);
  EXPECT_NE(td::MessageBoxesShown()[0].text.find("does not exist"), std::string::npos);
}

}  // namespace
