/*
 * Puts LISTBOXPROC in front of a list's own window procedure, so that two keys also act on the
 * parent window.
 */
#include "calllog/log_list.h"

#include "resources/resource_ids.h"

namespace {
// One slot for the whole program: every subclassed list forwards to the procedure stored here
// last.
WindowProc ListOwnProc = nullptr;
}

LRESULT LISTBOXPROC(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN) {
    HWND parent = GetParent(list);
    if (wParam == VK_RETURN) {
      SendMessage(parent, WM_COMMAND, IDM_DIAL, 0);
    } else if (wParam == VK_TAB) {
      SetFocus(GetDlgItem(parent, IDC_PAGING_BUTTON));
    }
  }
  return CallWindowProc(ListOwnProc, list, message, wParam, lParam);
}

void calllog::SubclassLogList(HWND list) {
  WindowProc previous = SetWindowProc(list, LISTBOXPROC);
  // A second subclassing must not make the list pass messages to itself.
  if (previous != LISTBOXPROC) ListOwnProc = previous;
}
