// Windows from templates, their controls, and keyboard and mouse input as a
// user gives it.
#include "platform/list_box_view.h"
#include "tests/platform/test_window.h"
#include "tests/support/widget_of.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QStaticText>
#include <QStyleOptionSlider>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cmath>

namespace td = testing_driver;

namespace {

class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    g_handler = nullptr;
    main_ = MakeSampleWindow();
    list_ = GetDlgItem(main_, IDC_SAMPLE_LIST);
    button_ = GetDlgItem(main_, IDC_SAMPLE_BUTTON);
  }
  void TearDown() override { g_handler = nullptr; }
  std::vector<Received> Of(UINT message) {
    std::vector<Received> out;
    for (const Received& r : g_received)
      if (r.message == message) out.push_back(r);
    return out;
  }
  HWND main_, list_, button_;
};

int ClientWidth(HWND w) {
  Rect r;
  GetWindowRect(w, &r);
  return r.right - r.left;
}

TEST_F(WindowTest, SizesFollowTheTemplateFontsDialogUnits) {
  QFontMetrics fm(QFont("DejaVu Sans", 8));
  const int baseX =
      (fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2;
  Rect panel;  // the shaded panel covers the whole client area
  GetWindowRect(GetDlgItem(main_, -1), &panel);
  EXPECT_NEAR(panel.right - panel.left, 239 * baseX / 4.0, 1.0);
  EXPECT_NEAR(panel.bottom - panel.top, 122 * fm.height() / 8.0, 1.0);
  Rect button;
  GetWindowRect(button_, &button);
  EXPECT_NEAR(button.right - button.left, 30 * baseX / 4.0, 1.0);
  EXPECT_NEAR(button.bottom - button.top, 14 * fm.height() / 8.0, 1.0);
  Rect win;
  GetWindowRect(main_, &win);
  EXPECT_GT(win.bottom - win.top, 122 * fm.height() / 8.0);  // the menu bar sits above the client area

  // The same template at 12 and 36 point grows with its font.
  int widths[2];
  const char* names[] = {"SampleSmall", "SampleBig"};
  for (int i = 0; i < 2; ++i) {
    td::OnDialog(names[i], [&widths, i](HWND dlg) {
      widths[i] = ClientWidth(dlg);
      EXPECT_EQ(td::Text(GetDlgItem(dlg, 302)), "555-1234");
      EndDialog(dlg, 0);
    });
    DialogBox(names[i], main_, [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
  }
  EXPECT_GT(widths[0], ClientWidth(main_) * 88 / 239);
  EXPECT_GT(widths[1], widths[0] * 2);
}

platform::internal::ListBoxView* ListWidgetOf(HWND list) {
  return dynamic_cast<platform::internal::ListBoxView*>(test_support::WidgetOf(list));
}

// The call list above the status frame: with its own font it shows whole rows
// of at least ten dialog units and stays clear of the frame.
TEST_F(WindowTest, VariablePitchListShowsWholeRowsAboveTheStatusFrame) {
  ListBox_UseVariablePitchFont(list_);
  for (int i = 0; i < 30; ++i) ListBox_AddString(list_, "01/02/99\t 9:05 am\t555-1234\tSMITH JOHN");
  td::RunPending();
  const double unitY = QFontMetrics(QFont("DejaVu Sans", 8)).height() / 8.0;
  auto px = [unitY](int du) { return static_cast<int>(std::lround(du * unitY)); };
  Rect panel, list;
  GetWindowRect(GetDlgItem(main_, -1), &panel);
  GetWindowRect(list_, &list);
  EXPECT_LE(list.bottom, panel.top + px(104));  // the status frame's top edge

  platform::internal::ListBoxView* widget = ListWidgetOf(list_);
  ASSERT_NE(widget, nullptr);
  const int row = widget->showRow(0).height();
  EXPECT_GE(row, px(10));
  EXPECT_EQ(widget->showRow(1).top(), row);
  EXPECT_EQ(widget->viewport()->height() % row, 0)
      << "viewport " << widget->viewport()->height() << ", row " << row;
  EXPECT_LT(panel.top + px(4) + px(106) - list.bottom, row);  // as many rows as the template's height holds
}

std::pair<int, int> FrameTopLeft(HWND w) {
  Rect r;
  EXPECT_TRUE(GetWindowRect(w, &r));
  return {r.left, r.top};
}

LRESULT PlaceAtInitProc(HWND dlg, UINT msg, WPARAM, LPARAM) {
  if (msg == WM_INITDIALOG) MoveWindowTo(dlg, 208, 175);  // before it is shown
  return 0;
}

// The frame's top-left goes where it is asked, hidden or shown, so a place
// read back and restored next time stays put.
TEST_F(WindowTest, MovedFramesLandWhereAskedHiddenOrShown) {
  for (auto at : {std::pair{366, 250}, std::pair{-40, -12}, std::pair{0, 0}}) {
    MoveWindowTo(main_, at.first, at.second);
    EXPECT_EQ(FrameTopLeft(main_), at);
    td::RunPending();
    EXPECT_EQ(FrameTopLeft(main_), at);
  }

  HWND hidden = CreateWindowFromTemplate("SampleWindow", nullptr);
  MoveWindowTo(hidden, 120, 90);
  EXPECT_EQ(FrameTopLeft(hidden), std::pair(120, 90));
  ShowWindow(hidden, SW_SHOWNORMAL);
  MoveWindowTo(hidden, 130, 95);  // before the frame has settled
  td::RunPending();
  EXPECT_EQ(FrameTopLeft(hidden), std::pair(130, 95));
  DestroyWindow(hidden);

  std::pair<int, int> shownAt, movedTo;
  td::OnDialog("SampleBox", [&](HWND dlg) {
    td::RunPending();
    shownAt = FrameTopLeft(dlg);
    MoveWindowTo(dlg, 300, 40);
    td::RunPending();
    movedTo = FrameTopLeft(dlg);
    EndDialog(dlg, 0);
  });
  DialogBox("SampleBox", main_, PlaceAtInitProc);
  EXPECT_EQ(shownAt, std::pair(208, 175));
  EXPECT_EQ(movedTo, std::pair(300, 40));
}

TEST_F(WindowTest, CloseBoxAltF4AndMinimizeReachTheProcedure) {
  bool refuse = true;
  g_handler = [&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_CLOSE && refuse) return 0;
    return std::nullopt;
  };
  td::CloseWindow(main_);
  SetFocus(list_);
  td::PressKey(list_, VK_F4, td::Alt);
  EXPECT_EQ(Of(WM_CLOSE).size(), 2u);
  EXPECT_TRUE(IsWindow(main_));

  td::MinimizeWindow(main_);
  ASSERT_EQ(Of(WM_SYSCOMMAND).size(), 3u);
  EXPECT_EQ(Of(WM_SYSCOMMAND)[2].wParam, SC_MINIMIZE);
  EXPECT_TRUE(IsIconic(main_));
  ShowWindow(main_, SW_SHOWMAXIMIZED);
  EXPECT_FALSE(IsIconic(main_));

  refuse = false;
  td::CloseWindow(main_);  // DefWindowProc destroys it
  EXPECT_FALSE(IsWindow(main_));
  EXPECT_EQ(Of(WM_DESTROY).size(), 1u);
}

// The subclass procedure sees every key first; the list's own procedure then
// moves the selection and its notifications reach the window.
WindowProc g_listOriginal;
std::vector<WPARAM> g_listKeys;
LRESULT ListSubclass(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_KEYDOWN) {
    g_listKeys.push_back(wParam);
    if (wParam == VK_TAB) SetFocus(GetDlgItem(GetParent(h), IDC_SAMPLE_BUTTON));
  }
  return CallWindowProc(g_listOriginal, h, msg, wParam, lParam);
}

TEST_F(WindowTest, SubclassedListSeesKeysAndKeepsItsNativeKeyboard) {
  for (const char* row : {"01/02/99\t 9:05 am\t555-1234\tSMITH JOHN", "row 2", "row 3"})
    ListBox_AddString(list_, row);
  ListBox_SetCurSel(list_, 0);
  g_listKeys.clear();
  g_listOriginal = SetWindowProc(list_, ListSubclass);
  ASSERT_NE(g_listOriginal, nullptr);
  SetFocus(list_);
  g_received.clear();

  td::PressKey(main_, VK_DOWN);  // goes to the control with the focus
  td::PressKey(list_, VK_DOWN);
  td::PressKey(list_, VK_RETURN);
  EXPECT_EQ(ListBox_GetCurSel(list_), 2);
  EXPECT_EQ(g_listKeys, (std::vector<WPARAM>{VK_DOWN, VK_DOWN, VK_RETURN}));
  auto commands = Of(WM_COMMAND);
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].wParam, static_cast<WPARAM>(IDC_SAMPLE_LIST));
  EXPECT_EQ(commands[0].lParam, LBN_SELCHANGE);

  td::PressKey(list_, VK_TAB);  // the main window has no Tab navigation of its own
  EXPECT_EQ(GetFocus(), button_);

  g_received.clear();
  td::DoubleClickListRow(list_, 1);
  EXPECT_EQ(ListBox_GetCurSel(list_), 1);
  bool dblclk = false;
  for (const Received& r : Of(WM_COMMAND))
    dblclk = dblclk || (r.wParam == IDC_SAMPLE_LIST && r.lParam == LBN_DBLCLK);
  EXPECT_TRUE(dblclk);
  EXPECT_EQ(ListBox_GetText(list_, 0), "01/02/99\t 9:05 am\t555-1234\tSMITH JOHN");
}

// A list of years of calls: the selected row is scrolled into view, a click
// lands on the row under it wherever the list is scrolled, and the keys move
// by rows and pages.
TEST_F(WindowTest, LongListKeepsTheSelectionInViewAndMovesByPages) {
  std::vector<std::string> rows;
  for (int i = 0; i < 100000; ++i) rows.push_back("row " + std::to_string(i));
  ListBox_AddStrings(list_, rows);
  ListBox_AddString(list_, "last");
  ASSERT_EQ(ListBox_GetCount(list_), 100001);
  EXPECT_EQ(ListBox_GetText(list_, 99999), "row 99999");
  ListBox_SetCurSel(list_, 100000);
  platform::internal::ListBoxView* widget = ListWidgetOf(list_);
  ASSERT_NE(widget, nullptr);
  const int shown = widget->visibleRows();
  EXPECT_EQ(widget->verticalScrollBar()->value(), 100001 - shown);

  td::SelectListRow(list_, 5);
  EXPECT_EQ(ListBox_GetCurSel(list_), 5);
  EXPECT_EQ(widget->verticalScrollBar()->value(), 5);
  td::SelectListRow(list_, 7);  // now in view: clicked where it is drawn
  EXPECT_EQ(ListBox_GetCurSel(list_), 7);

  SetFocus(list_);
  td::PressKey(list_, VK_NEXT);
  EXPECT_EQ(ListBox_GetCurSel(list_), 7 + shown - 1);
  td::PressKey(list_, VK_END);
  EXPECT_EQ(ListBox_GetCurSel(list_), 100000);
  td::PressKey(list_, VK_UP);
  EXPECT_EQ(ListBox_GetCurSel(list_), 99999);
  td::PressKey(list_, VK_HOME);
  EXPECT_EQ(ListBox_GetCurSel(list_), 0);
  EXPECT_EQ(widget->verticalScrollBar()->value(), 0);
  td::PressKey(list_, VK_UP);  // stays on the first row
  EXPECT_EQ(ListBox_GetCurSel(list_), 0);

  ListBox_ResetContent(list_);
  EXPECT_EQ(ListBox_GetCount(list_), 0);
  EXPECT_EQ(ListBox_GetCurSel(list_), -1);
}

// The rightmost column of the viewport, counted from its left edge, where the
// row at y is drawn in anything but the background; -1 for none.
int RightmostInk(platform::internal::ListBoxView* widget, const QRect& row) {
  const QImage image = widget->viewport()->grab().toImage();
  const QRgb background = widget->palette().color(QPalette::Base).rgb();
  for (int x = image.width() - 1; x >= 0; --x)
    for (int y = row.top(); y <= row.bottom(); ++y)
      if (image.pixel(x, y) != background) return x;
  return -1;
}

// A row wider than the list: the list scrolls sideways, by bar or by arrow
// key, as far as the row's end; its width follows the tab stops and is
// forgotten when the list is emptied.
TEST_F(WindowTest, WideRowsScrollSidewaysToTheirEnd) {
  ListBox_UseVariablePitchFont(list_);
  const int stops[] = {47, 92, 156};
  ListBox_SetTabStops(list_, stops);
  platform::internal::ListBoxView* widget = ListWidgetOf(list_);
  ASSERT_NE(widget, nullptr);
  QScrollBar* across = widget->horizontalScrollBar();
  ListBox_AddString(list_, "01/02/99\t 9:05 am\t555-1234\tSMITH JOHN");
  td::RunPending();
  EXPECT_EQ(across->maximum(), 0);  // a call row fits

  const std::string paged = "     Paged 555-123-4567 with 000*555*4567*0102*0905*1234567890*1234567890#.";
  ListBox_AddString(list_, paged);
  td::RunPending();
  const int range = across->maximum();
  ASSERT_GT(range, 0);
  EXPECT_TRUE(across->isVisible());
  const QRect wide = widget->showRow(1);
  const int width = widget->viewport()->width();
  EXPECT_GE(RightmostInk(widget, wide), width - 3);  // cut at the edge
  SetFocus(list_);
  td::PressKey(list_, VK_RIGHT);
  EXPECT_EQ(across->value(), across->singleStep());
  across->setValue(across->maximum());
  const int end = RightmostInk(widget, wide);
  EXPECT_LT(end, width - 1);  // the row ends inside the list
  EXPECT_GT(end, width - 3 * QFontMetrics(widget->font()).averageCharWidth());

  ListBox_ResetContent(list_);
  td::RunPending();
  EXPECT_EQ(across->maximum(), 0);
  EXPECT_EQ(across->value(), 0);
  ListBox_AddStrings(list_, {paged});  // as a log file is read
  EXPECT_EQ(across->maximum(), range);

  // Stops moved past the list's edge push the last column out of view.
  ListBox_ResetContent(list_);
  ListBox_AddString(list_, "01/02/99\t 9:05 am\t555-1234\tSMITH JOHN");
  const int farStops[] = {47, 92, 260};
  ListBox_SetTabStops(list_, farStops);
  td::RunPending();
  EXPECT_GT(across->maximum(), 0);
}

// The selected last row stays wholly in view when a row wider than the list
// brings the horizontal bar, which takes its height from the rows: the bar
// coming with the newest row, or with the rows of a log read before the
// window took its size.
TEST_F(WindowTest, TheSelectedLastRowStaysInViewWhenTheSidewaysBarAppears) {
  const std::string narrow = "01/02/99\t 9:05 am\t555-1234\tSMITH JOHN";
  const std::string wide = "     Paged 555-123-4567 with 000*555*4567*0102*0905*1234567890*1234567890#.";
  ListBox_UseVariablePitchFont(list_);
  platform::internal::ListBoxView* widget = ListWidgetOf(list_);
  ASSERT_NE(widget, nullptr);
  const auto lastRowWhollyShown = [&] {
    const int top = widget->verticalScrollBar()->value();
    const int bottom = (ListBox_GetCurSel(list_) - top + 1) * widget->rowHeight();
    return ListBox_GetCurSel(list_) == ListBox_GetCount(list_) - 1 && ListBox_GetCurSel(list_) >= top &&
           bottom <= widget->viewport()->height();
  };
  struct Case {
    const char* what;
    std::vector<std::string> before;  // read as a log is
    std::string newest;               // "" for none
  };
  const std::vector<std::string> many(40, narrow);
  std::vector<std::string> manyThenWide = many;
  manyThenWide.push_back(wide);
  const Case cases[] = {
      {"a new call's row is the wide one", many, wide},
      {"a wide row further up, then a new call", manyThenWide, narrow},
      {"the log's last row is the wide one", manyThenWide, ""},
  };
  for (const Case& c : cases) {
    ListBox_ResetContent(list_);
    td::RunPending();
    ASSERT_FALSE(widget->horizontalScrollBar()->isVisible()) << c.what;
    std::vector<std::string> rows = c.before;
    ListBox_AddStrings(list_, rows);
    if (!c.newest.empty()) ListBox_AddString(list_, c.newest);
    ListBox_SetCurSel(list_, ListBox_GetCount(list_) - 1);
    td::RunPending();
    EXPECT_TRUE(widget->horizontalScrollBar()->isVisible()) << c.what;
    EXPECT_TRUE(lastRowWhollyShown()) << c.what;
  }
}

// The list as it is on the screen now: what its paints so far left there.
QImage OnScreen(QWidget* widget) {
  QWidget* window = widget->window();
  const QPoint at = widget->mapTo(window, QPoint(0, 0));
  return window->screen()
      ->grabWindow(window->winId(), at.x(), at.y(), widget->width(), widget->height())
      .toImage();
}

// The same list painted whole, every row laid out afresh.
QImage PaintedAfresh(platform::internal::ListBoxView* widget) {
  widget->relayout();
  widget->viewport()->update();
  widget->verticalScrollBar()->update();
  widget->horizontalScrollBar()->update();
  td::RunPending();
  return OnScreen(widget);
}

// A change repaints only what it touched, and rows keep their laid-out text:
// whatever the change, the screen shows what painting the list afresh shows.
TEST_F(WindowTest, ListRepaintsOfChangesMatchAFreshPaint) {
  ListBox_UseVariablePitchFont(list_);
  const int stops[] = {47, 92, 156};
  ListBox_SetTabStops(list_, stops);
  platform::internal::ListBoxView* widget = ListWidgetOf(list_);
  ASSERT_NE(widget, nullptr);
  SetFocus(list_);
  auto expectAsAfresh = [widget](const std::string& step) {
    td::RunPending();
    const QImage now = OnScreen(widget);
    EXPECT_TRUE(now == PaintedAfresh(widget)) << "after " << step;
  };
  // Calls arriving, each selected as it is logged, until the list scrolls.
  for (int i = 0; i < 40; ++i) {
    ListBox_AddString(
        list_, "01/02/99\t 9:05 am\t555-" + std::to_string(1000 + i) + "\tCALLER " + std::to_string(i));
    ListBox_SetCurSel(list_, i);
    expectAsAfresh("row " + std::to_string(i));
  }
  ASSERT_GT(widget->verticalScrollBar()->value(), 0);
  ListBox_SetCurSel(list_, 0);
  expectAsAfresh("scrolling to the top");
  td::PressKey(list_, VK_NEXT);
  expectAsAfresh("a page down");
  SetFocus(button_);
  expectAsAfresh("the focus leaving");

  // Other rows at the same places, shorter and longer.
  ListBox_ResetContent(list_);
  for (const char* row : {"x", "01/02/99\t 9:05 am\t555-1234\tOTHER NAME",
                          "     Paged 555-123-4567 with 000*555*4567*0102*0905*1234567890#."})
    ListBox_AddString(list_, row);
  expectAsAfresh("emptying and refilling");
  const int farStops[] = {20, 60, 200};
  ListBox_SetTabStops(list_, farStops);
  expectAsAfresh("new tab stops");
  widget->horizontalScrollBar()->setValue(widget->horizontalScrollBar()->maximum() / 2);
  expectAsAfresh("scrolling sideways");
}

// What the style itself draws for a row in the given state, on the list's
// background.
QImage StyleDrawnRow(platform::internal::ListBoxView* widget, const QRect& rect, QStyle::State state) {
  QImage image(rect.size(), QImage::Format_RGB32);
  image.fill(widget->viewport()->palette().color(QPalette::Base));
  QStyleOptionViewItem opt;
  opt.initFrom(widget);
  opt.rect = QRect(QPoint(0, 0), rect.size());
  opt.showDecorationSelected = true;
  opt.features = QStyleOptionViewItem::HasDisplay;
  opt.state =
      (opt.state & ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver)) | state;
  QPainter painter(&image);
  widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, &painter, widget);
  return image;
}

// Row backgrounds are copies of the style's drawing: empty rows, selected
// with and without the focus and not selected, show what the style draws;
// a row's text is drawn on it as Qt lays it out.
TEST_F(WindowTest, RowBackgroundsAreWhatTheStyleDraws) {
  platform::internal::ListBoxView* widget = ListWidgetOf(list_);
  ASSERT_NE(widget, nullptr);
  for (int i = 0; i < 3; ++i) ListBox_AddString(list_, "");
  ListBox_SetCurSel(list_, 1);
  struct Case {
    const char* what;
    HWND focus;
    int row;
    QStyle::State state;
  };
  const Case cases[] = {
      {"selected, with the focus", list_, 1, QStyle::State_Selected | QStyle::State_HasFocus},
      {"not selected", list_, 2, QStyle::State_None},
      {"selected, without the focus", button_, 1, QStyle::State_Selected},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetFocus(c.focus);
    td::RunPending();
    const QRect rect = widget->showRow(c.row);
    const QImage shown =
        OnScreen(widget).copy(rect.translated(widget->viewport()->mapTo(widget, QPoint(0, 0))));
    EXPECT_TRUE(shown.convertToFormat(QImage::Format_RGB32) == StyleDrawnRow(widget, rect, c.state));
  }

  // A row's text is drawn where and as Qt's own layout of it draws it.
  ListBox_AddString(list_, "AVATAR TOYOTA Yo");
  ListBox_SetCurSel(list_, 3);
  SetFocus(list_);
  td::RunPending();
  const QRect rect = widget->showRow(3);
  const QImage shown =
      OnScreen(widget).copy(rect.translated(widget->viewport()->mapTo(widget, QPoint(0, 0))));
  QImage expected = StyleDrawnRow(widget, rect, QStyle::State_Selected | QStyle::State_HasFocus);
  QStaticText text("AVATAR TOYOTA Yo");
  text.prepare(QTransform(), widget->font());
  QPainter painter(&expected);
  painter.setFont(widget->font());
  painter.setPen(widget->palette().color(QPalette::HighlightedText));
  painter.drawStaticText(QPointF(2, (rect.height() - text.size().height()) / 2), text);
  painter.end();
  EXPECT_TRUE(shown.convertToFormat(QImage::Format_RGB32) == expected);
}

// The list's vertical bar says it paints all of itself (the frames beneath
// it are not painted first): at either end, in the middle, and with the
// focus elsewhere, no pixel of it is left unpainted, and it shows what the
// style draws for the whole bar.
TEST_F(WindowTest, RowScrollBarPaintsAllOfItself) {
  platform::internal::ListBoxView* widget = ListWidgetOf(list_);
  ASSERT_NE(widget, nullptr);
  for (int i = 0; i < 60; ++i) ListBox_AddString(list_, "row " + std::to_string(i));
  QScrollBar* bar = widget->verticalScrollBar();
  td::RunPending();
  ASSERT_TRUE(bar->isVisible());
  EXPECT_TRUE(bar->testAttribute(Qt::WA_OpaquePaintEvent));
  for (int value : {bar->minimum(), bar->maximum() / 2, bar->maximum()}) {
    SCOPED_TRACE(value);
    bar->setValue(value);
    QImage image(bar->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    bar->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    int unpainted = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) unpainted += qAlpha(image.pixel(x, y)) != 255;
    EXPECT_EQ(unpainted, 0);
    // All of it as the style draws a whole bar.
    QImage whole(bar->size(), QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::transparent);
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = Qt::Vertical;
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    opt.upsideDown = false;
    opt.subControls = QStyle::SC_All;
    QPainter painter(&whole);
    bar->style()->drawComplexControl(QStyle::CC_ScrollBar, &opt, &painter, bar);
    painter.end();
    EXPECT_TRUE(image == whole);
  }
}

// A label's watcher hears of each new text once: a label told the text it
// shows already is left as it is.
TEST_F(WindowTest, LabelWatcherHearsOnlyChangedTexts) {
  HWND status = GetDlgItem(main_, IDC_SAMPLE_STATUS);
  std::vector<std::string> heard;
  WatchWindowText(status, [&heard](const std::string& text) { heard.push_back(text); });
  for (const char* text : {"Waiting for Call", "Waiting for Call", "1 page(s) pending.", "1 page(s) pending.",
                           "Waiting for Call"})
    SetWindowText(status, text);
  EXPECT_EQ(heard, (std::vector<std::string>{"Waiting for Call", "1 page(s) pending.", "Waiting for Call"}));
  EXPECT_EQ(GetWindowText(status), "Waiting for Call");
  WatchWindowText(status, nullptr);
}

TEST_F(WindowTest, AcceleratorMenuAndButtonGiveCommands) {
  td::SetMainLoopHooks(main_, LoadAccelerators("Sample"), nullptr);
  SetFocus(list_);
  td::PressKey(list_, 'P', td::Alt);
  td::ClickMenu(main_, IDM_SAMPLE_ABOUT);
  td::Click(button_);
  std::vector<std::pair<WPARAM, LPARAM>> got;
  for (const Received& r : Of(WM_COMMAND)) got.push_back({r.wParam, r.lParam});
  EXPECT_EQ(got, (std::vector<std::pair<WPARAM, LPARAM>>{
                     {IDM_SAMPLE_TOGGLE, 1}, {IDM_SAMPLE_ABOUT, 0}, {IDC_SAMPLE_BUTTON, BN_CLICKED}}));

  g_received.clear();
  EnableWindow(button_, false);
  td::Click(button_);
  EXPECT_TRUE(Of(WM_COMMAND).empty());
  EXPECT_FALSE(td::Enabled(button_));
  ShowWindow(button_, SW_HIDE);
  EXPECT_FALSE(td::Visible(button_));
  EXPECT_TRUE(td::Visible(list_));
}

// ---- Dialogs -----------------------------------------------------------------

std::vector<std::pair<WPARAM, LPARAM>> g_dialogCommands;
bool g_ignoreCancel;

LRESULT SampleBoxProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      ComboBox_AddString(GetDlgItem(dlg, IDC_SAMPLE_COMBO), "Same as Primary");
      for (const char* port : {"COM1", "COM2", "COM3"})
        ComboBox_AddString(GetDlgItem(dlg, IDC_SAMPLE_COMBO), port);
      CheckRadioButton(dlg, IDC_SAMPLE_SMALL, IDC_SAMPLE_LARGE, IDC_SAMPLE_SMALL);
      CheckRadioButton(dlg, IDC_SAMPLE_ODD, IDC_SAMPLE_EVEN, IDC_SAMPLE_EVEN);
      return 1;
    case WM_COMMAND:
      g_dialogCommands.push_back({wParam, lParam});
      if (wParam == IDOK || wParam == IDC_SAMPLE_SAVE || (wParam == IDCANCEL && !g_ignoreCancel)) {
        EndDialog(dlg, static_cast<LRESULT>(wParam));
        return 1;
      }
      return 1;
  }
  return 0;
}

class DialogTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    g_dialogCommands.clear();
    g_ignoreCancel = false;
  }
  LRESULT Run(std::function<void(HWND)> action) {
    td::OnDialog("SampleBox", std::move(action));
    return DialogBox("SampleBox", main_, SampleBoxProc);
  }
};

TEST_F(DialogTest, EnterEscapeAndCloseBoxGiveTheirCommands) {
  struct Case {
    const char* what;
    std::function<void(HWND)> act;
    LRESULT result;
  };
  const Case cases[] = {
      {"Enter on an edit field presses the default button",
       [](HWND d) { td::PressKey(GetDlgItem(d, IDC_SAMPLE_EDIT), VK_RETURN); }, IDOK},
      {"Enter on a push button presses that button",
       [](HWND d) {
         SetFocus(GetDlgItem(d, IDC_SAMPLE_SAVE));
         td::PressKey(d, VK_RETURN);
       },
       IDC_SAMPLE_SAVE},
      {"Escape cancels", [](HWND d) { td::PressKey(d, VK_ESCAPE); }, IDCANCEL},
      {"the close box cancels", [](HWND d) { td::CloseWindow(d); }, IDCANCEL},
      {"Alt+F4 cancels", [](HWND d) { td::PressKey(GetDlgItem(d, IDC_SAMPLE_CHECK), VK_F4, td::Alt); },
       IDCANCEL},
      {"Alt+mnemonic presses a button", [](HWND d) { td::PressKey(d, 'S', td::Alt); }, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_dialogCommands.clear();
    if (c.result == -1) {  // "Save" has no mnemonic: Alt+S does nothing, then OK ends it
      Run([&](HWND d) {
        c.act(d);
        EXPECT_TRUE(g_dialogCommands.empty());
        td::Click(GetDlgItem(d, IDOK));
      });
      continue;
    }
    EXPECT_EQ(Run(c.act), c.result);
  }
}

TEST_F(DialogTest, DialogIgnoringCancelStaysOpenOnEscape) {
  g_ignoreCancel = true;
  bool stillOpen = false;
  Run([&](HWND d) {
    td::PressKey(d, VK_ESCAPE);
    td::CloseWindow(d);
    stillOpen = IsWindowVisible(d) && td::ActiveModalDialog() == d;
    td::Click(GetDlgItem(d, IDOK));
  });
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(g_dialogCommands.size(), 3u);
}

TEST_F(DialogTest, TabArrowsAndMnemonicsMoveAmongControls) {
  Run([](HWND d) {
    HWND check = GetDlgItem(d, IDC_SAMPLE_CHECK);
    EXPECT_EQ(GetFocus(), check);  // WM_INITDIALOG returned nonzero: the first tab stop
    td::PressKey(d, VK_TAB);
    EXPECT_EQ(GetFocus(), GetDlgItem(d, IDC_SAMPLE_EDIT));
    td::PressKey(d, VK_TAB, td::Shift);
    EXPECT_EQ(GetFocus(), check);
    td::PressKey(d, VK_TAB, td::Shift);  // wraps round to the last tab stop
    EXPECT_EQ(GetFocus(), GetDlgItem(d, IDC_SAMPLE_SAVE));

    SetFocus(GetDlgItem(d, IDC_SAMPLE_SMALL));
    td::PressKey(d, VK_DOWN);  // arrows stay within the group and check as they go
    td::PressKey(d, VK_DOWN);
    EXPECT_TRUE(td::Checked(GetDlgItem(d, IDC_SAMPLE_LARGE)));
    EXPECT_FALSE(td::Checked(GetDlgItem(d, IDC_SAMPLE_SMALL)));
    td::PressKey(d, VK_DOWN);
    EXPECT_TRUE(td::Checked(GetDlgItem(d, IDC_SAMPLE_SMALL)));
    EXPECT_TRUE(td::Checked(GetDlgItem(d, IDC_SAMPLE_EVEN)));  // the other group keeps its choice

    td::PressKey(d, 'F', td::Alt);  // a label's mnemonic leads to the field after it
    EXPECT_EQ(GetFocus(), GetDlgItem(d, IDC_SAMPLE_EDIT));
    td::PressKey(d, 'I', td::Alt);  // a check box's mnemonic toggles it
    EXPECT_TRUE(td::Checked(check));
    td::Click(GetDlgItem(d, IDC_SAMPLE_ODD));
    EXPECT_TRUE(td::Checked(GetDlgItem(d, IDC_SAMPLE_ODD)));
    EXPECT_FALSE(td::Checked(GetDlgItem(d, IDC_SAMPLE_EVEN)));
    EXPECT_TRUE(td::Checked(GetDlgItem(d, IDC_SAMPLE_SMALL)));
    td::PressKey(d, VK_RETURN);
  });
  // Keyboard and mouse choices notify the dialog.
  auto clicked = [](int id) {
    return std::count(g_dialogCommands.begin(), g_dialogCommands.end(),
                      std::pair<WPARAM, LPARAM>(id, BN_CLICKED));
  };
  EXPECT_EQ(clicked(IDC_SAMPLE_LARGE), 1);
  EXPECT_EQ(clicked(IDC_SAMPLE_CHECK), 1);
  EXPECT_EQ(clicked(IDC_SAMPLE_ODD), 1);
}

TEST_F(DialogTest, EditFieldTypesNotifiesAndReadsAsUnsigned) {
  Run([](HWND d) {
    HWND edit = GetDlgItem(d, IDC_SAMPLE_EDIT);
    const std::pair<const char*, unsigned> cases[] = {{"30", 30},       {"", 0},      {"12a", 0}, {"-5", 0},
                                                      {"65535", 65535}, {"70000", 0}, {"  7 ", 7}};
    for (auto [text, value] : cases) {
      td::TypeText(edit, text);
      EXPECT_EQ(td::Text(edit), text);
      EXPECT_EQ(GetDlgItemUInt(d, IDC_SAMPLE_EDIT), value) << '"' << text << '"';
    }
    Edit_LimitText(edit, 3);
    td::TypeText(edit, "123456");
    EXPECT_EQ(td::Text(edit), "123");
    td::PressKey(d, VK_ESCAPE);
  });
  EXPECT_NE(std::find(g_dialogCommands.begin(), g_dialogCommands.end(),
                      std::pair<WPARAM, LPARAM>(IDC_SAMPLE_EDIT, EN_CHANGE)),
            g_dialogCommands.end());
}

TEST_F(DialogTest, DropDownSelectsByPrefixFromTheNextEntryAndWraps) {
  Run([](HWND d) {
    HWND combo = GetDlgItem(d, IDC_SAMPLE_COMBO);
    struct Case {
      int start;
      const char* prefix;
      int found;
    };
    for (Case c : {Case{0, "com", 1}, Case{1, "COM", 2}, Case{3, "com", 1}, Case{-1, "same", 0},
                   Case{0, "same", 0}, Case{2, "COM9", -1}}) {
      ComboBox_SetCurSel(combo, 3);
      EXPECT_EQ(ComboBox_SelectString(combo, c.start, c.prefix), c.found) << c.start << " " << c.prefix;
      EXPECT_EQ(ComboBox_GetCurSel(combo), c.found == -1 ? 3 : c.found);
    }
    g_dialogCommands.clear();
    td::SelectComboEntry(combo, 2);
    EXPECT_EQ(td::Text(combo), "COM2");
    EXPECT_EQ(ComboBox_GetLBText(combo, 0), "Same as Primary");
    td::PressKey(d, VK_ESCAPE);
  });
  EXPECT_EQ(g_dialogCommands.front(), (std::pair<WPARAM, LPARAM>(IDC_SAMPLE_COMBO, CBN_SELCHANGE)));
}

TEST_F(DialogTest, DialogsOpenOverDialogsAndReenableTheirOwners) {
  HWND outer = nullptr;
  Run([&](HWND d) {
    outer = d;
    td::OnDialog("SampleBox", [&](HWND inner) {
      EXPECT_FALSE(IsWindowEnabled(outer));
      EXPECT_FALSE(IsWindowEnabled(main_));
      EXPECT_EQ(td::ActiveModalDialog(), inner);
      td::PressKey(inner, VK_RETURN);
    });
    EXPECT_EQ(DialogBox("SampleBox", d, SampleBoxProc), IDOK);
    EXPECT_TRUE(IsWindowEnabled(outer));
    td::Click(GetDlgItem(d, IDCANCEL));
  });
  EXPECT_TRUE(IsWindowEnabled(main_));
  EXPECT_EQ(td::DialogsOpened(), (std::vector<std::string>{"SampleBox", "SampleBox"}));
}

using test_support::WidgetOf;

QImage Look(HWND control) { return WidgetOf(control)->grab().toImage(); }

// Each control the keyboard reaches looks different while it has the focus:
// it shows a focus frame.
TEST_F(DialogTest, ControlsReachedByTheKeyboardShowTheirFocusFrame) {
  Run([](HWND d) {
    HWND check = GetDlgItem(d, IDC_SAMPLE_CHECK), combo = GetDlgItem(d, IDC_SAMPLE_COMBO);
    HWND medium = GetDlgItem(d, IDC_SAMPLE_MEDIUM), ok = GetDlgItem(d, IDOK),
         save = GetDlgItem(d, IDC_SAMPLE_SAVE);
    ASSERT_EQ(GetFocus(), check);  // by the dialog's opening
    td::RunPending();
    const QImage checkFocused = Look(check);
    td::PressKey(d, VK_TAB);
    EXPECT_NE(Look(check), checkFocused) << "check box";
    td::PressKey(d, VK_TAB);
    ASSERT_EQ(GetFocus(), combo);
    const QImage comboFocused = Look(combo);
    td::PressKey(d, VK_TAB);
    EXPECT_NE(Look(combo), comboFocused) << "drop-down list";
    td::PressKey(d, VK_DOWN);  // Small to Medium, by an arrow
    ASSERT_EQ(GetFocus(), medium);
    const QImage radioFocused = Look(medium);
    td::PressKey(d, VK_TAB);
    EXPECT_NE(Look(medium), radioFocused) << "radio button";
    SetFocus(GetDlgItem(d, IDC_SAMPLE_ODD));
    td::PressKey(d, VK_TAB);
    ASSERT_EQ(GetFocus(), ok);
    td::PressKey(d, VK_TAB);
    td::PressKey(d, VK_TAB);
    ASSERT_EQ(GetFocus(), save);
    const QImage saveFocused = Look(save);
    td::PressKey(d, VK_TAB);
    EXPECT_NE(Look(save), saveFocused) << "push button";
    td::PressKey(d, VK_ESCAPE);
  });
}

// Dialogs, message boxes and file dialogs are dialog windows over their
// owner: a title bar and a close box, no minimize or maximize box.
TEST_F(DialogTest, DialogsAndBoxesAreDialogWindowsTransientForTheirOwner) {
  auto expectDialogWindow = [this](QWidget* w, const char* what) {
    SCOPED_TRACE(what);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowType(), Qt::Dialog);
    EXPECT_FALSE(w->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(w->windowFlags() & Qt::WindowCloseButtonHint);
    ASSERT_NE(w->windowHandle(), nullptr);
    EXPECT_EQ(w->windowHandle()->transientParent(), WidgetOf(main_)->windowHandle());
  };
  Run([&](HWND d) {
    expectDialogWindow(WidgetOf(d), "dialog");
    td::PressKey(d, VK_ESCAPE);
  });
  // Boxes of Qt's own, looked at while their loop runs.
  for (const char* what : {"message box", "file dialog"}) {
    bool looked = false;
    QTimer::singleShot(0, [&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && (qobject_cast<QMessageBox*>(w) || qobject_cast<QFileDialog*>(w))) {
          expectDialogWindow(w, what);
          looked = true;
        }
    });
    if (std::string(what) == "message box") {
      td::AnswerMessageBox(IDOK, 1000);
      MessageBox(main_, "Text", "Caption", MB_OK);
    } else {
      td::AnswerFileDialog(std::nullopt, 1000);
      FileDialogRecord record;
      record.owner = main_;
      GetOpenFileName(record);
    }
    EXPECT_TRUE(looked) << what;
  }
}

// In an open menu Left and Right open the menu beside it, wrapping round.
TEST_F(WindowTest, LeftAndRightInAnOpenMenuMoveAlongTheMenuBar) {
  QWidget* window = WidgetOf(main_);
  window->activateWindow();
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_F,
                  Qt::AltModifier);
  auto openMenu = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };
  ASSERT_NE(openMenu(), nullptr);
  EXPECT_EQ(openMenu()->title(), "&File");
  QTest::keyClick(openMenu(), Qt::Key_Right);
  ASSERT_NE(openMenu(), nullptr);
  EXPECT_EQ(openMenu()->title(), "&Help");
  QTest::keyClick(openMenu(), Qt::Key_Right);
  ASSERT_NE(openMenu(), nullptr);
  EXPECT_EQ(openMenu()->title(), "&File");
  QTest::keyClick(openMenu(), Qt::Key_Left);
  ASSERT_NE(openMenu(), nullptr);
  EXPECT_EQ(openMenu()->title(), "&Help");
  QTest::keyClick(openMenu(), Qt::Key_Escape);
  QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget() : window,
                  Qt::Key_Escape);
  td::RunPending();
}

}  // namespace
