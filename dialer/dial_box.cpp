#include "dialer/dial_box.h"

#include "dialer/dial_number.h"
#include "dialer/modem_dial.h"
#include "paging/timer_retry.h"
#include "resources/resource_ids.h"
#include "serial/comm.h"
#include "serial/modem_control.h"
#include "serial/serial_texts.h"
#include "serial/shared_line.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr UINT IDT_DIAL_HANGUP = 4;
constexpr UINT IDT_DIAL_COUNTDOWN = 5;
constexpr UINT kHangupDelayMs = dialer::kHangupDelayMs;
constexpr UINT kCountdownPeriodMs = 1000;
constexpr const char* kHangUp = "ATH0\r";
constexpr int kDialButtons[] = {IDC_DIAL_LOCAL, IDC_DIAL_AREA, IDC_DIAL_ONE_AREA};
constexpr unsigned kDialBackHelpTopic = 500;

struct DialForm {
  std::string caption;
  std::string digits;
};

// The caption and the digits of a dialing button.
DialForm FormOf(int button) {
  const DialNumberFields& n = DialNumber;
  char caption[40];
  char digits[40];
  if (n.digits[0] != '\0') return {n.shown, n.digits};
  switch (button) {
    case IDC_DIAL_AREA:
      std::snprintf(caption, sizeof caption, "%3.3s-%3.3s-%4.4s", n.areaCode, n.exchange, n.lineNumber);
      std::snprintf(digits, sizeof digits, "%3.3s%3.3s%4.4s", n.areaCode, n.exchange, n.lineNumber);
      break;
    case IDC_DIAL_ONE_AREA:
      std::snprintf(caption, sizeof caption, "1-%3.3s-%3.3s-%4.4s", n.areaCode, n.exchange, n.lineNumber);
      std::snprintf(digits, sizeof digits, "1%3.3s%3.3s%4.4s", n.areaCode, n.exchange, n.lineNumber);
      break;
    default:
      std::snprintf(caption, sizeof caption, "%3.3s-%4.4s", n.exchange, n.lineNumber);
      std::snprintf(digits, sizeof digits, "%3.3s%4.4s", n.exchange, n.lineNumber);
      break;
  }
  return {caption, digits};
}

// A write the port took only in part counts as failed: the modem never got a
// whole command line.
bool WriteToModem(HWND box, const std::string& text) {
  const int size = static_cast<int>(text.size());
  if (WriteComm(SecondaryPort, text.data(), size) == size) return true;
  MessageBox(box, serial::kErrorWritingSecondary, "Error", MB_OK | MB_ICONEXCLAMATION);
  return false;
}

// Whether this box's own dial holds the line (a network client's dial may
// hold it too: that one is not the box's to hang up).
bool BoxHoldsLine = false;

// Every way out of the box goes through here, so a line the modem holds is
// always hung up first.
void CloseBox(HWND box) {
  KillTimer(box, IDT_DIAL_HANGUP);
  KillTimer(box, IDT_DIAL_COUNTDOWN);
  if (BoxHoldsLine) {
    WriteToModem(box, kHangUp);
    dialInProgress = false;
    BoxHoldsLine = false;
  }
  EndDialog(box, 0);
}

// When the hang-up timer runs out: the prompt counts the seconds down to it.
std::uint32_t HangupAt = 0;

void ShowSecondsToHangup(HWND box) {
  const std::uint32_t msLeft = HangupAt - GetTickCount();
  const std::uint32_t left = msLeft > kHangupDelayMs ? 0 : (msLeft + 999) / 1000;
  SetDlgItemText(box, IDC_DIAL_PROMPT,
                 "Lift the handset now.\nHanging up in " + std::to_string(left) +
                     (left == 1 ? " second." : " seconds."));
}

void Dial(HWND box, int button) {
  // Said before the wait for the modem's answer, which holds the program.
  SetDlgItemText(box, IDC_DIAL_PROMPT, "Dialing " + FormOf(button).caption + "...");
  switch (dialer::DialOnModem(FormOf(button).digits).failure) {
    case dialer::DialFailure::kNone:
      BoxHoldsLine = true;
      break;
    case dialer::DialFailure::kWriteFailed:
      MessageBox(box, serial::kErrorWritingSecondary, "Error", MB_OK | MB_ICONEXCLAMATION);
      EndDialog(box, 0);
      return;
    case dialer::DialFailure::kLineBusy:
    case dialer::DialFailure::kModemRefused:
      MessageBox(box, "Could not dial - line not available.", "Warning", MB_OK | MB_ICONEXCLAMATION);
      EndDialog(box, 0);
      return;
  }
  if (!paging::StartTimerOrAsk(box, IDT_DIAL_HANGUP, kHangupDelayMs, box)) {
    CloseBox(box);  // hangs up: the modem is holding the line
    return;
  }
  for (int id : kDialButtons) EnableWindow(GetDlgItem(box, id), false);
  SetFocus(GetDlgItem(box, IDCANCEL));
  HangupAt = GetTickCount() + kHangupDelayMs;
  // Only the words count down: without this timer the hang-up comes all the same.
  SetTimer(box, IDT_DIAL_COUNTDOWN, kCountdownPeriodMs);
  ShowSecondsToHangup(box);
}

// The band of the two buttons a seven-digit number has no use for, in the
// template's dialog units: the box closes up over it.
constexpr int kAreaButtonsTop = 50, kAreaButtonsHeight = 40;

void OnInitDialog(HWND box) {
  SetDlgItemText(box, IDC_DIAL_LOCAL, FormOf(IDC_DIAL_LOCAL).caption);
  // A number of a line outside North America has one way to dial it.
  if (DialNumber.areaCode[0] != '\0' && DialNumber.digits[0] == '\0') {
    SetDlgItemText(box, IDC_DIAL_AREA, FormOf(IDC_DIAL_AREA).caption);
    SetDlgItemText(box, IDC_DIAL_ONE_AREA, FormOf(IDC_DIAL_ONE_AREA).caption);
  } else {
    ShowWindow(GetDlgItem(box, IDC_DIAL_AREA), SW_HIDE);
    ShowWindow(GetDlgItem(box, IDC_DIAL_ONE_AREA), SW_HIDE);
    CloseUpBand(box, kAreaButtonsTop, kAreaButtonsHeight);
  }
  BoxHoldsLine = false;
}

}  // namespace

LRESULT DIALDLGPROC(HWND box, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog(box);
      return 1;  // the focus goes to the first button
    case WM_DESTROY:
      // Ended from outside while the line is held (the program is stopping):
      // hang up all the same, without a box nobody is left to answer.
      if (BoxHoldsLine) {
        WriteComm(SecondaryPort, kHangUp, static_cast<int>(std::strlen(kHangUp)));
        dialInProgress = false;
        BoxHoldsLine = false;
      }
      return 0;
    case WM_TIMER:
      if (wParam == IDT_DIAL_COUNTDOWN) {
        ShowSecondsToHangup(box);
        return 1;
      }
      if (wParam != IDT_DIAL_HANGUP) return 0;
      CloseBox(box);
      return 1;
    case WM_COMMAND:
      switch (static_cast<int>(wParam)) {
        case IDC_DIAL_LOCAL:
        case IDC_DIAL_AREA:
        case IDC_DIAL_ONE_AREA:
          Dial(box, static_cast<int>(wParam));
          return 1;
        case IDCANCEL:  // the button, Escape, and the close box
          CloseBox(box);
          return 1;
        case IDHELP:
          WinHelp(box, "vantu.hlp", HELP_CONTEXT, kDialBackHelpTopic);
          return 1;
        default:
          return 0;
      }
    default:
      return 0;
  }
}
