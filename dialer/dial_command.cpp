#include "dialer/dial_command.h"

#include "calllog/log_text.h"
#include "dialer/dial_box.h"
#include "dialer/dial_number.h"
#include "resources/resource_ids.h"

void DialSelectedCall(HWND mainWindow) {
  HWND list = GetDlgItem(mainWindow, IDC_LOG_LIST);
  const int selected = ListBox_GetCurSel(list);
  if (selected < 0) {
    MessageBeep();
    return;
  }
  // The whole row is read, however long: a number past its 79th character
  // is taken whole rather than cut into another number.
  const std::string row = calllog::Utf8ToLatin1(ListBox_GetText(list, selected));
  switch (ReadDialRow(row, &DialNumber)) {
    case DialRowVerdict::Silence:
      return;
    case DialRowVerdict::Beep:
      MessageBeep();
      return;
    case DialRowVerdict::Dial:
      DialogBox("DialBox", mainWindow, DIALDLGPROC);
      return;
  }
}
