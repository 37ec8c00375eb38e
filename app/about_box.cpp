#include "app/main_window.h"

// OK or Enter ends the box; nothing else does, Escape included.
LRESULT ABOUTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  if (message == WM_INITDIALOG) return 1;
  if (message == WM_COMMAND && wParam == static_cast<WPARAM>(IDOK)) {
    EndDialog(dialog, IDOK);
    return 1;
  }
  return 0;
}
