// The main window, its menu bar and accelerator table, and the About box.
#include "resources/resource_templates.h"

#include "resources/resource_ids.h"
#include "resources/resources.h"

namespace resources {

namespace {

// In the Windows API, LBS_USETABSTOPS expands the tabs that separate a row's columns, LBS_NOTIFY
// reports selections and double-clicks to the parent window, and LBS_WANTKEYBOARDINPUT sends it
// the key presses.
constexpr unsigned kListStyle = WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_GROUP | WS_TABSTOP |
                                LBS_USETABSTOPS | LBS_NOTIFY | LBS_WANTKEYBOARDINPUT | LBS_HEADINGS;

// The panel has the window's own 239 by 138, so the two sizes change together. By the Windows
// convention the & letter of a Static leads to the control after it, so "&Paging is" has to stay
// directly before the paging button. The height of 60 for the combo box takes in its dropped-down
// list, not just the closed field.
constexpr ControlTemplate kMainWindowControls[] = {
    {ControlKind::ShadedPanel, -1, "", 0, 0, 239, 138, 0},
    {ControlKind::ListBox, IDC_LOG_LIST, "Date\tTime\tNumber\tName", 3, 4, 232, 106, kListStyle},
    {ControlKind::Static, -1, "Find:", 4, 107, 20, 9, 0},
    {ControlKind::Edit, IDC_FIND_TEXT, "", 24, 105, 86, 12, WS_BORDER | WS_TABSTOP},
    {ControlKind::Static, IDC_FIND_COUNT, "", 113, 107, 64, 9, SS_RIGHT},
    {ControlKind::ComboBox, IDC_FIND_QUICK, "", 180, 105, 55, 60, WS_TABSTOP},
    {ControlKind::Frame, -1, "", 2, 120, 165, 14, 0},
    {ControlKind::Static, IDC_STATUS, "Status Line", 5, 123, 159, 9, SS_ENDELLIPSIS},
    {ControlKind::Static, -1, "&Paging is", 173, 123, 31, 10, 0},
    {ControlKind::PushButton, IDC_PAGING_BUTTON, "ON", 205, 120, 30, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
};

// The version line comes from kVantuVersionText, so a new version needs no change here. The OK
// button is centred: 62 to its left, 50 wide, and 62 left over of the box's 174.
constexpr ControlTemplate kAboutBoxControls[] = {
    {ControlKind::ShadedPanel, -1, "", 6, 6, 162, 74, 0},
    {ControlKind::Static, -1, "Vantu(TM)", 10, 14, 154, 10, SS_CENTER},
    {ControlKind::Static, -1, kVantuVersionText, 10, 28, 154, 8, SS_CENTER},
    {ControlKind::HLine, -1, "", 16, 42, 142, 1, 0},
    {ControlKind::Static, -1, "Caller-ID monitor for one telephone line", 10, 50, 154, 8, SS_CENTER},
    {ControlKind::Static, -1, "with call log and pager forwarding", 10, 60, 154, 8, SS_CENTER},
    {ControlKind::PushButton, IDOK, "OK", 62, 88, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
};

// An entry with a null text and command 0 is a separator, so code that walks a menu must test the
// text before using it. The items run along each row, not down the columns.
constexpr MenuItemTemplate kFileMenu[] = {
    {"&New", IDM_NEW}, {"&Open...", IDM_OPEN},           {"&Save", IDM_SAVE}, {"Save &As...", IDM_SAVE_AS},
    {nullptr, 0},      {"&Export Calls...", IDM_EXPORT}, {nullptr, 0},        {"E&xit", IDM_EXIT},
};
// The part after the tab only shows the key. The key itself works through kAccelerators, so a
// change has to be made in both places.
constexpr MenuItemTemplate kViewMenu[] = {
    {"&Find Calls\tCtrl+F", IDM_FIND},
    {"Call &Statistics...", IDM_STATISTICS},
};
constexpr MenuItemTemplate kSettingsMenu[] = {
    {"&General...", IDM_GENERAL_SETTINGS},     {"&Modem...", IDM_MODEM_SETTINGS},
    {"&Paging...", IDM_PAGING_SETTINGS},       {"&Network...", IDM_NETWORK_SETTINGS},
    {"S&creening...", IDM_SCREENING_SETTINGS}, {"MQ&TT...", IDM_MQTT_SETTINGS},
    {"P&rograms...", IDM_PROGRAMS_SETTINGS},   {nullptr, 0},
    {"&Test Settings", IDM_TEST_SETTINGS},
};
// B and P already mark the block and phone book entries above, so "Phone Boo&k..." uses its k.
constexpr MenuItemTemplate kCallerMenu[] = {
    {"&Block This Caller\tAlt+B", IDM_BLOCK_CALLER},
    {"&Allow This Caller\tAlt+A", IDM_ALLOW_CALLER},
    {"Add to &Phone Book...\tAlt+N", IDM_ADD_TO_PHONE_BOOK},
    {nullptr, 0},
    {"&Undo\tAlt+U", IDM_UNDO_SCREENING},
    {nullptr, 0},
    {"Pause &Screening for 1 Hour", IDM_PAUSE_SCREENING},
    {nullptr, 0},
    {"Phone Boo&k...\tCtrl+B", IDM_PHONE_BOOK},
};
constexpr MenuItemTemplate kDialMenu[] = {{"&Dial...", IDM_DIAL}};
constexpr MenuItemTemplate kHelpMenu[] = {
    {"&Contents", IDM_HELP_CONTENTS},
    {"&Search for Help On...", IDM_HELP_SEARCH},
    {"&How to Use Help", IDM_HELP_ON_HELP},
    {nullptr, 0},
    {"&About...", IDM_ABOUT},
};
// With Alt, the letters F, S, V, C, D and H open these menus, so an Alt key in kAccelerators
// should stay clear of them; P, B, A, N and U do.
constexpr MenuTemplate kMenus[] = {
    {"&File", kFileMenu},     {"&Settings", kSettingsMenu}, {"&View", kViewMenu},
    {"&Caller", kCallerMenu}, {"&Dial", kDialMenu},         {"&Help", kHelpMenu},
};

// The fields are key, Alt, command and Ctrl, the last left out where it is not wanted. That keeps
// the two B entries apart: Alt+B blocks the caller, Ctrl+B opens the phone book. Alt+P has no menu
// item of its own.
constexpr AcceleratorEntry kAccelerators[] = {
    {'P', true, IDM_TOGGLE_PAGING},     {'F', false, IDM_FIND, true},       {'B', true, IDM_BLOCK_CALLER},
    {'A', true, IDM_ALLOW_CALLER},      {'N', true, IDM_ADD_TO_PHONE_BOOK}, {'U', true, IDM_UNDO_SCREENING},
    {'B', false, IDM_PHONE_BOOK, true},
};

// The prompt is empty here because it names the number being added, which is known only when the
// box opens.
constexpr ControlTemplate kPhoneBookNameControls[] = {
    {ControlKind::Static, IDC_BOOK_PROMPT, "", 7, 7, 150, 9, SS_ENDELLIPSIS},
    {ControlKind::Edit, IDC_BOOK_NAME, "", 7, 19, 150, 12, WS_BORDER | WS_TABSTOP},
    {ControlKind::PushButton, IDOK, "OK", 52, 38, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {ControlKind::PushButton, IDCANCEL, "Cancel", 107, 38, 50, 14, WS_TABSTOP},
};

}  // namespace

// WS_THICKFRAME lets the user resize this window, so 239 by 138 is only the size it is laid out
// for; the two boxes below have a fixed frame.
const DialogTemplate kMainWindowTemplate = {"MainWindow",
                                            "Vantu",
                                            "Vantu",
                                            "MS Sans Serif",
                                            8,
                                            0,
                                            0,
                                            239,
                                            138,
                                            WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME,
                                            kMainWindowControls};

const DialogTemplate kAboutBoxTemplate = {"AboutBox", "About Vantu", nullptr,       "MS Sans Serif",  8, 0, 0,
                                          174,        111,           DS_FIXEDFRAME, kAboutBoxControls};

const DialogTemplate kPhoneBookNameTemplate = {
    "PhoneBookNameBox",         "Add to Phone Book",   nullptr, "MS Sans Serif", 8, 40, 30, 164, 59,
    WS_SYSMENU | DS_FIXEDFRAME, kPhoneBookNameControls};

// This menu is not part of kMenus, so registering kVantuMenu does not cover it. Its entries reuse
// the command numbers of the Caller and Dial menus, so one handler can serve both.
const MenuItemTemplate kCallRowMenu[] = {
    {"&Block This Caller", IDM_BLOCK_CALLER},
    {"&Allow This Caller", IDM_ALLOW_CALLER},
    {"Add to &Phone Book...", IDM_ADD_TO_PHONE_BOOK},
    {nullptr, 0},
    {"&Dial...", IDM_DIAL},
};

const MenuBarTemplate kVantuMenu = {"Vantu", kMenus};

const AcceleratorTable kVantuAccelerators = {"Vantu", kAccelerators};

}  // namespace resources
