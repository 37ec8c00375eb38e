#include "calls/incoming_call_box.h"

#include "callerid/call_record.h"
#include "calllog/log_text.h"
#include "calls/complete_call.h"
#include "calls/window_place.h"
#include "numbers/line_country.h"
#include "numbers/phone_number.h"
#include "paging/timer_retry.h"
#include "resources/resource_ids.h"
#include "resources/resource_templates.h"
#include "settings/settings.h"

#include <cstring>
#include <string>

using namespace calls;

std::uint16_t DisplayCountdown = 0;

namespace {

constexpr UINT kBoxTimer = 1;
constexpr UINT kBoxTimerPeriodMs = 1000;

HWND OpenBox = nullptr;

void CloseBox(HWND box) {
  OpenBox = nullptr;
  KillTimer(box, kBoxTimer);
  SaveWindowPlace(box, "IncomingLeft", "IncomingTop");
  EndDialog(box, 0);
}

// The box's template, for the height its details band closes up from.
const char* OpenTemplate = "";

// The number's kind and place where they are known (outside North America,
// where the number's form tells them), else the box closes up over them.
void ShowNumberDetails(HWND box) {
  HWND details = GetDlgItem(box, IDC_CALL_DETAILS);
  if (!details) return;
  const std::string country = numbers::LineCountry();
  const std::string text = numbers::IsNorthAmerican(country)
                               ? std::string()
                               : numbers::DetailsText(numbers::DescribeNumber(CallRecord.number, country));
  SetWindowText(details, text);
  if (!text.empty()) return;
  ShowWindow(details, SW_HIDE);
  for (const DialogTemplate& form : resources::kIncomingCallTemplates)
    if (std::strcmp(form.name, OpenTemplate) == 0)
      CloseUpBand(box, form.cy - resources::kCallDetailsBand, resources::kCallDetailsBand);
}

}  // namespace

const char* calls::IncomingCallTemplateName(int boxSize, int boxIncludes) {
  static constexpr const char* kMedium[] = {"IncomingCallBox10", "IncomingCallBox11", "IncomingCallBox12",
                                            "IncomingCallBox13"};
  static constexpr const char* kLarge[] = {"IncomingCallBox20", "IncomingCallBox21", "IncomingCallBox22",
                                           "IncomingCallBox23"};
  if (boxSize == 0) return "IncomingCallBox00";
  const int column = boxIncludes >= 0 && boxIncludes <= 2 ? boxIncludes : 3;
  return boxSize == 1 ? kMedium[column] : kLarge[column];
}

void ShowIncomingCallBox(HWND mainWindow, const char* templateName) {
  DisplayCountdown = static_cast<std::uint16_t>(Settings.DisplayDelay);
  OpenTemplate = templateName;
  DialogBox(templateName, mainWindow, INCOMINGCALLDLGPROC);
}

LRESULT INCOMINGCALLDLGPROC(HWND box, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  switch (message) {
    case WM_INITDIALOG: {
      OpenBox = box;
      // Calls go on arriving while it is open: each is announced at once.
      LetIdleTurnRunUnder(box);
      RestoreWindowPlace(box, "IncomingLeft", "IncomingTop", 208, 175);
      // A call that arrives while the user types in another program must not
      // take the keys: the box comes up on top, the keyboard stays there.
      // With Vantu active it takes the keyboard as any dialog does.
      if (!GetActiveWindow()) ShowWindow(box, SW_SHOWNOACTIVATE);
      SetDlgItemText(box, IDC_CALL_DATE, calllog::Latin1ToUtf8(CallRecord.date));
      SetDlgItemText(box, IDC_CALL_TIME, calllog::Latin1ToUtf8(CallRecord.time));
      SetDlgItemText(box, IDC_CALL_NUMBER, calllog::Latin1ToUtf8(CallRecord.number));
      SetDlgItemText(box, IDC_CALL_NAME, ShownCallName());
      ShowNumberDetails(box);
      // Closed at once when the user gives up: its place is not saved.
      if (!paging::StartTimerOrAsk(box, kBoxTimer, kBoxTimerPeriodMs, box)) {
        OpenBox = nullptr;
        EndDialog(box, 0);
      }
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

void calls::CloseIncomingCallBox() {
  if (IsWindow(OpenBox)) CloseBox(OpenBox);
}

void calls::ResetCallsState() {
  DisplayCountdown = 0;
  OpenBox = nullptr;
}
