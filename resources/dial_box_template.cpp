// The Dial box: up to three dialing forms of a logged number, Cancel and Help.
#include "resources/resource_templates.h"

#include "resources/resource_ids.h"

namespace resources {

namespace {

constexpr ControlTemplate kDialBoxControls[] = {
    {ControlKind::Frame, -1, "", 13, 10, 105, 86, 0},
    {ControlKind::Static, IDC_DIAL_PROMPT, "Dial which number?", 16, 14, 99, 17, SS_CENTER},
    {ControlKind::PushButton, IDC_DIAL_LOCAL, "", 28, 33, 75, 14, WS_TABSTOP},
    {ControlKind::PushButton, IDC_DIAL_AREA, "", 28, 53, 75, 14, WS_TABSTOP},
    {ControlKind::PushButton, IDC_DIAL_ONE_AREA, "", 28, 73, 75, 14, WS_TABSTOP},
    {ControlKind::PushButton, IDCANCEL, "Cancel", 13, 106, 50, 14, WS_TABSTOP},
    {ControlKind::PushButton, IDHELP, "&Help", 68, 106, 50, 14, WS_TABSTOP},
};

}  // namespace

const DialogTemplate kDialBoxTemplate = {
    "DialBox",       "Dial", nullptr, "MS Sans Serif", 8, 54, 3, 131, 131, WS_SYSMENU | DS_FIXEDFRAME,
    kDialBoxControls};

}  // namespace resources
