#include "calls/incoming_call_box.h"

#include "callerid/call_record.h"
#include "calllog/log_text.h"
#include "paging/timer_retry.h"
#include "resources/resource_ids.h"
#include "settings/profile.h"
#include "settings/settings.h"

std::uint16_t DisplayCountdown = 0;

namespace {

constexpr UINT kBoxTimer = 1;
constexpr UINT kBoxTimerPeriodMs = 1000;

void SaveBoxPosition(HWND box) {
  Rect rect;
  if (!GetWindowRect(box, &rect)) return;
  WriteProfileInt(kPositionsSection, "IncomingLeft", rect.left);
  WriteProfileInt(kPositionsSection, "IncomingTop", rect.top);
}

void CloseBox(HWND box) {
  KillTimer(box, kBoxTimer);
  SaveBoxPosition(box);
  EndDialog(box, 0);
}

}  // namespace

const char* IncomingCallTemplateName(int boxSize, int boxIncludes) {
  static constexpr const char* kMedium[] = {"IncomingCallBox10", "IncomingCallBox11",
                                            "IncomingCallBox12", "IncomingCallBox13"};
  static constexpr const char* kLarge[] = {"IncomingCallBox20", "IncomingCallBox21",
                                           "IncomingCallBox22", "IncomingCallBox23"};
  if (boxSize == 0) return "IncomingCallBox00";
  const int column = boxIncludes >= 0 && boxIncludes <= 2 ? boxIncludes : 3;
  return boxSize == 1 ? kMedium[column] : kLarge[column];
}

void ShowIncomingCallBox(HWND mainWindow, const char* templateName) {
  DisplayCountdown = static_cast<std::uint16_t>(Settings.DisplayDelay);
  DialogBox(templateName, mainWindow, INCOMINGCALLDLGPROC);
}

LRESULT INCOMINGCALLDLGPROC(HWND box, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  switch (message) {
    case WM_INITDIALOG: {
      const int left = GetPrivateProfileInt(kPositionsSection, "IncomingLeft", 208, kIniFile);
      const int top = GetPrivateProfileInt(kPositionsSection, "IncomingTop", 175, kIniFile);
      MoveWindowTo(box, left, top);
      SetDlgItemText(box, IDC_CALL_DATE, calllog::Latin1ToUtf8(CallRecord.date));
      SetDlgItemText(box, IDC_CALL_TIME, calllog::Latin1ToUtf8(CallRecord.time));
      SetDlgItemText(box, IDC_CALL_NUMBER, calllog::Latin1ToUtf8(CallRecord.number));
      SetDlgItemText(box, IDC_CALL_NAME, calllog::Latin1ToUtf8(CallRecord.name));
      // Closed at once when the user gives up: its place is not saved.
      if (!StartTimerOrAsk(box, kBoxTimer, kBoxTimerPeriodMs, box)) EndDialog(box, 0);
      return 1;
    }
    case WM_TIMER:
      if (wParam != kBoxTimer) return 0;
      --DisplayCountdown;
      if (DisplayCountdown == 0) CloseBox(box);
      return 1;
    case WM_COMMAND:
      if (wParam != static_cast<WPARAM>(IDOK) && wParam != static_cast<WPARAM>(IDCANCEL)) return 0;
      CloseBox(box);
      return 1;
    case WM_CLOSE:
      CloseBox(box);
      return 1;
    default:
      return 0;
  }
}
