// Drives the window services from a test as a user would: it acts on the real
// Qt widgets (offscreen platform) through the same paths real input takes, and
// runs the program's loops under the virtual clock.
#pragma once

#include "platform/window.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testing_driver {

// ---- Time and loops --------------------------------------------------------
// These run the loop of the level they are called from: outside any dialog
// they act as the main loop does (accelerators of SetMainLoopHooks, idle read
// when nothing else waits); inside an OnDialog action they act as that
// dialog's loop does (no accelerators; no idle read unless the dialog lets it
// run, see LetIdleTurnRunUnder).
// What the outermost level uses; RunMainLoop sets the same for its run.
void SetMainLoopHooks(HWND accelTarget, HACCEL accel, bool (*idleRead)());
// The code of a quit message the driver's loop took, if one came.
std::optional<int> QuitCode();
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
  // Modal loops open when it was shown: the dialogs it sits over, and any
  // box still open beneath it.
  int modalLoopsBeneath;
};
// Answers are taken in order. A box shown with no scripted answer left is
// recorded and answered with its first button (OK, Yes or Retry). The box
// stays open for afterMs of virtual time before it is answered (its loop
// meanwhile delivers timers and posted messages), then the button is clicked.
// From the first use of any function here the driver answers every box and
// file dialog in place of the person.
void AnswerMessageBox(int button, std::uint32_t afterMs = 0);
const std::vector<ShownMessageBox>& MessageBoxesShown();
void ClearMessageBoxesShown();

struct ShownFileDialog {
  bool save;
  std::string proposedFile;
  unsigned flags;
};
// nullopt cancels; a path is confirmed as typed by the user (relative to the
// folder the dialog shows), after afterMs of virtual time. The dialog's own
// questions (replace an existing file? create a missing one?) are message
// boxes, answered by AnswerMessageBox. A dialog with no answer left cancels.
void AnswerFileDialog(std::optional<std::string> path, std::uint32_t afterMs = 0);
const std::vector<ShownFileDialog>& FileDialogsShown();

// Runs action inside the modal loop of the next dialog built from templateName,
// once it is shown. The action may use every function below, nested ones too.
void OnDialog(const std::string& templateName, std::function<void(HWND dlg)> action);
// The names of dialogs opened so far, in order.
const std::vector<std::string>& DialogsOpened();

// ---- User actions ----------------------------------------------------------
void Click(HWND control);                           // push button, check box, radio button
void ClickMenu(HWND window, int command);           // the menu item with that command
void TypeText(HWND edit, const std::string& text);  // replaces the text, keystroke by keystroke
void SelectComboEntry(HWND combo, int index);
void SelectListRow(HWND list, int index);
void DoubleClickListRow(HWND list, int index);
// Right-clicks the row and chooses the menu item with that command; false
// when no menu opened or it has no such item (the menu is closed then).
bool ChooseFromRowMenu(HWND list, int index, int command);
enum Modifier : unsigned { NoModifier = 0, Alt = 1, Shift = 2, Control = 4 };
// The key goes to target, or, when target is a top-level window, to the
// control that has the focus in it.
void PressKey(HWND target, WPARAM vk, unsigned modifiers = NoModifier);
void CloseWindow(HWND window);     // the title bar's close box
void MinimizeWindow(HWND window);  // the title bar's minimize box
void MoveWindowByUser(HWND window, int left, int top);

// ---- Reading what the user sees -------------------------------------------
std::string Text(HWND control);
bool Checked(HWND control);
bool Enabled(HWND control);
bool Visible(HWND control);
// What a control shows of its text in its width (an elided label or path
// list cuts it), and the tip hovering over it shows ("" for none).
std::string ShownText(HWND control);
std::string ToolTip(HWND control);
// What resting the pointer on a list's row shows; "" for nothing.
std::string ListRowToolTip(HWND list, int index);
// Whether text, put into the edit field, would show whole within its frame
// and margins (measured in the field's own font, as it paints); for a static
// text, whether it fits the label's width on one line.
bool ShowsWhole(HWND edit, const std::string& text);
HWND ActiveModalDialog();  // innermost open dialog, or nullptr
// The help viewer: shown?, the plain text of its page, the context number of
// the topic shown (-1 for none), and whether its keyword search is open.
bool HelpVisible();
std::string HelpText();
int HelpTopicShown();
bool HelpSearchVisible();
// How many default beeps (MessageBeep) sounded since the last Reset.
int BeepsHeard();

// ---- Failures to provoke ---------------------------------------------------
void FailNextTimerStarts(int count);  // the next count SetTimer calls return 0

// ---- The desktop around the program ----------------------------------------
// The screens' usable areas the window services see, in place of the real
// ones, until Reset.
void SetScreens(std::vector<Rect> screens);
// Gives the keyboard to a window of "another program" (a plain widget of no
// window of ours); true while it still has it.
void ActivateOtherProgram();
bool OtherProgramActive();

// Forgets scripts and records, and clears the window services' state as
// their shutdown does (windows, messages, timers, wakes, watched descriptors,
// help viewer); handles of windows gone are never given again. Call between
// tests.
void Reset();
// What Reset runs after the window services' own reset: the program's, so
// that none of its globals outlives a test. Set once, by the test support.
void SetProgramReset(void (*reset)());

}  // namespace testing_driver
