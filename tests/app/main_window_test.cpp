/*
 * Runs the real main window through menus, keys, moves and closing, then reads the outcome from
 * the log rows, the dialogs shown, window rectangles and the settings file. Settings, screens,
 * dialog handlers and message box answers are put in place before the step that uses them, and
 * RunPending() or RunFor() lets queued work finish before a check. What the window remembers is
 * tested from both ends: some tests close it and read the file, others write the file and open the
 * window.
 */
#include "app/main_window.h"

#include "callerid/test_call.h"
#include "calllog/call_log.h"
#include "paging/page_queue.h"
#include "platform/column_header.h"
#include "platform/internal.h"
#include "platform/list_box_view.h"
#include "resources/resource_ids.h"
#include "settings/profile.h"
#include "tests/app/monitor_fixture.h"

#include <sys/stat.h>

#include <functional>
#include <utility>

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>

namespace td = testing_driver;
using Lines = std::vector<std::string>;

namespace {

using MainWindowTest = MonitorTest;

constexpr const char* kTestQuestion =
    "Vantu will now simulate an incoming call - current settings will be used.";

// The primary port is not open here, yet the test call runs all the way.
TEST_F(MainWindowTest, TestSettingsRunsACompleteCallWithoutAnOpenPort) {
  // A pager number is what makes the simulated call queue a page; the checks at the end look for
  // that page as well as for the log row.
  AddIni("[Paging Settings]\nPagerNo=5550100");
  Start();
  bool boxShown = false;
  td::OnDialog("IncomingCallBox10", [&](HWND box) {
    boxShown = td::Text(GetDlgItem(box, IDC_CALL_NUMBER)) == callerid::kTestCallNumber;
    // The call's handling goes on once its box is closed, so the row and the page are looked for
    // only afterwards.
    td::CloseWindow(box);
  });
  td::AnswerMessageBox(IDOK);
  td::ClickMenu(main, IDM_TEST_SETTINGS);
  td::RunPending();

  const auto& question = td::MessageBoxesShown().back();
  EXPECT_EQ(question.text, kTestQuestion);
  EXPECT_EQ(question.caption, "Message");
  EXPECT_EQ(question.flags, MB_OKCANCEL | MB_ICONINFORMATION);
  EXPECT_TRUE(boxShown);
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_NE(Rows()[0].find(std::string("\t") + callerid::kTestCallNumber + "\t" + callerid::kTestCallName),
            std::string::npos)
      << Rows()[0];
  // An ASSERT, so that the first queue entry is read only when there is one.
  ASSERT_EQ(pendingPages, 1);
  EXPECT_STREQ(PageQueue[0].numberText, callerid::kTestCallNumber);
  EXPECT_EQ(LogDirty, 1);
}

TEST_F(MainWindowTest, TestSettingsCancelledChangesNothing) {
  Start();
  td::AnswerMessageBox(IDCANCEL);
  td::ClickMenu(main, IDM_TEST_SETTINGS);
  td::RunFor(1000);
  EXPECT_EQ(BoxTexts(), (Lines{kTestQuestion}));
  EXPECT_TRUE(td::DialogsOpened().empty());
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(pendingPages, 0);
  EXPECT_EQ(LogDirty, 0);
}

TEST_F(MainWindowTest, AboutBoxClosesOnOkEnterEscapeAndItsCloseBox) {
  Start();
  const std::pair<const char*, std::function<void(HWND)>> ways[] = {
      {"OK", [](HWND box) { td::Click(GetDlgItem(box, IDOK)); }},
      {"Enter", [](HWND box) { td::PressKey(box, VK_RETURN); }},
      {"Escape", [](HWND box) { td::PressKey(box, VK_ESCAPE); }},
      {"close box", [](HWND box) { td::CloseWindow(box); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.first);
    const auto& close = way.second;
    bool closed = false;
    td::OnDialog("AboutBox", [&](HWND box) {
      EXPECT_EQ(GetWindowText(box), "About Vantu");
      close(box);
      // Lets the close take effect while still inside the handler, so that closed tells whether
      // this way worked by itself.
      td::RunPending();
      closed = !IsWindow(box) || !td::Visible(box);
      // A way that failed is recorded first and the box then closed with OK, so it cannot stay up
      // and block the ways still to be tried.
      if (!closed) td::Click(GetDlgItem(box, IDOK));
    });
    td::ClickMenu(main, IDM_ABOUT);
    td::RunPending();
    EXPECT_TRUE(closed);
    EXPECT_EQ(td::ActiveModalDialog(), nullptr);
  }
}

TEST_F(MainWindowTest, ExitAsksAboutUnsavedRowsAndCancelKeepsTheWindow) {
  Start();
  AppendLogRow(main, "row");
  td::AnswerMessageBox(IDCANCEL);
  td::ClickMenu(main, IDM_EXIT);
  td::RunPending();
  EXPECT_EQ(BoxTexts(), (Lines{"Save current changes in DEFAULT.LOG?"}));
  EXPECT_TRUE(IsWindow(main));

  // The row is still unsaved after Cancel, so the second exit asks again. No lets the window close
  // without writing the log, hence no file at the end.
  td::AnswerMessageBox(IDNO);
  td::ClickMenu(main, IDM_EXIT);
  td::RunPending();
  EXPECT_FALSE(IsWindow(main));
  EXPECT_FALSE(FileExists(DataFile("DEFAULT.LOG")));
}

TEST_F(MainWindowTest, ShutdownWritesPlaceAndRememberedForwardFlags) {
  AddIni("[Paging Settings]\nFrwdLocalTemp=0\nFrwdOutTemp=1\nFrwdPrivateTemp=0");
  Start();
  td::MoveWindowByUser(main, 120, 90);
  // Emptied after Start() has read it, so the values found later can only come from the shutdown,
  // with the forward flags taken from memory.
  WriteBytes(root + "/config/vantu/VANTU.INI", "");  // only what shutdown writes is left
  td::CloseWindow(main);
  td::RunPending();
  EXPECT_FALSE(IsWindow(main));
  EXPECT_EQ(IniValue("Positions", "MainLeft"), "120");
  EXPECT_EQ(IniValue("Positions", "MainTop"), "90");
  EXPECT_EQ(IniValue("Paging Settings", "FrwdLocalTemp"), "0");
  EXPECT_EQ(IniValue("Paging Settings", "FrwdOutTemp"), "1");
  EXPECT_EQ(IniValue("Paging Settings", "FrwdPrivateTemp"), "0");
}

// Each settings write flushes the file and its folder to the disk, slow on a
// slow disk: a shutdown that changes no setting writes nothing.
TEST_F(MainWindowTest, ShutdownThatChangesNothingLeavesTheSettingsFileAlone) {
  const std::string ini = root + "/config/vantu/VANTU.INI";
  Start();
  td::CloseWindow(main);  // writes the place and flags once
  td::RunPending();
  const std::string written = ReadBytes(ini);
  // Both runs share one process, so the log's state is reset by hand before the second window
  // starts.
  calllog::ResetLogState();
  Start();
  WriteBytes(ini, written);  // as the first shutdown left it
  struct stat before {};
  ASSERT_EQ(stat(ini.c_str(), &before), 0);
  td::CloseWindow(main);
  td::RunPending();
  EXPECT_FALSE(IsWindow(main));
  struct stat after {};
  ASSERT_EQ(stat(ini.c_str(), &after), 0);
  // Settings are written by replacing the file, which gives the path a new inode even when the
  // bytes are the same. Comparing inodes therefore catches a needless write that comparing
  // contents would miss.
  EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
}

Rect RectOf(HWND hwnd) {
  Rect r{};
  GetWindowRect(hwnd, &r);
  return r;
}

// A month of calls wants a bigger window: the list fills what the window
// gains, and the status line and the paging switch keep to its edges.
TEST_F(MainWindowTest, ResizedWindowGrowsTheListAndKeepsTheBottomLineToTheEdges) {
  Start();
  AddLogRows(std::vector<std::string>(100, "04/18/26\t 7:26 pm\t555-1234\tJONES"));
  td::RunPending();
  // The order matters below: 0 is the window, 1 the call list, 2 the status line and 3 the paging
  // button.
  auto parts = [this] {
    return std::vector<Rect>{RectOf(main), RectOf(GetDlgItem(main, IDC_LOG_LIST)),
                             RectOf(GetDlgItem(main, IDC_STATUS)),
                             RectOf(GetDlgItem(main, IDC_PAGING_BUTTON))};
  };
  const std::vector<Rect> before = parts();
  int width = 0, height = 0;
  ASSERT_TRUE(GetNormalWindowSize(main, &width, &height));
  ASSERT_TRUE(SizeWindowTo(main, width + 300, height + 240));
  td::RunPending();
  const std::vector<Rect> after = parts();
  const auto w = [](const Rect& r) { return r.right - r.left; };
  const auto h = [](const Rect& r) { return r.bottom - r.top; };
  EXPECT_EQ(w(after[0]), w(before[0]) + 300);
  EXPECT_EQ(w(after[1]), w(before[1]) + 300) << "the list fills the width";
  // The list's height is cut to whole rows, so it may fall a little short of the 240 gained;
  // anything above 220 passes.
  EXPECT_GT(h(after[1]), h(before[1]) + 240 - 20) << "and the height, to whole rows";
  EXPECT_LE(after[1].bottom, after[2].top) << "above the status line";
  // The distance between the two bottom edges is compared before and after, which holds whatever
  // the frame or font measures.
  EXPECT_EQ(after[0].bottom - after[2].bottom, before[0].bottom - before[2].bottom)
      << "status line to the bottom";
  EXPECT_EQ(w(after[2]), w(before[2]) + 300) << "the status line widens";
  EXPECT_EQ(after[0].right - after[3].right, before[0].right - before[3].right)
      << "paging switch to the corner";
  EXPECT_EQ(after[0].bottom - after[3].bottom, before[0].bottom - before[3].bottom);

  // Never smaller than the layout it was drawn for.
  SizeWindowTo(main, 50, 50);
  td::RunPending();
  int least = 0, lowest = 0;
  GetNormalWindowSize(main, &least, &lowest);
  // The request for 50 by 50 must end at the size the window opened with, which makes the opening
  // size the lower limit in both directions.
  EXPECT_EQ(least, width);
  EXPECT_EQ(lowest, height);
  EXPECT_EQ(parts()[1].right - parts()[1].left, w(before[1]));
}

// The size is remembered with the place; without one the template's size is
// the window's.
TEST_F(MainWindowTest, SizeIsRememberedWithThePlace) {
  Start();
  int width = 0, height = 0;
  GetNormalWindowSize(main, &width, &height);
  ASSERT_TRUE(SizeWindowTo(main, width + 111, height + 77));
  td::CloseWindow(main);
  td::RunPending();
  EXPECT_EQ(IniValue("Positions", "MainWidth"), std::to_string(width + 111));
  EXPECT_EQ(IniValue("Positions", "MainHeight"), std::to_string(height + 77));

  // A fresh fixture, with the size handed over through AddIni(), tests the reading apart from the
  // writing checked above.
  TearDown();
  SetUp();
  AddIni("[Positions]\nMainWidth=" + std::to_string(width + 111) +
         "\nMainHeight=" + std::to_string(height + 77));
  Start();
  int again = 0, againHeight = 0;
  GetNormalWindowSize(main, &again, &againHeight);
  EXPECT_EQ(again, width + 111);
  EXPECT_EQ(againHeight, height + 77);
}

TEST_F(MainWindowTest, PlaceOffTheScreensComesOntoTheNearestAndIsWrittenAsItIs) {
  // Left, top, right and bottom of two screens side by side. A left edge of 4000 lies beyond both,
  // so the window is pushed back until its right edge meets 2048, while its top of 200 fits and
  // stays.
  td::SetScreens({{0, 0, 1024, 768}, {1024, 0, 2048, 768}});
  AddIni("[Positions]\nMainLeft=4000\nMainTop=200");  // a third monitor, unplugged
  Start();
  Rect rect{};
  GetWindowRect(main, &rect);
  EXPECT_EQ(rect.right, 2048);
  EXPECT_EQ(rect.top, 200);
  td::CloseWindow(main);
  td::RunPending();
  // The place saved is where the window really stood, not the 4000 it was given.
  EXPECT_EQ(IniValue("Positions", "MainLeft"), std::to_string(rect.left));
  EXPECT_EQ(IniValue("Positions", "MainTop"), "200");
}

TEST_F(MainWindowTest, MinimizeWritesThePlaceAndShutdownKeepsIt) {
  Start();
  td::MoveWindowByUser(main, 130, 140);
  td::MinimizeWindow(main);
  td::RunPending();
  EXPECT_TRUE(IsIconic(main));
  EXPECT_EQ(IniValue("Positions", "MainLeft"), "130");
  EXPECT_EQ(IniValue("Positions", "MainTop"), "140");

  // Changed behind the window's back after the minimize. If the shutdown wrote the place of a
  // minimized window, the 7 would be overwritten.
  WritePrivateProfileString("Positions", "MainLeft", "7", "VANTU.INI");
  td::CloseWindow(main);
  td::RunPending();
  EXPECT_FALSE(IsWindow(main));
  EXPECT_EQ(IniValue("Positions", "MainLeft"), "7");
}

// Kept outside the test because a window procedure is a plain function and cannot capture the
// test's variables.
WindowProc MainProc = nullptr;
std::vector<std::pair<WPARAM, LPARAM>> CommandsSeen;
// Notes each WM_COMMAND and passes every message on, so the window still acts on the command and
// the paging button can be checked too.
LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) CommandsSeen.emplace_back(wParam, lParam);
  return CallWindowProc(MainProc, window, message, wParam, lParam);
}

// Alt+P comes through the accelerator table as command 203, once, and
// switches paging off (no page pending: nothing is asked).
TEST_F(MainWindowTest, AltPReachesTheWindowAsTheTogglePagingCommand) {
  Start();
  MainProc = SetWindowProc(main, RecordingProc);
  CommandsSeen.clear();
  td::PressKey(main, 'P', td::Alt);
  td::RunFor(1000);
  // The window's own procedure is put back before the checks. The list must hold exactly one
  // entry, so a command delivered twice fails as surely as one that never came.
  SetWindowProc(main, MainProc);
  EXPECT_EQ(CommandsSeen, (std::vector<std::pair<WPARAM, LPARAM>>{{IDM_TOGGLE_PAGING, 1}}));
  EXPECT_EQ(td::Text(GetDlgItem(main, IDC_PAGING_BUTTON)), "OFF");
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_TRUE(td::DialogsOpened().empty());
  EXPECT_TRUE(IsWindow(main));
}

TEST_F(MainWindowTest, HelpMenuUsesTheViewerAndShutdownClosesIt) {
  Start();
  td::ClickMenu(main, IDM_HELP_CONTENTS);
  td::RunPending();
  // An ASSERT, since the topic and text read next need a viewer that is showing.
  ASSERT_TRUE(td::HelpVisible());
  EXPECT_EQ(td::HelpTopicShown(), 1);
  EXPECT_NE(td::HelpText().find("call log"), std::string::npos) << td::HelpText();

  td::ClickMenu(main, IDM_HELP_SEARCH);
  td::RunPending();
  EXPECT_TRUE(td::HelpSearchVisible());

  td::CloseWindow(main);
  td::RunPending();
  EXPECT_FALSE(td::HelpVisible());
}

}  // namespace

namespace {

// A size saved on a larger screen, or at another scale, comes back whole on
// the screen's usable area; the Incoming Call box's place likewise.
TEST_F(MainWindowTest, SavedSizeLargerThanTheScreenIsFittedToIt) {
  td::SetScreens({{0, 24, 1280, 1024}});  // a panel above
  // The usable area is 1280 wide and 1000 high, from 24 down to 1024, so a saved 2000 by 1400 fits
  // neither way. The result must lie wholly inside it and still be over 1000 wide.
  AddIni("[Positions]\nMainLeft=300\nMainTop=200\nMainWidth=2000\nMainHeight=1400");
  Start();
  Rect rect{};
  ASSERT_TRUE(GetWindowRect(main, &rect));
  EXPECT_GE(rect.left, 0);
  EXPECT_GE(rect.top, 24);
  EXPECT_LE(rect.right, 1280);
  EXPECT_LE(rect.bottom, 1024);
  EXPECT_GT(rect.right - rect.left, 1000) << "shrunk to the screen, not to its template";
}

TEST_F(MainWindowTest, ClosedMaximizedItKeepsItsRestoredPlaceAndSize) {
  Start();
  td::MoveWindowByUser(main, 130, 140);
  SizeWindowTo(main, 600, 400);
  // Maximized only after the move and the resize, so the values saved must be the 130, 140, 600
  // and 400 from before, with the maximized state kept apart as a flag.
  ShowWindow(main, SW_SHOWMAXIMIZED);
  td::RunPending();
  ASSERT_TRUE(IsZoomed(main));
  td::CloseWindow(main);
  td::RunPending();
  EXPECT_EQ(IniValue("Positions", "MainLeft"), "130");
  EXPECT_EQ(IniValue("Positions", "MainTop"), "140");
  EXPECT_EQ(IniValue("Positions", "MainWidth"), "600");
  EXPECT_EQ(IniValue("Positions", "MainHeight"), "400");
  EXPECT_EQ(IniValue("Positions", "MainMaximized"), "1");
}

TEST_F(MainWindowTest, SavedMaximizedItOpensMaximizedOverItsRestoredSize) {
  AddIni("[Positions]\nMainLeft=130\nMainTop=140\nMainWidth=600\nMainHeight=400\nMainMaximized=1");
  Start();
  EXPECT_TRUE(IsZoomed(main));
  int width = 0, height = 0;
  // Gives the restored size even while the window is maximized, which shows that the saved size
  // was not lost under the full-screen one.
  GetNormalWindowSize(main, &width, &height);
  EXPECT_EQ(width, 600);
  EXPECT_EQ(height, 400);
}

// Finds the widget behind the list's window handle by comparing the handle stored as a property on
// each widget. The cast is unchecked and relies on that control being drawn by a ListBoxView; null
// means that no widget carries the handle.
platform::internal::ListBoxView* ListView(HWND main) {
  for (QWidget* w : QApplication::allWidgets())
    if (w->property("vantu_hwnd").value<void*>() == GetDlgItem(main, IDC_LOG_LIST))
      return static_cast<platform::internal::ListBoxView*>(w);
  return nullptr;
}

// The headings sit above the rows, inside the list's frame, each where its
// column's text starts, and follow the tab stops when they change.
TEST_F(MainWindowTest, TheCallListsColumnsHaveHeadingsAtTheirTabStops) {
  AddIni("[Private]\nTabStops=60,100,170\n");
  Start();
  platform::internal::ListBoxView* list = ListView(main);
  ASSERT_NE(list, nullptr);
  platform::internal::ColumnHeader* header = platform::internal::ColumnHeader::of(list);
  ASSERT_NE(header, nullptr);
  EXPECT_TRUE(header->isVisible());
  // QRect::bottom() is the last row of pixels inside the rectangle, so the list's first pixel
  // below the header is one further down.
  EXPECT_EQ(header->geometry().bottom() + 1, list->viewport()->geometry().top());  // no row beneath it
  // Whole rows below it still, as many as fit.
  EXPECT_EQ(list->viewport()->height() % list->rowHeight(), 0);
  EXPECT_GE(list->visibleRows(), 5);

  // Tab stops count quarters of the average character width: a stop at 60 lies 15 characters from
  // the first column, one at 170 lies 42.5. One pixel either way is allowed for rounding.
  const double quarter = platform::internal::AverageCharWidth(list->font()) / 4.0;
  // Three tab stops make four columns, the first of which starts at the text's own left edge, so
  // the others are measured from there.
  const std::vector<int> starts = list->columnStarts(4);
  ASSERT_EQ(starts.size(), 4u);
  EXPECT_NEAR(starts[1] - starts[0], 60 * quarter, 1.0);
  EXPECT_NEAR(starts[3] - starts[0], 170 * quarter, 1.0);
  const int stops[3] = {40, 80, 120};
  ListBox_SetTabStops(GetDlgItem(main, IDC_LOG_LIST), stops);
  // Still measured from the old first column, which new stops do not move; the last column must
  // now start 120 quarters, or 30 characters, from it.
  EXPECT_NEAR(list->columnStarts(4)[3] - starts[0], 120 * quarter, 1.0);

  // Drawn: the headings' text shows in the strip.
  QImage strip = header->grab().toImage();
  bool dark = false;
  // Stops at the first pixel with a grey value below 80, which is taken as a piece of heading
  // text; a strip left blank in a light colour has none.
  for (int x = 0; x < strip.width() && !dark; ++x)
    for (int y = 0; y < strip.height() && !dark; ++y) dark = qGray(strip.pixel(x, y)) < 80;
  EXPECT_TRUE(dark);
}

}  // namespace
