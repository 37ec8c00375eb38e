/*
 * Describes a main window, a settings dialog and two small caption windows as constant tables and
 * registers them. Each template points to its array of controls, the menu bar to its menus and
 * these to their items, so an array stands above the table that uses it. Window class, menu bar
 * and accelerators share the name "Sample", by which they are looked up. The order of the controls
 * in an array carries meaning: Tab, mnemonics and radio groups follow it.
 */
#include "platform/examples/sample_templates.h"

namespace {

constexpr unsigned kListStyle = WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | WS_GROUP |
                                LBS_USETABSTOPS | LBS_NOTIFY | LBS_WANTKEYBOARDINPUT;

// Controls that no code needs to address have the id -1. The panel comes first and is as large as
// the window, 239 by 122, so the others lie on top of it.
constexpr ControlTemplate kWindowControls[] = {
    {ControlKind::ShadedPanel, -1, "", 0, 0, 239, 122, 0},
    {ControlKind::ListBox, IDC_SAMPLE_LIST, "", 3, 4, 232, 106, kListStyle},
    {ControlKind::Frame, -1, "", 2, 104, 165, 14, 0},
    {ControlKind::Static, IDC_SAMPLE_STATUS, "Status Line", 5, 107, 159, 9, 0},
    {ControlKind::Static, -1, "&Paging is", 173, 107, 31, 10, 0},
    {ControlKind::PushButton, IDC_SAMPLE_BUTTON, "ON", 205, 104, 30, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
};

constexpr DialogTemplate kWindow{"SampleWindow",
                                 "Sample",
                                 "Sample",
                                 "MS Sans Serif",
                                 8,
                                 0,
                                 0,
                                 239,
                                 122,
                                 WS_SYSMENU | WS_MINIMIZEBOX | DS_FIXEDFRAME,
                                 kWindowControls};

// WS_GROUP marks the start of a group: Small, Odd and OK each start one, and the radio buttons
// after Small and Odd carry neither WS_GROUP nor WS_TABSTOP, so Tab stops once per group and the
// arrows move inside it. A label stands right before its field for its mnemonic to lead there. The
// mnemonics I, F, M, D, L, O and E all differ, as the first match takes the letter.
constexpr ControlTemplate kBoxControls[] = {
    {ControlKind::ShadedPanel, -1, "", 0, 0, 200, 130, 0},
    {ControlKind::CheckBox, IDC_SAMPLE_CHECK, "&Include Area Code", 10, 8, 90, 12,
     BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP},
    {ControlKind::Static, -1, "Display &For", 10, 26, 40, 8, 0},
    {ControlKind::Edit, IDC_SAMPLE_EDIT, "", 52, 24, 30, 12, WS_BORDER | ES_RIGHT | WS_TABSTOP},
    {ControlKind::ComboBox, IDC_SAMPLE_COMBO, "", 110, 8, 60, 47, WS_TABSTOP | WS_VSCROLL},
    {ControlKind::GroupBox, -1, "Size", 8, 42, 60, 50, 0},
    {ControlKind::RadioButton, IDC_SAMPLE_SMALL, "S&mall", 14, 54, 40, 10,
     BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
    {ControlKind::RadioButton, IDC_SAMPLE_MEDIUM, "Me&dium", 14, 66, 40, 10, BS_AUTORADIOBUTTON},
    {ControlKind::RadioButton, IDC_SAMPLE_LARGE, "&Large", 14, 78, 40, 10, BS_AUTORADIOBUTTON},
    {ControlKind::GroupBox, -1, "Parity", 80, 42, 60, 38, 0},
    {ControlKind::RadioButton, IDC_SAMPLE_ODD, "&Odd", 86, 54, 40, 10,
     BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
    {ControlKind::RadioButton, IDC_SAMPLE_EVEN, "&Even", 86, 66, 40, 10, BS_AUTORADIOBUTTON},
    {ControlKind::HLine, -1, "", 0, 96, 200, 5, 0},
    {ControlKind::PushButton, IDOK, "OK", 10, 106, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
    {ControlKind::PushButton, IDCANCEL, "Cancel", 75, 106, 50, 14, WS_TABSTOP},
    {ControlKind::PushButton, IDC_SAMPLE_SAVE, "Save", 140, 106, 50, 14, WS_TABSTOP},
};

constexpr DialogTemplate kBox{
    "SampleBox", "Sample Settings",          nullptr,     "MS Sans Serif", 8, 10, 10, 200,
    130,         WS_SYSMENU | DS_FIXEDFRAME, kBoxControls};

// Shared by kBig and kSmall, which differ only in name and font size, 36 against 12. What differs
// between the two windows thus comes from the font alone.
constexpr ControlTemplate kBigControls[] = {
    {ControlKind::Frame, -1, "", 4, 4, 80, 12, 0},
    {ControlKind::Static, 302, "555-1234", 5, 6, 78, 8, SS_CENTER},
};
constexpr DialogTemplate kBig{
    "SampleBig", "Incoming Call...",         nullptr,     "MS Sans Serif", 36, 0, 0, 88,
    20,          WS_SYSMENU | DS_FIXEDFRAME, kBigControls};
constexpr DialogTemplate kSmall{
    "SampleSmall", "Incoming Call...", nullptr, "MS Sans Serif", 12, 0, 0, 88, 20, WS_SYSMENU | DS_FIXEDFRAME,
    kBigControls};

constexpr MenuItemTemplate kFileItems[] = {
    {"&Open...", IDM_SAMPLE_OPEN}, {nullptr, 0}, {"E&xit", IDM_SAMPLE_EXIT}};
constexpr MenuItemTemplate kHelpItems[] = {{"&About...", IDM_SAMPLE_ABOUT}};
constexpr MenuTemplate kMenus[] = {{"&File", kFileItems}, {"&Help", kHelpItems}};
constexpr MenuBarTemplate kMenuBar{"Sample", kMenus};

// Has a command id of its own, 203, apart from the button's 202; the demo handles both in one
// place.
constexpr AcceleratorEntry kAccelEntries[] = {{'P', true, IDM_SAMPLE_TOGGLE}};
constexpr AcceleratorTable kAccel{"Sample", kAccelEntries};

}  // namespace

// Only the window procedure comes from the caller; the rest is the constant data above. Call it
// before creating a window or opening a dialog from these templates.
void RegisterSampleResources(WindowProc mainProc) {
  RegisterDialogTemplate(kWindow);
  RegisterDialogTemplate(kBox);
  RegisterDialogTemplate(kBig);
  RegisterDialogTemplate(kSmall);
  RegisterMenu(kMenuBar);
  RegisterAccelerators(kAccel);
  RegisterWindowClass(WindowClass{"Sample", mainProc, nullptr, "Sample"});
}
