// The test driver: acts on the real widgets through Qt's test input, so keys
// and clicks take the path real input takes, then runs our loop.
#include "platform/test_driver.h"

#include "platform/internal.h"
#include "platform/keys.h"
#include "platform/list_box_view.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTest>

using namespace platform_internal;

namespace platform_internal {
bool HelpVisible();
std::string HelpText();
int HelpTopic_();
bool HelpSearchVisible();
void CloseHelp();
}  // namespace platform_internal

namespace testing_driver {

namespace {

// One piece of work that can run now; false when nothing can.
bool Step() {
  State& s = S();
  Msg msg;
  if (PeekMessage(&msg)) {
    if (msg.message == WM_QUIT)
      TheScript().quitCode = static_cast<int>(msg.wParam);
    else
      DeliverMessage(msg, !InModalLoop());
    return true;
  }
  if (InModalLoop()) return false;  // due wakes wait for the idle read
  if (s.idleRead && s.idleRead()) return true;
  DropDueWakes();  // each wake has had its idle turn
  return false;
}

bool RunTo(std::uint64_t end, const std::function<bool()>& pred) {
  for (;;) {
    if (pred && pred()) return true;
    if (Step()) continue;
    std::optional<std::uint64_t> next = NextDeadline();
    if (S().virtualClock) {
      if (!next || *next > end) break;
      AdvanceVirtualTo(*next);
    } else {
      if (NowMs() >= end) break;
      ScheduleWakeAt(static_cast<std::uint32_t>(end));
      WaitForWork();
    }
  }
  AdvanceVirtualTo(end);
  return pred && pred();
}

QWidget* KeyTarget(HWND target) {
  if (!Live(target)) return nullptr;
  if (target->isControl) return target->widget;
  HWND focus = GetFocus();
  return TopLevelOf(focus) == target ? focus->widget : target->widget;
}

QPoint ClickPoint(HWND control) {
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
  return Live(list) && list->kind == ControlKind::ListBox ? static_cast<ListBoxView*>(list->widget) : nullptr;
}

}  // namespace

void SetMainLoopHooks(HWND accelTarget, HACCEL accel, bool (*idleRead)()) {
  S().accelTarget = accelTarget;
  S().accel = accel;
  S().idleRead = idleRead;
}

std::optional<int> QuitCode() { return TheScript().quitCode; }

void RunFor(std::uint32_t ms) { RunTo(NowMs() + ms, nullptr); }

bool RunUntil(const std::function<bool()>& pred, std::uint32_t maxMs) { return RunTo(NowMs() + maxMs, pred); }

void RunPending() {
  while (Step()) {
  }
}

void AnswerMessageBox(int button, std::uint32_t afterMs) { TheScript().boxAnswers.push_back({button, afterMs}); }
const std::vector<ShownMessageBox>& MessageBoxesShown() { return TheScript().boxesShown; }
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
  if (!Live(control)) return;
  QTest::mouseClick(control->widget, Qt::LeftButton, Qt::NoModifier, ClickPoint(control));
  RunPending();
}

void ClickMenu(HWND window, int command) {
  if (!Live(window)) return;
  auto it = window->menuCommands.find(command);
  if (it != window->menuCommands.end() && it->second->isEnabled()) it->second->trigger();
  RunPending();
}

void TypeText(HWND edit, const std::string& text) {
  if (!Live(edit) || edit->kind != ControlKind::Edit) return;
  auto* line = static_cast<QLineEdit*>(edit->widget);
  // The user clicks into the field first: the focus arriving afterwards (a
  // dialog just shown becoming active) would otherwise drop the selection.
  SetFocus(edit);
  RunPending();
  line->selectAll();  // typing replaces what was there
  if (text.empty())
    QTest::keyClick(line, Qt::Key_Backspace);
  else
    QTest::keyClicks(line, QString::fromStdString(text));
  RunPending();
}

void SelectComboEntry(HWND combo, int index) {
  if (!Live(combo) || combo->kind != ControlKind::ComboBox) return;
  auto* box = static_cast<QComboBox*>(combo->widget);
  if (!box->isEnabled() || index < 0 || index >= box->count()) return;
  box->setCurrentIndex(index);
  Q_EMIT box->activated(index);  // what picking the entry from the open list reports
  RunPending();
}

void SelectListRow(HWND list, int index) {
  ListBoxView* l = ListOf(list);
  if (!l || index < 0 || index >= l->count()) return;
  QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, l->showRow(index).center());
  RunPending();
}

void DoubleClickListRow(HWND list, int index) {
  ListBoxView* l = ListOf(list);
  if (!l || index < 0 || index >= l->count()) return;
  const QPoint p = l->showRow(index).center();
  QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, p);
  QTest::mouseDClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, p);
  RunPending();
}

void PressKey(HWND target, WPARAM vk, unsigned modifiers) {
  QWidget* w = KeyTarget(target);
  if (!w) return;
  QtKey k = QtKeyOf(vk, modifiers & Shift);
  Qt::KeyboardModifiers mods;
  if (modifiers & Alt) mods |= Qt::AltModifier;
  if (modifiers & Shift) mods |= Qt::ShiftModifier;
  if (modifiers & Control) mods |= Qt::ControlModifier;
  QTest::keyClick(w, static_cast<Qt::Key>(k.key), mods);
  RunPending();
}

void CloseWindow(HWND window) {
  if (!Live(window) || window->isControl) return;
  window->widget->close();  // the close box asks; the window procedure decides
  RunPending();
}

void MinimizeWindow(HWND window) {
  if (!Live(window) || window->isControl) return;
  PostMessage(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  RunPending();
}

void MoveWindowByUser(HWND window, int left, int top) {
  if (!Live(window) || window->isControl) return;
  window->widget->move(left, top);
  RunPending();
}

std::string Text(HWND control) { return GetWindowText(control); }

bool Checked(HWND control) {
  return Live(control) && (control->kind == ControlKind::CheckBox || control->kind == ControlKind::RadioButton) &&
         static_cast<QAbstractButton*>(control->widget)->isChecked();
}

bool Enabled(HWND control) { return IsWindowEnabled(control); }
bool Visible(HWND control) { return IsWindowVisible(control); }

HWND ActiveModalDialog() { return S().dialogStack.empty() ? nullptr : S().dialogStack.back(); }

bool HelpVisible() { return platform_internal::HelpVisible(); }
std::string HelpText() { return platform_internal::HelpText(); }
int HelpTopicShown() { return platform_internal::HelpTopic_(); }
bool HelpSearchVisible() { return platform_internal::HelpSearchVisible(); }

int BeepsHeard() { return S().beeps; }

void FailNextTimerStarts(int count) { S().failTimerStarts = count; }

void Reset() {
  State& s = S();
  std::vector<HWND> tops = s.topLevels;
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) DestroyWindow(*it);
  std::vector<int> fds;
  for (auto& w : s.watched) fds.push_back(w.first);
  for (int fd : fds) UnwatchReadable(fd);
  s.queue.clear();
  s.timers.clear();
  s.wakes.clear();
  s.failTimerStarts = 0;
  s.beeps = 0;
  s.stopRequested = false;
  s.accelTarget = nullptr;
  s.accel = nullptr;
  s.idleRead = nullptr;
  s.focus = nullptr;
  s.recentKeys.clear();
  CloseHelp();
  FreeDestroyedWindows();
  TheScript() = Script{};
  if (s.virtualClock) s.virtualNow = 1000000;
}

}  // namespace testing_driver
