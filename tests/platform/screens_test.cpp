// Windows kept within reach of the screens there are, and windows that come
// up without taking the keyboard from another program.
#include "platform/screen_fit.h"
#include "tests/platform/test_window.h"

#include <gtest/gtest.h>

namespace td = testing_driver;

namespace {

// Checks the placement arithmetic first, then real windows and dialogs under the test driver. The
// table-driven cases hand a rectangle and a list of screens straight to PlaceOnScreens and need no
// window. The ScreenLayoutTest cases start from a shown main window, set a layout or make another
// program active, and read back where the window landed or who holds activation.
struct FitCase {
  const char* what;
  Rect window;
  Rect expected;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.what; }

// Two screens side by side, the right one lower and smaller.
const std::vector<Rect> kTwoScreens = {{0, 0, 1920, 1080}, {1920, 200, 3200, 1000}};

class PlaceOnScreensTest : public testing::TestWithParam<FitCase> {};

TEST_P(PlaceOnScreensTest, MovesOnlyWindowsMostlyOffTheScreens) {
  const FitCase& c = GetParam();
  const Rect r = PlaceOnScreens(c.window, kTwoScreens);
  // Only the corner is taken from the expected rectangle; the size is compared with the input
  // window, because a move must not resize it.
  EXPECT_EQ(r.left, c.expected.left);
  EXPECT_EQ(r.top, c.expected.top);
  EXPECT_EQ(r.right - r.left, c.window.right - c.window.left);
  EXPECT_EQ(r.bottom - r.top, c.window.bottom - c.window.top);
}

// A window with half its width showing stays (200 of 400 pixels), while one with 100 of 400 is
// moved. It goes just far enough to fit the nearest screen: 400 wide against the right edge 3200
// gives left 2800, and 300 high against the bottom 1080 gives top 780. A 1500 by 1000 window
// cannot fit the 1280 by 800 screen, so it takes that screen's top-left corner and overhangs.
INSTANTIATE_TEST_SUITE_P(
    Layouts, PlaceOnScreensTest,
    testing::Values(FitCase{"OnTheFirstScreen", {366, 250, 766, 550}, {366, 250, 766, 550}},
                    FitCase{"AcrossBothScreens", {1800, 300, 2200, 600}, {1800, 300, 2200, 600}},
                    FitCase{"HalfOffTheLeftEdge", {-200, 100, 200, 400}, {-200, 100, 200, 400}},
                    FitCase{"MostlyOffTheLeftEdge", {-300, 100, 100, 400}, {0, 100, 400, 400}},
                    FitCase{"OnAThirdMonitorThatIsGone", {3500, 300, 3900, 600}, {2800, 300, 3200, 600}},
                    FitCase{"FarBelowEverything", {100, 5000, 500, 5300}, {100, 780, 500, 1080}},
                    FitCase{"AboveTheLowerScreen", {2500, -400, 2900, 100}, {2500, 200, 2900, 500}},
                    FitCase{"LargerThanTheNearestScreen", {4000, 300, 5500, 1300}, {1920, 200, 3420, 1200}}),
    [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.what); });

TEST(PlaceOnScreensNoLayoutTest, WithoutScreensNothingMoves) {
  const Rect r = PlaceOnScreens(Rect{-5000, -5000, -4000, -4000}, {});
  EXPECT_EQ(r.left, -5000);
  EXPECT_EQ(r.top, -5000);
}

class ScreenLayoutTest : public testing::Test {
 protected:
  void SetUp() override {
    g_handler = nullptr;
    main_ = MakeSampleWindow();
  }
  HWND main_;
};

TEST_F(ScreenLayoutTest, SavedPlaceOnAScreenThatIsGoneComesOntoTheNearestOne) {
  td::SetScreens({{0, 0, 1024, 768}});
  EXPECT_EQ(GetScreenRects().size(), 1u);
  ASSERT_TRUE(MoveWindowOntoScreen(main_, 2500, 300));
  Rect r;
  ASSERT_TRUE(GetWindowRect(main_, &r));
  // Checking the right edge keeps the test independent of the window's width: it must end flush
  // with the screen, while the requested top is kept.
  EXPECT_EQ(r.right, 1024);
  EXPECT_EQ(r.top, 300);
  // A place that is on the screen is kept as asked, and a window shown there
  // reports it.
  ASSERT_TRUE(MoveWindowOntoScreen(main_, 40, 30));
  ASSERT_TRUE(GetWindowRect(main_, &r));
  EXPECT_EQ(r.left, 40);
  EXPECT_EQ(r.top, 30);
}

// The real screens when no layout is given.
TEST_F(ScreenLayoutTest, WithoutAGivenLayoutTheWindowSystemsScreensCount) {
  EXPECT_FALSE(GetScreenRects().empty());
}

TEST_F(ScreenLayoutTest, WindowShownWithoutActivatingLeavesTheOtherProgramItsKeyboard) {
  td::ActivateOtherProgram();
  ASSERT_TRUE(td::OtherProgramActive());
  EXPECT_EQ(GetActiveWindow(), nullptr);
  bool shown = false;
  td::OnDialog("SampleBox", [&](HWND dlg) {
    shown = IsWindowVisible(dlg);
    td::RunFor(10);
    EXPECT_TRUE(td::OtherProgramActive());
    EXPECT_NE(GetActiveWindow(), dlg);
    EndDialog(dlg, 1);
  });
  EXPECT_EQ(DialogBox("SampleBox", main_,
                      [](HWND dlg, UINT msg, WPARAM, LPARAM) -> LRESULT {
                        // The procedure shows the dialog itself, without activation; the next test
                        // passes no procedure and expects the same template to become active.
                        if (msg == WM_INITDIALOG) ShowWindow(dlg, SW_SHOWNOACTIVATE);
                        return 0;
                      }),
            1);
  EXPECT_TRUE(shown);
  td::RunFor(10);
  EXPECT_TRUE(td::OtherProgramActive());  // nor does its owner take it back after
}

TEST_F(ScreenLayoutTest, DialogShownAsUsualTakesTheKeyboard) {
  td::ActivateOtherProgram();
  td::OnDialog("SampleBox", [&](HWND dlg) {
    td::RunFor(10);
    EXPECT_EQ(GetActiveWindow(), dlg);
    EXPECT_FALSE(td::OtherProgramActive());
    EndDialog(dlg, 1);
  });
  EXPECT_EQ(DialogBox("SampleBox", main_, nullptr), 1);
}

}  // namespace
