#include "app/main_window.h"

// OK, Enter, Escape and the close box end the box.
LRESULT ABOUTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  if (message == WM_INITDIALOG) return 1;
  if (message == WM_COMMAND &&
      (wParam == static_cast<WPARAM>(IDOK) || wParam == static_cast<WPARAM>(IDCANCEL))) {
    EndDialog(dialog, IDOK);
    return 1;
  }
  return 0;
}
