// The four buttons every settings dialog with a Save ends with. OK takes the
// fields into Settings and closes; Save takes them, writes the dialog's keys
// to VANTU.INI and closes (a write that fails is reported, the values apply
// for this run all the same); Cancel closes; Help opens the dialog's topic
// and leaves it open.
#pragma once

#include "platform/window.h"

namespace dialogs {

struct SettingsButtons {
  int saveId;          // the dialog's Save button
  unsigned helpTopic;  // its topic in vantu.hlp
  // The fields into Settings; false, with a field refused and the focus on
  // it, keeps the dialog open.
  bool (*take)(HWND dialog);
  // Writes the dialog's keys; false when not all of them reached the file.
  bool (*write)();
  // What Cancel undoes before the dialog closes (nothing when null).
  void (*cancel)() = nullptr;
  // What DialogBox returns after OK or Save (Cancel returns 0).
  int result = 0;
};

// Does what id's button does when id is one of the four; false otherwise.
bool OnSettingsButton(HWND dialog, int id, const SettingsButtons& buttons);

// The whole message handling of a dialog that has nothing but its fields and
// the four buttons: open fills the fields when the dialog opens, and closing
// the window is Cancel without what Cancel undoes.
LRESULT SettingsDialogMessage(HWND dialog, UINT message, WPARAM wParam, void (*open)(HWND dialog),
                              const SettingsButtons& buttons);

}  // namespace dialogs
