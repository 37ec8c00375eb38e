// Shared state of the window services. Only the platform's own files and the
// test driver include this header.
#pragma once

#include "platform/test_driver.h"
#include "platform/window.h"

#include <QFont>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QWidget;
class QMenuBar;
class QAction;
class QSocketNotifier;

struct WindowObject {
  QWidget* widget = nullptr;   // a top-level window's frame, or the control itself
  QWidget* client = nullptr;   // a top-level window's client area (parent of its controls)
  QMenuBar* menuBar = nullptr;
  std::map<int, QAction*> menuCommands;

  HWND parent = nullptr;       // a control's window
  HWND owner = nullptr;        // a top-level window's owner
  std::vector<HWND> controls;  // in template order

  bool isControl = false;
  bool isDialog = false;
  ControlKind kind = ControlKind::Static;
  int id = -1;
  unsigned style = 0;
  WindowProc proc = nullptr;
  DialogProc dialogProc = nullptr;
  std::string templateName;
  std::string rawText;  // the text as set, "&" mnemonics included

  QFont font;             // the template's font (top-level windows)
  double unitX = 1.0;     // pixels per horizontal dialog unit
  double unitY = 1.0;     // pixels per vertical dialog unit

  bool enabled = true;    // top-level windows: input accepted
  bool dialogEnded = false;
  bool destroying = false;  // DestroyWindow is under way: asking again does nothing
  LRESULT dialogResult = 0;
  std::vector<int> tabStops;  // list box, dialog units of its own font
  int minRowHeight = 0;       // list box: pixels a row takes at least
};

namespace platform_internal {

struct Timer {
  HWND hwnd;
  UINT id;
  std::uint32_t period;
  std::uint64_t due;
  std::uint64_t order;  // ties between timers due at once go by start order
};

struct KeyRecord {  // a real key press, kept so the control's own procedure can replay it
  std::uint32_t serial;
  int key;
  unsigned modifiers;  // Qt::KeyboardModifiers
  QString text;
};

struct State {
  bool initialized = false;
  bool virtualClock = false;
  std::uint64_t virtualNow = 1000000;
  std::set<HWND> live;
  std::vector<HWND> topLevels;  // creation order
  std::vector<HWND> graveyard;  // destroyed windows, freed when no loop can hold them
  std::deque<Msg> queue;
  std::vector<Timer> timers;
  std::uint64_t timerOrder = 0;
  int failTimerStarts = 0;
  int beeps = 0;                  // default beeps sounded, for tests
  std::vector<std::uint64_t> wakes;
  int modalDepth = 0;
  std::vector<HWND> dialogStack;  // open modal dialogs, innermost last
  HWND focus = nullptr;
  bool replayingKey = false;      // our own replay of a key passes the input filter
  std::uint32_t keySerial = 0;
  std::deque<KeyRecord> recentKeys;
  std::map<int, QSocketNotifier*> watched;  // fd -> notifier (real clock) or nullptr
  bool fdActivity = false;
  bool stopRequested = false;              // RequestStop: every modal loop ends
  QSocketNotifier* stopNotifier = nullptr;  // RequestStopWhenReadable's descriptor
  bool internalChange = false;    // our own close, minimize or restore of a window
  // Set by the outermost RunMainLoop (or the test driver): what the loop of
  // the outermost level does with keys and idle turns.
  HWND accelTarget = nullptr;
  HACCEL accel = nullptr;
  bool (*idleRead)() = nullptr;
};

State& S();

bool Live(HWND hwnd);
HWND FromWidget(QWidget* widget);  // the window or control a widget belongs to
HWND TopLevelOf(HWND hwnd);
std::uint64_t NowMs();
void AdvanceVirtualTo(std::uint64_t ms);
// The earliest timer or wake; inside a modal loop wakes already due are left
// out, since they wait for the outermost loop's idle read.
std::optional<std::uint64_t> NextDeadline();
void DropDueWakes();
bool TakeDueTimer(Msg* msg);
void KillTimersOf(HWND hwnd);
void FreeDestroyedWindows();

// Qt input becomes our messages here.
void InstallInputFilter();
void PumpQtEvents();
// What the default procedure of a control does: the native effect of a key.
LRESULT ControlProc(HWND, UINT, WPARAM, LPARAM);
LRESULT DialogWindowProc(HWND, UINT, WPARAM, LPARAM);
// Dialog keyboard: Tab, Enter, Escape, arrows in a group, mnemonics.
bool HandleDialogKey(const Msg& msg);
// One message of a loop: accelerators (outermost level only), dialog keys,
// then dispatch. Returns false for WM_QUIT.
bool DeliverMessage(const Msg& msg, bool outermost);
// Runs a nested loop until done() holds; used by dialogs and boxes. A stop
// (RequestStop) ends it too, before done() is asked again. Returns false when
// a quit message (posted again) or a stop ended it early.
bool RunModalLoop(const std::function<bool()>& done, HWND disabledOwner);

// Builds a window from a template; controls are made after WM_CREATE.
HWND BuildWindow(const DialogTemplate& tpl, HWND owner, bool isDialog, WindowProc proc);
QWidget* MakeControl(HWND window, HWND control, const ControlTemplate& ct);
void ApplyControlText(HWND control, const std::string& text);
std::string ControlText(HWND control);
char MnemonicOf(const std::string& text);  // upper-case letter after '&', or 0
void SetRadioChecked(HWND radio);           // checks it and clears its group
std::vector<HWND> RadioGroupOf(HWND control);
void PostNotify(HWND control, LPARAM code);
QFont TemplateFont(const char* family, int pointSize);
const WindowClass* FindWindowClass(const char* name);
const MenuBarTemplate* FindMenu(const char* name);
std::string FindIconPath(const char* name);
// Puts a top-level window's frame (title bar and border included) at point.
void PlaceFrameAt(QWidget* window, QPoint point);

// Scripted answers and records of the test driver. Scripting is active under
// the virtual clock: boxes and file dialogs are then answered from here.
struct Script {
  struct BoxAnswer { int button; std::uint32_t afterMs; };
  struct FileAnswer { std::optional<std::string> path; std::uint32_t afterMs; };
  std::deque<BoxAnswer> boxAnswers;
  std::deque<FileAnswer> fileAnswers;
  std::vector<testing_driver::ShownMessageBox> boxesShown;
  std::vector<testing_driver::ShownFileDialog> fileDialogsShown;
  std::multimap<std::string, std::function<void(HWND)>> onDialog;
  std::vector<std::string> dialogsOpened;
  std::optional<int> quitCode;  // a quit message the driver's loop took
};
Script& TheScript();
bool Scripting();

}  // namespace platform_internal
