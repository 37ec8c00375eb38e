// The keyboard of the call-log list: Enter asks for the Dial command, Tab
// moves to the paging button; everything then goes on to the list itself.
#pragma once

#include "platform/window.h"

LRESULT LISTBOXPROC(HWND list, UINT message, WPARAM wParam, LPARAM lParam);
namespace calllog {

// Installs LISTBOXPROC on the list, keeping its own procedure to pass on to.
void SubclassLogList(HWND list);

}  // namespace calllog
