// Shared state of the window services. Only the platform's own files and the
// test driver include this header.
#pragma once

#include "platform/clock.h"
#include "platform/driver_seam.h"
#include "platform/window.h"

#include <QAccessibleInterface>
#include <QAction>
#include <QColor>
#include <QFont>
#include <QMenuBar>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QSocketNotifier>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What a handle names while its window lives. The table of live windows owns
// these objects; a loop that must read one after its window may have gone
// (a dialog's result) pins it with Pin().
struct WindowObject {
  HWND handle = nullptr;
  std::unique_ptr<QWidget> frame;  // a top-level window's frame; owns its widgets
  QPointer<QWidget> widget;        // the frame, or the control itself (owned by the frame)
  QPointer<QWidget> client;        // a top-level window's client area (parent of its controls)
  QPointer<QMenuBar> menuBar;
  std::map<int, QPointer<QAction>> menuCommands;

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
  std::string rawText;                                  // the text as set, "&" mnemonics included
  QString label;                                        // a push button's label, which names it with its text
  std::function<void(const std::string&)> textWatcher;  // WatchWindowText

  QFont font;          // the template's font (top-level windows)
  double unitX = 1.0;  // pixels per horizontal dialog unit
  double unitY = 1.0;  // pixels per vertical dialog unit

  bool enabled = true;  // top-level windows: input accepted
  bool dialogEnded = false;
  bool letsIdleRun = false;  // LetIdleTurnRunUnder: its loop runs the idle read too
  bool destroying = false;   // DestroyWindow is under way: asking again does nothing
  LRESULT dialogResult = 0;
  std::vector<int> tabStops;  // list box, dialog units of its own font
  int minRowHeight = 0;       // list box: pixels a row takes at least
  QRect templateRect;         // a control's place in pixels as its template has it
  QSize templateClient;       // a top-level window's client area as its template has it
};

namespace platform::internal {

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
  std::unique_ptr<Clock> clock = MakeRealClock();
  std::uintptr_t lastHandle = 0;                          // never lowered, not even by a reset
  std::map<HWND, std::shared_ptr<WindowObject>> windows;  // the live ones
  std::vector<HWND> topLevels;                            // creation order
  std::deque<Msg> queue;
  std::vector<Timer> timers;
  std::uint64_t timerOrder = 0;
  std::vector<std::uint64_t> wakes;
  int modalDepth = 0;
  int idleHolds = 0;              // open modal loops that hold the idle read back
  std::vector<HWND> dialogStack;  // open modal dialogs, innermost last
  HWND focus = nullptr;
  bool replayingKey = false;  // our own replay of a key passes the input filter
  std::uint32_t keySerial = 0;
  std::deque<KeyRecord> recentKeys;
  std::map<int, std::unique_ptr<QSocketNotifier>> watched;  // fd -> notifier (real clock) or none
  bool fdActivity = false;
  bool stopRequested = false;                     // RequestStop: every modal loop ends
  std::unique_ptr<QSocketNotifier> stopNotifier;  // RequestStopWhenReadable's descriptor
  bool internalChange = false;                    // our own close, minimize or restore of a window
  // Set by the outermost RunMainLoop (or the test driver): what the loop of
  // the outermost level does with keys and idle turns.
  HWND accelTarget = nullptr;
  HACCEL accel = nullptr;
  bool (*idleRead)() = nullptr;
};

State& S();

// A fresh handle for obj, entered in the table of live windows.
HWND AddWindow(std::shared_ptr<WindowObject> obj);
WindowObject* Find(HWND hwnd);  // nullptr when hwnd names no live window
std::shared_ptr<WindowObject> Pin(HWND hwnd);
inline bool Live(HWND hwnd) { return Find(hwnd) != nullptr; }
// Destroys every window and drops every queued message, timer, wake, watched
// descriptor and the help viewer: what shutdown and a test's reset both do.
void ResetPlatformState();
HWND FromWidget(QWidget* widget);  // the window or control a widget belongs to
HWND TopLevelOf(HWND hwnd);
inline std::uint64_t NowMs() { return S().clock->now(); }
// The earliest timer or wake; inside a modal loop wakes already due are left
// out, since they wait for the outermost loop's idle read.
std::optional<std::uint64_t> NextDeadline();
void DropDueWakes();
bool TakeDueTimer(Msg* msg);
// Drops watched descriptors that hung up; true when one still watched has
// bytes waiting.
bool CheckWatched();
// Watched descriptors wake the loop only where the idle read can run.
void EnableNotifiers(bool on);
void KillTimersOf(HWND hwnd);

// Qt input becomes our messages here.
void InstallInputFilter();
void PumpQtEvents();
// What the default procedure of a control does: the native effect of a key.
LRESULT ControlProc(HWND, UINT, WPARAM, LPARAM);
LRESULT DialogWindowProc(HWND, UINT, WPARAM, LPARAM);
// SetFocus for a move the keyboard made (Tab, arrows, a mnemonic, a dialog's
// opening): the window then shows the focus frame of whatever has the focus,
// until the mouse is used in it.
void FocusByKeyboard(HWND hwnd);
// Dialog keyboard: Tab, Enter, Escape, arrows in a group, mnemonics.
bool HandleDialogKey(const Msg& msg);
// One message of a loop: accelerators (outermost level only), dialog keys,
// then dispatch. Returns false for WM_QUIT.
bool DeliverMessage(const Msg& msg, bool outermost);
// One modal level while it lives: the modal depth one deeper, the owner's
// top-level window disabled and, for a dialog, the dialog on the stack of
// open modal dialogs. Its end puts each back, however the loop ended.
// Whether a modal loop open now holds the main loop's idle read back.
bool IdleTurnHeld();

class ModalScope {
 public:
  ModalScope(HWND disabledOwner, HWND dialog);
  ~ModalScope();
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;

 private:
  HWND ownerTop_;
  HWND dialog_;
  bool ownerWasEnabled_ = false;
  bool holdsIdle_;
  bool programWasActive_;  // the owner takes the keyboard back only then
};
// Runs a nested loop in a ModalScope until done() holds; used by dialogs
// (dialog is the dialog's handle) and boxes (dialog null). A stop
// (RequestStop) ends it too, before done() is asked again. Returns false when
// a quit message (posted again) or a stop ended it early.
bool RunModalLoop(const std::function<bool()>& done, HWND disabledOwner, HWND dialog = nullptr);

// Builds a window from a template; controls are made after WM_CREATE.
HWND BuildWindow(const DialogTemplate& tpl, HWND owner, bool isDialog, WindowProc proc);
// Makes the control's widget in window's client area, placed and sized.
void MakeControl(WindowObject* window, WindowObject* control, const ControlTemplate& ct);
// What a kind of control is: decorations stay beneath the other controls; a
// control that takes no input lets clicks through and never has the focus.
struct ControlKindInfo {
  bool decoration;
  bool takesInput;
};
ControlKindInfo KindInfo(ControlKind kind);
// A list without LBS_NOINTEGRALHEIGHT shows whole rows only: its height is cut
// to the whole rows that fit in the height it was given.
void FitIntegralHeight(WindowObject* lb);
// What assistive technology reads of our windows: a list box as a list of its
// rows, the rest as window_accessible.cpp tells (nullptr: Qt's own account).
void InstallAccessibility();
QAccessibleInterface* WindowPartAccessible(QObject* object);
// An edit field, drop-down, list or push button right after a label is named
// by it (a push button by the label and its own text: "Paging is ON"), and
// the label is linked to it.
void NameControlsByTheirLabels(WindowObject* window);
// Controls that lie inside a group box become its children, so that the box
// contains them for assistive technology as it does on screen.
void PutControlsInTheirGroups(WindowObject* window);
// A control's place in its window's client area, whatever widget holds it.
QRect PlaceInClient(const WindowObject* control);
void SetPlaceInClient(WindowObject* control, const QRect& place);
// Places the controls of a WS_THICKFRAME window for its client area's size.
void LayOutControls(WindowObject* window);

// Dialog units: x in quarters of the font's average letter width (rounded as
// the classic dialog manager does), y in eighths of its height.
double AverageCharWidth(const QFont& font);
int DialogUnitsToPixels(int units, double pixelsPerUnit);
// The grey of dialogs and three-dimensional surfaces.
inline QColor FaceColor() { return QColor(0xD4, 0xD0, 0xC8); }

// A programmer's mistake (an unknown template, menu, icon or control, a name
// registered twice): said on standard error, and fatal where checks are
// strict (builds without NDEBUG, and tests, whose main turns them on).
void ProgrammerError(const std::string& what);
void SetStrictChecks(bool strict);
WindowObject* FindControl(HWND parent, int id);  // nullptr, quietly, when it has none
void ApplyControlText(WindowObject* control, const std::string& text);
std::string ControlText(WindowObject* control);
char MnemonicOf(const std::string& text);  // upper-case letter after '&', or 0
void SetRadioChecked(HWND radio);          // checks it and clears its group
std::vector<HWND> RadioGroupOf(HWND control);
void PostNotify(HWND control, LPARAM code);
QFont TemplateFont(const char* family, int pointSize);
// Lookups the program relies on: a name that is not registered is said.
const DialogTemplate* FindTemplateOrComplain(const char* name);
const WindowClass* FindWindowClass(const char* name);
const MenuBarTemplate* FindMenu(const char* name);
std::string FindIconPath(const char* name);
// Every dialog and box is a dialog window with a title bar and a close box
// and nothing else (a dialog without a system menu too: told nothing, window
// managers add minimize and maximize boxes). A box goes over its owner,
// transient for it.
Qt::WindowFlags DialogWindowFlags();
// Places a box of Qt's own (message box, file dialog) over owner's window.
void PlaceOverOwner(QWidget* box, HWND owner);
// Puts a top-level window's frame (title bar and border included) at point.
void PlaceFrameAt(QWidget* window, QPoint point);

}  // namespace platform::internal
