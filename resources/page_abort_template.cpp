// The page countdown box: which pager, which digits, how many seconds left.
#include "resources/resource_templates.h"

#include "resources/resource_ids.h"

namespace resources {

namespace {

// The three texts are filled in when the box opens.
constexpr ControlTemplate kPageAbortControls[] = {
    {ControlKind::ShadedPanel, -1, "", 0, 0, 155, 84, 0},
    {ControlKind::Frame, -1, "", 10, 10, 135, 45, 0},
    {ControlKind::Static, IDC_PAGE_TARGET, " ", 17, 15, 120, 8, SS_CENTER},
    {ControlKind::Static, IDC_PAGE_DIGITS, " ", 12, 27, 131, 8, SS_CENTER},
    {ControlKind::Static, IDC_PAGE_SECONDS, " ", 51, 40, 52, 8, SS_CENTER},
    {ControlKind::PushButton, IDOK, "OK", 20, 64, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {ControlKind::PushButton, IDCANCEL, "Cancel", 85, 64, 50, 14, WS_TABSTOP},
};

}  // namespace

const DialogTemplate kPageAbortTemplate = {
    "PageAbortBox",    "Vantu", nullptr, "MS Sans Serif", 8, 0, 0, 155, 84, WS_SYSMENU | DS_FIXEDFRAME,
    kPageAbortControls};

}  // namespace resources
