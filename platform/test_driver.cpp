// The test driver: acts on the real widgets through Qt's test input, so keys
// and clicks take the path real input takes, then runs our loop.
#include "platform/test_driver.h"

#include "platform/elided_controls.h"
#include "platform/internal.h"
#include "platform/keys.h"
#include "platform/list_box_view.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTest>
#include <QToolTip>

#include <deque>
#include <map>
#include <memory>

using namespace platform::internal;

namespace platform::internal {
// Declared by hand here, so these signatures must be kept in step with the definitions.
bool HelpVisible();
std::string HelpText();
int HelpTopic_();
bool HelpSearchVisible();
void CloseHelp();
}  // namespace platform::internal

namespace testing_driver {

namespace {

// What the driver scripts and records; it stands in for the person through
// the platform's driver seam.
class Script : public DriverSeam {
 public:
  std::optional<ScriptedClick> MessageBoxShown(HWND owner, const std::string& text,
                                               const std::string& caption, unsigned flags,
                                               int firstButton) override {
    // With no answer queued, the box gets its first button at once. After AnswerMessageBox(7, 50),
    // the next box gets {7, 50} and the one after it falls back to {firstButton, 0}.
    ScriptedClick click{firstButton, 0};
    if (!boxAnswers.empty()) {
      click = boxAnswers.front();
      boxAnswers.pop_front();
    }
    // Recorded before the click is carried out, so a test can already read the entry, answer
    // included, while the box is still open.
    boxesShown.push_back(ShownMessageBox{owner, text, caption, flags, click.button, S().modalDepth});
    return click;
  }

  std::optional<ScriptedFile> FileDialogShown(bool save, const std::string& proposedFile,
                                              unsigned flags) override {
    // No path and no delay: the dialog cancels unless an answer is queued.
    ScriptedFile answer{std::nullopt, 0};
    if (!fileAnswers.empty()) {
      answer = fileAnswers.front();
      fileAnswers.pop_front();
    }
    fileDialogsShown.push_back(ShownFileDialog{save, proposedFile, flags});
    return answer;
  }

  std::function<void(HWND)> DialogShown(const std::string& templateName) override {
    // Noted whether or not an action waits for the dialog.
    dialogsOpened.push_back(templateName);
    auto it = onDialog.find(templateName);
    if (it == onDialog.end()) return {};
    // Moved out before the erase, which destroys the stored function. Each action serves one
    // dialog, so a test expecting the dialog twice calls OnDialog twice.
    std::function<void(HWND)> action = std::move(it->second);
    onDialog.erase(it);
    return action;
  }

  bool TimerStartFails() override {
    // Counts down to zero: after FailNextTimerStarts(2) two starts fail and the third goes
    // through.
    if (failTimerStarts == 0) return false;
    --failTimerStarts;
    return true;
  }

  std::optional<std::vector<Rect>> Screens() override { return screens; }

  void Beeped() override { ++beeps; }

  // Empties the script but keeps the object, because TheScript hands its address to the platform
  // only once.
  void Clear() {
    boxAnswers.clear();
    fileAnswers.clear();
    boxesShown.clear();
    fileDialogsShown.clear();
    onDialog.clear();
    dialogsOpened.clear();
    failTimerStarts = 0;
    beeps = 0;
    screens.reset();
    quitCode.reset();
  }

  std::deque<ScriptedClick> boxAnswers;
  std::deque<ScriptedFile> fileAnswers;
  std::vector<ShownMessageBox> boxesShown;
  std::vector<ShownFileDialog> fileDialogsShown;
  std::multimap<std::string, std::function<void(HWND)>> onDialog;
  std::vector<std::string> dialogsOpened;
  int failTimerStarts = 0;
  int beeps = 0;
  std::optional<std::vector<Rect>> screens;
  std::optional<int> quitCode;  // a quit message the driver's loop took
};

// The driver is installed as soon as a test uses it.
Script& TheScript() {
  static Script script;
  // The comma expression runs InstallDriverSeam once, on the first call, after script has been
  // built; the static lifetime keeps the installed pointer valid between tests.
  static const bool installed = (InstallDriverSeam(&script), true);
  (void)installed;
  return script;
}

// A window of "another program" for the tests of the keyboard's owner.
std::unique_ptr<QWidget>& OtherProgram() {
  // Empty until ActivateOtherProgram builds the widget; Reset destroys it.
  static std::unique_ptr<QWidget> other;
  return other;
}

// One piece of work that can run now; false when nothing can.
bool Step() {
  State& s = S();
  Msg msg;
  // Messages go before idle work. A quit message is not delivered but kept for QuitCode, and the
  // loop goes on. The flag passed to DeliverMessage is true only outside a modal loop, since
  // accelerators belong to the main level.
  if (PeekMessage(&msg)) {
    if (msg.message == WM_QUIT)
      TheScript().quitCode = static_cast<int>(msg.wParam);
    else
      DeliverMessage(msg, !InModalLoop());
    return true;
  }
  if (IdleTurnHeld()) return false;                    // due wakes wait for the idle read
  if (InModalLoop() && s.stopRequested) return false;  // the dialog ends first
  // A true result counts as work done, so the callers' loops come back for another turn until the
  // idle read has nothing left or a message arrives.
  if (s.idleRead && s.idleRead()) return true;
  DropDueWakes();  // each wake has had its idle turn
  return false;
}

// Does all work possible at the present time, then jumps the virtual clock to the next deadline.
// From 1000 with end 1500 and timers due at 1200 and 1600, it stops at 1200 to deliver the first,
// finds 1600 past the end, and finishes at 1500. When pred holds it returns at once, leaving the
// clock where it is.
bool RunTo(std::uint64_t end, const std::function<bool()>& pred) {
  // Installs the driver before any work runs, so a box opened by that work finds the script in
  // place.
  TheScript();
  for (;;) {
    if (pred && pred()) return true;
    if (Step()) continue;
    std::optional<std::uint64_t> next = NextDeadline();
    if (S().clock->isVirtual()) {
      if (!next || *next > end) break;
      S().clock->advanceTo(*next);
    } else {
      if (NowMs() >= end) break;
      // On a real clock the wait needs something to end it: this wake brings WaitForWork back by
      // the end time even if nothing else happens.
      ScheduleWakeAt(static_cast<std::uint32_t>(end));
      WaitForWork();
    }
  }
  S().clock->advanceTo(end);
  // Asked once more because moving the clock to end may itself have made the condition true; with
  // no pred the result is false.
  return pred && pred();
}

// A control gets the key itself. A top-level window passes it to its focused control, but only
// when the focus lies within that window; otherwise the window's own widget gets it.
QWidget* KeyTarget(HWND target) {
  WindowObject* t = Find(target);
  if (!t) return nullptr;
  if (t->isControl) return t->widget;
  HWND focus = GetFocus();
  return TopLevelOf(focus) == target ? Find(focus)->widget : t->widget;
}

// Check boxes and radio buttons are hit on their indicator. Qt ignores clicks on the blank space
// beyond the label, and in a wide control with a short label the middle may fall there.
QPoint ClickPoint(const WindowObject* control) {
  QWidget* w = control->widget;
  QStyleOptionButton opt;
  opt.initFrom(w);
  if (control->kind == ControlKind::CheckBox)
    return w->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, w).center();
  if (control->kind == ControlKind::RadioButton)
    return w->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, w).center();
  return w->rect().center();
}

ListBoxView* ListOf(HWND list) {
  const WindowObject* l = Find(list);
  // The kind is tested before the cast, so a handle of another kind gives nullptr and the callers
  // do nothing.
  return l && l->kind == ControlKind::ListBox ? static_cast<ListBoxView*>(l->widget.data()) : nullptr;
}

// A top-level window of ours, or nullptr.
WindowObject* TopWindow(HWND window) {
  WindowObject* w = Find(window);
  return w && !w->isControl ? w : nullptr;
}

}  // namespace

void SetMainLoopHooks(HWND accelTarget, HACCEL accel, bool (*idleRead)()) {
  // Called for its side effect of installing the driver; the hooks themselves live in the
  // platform's shared state, where Step reads idleRead.
  TheScript();
  S().accelTarget = accelTarget;
  S().accel = accel;
  S().idleRead = idleRead;
}

std::optional<int> QuitCode() { return TheScript().quitCode; }

void RunFor(std::uint32_t ms) { RunTo(NowMs() + ms, nullptr); }

bool RunUntil(const std::function<bool()>& pred, std::uint32_t maxMs) { return RunTo(NowMs() + maxMs, pred); }

void RunPending() {
  // Repeats until Step finds nothing to do, with the clock left alone. The user actions below end
  // with it, so their consequences have been delivered when they return.
  while (Step()) {
  }
}

void AnswerMessageBox(int button, std::uint32_t afterMs) {
  TheScript().boxAnswers.push_back({button, afterMs});
}
const std::vector<ShownMessageBox>& MessageBoxesShown() { return TheScript().boxesShown; }
// Drops the records only; answers still queued remain for later boxes.
void ClearMessageBoxesShown() { TheScript().boxesShown.clear(); }

void AnswerFileDialog(std::optional<std::string> path, std::uint32_t afterMs) {
  TheScript().fileAnswers.push_back({std::move(path), afterMs});
}
const std::vector<ShownFileDialog>& FileDialogsShown() { return TheScript().fileDialogsShown; }

void OnDialog(const std::string& templateName, std::function<void(HWND dlg)> action) {
  TheScript().onDialog.emplace(templateName, std::move(action));
}
const std::vector<std::string>& DialogsOpened() { return TheScript().dialogsOpened; }

void Click(HWND control) {
  const WindowObject* c = Find(control);
  if (!c) return;
  // The click may run a whole dialog or destroy the control before it returns, so c must not be
  // used after this line.
  QTest::mouseClick(c->widget, Qt::LeftButton, Qt::NoModifier, ClickPoint(c));
  RunPending();
}

void ClickMenu(HWND window, int command) {
  WindowObject* w = Find(window);
  if (!w) return;
  auto it = w->menuCommands.find(command);
  // The action is triggered directly, without opening the menu, so the disabled state has to be
  // tested here; an unknown or disabled command does nothing.
  if (it != w->menuCommands.end() && it->second && it->second->isEnabled()) it->second->trigger();
  RunPending();
}

void TypeText(HWND edit, const std::string& text) {
  const WindowObject* e = Find(edit);
  if (!e || e->kind != ControlKind::Edit) return;
  auto* line = static_cast<QLineEdit*>(e->widget.data());
  // The user clicks into the field first: the focus arriving afterwards (a
  // dialog just shown becoming active) would otherwise drop the selection.
  SetFocus(edit);
  // Lets the focus change be handled before the selection is made.
  RunPending();
  line->selectAll();  // typing replaces what was there
  // keyClicks would send nothing for an empty text, so one Backspace deletes the selection
  // instead.
  if (text.empty())
    QTest::keyClick(line, Qt::Key_Backspace);
  else
    QTest::keyClicks(line, QString::fromStdString(text));
  RunPending();
}

void SelectComboEntry(HWND combo, int index) {
  const WindowObject* c = Find(combo);
  if (!c || c->kind != ControlKind::ComboBox) return;
  auto* box = static_cast<QComboBox*>(c->widget.data());
  // The calls below bypass the mouse and keyboard, so a disabled box has to be refused here.
  if (!box->isEnabled() || index < 0 || index >= box->count()) return;
  // Set before the signal, so a handler that reads the current entry sees the new one.
  // setCurrentIndex does not emit activated itself, and the signal goes out even when the entry
  // was already current, as when a user picks it again.
  box->setCurrentIndex(index);
  Q_EMIT box->activated(index);  // what picking the entry from the open list reports
  RunPending();
}

void SelectListRow(HWND list, int index) {
  ListBoxView* l = ListOf(list);
  if (!l || index < 0 || index >= l->count()) return;
  // showRow gives the row's rectangle in the viewport's coordinates, hence the click goes to the
  // viewport and not to the list box.
  QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, l->showRow(index).center());
  RunPending();
}

bool ChooseFromRowMenu(HWND list, int index, int command) {
  ListBoxView* l = ListOf(list);
  if (!l || index < 0 || index >= l->count()) return false;
  const QPoint at = l->showRow(index).center();
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, l->viewport()->mapToGlobal(at));
  // sendEvent returns only when the handler is done, so the search below relies on the menu being
  // left open and not run to its end inside the handler.
  QApplication::sendEvent(l->viewport(), &event);
  bool chosen = false;
  for (QMenu* menu : l->findChildren<QMenu*>()) {
    // Menus that are children of the list but not on display are passed over.
    if (!menu->isVisible()) continue;
    // Each item's data holds its command. Separators are excluded because data never set converts
    // to 0 and would match a command of 0; chosen keeps a second item with the same command from
    // firing.
    for (QAction* action : menu->actions())
      if (!chosen && action->data().toInt() == command && !action->isSeparator()) {
        action->trigger();
        chosen = true;
      }
    // Closed whether or not an item matched, so no popup is left holding the mouse and keyboard.
    menu->close();
  }
  RunPending();
  return chosen;
}

void DoubleClickListRow(HWND list, int index) {
  ListBoxView* l = ListOf(list);
  if (!l || index < 0 || index >= l->count()) return;
  // Taken once, so both clicks land on the same spot even if handling the first one scrolls the
  // list.
  const QPoint p = l->showRow(index).center();
  // A real double click arrives as an ordinary click and then the double-click event, so the list
  // sees the single click first.
  QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, p);
  QTest::mouseDClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, p);
  RunPending();
}

void PressKey(HWND target, WPARAM vk, unsigned modifiers) {
  QWidget* w = KeyTarget(target);
  if (!w) return;
  // The shift state goes into the key translation as well as into the modifiers below.
  QtKey k = QtKeyOf(vk, modifiers & Shift);
  // The bits combine: 6 is Shift (2) with Control (4).
  Qt::KeyboardModifiers mods;
  if (modifiers & Alt) mods |= Qt::AltModifier;
  if (modifiers & Shift) mods |= Qt::ShiftModifier;
  if (modifiers & Control) mods |= Qt::ControlModifier;
  QTest::keyClick(w, static_cast<Qt::Key>(k.key), mods);
  RunPending();
}

std::string ShownText(HWND control) {
  const WindowObject* c = Find(control);
  if (!c) return {};
  // Only these two classes report cut text; any other control falls through to its full text.
  if (auto* label = dynamic_cast<ElidedLabel*>(c->widget.data())) return label->shownText().toStdString();
  if (auto* combo = dynamic_cast<PathComboBox*>(c->widget.data())) return combo->shownText().toStdString();
  return Text(control);
}

std::string ToolTip(HWND control) {
  const WindowObject* c = Find(control);
  return c ? c->widget->toolTip().toStdString() : std::string();
}

std::string ListRowToolTip(HWND list, int index) {
  ListBoxView* l = ListOf(list);
  if (!l || index < 0 || index >= l->count()) return {};
  // A tip shown before fades out only later: it goes at once here.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "qtooltip_label") w->hide();
  const QPoint at = l->showRow(index).center();
  QHelpEvent event(QEvent::ToolTip, at, l->viewport()->mapToGlobal(at));
  QApplication::sendEvent(l->viewport(), &event);
  // The event was handled before sendEvent returned, so a visible tip belongs to this row: older
  // ones were hidden above.
  return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
}

bool ShowsWhole(HWND edit, const std::string& text) {
  const WindowObject* e = Find(edit);
  if (e && e->kind == ControlKind::Static) {
    // On one line: a label as high as one line cuts what wraps.
    auto* label = static_cast<QLabel*>(e->widget.data());
    return label->fontMetrics().horizontalAdvance(QString::fromStdString(text)) <=
           label->contentsRect().width();
  }
  if (!e || e->kind != ControlKind::Edit) return false;
  auto* line = static_cast<QLineEdit*>(e->widget.data());
  // What QLineEdit paints into: the style's contents rectangle of its frame,
  // less its text margins and the two pixels it keeps clear on each side.
  QStyleOptionFrame opt;
  // The option is filled in by hand because QLineEdit keeps its own initStyleOption protected. A
  // field without a frame gets line width 0, leaving more room for text.
  opt.initFrom(line);
  opt.rect = line->rect();
  opt.lineWidth = line->hasFrame() ? line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, line) : 0;
  opt.midLineWidth = 0;
  opt.state |= QStyle::State_Sunken;
  const QRect contents = line->style()
                             ->subElementRect(QStyle::SE_LineEditContents, &opt, line)
                             .marginsRemoved(line->textMargins());
  constexpr int kInnerMargin = 2;
  // With a contents rectangle 100 pixels wide, 96 remain for text: a text of 96 shows whole, one
  // of 97 does not.
  return line->fontMetrics().horizontalAdvance(QString::fromStdString(text)) <=
         contents.width() - 2 * kInnerMargin;
}

void CloseWindow(HWND window) {
  WindowObject* w = TopWindow(window);
  if (!w) return;
  w->widget->close();  // the close box asks; the window procedure decides
  RunPending();
}

void MinimizeWindow(HWND window) {
  if (!TopWindow(window)) return;
  // Posted as a system command, so the window procedure gets to act on it; this function does not
  // touch the widget.
  PostMessage(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  RunPending();
}

void MoveWindowByUser(HWND window, int left, int top) {
  WindowObject* w = TopWindow(window);
  if (!w) return;
  // For a top-level window QWidget::move places the corner of the frame, not of the client area.
  w->widget->move(left, top);
  RunPending();
}

std::string Text(HWND control) { return GetWindowText(control); }

bool Checked(HWND control) {
  const WindowObject* c = Find(control);
  // Both kinds are QAbstractButton in Qt, which makes the cast valid; any other control reads as
  // unchecked.
  return c && (c->kind == ControlKind::CheckBox || c->kind == ControlKind::RadioButton) &&
         static_cast<QAbstractButton*>(c->widget.data())->isChecked();
}

bool Enabled(HWND control) { return IsWindowEnabled(control); }
bool Visible(HWND control) { return IsWindowVisible(control); }

HWND ActiveModalDialog() { return S().dialogStack.empty() ? nullptr : S().dialogStack.back(); }

// These wrappers name the namespace in full: an unqualified call would find the wrapper itself and
// recurse without end.
bool HelpVisible() { return platform::internal::HelpVisible(); }
std::string HelpText() { return platform::internal::HelpText(); }
int HelpTopicShown() { return platform::internal::HelpTopic_(); }
bool HelpSearchVisible() { return platform::internal::HelpSearchVisible(); }

int BeepsHeard() { return TheScript().beeps; }

// Replaces what is left of an earlier count and does not add to it.
void FailNextTimerStarts(int count) { TheScript().failTimerStarts = count; }

void SetScreens(std::vector<Rect> screens) { TheScript().screens = std::move(screens); }

void ActivateOtherProgram() {
  std::unique_ptr<QWidget>& other = OtherProgram();
  // Built on the first use after a Reset and shown again on later calls.
  if (!other) {
    other = std::make_unique<QWidget>();
    other->setWindowTitle(QStringLiteral("Another program"));
    other->resize(200, 100);
  }
  other->show();
  other->activateWindow();
  // Delivers what the loss of activation sets off in the program's own windows before the test
  // goes on.
  RunPending();
}

// The first test matters: with no such widget and no active window, both sides of the comparison
// would be null and therefore equal.
bool OtherProgramActive() { return OtherProgram() && QApplication::activeWindow() == OtherProgram().get(); }

namespace {
// Reset leaves this set, so one call to SetProgramReset serves the whole run.
void (*programReset)() = nullptr;
}  // namespace

void SetProgramReset(void (*reset)()) { programReset = reset; }

void Reset() {
  // The platform goes first, while the script is still filled, so anything recorded during its
  // teardown is wiped by Clear. The program's own reset comes last, when the platform's state is
  // already gone, and must not count on its windows.
  ResetPlatformState();
  OtherProgram().reset();
  TheScript().Clear();
  if (programReset != nullptr) programReset();
}

}  // namespace testing_driver
