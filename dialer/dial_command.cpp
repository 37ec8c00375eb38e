#include "dialer/dial_command.h"

#include "calllog/log_view.h"
#include "dialer/dial_box.h"
#include "dialer/dial_number.h"
#include "resources/resource_ids.h"

namespace dialer {

namespace {

// Many desktops sound no bell: the status line says why as well.
void Refuse(HWND mainWindow, const char* why) {
  SetDlgItemText(mainWindow, IDC_STATUS, why);
  MessageBeep();
}

}  // namespace

void DialSelectedCall(HWND mainWindow) {
  const int selected = calllog::SelectedLogRow(mainWindow);
  if (selected < 0) {
    Refuse(mainWindow, "Nothing to dial: pick a call in the list first.");
    return;
  }
  // The whole row is read, however long: a number past its 79th character
  // is taken whole rather than cut into another number.
  const std::string row(calllog::LogCalls().Text(selected));
  const char* why = nullptr;
  switch (ReadDialRow(row, &DialNumber, &why)) {
    case DialRowVerdict::Silence:
      return;
    case DialRowVerdict::Beep:
      Refuse(mainWindow, why);
      return;
    case DialRowVerdict::Dial:
      DialogBox("DialBox", mainWindow, DIALDLGPROC);
      return;
  }
}

}  // namespace dialer
