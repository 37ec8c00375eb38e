// Drives the window services from a test as a user would: it acts on the real
// Qt widgets (offscreen platform) through the same paths real input takes, and
// runs the program's loops under the virtual clock.
#pragma once

#include "platform/window.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testing_driver {

// ---- Time and loops --------------------------------------------------------
// Delivers every message that can run now, advancing virtual time only to
// timers and wakes due by now + ms; returns with the clock at now + ms.
void RunFor(std::uint32_t ms);
// Runs until pred() holds or maxMs of virtual time passed; returns pred().
bool RunUntil(const std::function<bool()>& pred, std::uint32_t maxMs);
// Delivers what is waiting now, without advancing time.
void RunPending();

// ---- Scripted boxes and dialogs -------------------------------------------
struct ShownMessageBox {
  HWND owner;
  std::string text;
  std::string caption;
  unsigned flags;  // MB_* buttons and icon
  int answer;
};
// Answers are taken in order. A box shown with no scripted answer left is
// recorded and answered with its first button (OK, Yes or Retry).
void AnswerMessageBox(int button);
const std::vector<ShownMessageBox>& MessageBoxesShown();
void ClearMessageBoxesShown();

struct ShownFileDialog {
  bool save;
  std::string proposedFile;
  unsigned flags;
};
// nullopt cancels; a path is confirmed as typed by the user.
void AnswerFileDialog(std::optional<std::string> path);
const std::vector<ShownFileDialog>& FileDialogsShown();

// Runs action inside the modal loop of the next dialog built from templateName,
// once it is shown. The action may use every function below, nested ones too.
void OnDialog(const std::string& templateName, std::function<void(HWND dlg)> action);
// The names of dialogs opened so far, in order.
const std::vector<std::string>& DialogsOpened();

// ---- User actions ----------------------------------------------------------
void Click(HWND control);                  // push button, check box, radio button
void ClickMenu(HWND window, int command);  // the menu item with that command
void TypeText(HWND edit, const std::string& text);  // replaces the text, keystroke by keystroke
void SelectComboEntry(HWND combo, int index);
void SelectListRow(HWND list, int index);
void DoubleClickListRow(HWND list, int index);
enum Modifier : unsigned { NoModifier = 0, Alt = 1, Shift = 2, Control = 4 };
void PressKey(HWND target, WPARAM vk, unsigned modifiers = NoModifier);
void CloseWindow(HWND window);             // the title bar's close box
void MinimizeWindow(HWND window);          // the title bar's minimize box
void MoveWindowByUser(HWND window, int left, int top);

// ---- Reading what the user sees -------------------------------------------
std::string Text(HWND control);
bool Checked(HWND control);
bool Enabled(HWND control);
bool Visible(HWND control);
HWND ActiveModalDialog();  // innermost open dialog, or nullptr

// ---- Failures to provoke ---------------------------------------------------
void FailNextTimerStarts(int count);  // the next count SetTimer calls return 0

// Forgets scripts and records, destroys leftover windows: call between tests.
void Reset();

}  // namespace testing_driver
