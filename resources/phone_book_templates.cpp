// The Phone Book window, the box that asks for an entry's name and number,
// and the box that picks a CSV file's columns on import.
#include "resources/resource_templates.h"

#include "resources/resource_ids.h"

namespace resources {

namespace {

// By the Windows dialog convention, arrow keys move within a group and Tab moves between tab
// stops. WS_GROUP on each control makes it a group of its own, so the arrows do not wander from
// one button to the next.
constexpr unsigned kButton = WS_TABSTOP | WS_GROUP;
constexpr unsigned kField = WS_BORDER | WS_TABSTOP | WS_GROUP;

// Edit is the default button, the one Enter presses by the Windows convention, and Close carries
// IDCANCEL, so Esc has the same effect as pressing it. Buttons that belong together are 18 apart,
// with a wider step of 26 before Import. Close ends at 179, level with the bottom of the list.
constexpr ControlTemplate kPhoneBookControls[] = {
    {ControlKind::ListBox, IDC_PB_LIST, "Name\tNumber\tWhere", 7, 7, 300, 172,
     WS_BORDER | WS_VSCROLL | WS_TABSTOP | WS_GROUP | LBS_USETABSTOPS | LBS_NOTIFY | LBS_WANTKEYBOARDINPUT |
         LBS_HEADINGS},
    {ControlKind::PushButton, IDC_PB_ADD, "&Add...", 314, 7, 56, 14, kButton},
    {ControlKind::PushButton, IDC_PB_EDIT, "&Edit...", 314, 25, 56, 14, BS_DEFPUSHBUTTON | kButton},
    {ControlKind::PushButton, IDC_PB_REMOVE, "&Remove", 314, 43, 56, 14, kButton},
    {ControlKind::PushButton, IDC_PB_IMPORT, "&Import...", 314, 69, 56, 14, kButton},
    {ControlKind::PushButton, IDHELP, "&Help", 314, 147, 56, 14, kButton},
    {ControlKind::PushButton, IDCANCEL, "Close", 314, 165, 56, 14, kButton},
    {ControlKind::Static, IDC_PB_STATUS, "", 7, 185, 363, 9, SS_ENDELLIPSIS},
};

// Each label has to stay directly before its field, since its & letter leads to the next control:
// N to the name, U to the number.
constexpr ControlTemplate kPhoneBookEntryControls[] = {
    {ControlKind::Static, -1, "&Name:", 7, 9, 34, 8, 0},
    {ControlKind::Edit, IDC_PB_ENTRY_NAME, "", 44, 7, 150, 12, kField},
    {ControlKind::Static, -1, "N&umber:", 7, 27, 34, 8, 0},
    {ControlKind::Edit, IDC_PB_ENTRY_NUMBER, "", 44, 25, 150, 12, kField},
    {ControlKind::PushButton, IDOK, "OK", 89, 46, 50, 14, BS_DEFPUSHBUTTON | kButton},
    {ControlKind::PushButton, IDCANCEL, "Cancel", 144, 46, 50, 14, kButton},
};

// The combo boxes start without choices, which have to be filled in from the chosen file's
// columns. Their height of 120 includes the dropped-down list, which is why the buttons at 62 can
// sit under a box that starts at 40.
constexpr ControlTemplate kImportColumnsControls[] = {
    {ControlKind::Static, IDC_IMPORT_PROMPT, "", 7, 7, 220, 9, SS_ENDELLIPSIS},
    {ControlKind::Static, -1, "&Name:", 7, 24, 40, 8, 0},
    {ControlKind::ComboBox, IDC_IMPORT_NAME, "", 50, 22, 177, 120, WS_VSCROLL | kButton},
    {ControlKind::Static, -1, "N&umber:", 7, 42, 40, 8, 0},
    {ControlKind::ComboBox, IDC_IMPORT_NUMBER, "", 50, 40, 177, 120, WS_VSCROLL | kButton},
    {ControlKind::PushButton, IDOK, "Import", 122, 62, 50, 14, BS_DEFPUSHBUTTON | kButton},
    {ControlKind::PushButton, IDCANCEL, "Cancel", 177, 62, 50, 14, kButton},
};

}  // namespace

// The width is the right edge of the buttons, 314 + 56 = 370, plus a margin of 7; the status line
// ends at 370 too.
const DialogTemplate kPhoneBookTemplate = {"PhoneBookBox",
                                           "Phone Book",
                                           nullptr,
                                           "MS Sans Serif",
                                           8,
                                           20,
                                           10,
                                           377,
                                           198,
                                           WS_SYSMENU | DS_FIXEDFRAME,
                                           kPhoneBookControls};

// Both sizes follow from the controls plus a margin of 7: 194 + 7 = 201 wide and 60 + 7 = 67 high.
const DialogTemplate kPhoneBookEntryTemplate = {
    "PhoneBookEntryBox",        "Phone Book Entry",     nullptr, "MS Sans Serif", 8, 40, 30, 201, 67,
    WS_SYSMENU | DS_FIXEDFRAME, kPhoneBookEntryControls};

// The same margin of 7 gives 227 + 7 = 234 and 76 + 7 = 83.
const DialogTemplate kImportColumnsTemplate = {
    "ImportColumnsBox",         "Import Contacts",     nullptr, "MS Sans Serif", 8, 40, 30, 234, 83,
    WS_SYSMENU | DS_FIXEDFRAME, kImportColumnsControls};

}  // namespace resources
