/*
 * Routes a settings dialog's messages to its own open, take, write and cancel functions, and ends
 * the dialog with their outcome.
 */
#include "dialogs/settings_buttons.h"

#include "dialogs/dialog_fields.h"

namespace dialogs {

bool OnSettingsButton(HWND dialog, int id, const SettingsButtons& buttons) {
  if (id == IDOK || id == buttons.saveId) {
    // A refused field still counts as a handled button, so this returns true without ending the
    // dialog.
    if (!buttons.take(dialog)) return true;
    if (id == buttons.saveId && !buttons.write()) ReportFailedSave(dialog);
    EndDialog(dialog, buttons.result);
    return true;
  }
  switch (id) {
    case IDCANCEL:
      if (buttons.cancel != nullptr) buttons.cancel();
      EndDialog(dialog, 0);
      return true;
    case IDHELP:
      ShowDialogHelp(dialog, buttons.helpTopic);
      return true;
    default:
      return false;
  }
}

LRESULT SettingsDialogMessage(HWND dialog, UINT message, WPARAM wParam, void (*open)(HWND dialog),
                              const SettingsButtons& buttons) {
  switch (message) {
    case WM_INITDIALOG:
      open(dialog);
      return 1;
    case WM_COMMAND:
      // The result is ignored: a command from any other control also answers 1.
      OnSettingsButton(dialog, static_cast<int>(wParam), buttons);
      return 1;
    case WM_CLOSE:
      EndDialog(dialog, 0);
      return 1;
    default:
      return 0;
  }
}

}  // namespace dialogs
