// Vantu's window services: message-based windows, dialogs, controls, timers,
// message boxes, file dialogs and help, drawn with Qt 6 Widgets on one thread.
//
// Everything here is called from the program's one thread. Qt events (clicks,
// keys, close boxes) never run a window procedure directly: they become
// messages in our own queue and are dispatched from our own loops.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A window's handle is a number that counts up and is never given again, so a
// handle kept after its window went away names nothing. The pointee type is
// never defined: a handle is not an address.
struct WindowHandle;
using HWND = WindowHandle*;  // nullptr: no window
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using UINT = unsigned;

// A window procedure: message, two parameters, result.
using WindowProc = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
// A dialog procedure returns nonzero when it handled the message.
using DialogProc = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// ---- Messages --------------------------------------------------------------
// WM_COMMAND: wParam = command or control id, lParam = notification code.
// WM_TIMER: wParam = timer id.  WM_SYSCOMMAND: wParam = SC_*.
// WM_KEYDOWN: wParam = VK_*; lParam bit 0 set when Alt is held, bit 1 Shift,
// bit 2 Control. Every key pressed on a window or control comes through the
// queue as WM_KEYDOWN to that control's current procedure; the control's own
// procedure (reached by CallWindowProc on the procedure SetWindowProc
// returned) gives the key its native effect: it moves a list's selection,
// types into an edit field, presses a button on Space.
// WM_INITDIALOG: sent to a dialog procedure before the dialog is shown;
// returning nonzero lets the dialog put the focus on its first tab stop.
// WM_HELP: F1 (no modifier) on a window or any of its controls sends it to
// that top-level window instead of a WM_KEYDOWN. A dialog's default procedure
// answers it as a click of its Help button (IDHELP) when it has one that can
// be pressed; otherwise the default procedures hand it to the window's owner,
// so a box without help of its own shows its owner's.
enum : UINT {
  WM_NULL = 0,
  WM_CREATE = 1,
  WM_DESTROY = 2,
  WM_SETFOCUS = 7,
  WM_CLOSE = 16,
  WM_QUIT = 18,
  WM_HELP = 83,
  WM_KEYDOWN = 256,
  WM_CHAR = 258,
  WM_INITDIALOG = 272,
  WM_COMMAND = 273,
  WM_SYSCOMMAND = 274,
  WM_TIMER = 275,
  WM_USER = 1024,  // the program's own messages are WM_USER + 1 and up
};

enum : WPARAM { SC_MINIMIZE = 0xF020, SC_CLOSE = 0xF060, SC_RESTORE = 0xF120 };

enum : WPARAM {
  VK_BACK = 0x08,
  VK_TAB = 0x09,
  VK_RETURN = 0x0D,
  VK_ESCAPE = 0x1B,
  VK_SPACE = 0x20,
  VK_PRIOR = 0x21,
  VK_NEXT = 0x22,
  VK_END = 0x23,
  VK_HOME = 0x24,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
  VK_DELETE = 0x2E,
  VK_F1 = 0x70,
  VK_F4 = 0x73,
  // letters and digits are their upper-case ASCII codes ('P' = 0x50); other
  // keys (punctuation) come as 0 and still type their character
};

// Notification codes carried in WM_COMMAND's lParam. Controls post their
// notifications to their window (clicks, selection changes, edits; not
// changes the program makes, except an edit field's EN_CHANGE on any change
// of its text). An edit field posts EN_KILLFOCUS when the focus leaves it for
// another control of its window (Tab, a click, a mnemonic, SetFocus), not when
// another window takes the keyboard. A list box notifies only with LBS_NOTIFY.
// Menu items post
// WM_COMMAND (command, 0); an accelerator sends WM_COMMAND (command, 1).
enum : LPARAM {
  BN_CLICKED = 0,
  LBN_SELCHANGE = 1,
  LBN_DBLCLK = 2,
  CBN_SELCHANGE = 1,
  EN_KILLFOCUS = 0x200,
  EN_CHANGE = 0x300,
};

// Standard command ids of dialogs.
enum : int {
  IDOK = 1,
  IDCANCEL = 2,
  IDABORT = 3,
  IDRETRY = 4,
  IDIGNORE = 5,
  IDYES = 6,
  IDNO = 7,
  IDHELP = 43
};

struct Msg {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// ---- Templates as data -----------------------------------------------------
enum class ControlKind {
  ListBox,      // single selection; rows kept by the control
  ComboBox,     // drop-down list (not editable)
  Edit,         // one-line edit field
  PushButton,   // BS_DEFPUSHBUTTON in style makes it the default button
  CheckBox,     // BS_AUTOCHECKBOX style: toggles on click
  RadioButton,  // BS_AUTORADIOBUTTON style: checks itself, clears its group
  Static,       // text; SS_CENTER / SS_RIGHT align it
  GroupBox,     // captioned frame
  ShadedPanel,  // three-dimensional background panel
  Frame,        // three-dimensional sunken frame
  HLine,        // horizontal line
  VLine,        // vertical line
};

enum : unsigned {
  // window styles
  WS_SYSMENU = 1u << 0,
  WS_MINIMIZEBOX = 1u << 1,
  DS_FIXEDFRAME = 1u << 2,
  WS_BORDER = 1u << 3,
  WS_VSCROLL = 1u << 4,
  WS_HSCROLL = 1u << 5,
  WS_GROUP = 1u << 6,
  WS_TABSTOP = 1u << 7,
  WS_DISABLED = 1u << 8,
  WS_THICKFRAME = 1u << 9,  // the user may resize and maximize it; the controls follow
  // control styles
  BS_DEFPUSHBUTTON = 1u << 10,
  BS_AUTOCHECKBOX = 1u << 11,
  BS_AUTORADIOBUTTON = 1u << 12,
  SS_CENTER = 1u << 13,
  SS_RIGHT = 1u << 14,
  LBS_USETABSTOPS = 1u << 15,
  LBS_NOTIFY = 1u << 16,  // the list sends LBN_* commands to its parent
  LBS_WANTKEYBOARDINPUT = 1u << 17,
  ES_RIGHT = 1u << 18,
  SS_ENDELLIPSIS = 1u << 19,    // one line, never wrapped: a text too long ends in "…"
  CBS_PATHELLIPSIS = 1u << 20,  // entries too wide lose their middle: "/dev/serial/by…-if00-port0"
  // (both show the whole text on hover)
  LBS_HEADINGS = 1u << 21,    // the list's template text, cut at tabs, heads its columns at its tab stops
  SS_ETCHEDFRAME = 1u << 22,  // a frame engraved all round, as a group box's, instead of sunken
};

struct ControlTemplate {
  ControlKind kind;
  int id;            // -1: a control without id
  const char* text;  // "&" marks the mnemonic
  int x, y, cx, cy;  // dialog units
  unsigned style;
};

struct DialogTemplate {
  const char* name;  // "MainWindow", "AboutBox", ...
  const char* caption;
  const char* className;  // window class for a main window; nullptr for a dialog
  const char* fontName;   // "MS Sans Serif" maps to a sans-serif face
  int pointSize;
  int x, y, cx, cy;  // dialog units
  unsigned style;    // WS_SYSMENU, WS_MINIMIZEBOX, DS_FIXEDFRAME
  std::span<const ControlTemplate> controls;
};

struct MenuItemTemplate {
  const char* text;  // nullptr: separator; "&" marks the mnemonic
  int command;
};
struct MenuTemplate {
  const char* text;  // "&File"
  std::span<const MenuItemTemplate> items;
};
struct MenuBarTemplate {
  const char* name;  // "Vantu"
  std::span<const MenuTemplate> menus;
};

struct AcceleratorEntry {
  WPARAM key;  // VK_* or upper-case letter
  bool alt;
  int command;
  bool control = false;
};
struct AcceleratorTable {
  const char* name;
  std::span<const AcceleratorEntry> entries;
};
using HACCEL = const AcceleratorTable*;

// The resources register their tables once at start; lookups are by name.
// The registry keeps pointers, not copies: a registered template, menu or
// accelerator table, and every name and text it points to, must have static
// storage (a constexpr or namespace-scope table), never a local.
void RegisterDialogTemplate(const DialogTemplate& tpl);
void RegisterMenu(const MenuBarTemplate& menu);
void RegisterAccelerators(const AcceleratorTable& table);
void RegisterIcon(const char* name, const char* resourcePath);  // PNG or SVG file
const DialogTemplate* FindDialogTemplate(const char* name);
HACCEL LoadAccelerators(const char* name);

// A menu item of a window's menu bar: its text ("&Undo Block\tAlt+U") and
// whether it can be chosen.
void SetMenuItemText(HWND window, int command, const std::string& text);
void EnableMenuItem(HWND window, int command, bool enabled);

// The menu a right click on a list box's row (or the menu key) opens, after
// selecting that row; its items post WM_COMMAND (command, 0) to the list's
// window. The items must have static storage; an empty span: none.
void ListBox_SetContextMenu(HWND lb, std::span<const MenuItemTemplate> items);

// ---- Platform lifetime and clock ------------------------------------------
enum class ClockKind { Real, Virtual };
// Creates the Qt application; the test main passes ClockKind::Virtual.
void InitPlatform(int& argc, char** argv, ClockKind clock = ClockKind::Real);
void ShutdownPlatform();
bool UsingVirtualClock();

std::uint32_t GetTickCount();  // milliseconds, monotonic
// Holds the thread for ms, handling none of our messages (the windows are
// still drawn); returns at once when a stop is requested (RequestStop),
// before or during the wait.
void BlockingWait(std::uint32_t ms);
// The same wait, which a stop does not cut short: for the few seconds a
// modem needs to finish a command it was given, once the program is ending.
void BlockingWaitThroughStop(std::uint32_t ms);
// Under the virtual clock time jumps to the earliest due timer or scheduled
// wake when nothing else can run. A wake makes the loop run its idle read.
void ScheduleWakeAt(std::uint32_t tickMs);

// ---- Windows ---------------------------------------------------------------
struct WindowClass {
  const char* name;  // "Vantu"
  WindowProc proc;
  const char* iconName;  // registered icon, or nullptr
  const char* menuName;  // registered menu bar, or nullptr
};
// Once per name. The class is copied, but its name, icon and menu names are
// kept as pointers: they must have static storage (string literals).
bool RegisterWindowClass(const WindowClass& wc);

// Builds a top-level window of the template's class (its menu bar and icon;
// client area of the template's size in dialog units, the menu bar above it).
// Dialog units: x in quarters of the template font's average letter width,
// y in eighths of its height. WM_CREATE reaches the class's procedure before
// the controls exist; returning -1 from it fails the creation. Not shown until
// ShowWindow. A dialog's template place counts from its owner's client area.
HWND CreateWindowFromTemplate(const char* templateName, HWND owner);
bool DestroyWindow(HWND hwnd);  // sends WM_DESTROY, then removes the window
bool IsWindow(HWND hwnd);

// WM_CLOSE destroys the window; WM_SYSCOMMAND SC_CLOSE sends WM_CLOSE,
// SC_MINIMIZE minimizes, SC_RESTORE restores; Alt+F4 sends SC_CLOSE. The
// close box sends SC_CLOSE, the minimize box SC_MINIMIZE (before the window
// is minimized when we minimize it; a window manager's own minimize is
// reported right after).
LRESULT DefWindowProc(HWND, UINT, WPARAM, LPARAM);
WindowProc SetWindowProc(HWND control, WindowProc proc);  // returns the previous one
LRESULT CallWindowProc(WindowProc proc, HWND, UINT, WPARAM, LPARAM);

enum : int {
  SW_HIDE = 0,
  SW_SHOWNORMAL = 1,
  SW_SHOWMINIMIZED = 2,
  SW_SHOWMAXIMIZED = 3,
  SW_SHOWNOACTIVATE = 4,
  SW_SHOW = 5,
  SW_MINIMIZE = 6,
};
// SW_SHOWMAXIMIZED on a fixed frame shows normal, on a WS_THICKFRAME one maximized. SW_SHOWNOACTIVATE shows a
// top-level window above the other programs' windows without taking the
// keyboard from the window that has it. A dialog whose procedure shows it
// from WM_INITDIALOG is not shown (activated) again by DialogBox.
bool ShowWindow(HWND hwnd, int cmd);
// The program's top-level window that has the keyboard, or nullptr when
// another program's window has it.
HWND GetActiveWindow();
bool IsIconic(HWND hwnd);
bool IsWindowVisible(HWND hwnd);
bool IsWindowEnabled(HWND hwnd);
// Returns whether the window was disabled before. A disabled top-level window
// takes no input; a modal loop disables its owner while it runs.
bool EnableWindow(HWND hwnd, bool enable);
// What another start of the program asks of its window: restored when
// minimized, shown when hidden, raised and activated, the innermost open
// dialog above it.
void BringToFront(HWND hwnd);
bool MoveWindowTo(HWND hwnd, int left, int top);  // screen pixels, keeps size and z-order
// A top-level window's size in pixels (the window manager's frame not
// counted) as it is when neither minimized nor maximized.
bool GetNormalWindowSize(HWND hwnd, int* width, int* height);
// Resizes a WS_THICKFRAME window, never below its template's size. In such
// a window the list box and a panel covering the window grow with it; the
// controls below the list keep their distance to the bottom edge, those in
// the right half to the right edge, and wide ones in the left half widen.
bool SizeWindowTo(HWND hwnd, int width, int height);
// The usable areas of the screens there are, in screen pixels.
std::vector<Rect> GetScreenRects();
// MoveWindowTo, except that a top-level window that would lie mostly off the
// screens (a saved place on a monitor that is gone) goes onto the nearest
// screen instead (see PlaceOnScreens in platform/screen_fit.h).
bool MoveWindowOntoScreen(HWND hwnd, int left, int top);
// Puts a top-level window at left, top (its frame's corner) with a client
// size in pixels (0, 0, or a fixed frame: the size it has), fitted to the
// usable area of the screen nearest to it: a window larger than that area is
// shrunk to it (never below its template's size) and put wholly on it; one
// that fits is placed as MoveWindowOntoScreen places it.
bool FitWindowOnScreen(HWND hwnd, int left, int top, int width, int height);
bool GetWindowRect(HWND hwnd, Rect* rect);  // screen pixels, frame included
// Where the window's frame is and how large it is when neither minimized nor
// maximized, in screen pixels: GetWindowRect of the window restored.
bool GetNormalWindowRect(HWND hwnd, Rect* rect);
bool IsZoomed(HWND hwnd);  // maximized
void SetWindowText(HWND hwnd, const std::string& text);
// Calls onChange with the text each time SetWindowText sets hwnd's (one
// watcher a window; nullptr removes it). For mirrors of a window's text
// outside the window services, such as a tray icon's tooltip.
void WatchWindowText(HWND hwnd, std::function<void(const std::string&)> onChange);
std::string GetWindowText(HWND hwnd);
HWND SetFocus(HWND hwnd);  // returns the previous focus
HWND GetFocus();
HWND GetParent(HWND hwnd);
HWND GetDlgItem(HWND parent, int id);  // nullptr when the window has no such control
int GetDlgCtrlID(HWND control);
void MessageBeep();

// Dialog item helpers. Setting the text of a missing control does nothing;
// the others on a control the window lacks (or of another kind) are a
// programmer's mistake, which ends a test or debug build with a line on
// standard error (as do unknown template, menu, icon or accelerator names and
// a name registered twice for something else; DialogBox then returns -1 and
// CreateWindowFromTemplate nullptr where the program runs on).
void SetDlgItemText(HWND dlg, int id, const std::string& text);
// The second part of a one-line SS_ENDELLIPSIS label: shown at its right end
// apart from its text, which SetDlgItemText leaves it; "" removes it.
void SetDlgItemSideText(HWND dlg, int id, const std::string& text);
std::string GetDlgItemSideText(HWND dlg, int id);
std::string GetDlgItemText(HWND dlg, int id);
// The text read as an unsigned decimal from 0 to 65535 (the program's
// integers are 16-bit); spaces around it are allowed; anything else gives 0.
unsigned GetDlgItemUInt(HWND dlg, int id);
void CheckDlgButton(HWND dlg, int id, bool checked);
bool IsDlgButtonChecked(HWND dlg, int id);
void CheckRadioButton(HWND dlg, int firstId, int lastId, int checkId);

// Closes up a band of a window, given in its dialog units from the top of its
// client area: controls below the band move up by its height, controls that
// reach across it get that much shorter, and the window that much lower. What
// lies within the band is left as it is (the caller has hidden it).
void CloseUpBand(HWND window, int top, int height);

// The name assistive technology gives a control that has no label of its own.
void SetAccessibleName(HWND control, const std::string& name);

// List box
int ListBox_AddString(HWND lb, const std::string& text);  // returns the index
// Adds every text as ListBox_AddString would, in order, at once: a whole log.
void ListBox_AddStrings(HWND lb, const std::vector<std::string>& texts);
int ListBox_GetCount(HWND lb);
void ListBox_SetCurSel(HWND lb, int index);  // selects and scrolls into view; -1 clears
int ListBox_GetCurSel(HWND lb);              // -1 when none
std::string ListBox_GetText(HWND lb, int index);
void ListBox_ResetContent(HWND lb);
void ListBox_SetTabStops(HWND lb, std::span<const int> stopsInDialogUnits);

// Rows a list box shows without keeping them: the list asks for the count and
// for the text of the rows it draws or is asked for (ListBox_GetText).
class ListRows {
 public:
  virtual int Count() const = 0;
  // The row's text in UTF-8; valid until the rows change.
  virtual std::string_view Utf8Text(int row) const = 0;
  // What the pointer resting on the row shows (UTF-8); "" for nothing.
  virtual std::string ToolTip(int /*row*/) const { return {}; }

 protected:
  ~ListRows() = default;
};
// The list shows rows (nullptr: rows of its own again, none yet), which must
// stay alive while it does; nothing is selected. Adding rows of its own to
// such a list is a programmer's mistake.
void ListBox_ShowRows(HWND lb, const ListRows* rows);
// The shown rows grew at their end; the others and the selection stay.
void ListBox_RowsAdded(HWND lb);
// The shown rows are now others (another choice of the same rows): nothing
// is selected and the list is drawn again.
void ListBox_RowsReplaced(HWND lb);
void ListBox_UseVariablePitchFont(HWND lb);

// Drop-down list
int ComboBox_AddString(HWND cb, const std::string& text);
// Selects the first entry after indexStart that begins with prefix (any case),
// wrapping to the start; returns its index or -1 (selection then unchanged).
int ComboBox_SelectString(HWND cb, int indexStart, const std::string& prefix);
int ComboBox_GetCurSel(HWND cb);
void ComboBox_SetCurSel(HWND cb, int index);
std::string ComboBox_GetLBText(HWND cb, int index);
int ComboBox_GetCount(HWND cb);
void ComboBox_ResetContent(HWND cb);  // no entries, no selection

// Edit field and buttons
void Edit_LimitText(HWND edit, int maxChars);
void Button_SetPressedLook(HWND button, bool pressed);

// ---- Messages and loops ----------------------------------------------------
bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);     // FIFO
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);  // synchronous
void PostQuitMessage(int exitCode);
// Takes the next message without waiting; false when none is waiting.
// Qt's own pending events are turned into messages first.
bool PeekMessage(Msg* msg);
bool TranslateAccelerator(HWND target, HACCEL accel, const Msg& msg);  // true: sent as WM_COMMAND
void TranslateMessage(const Msg& msg);
LRESULT DispatchMessage(const Msg& msg);
// Sleeps until a window event, a due timer, a scheduled wake or a watched
// descriptor turns readable (under the virtual clock: jumps time instead).
void WaitForWork();

// The program's main loop: messages first; when none waits and no modal loop
// holds it back, one call of idleRead, which returns true when it got bytes (the loop
// then turns again at once) and false when there was nothing (the loop sleeps
// in WaitForWork). Ends on WM_QUIT and returns its code.
int RunMainLoop(HWND accelTarget, HACCEL accel, bool (*idleRead)());
bool InModalLoop();

// A stop (the program was told to end: SIGTERM, SIGINT) ends every modal loop
// as if cancelled, the loops open now and every one started later, innermost
// first: a dialog not yet ended returns IDCANCEL; a message box answers as if
// its close box was used (its only button, else IDCANCEL, which a Yes/No
// question takes as No); a file dialog is cancelled. The main loop runs on:
// the program learns of the stop through StopRequested in its idle turn.
void RequestStop();
bool StopRequested();
// A descriptor whose readability requests the stop (the stop signals'
// self-pipe). It wakes every loop, modal ones included; nothing reads it.
void RequestStopWhenReadable(int fd);

// Descriptors whose readability wakes the main loop. One that hangs up
// (POLLHUP/POLLERR) stops being watched by itself, so nothing spins.
void WatchReadable(int fd);
void UnwatchReadable(int fd);
bool IsWatchedReadable(int fd);  // false again once the descriptor hung up

// ---- Timers ----------------------------------------------------------------
// Returns id, or 0 when no timer can be had. Restarting a running id restarts it.
UINT SetTimer(HWND hwnd, UINT id, UINT periodMs);
bool KillTimer(HWND hwnd, UINT id);

// ---- Modal dialogs and boxes -----------------------------------------------
// Runs the named template modally over owner. Its loop delivers every
// window's messages and timers (no idle read). Returns EndDialog's result,
// -1 when the template is unknown.
LRESULT DialogBox(const char* templateName, HWND owner, DialogProc proc);
void EndDialog(HWND dlg, LRESULT result);
// From WM_INITDIALOG: the dialog's loop runs the main loop's idle read as
// well, for a box that only shows something while input goes on. Boxes
// opened over it hold the idle read back again.
void LetIdleTurnRunUnder(HWND dlg);
// What happens when the dialog procedure returns 0: WM_CLOSE (close box,
// system menu, Alt+F4) sends WM_COMMAND IDCANCEL; nothing else closes it.
// Every loop also gives a dialog its keyboard: Enter posts WM_COMMAND with the
// focused push button's id, else the default button's (IDOK when none);
// Escape posts IDCANCEL; Tab and Shift+Tab move among WS_TABSTOP controls;
// arrows move within a group (WS_GROUP starts one), checking automatic radio
// buttons; Alt+letter (or the letter alone on a button) acts on the control
// with that mnemonic, a label's leading to the control after it.
LRESULT DefDialogProc(HWND, UINT, WPARAM, LPARAM);

enum : unsigned {
  MB_OK = 0x0,
  MB_OKCANCEL = 0x1,
  MB_YESNOCANCEL = 0x3,
  MB_YESNO = 0x4,
  MB_RETRYCANCEL = 0x5,
  MB_ICONSTOP = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONEXCLAMATION = 0x30,
  MB_ICONINFORMATION = 0x40,
};
int MessageBox(HWND owner, const std::string& text, const std::string& caption, unsigned flags);

enum : unsigned { OFN_OVERWRITEPROMPT = 0x2, OFN_HIDEREADONLY = 0x4, OFN_CREATEPROMPT = 0x2000 };
struct FileDialogRecord {
  HWND owner = nullptr;
  std::vector<std::pair<std::string, std::string>> filters;  // description, pattern
  int filterIndex = 0;                                       // 0: the first; updated with the user's choice
  std::string file;                                          // in: proposed full path; out: chosen full path
  std::string fileTitle;                                     // out: name with extension
  std::string defaultExtension;                              // "log"
  std::string initialDirectory;                              // the folder shown when no file is proposed
  unsigned flags = 0;
};
bool GetOpenFileName(FileDialogRecord& rec);  // false: cancelled
bool GetSaveFileName(FileDialogRecord& rec);
std::string GetFileTitle(const std::string& path);  // name with extension

// ---- Help viewer -----------------------------------------------------------
enum : unsigned { HELP_CONTEXT = 0x1, HELP_QUIT = 0x2, HELP_HELPONHELP = 0x4, HELP_PARTIALKEY = 0x105 };
// file "vantu.hlp" is looked up where the program's data is installed (see
// help_format.md); data is the context number for HELP_CONTEXT and a pointer
// to a NUL-terminated key for HELP_PARTIALKEY ("" lists every keyword).
// HELP_HELPONHELP needs no file; HELP_QUIT closes the viewer. Returns false
// when the file or the topic is missing (the viewer then says so).
bool WinHelp(HWND owner, const char* file, unsigned command, std::uintptr_t data);
