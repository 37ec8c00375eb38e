#include "paging/page_abort_box.h"

#include "paging/dial_pager.h"
#include "paging/page_queue.h"
#include "paging/schedule_page.h"
#include "paging/timer_retry.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"

#include <string>

using namespace paging;

std::uint16_t boxSecondsLeft = 0;
bool pageCancelled = false;

namespace {

constexpr UINT kBoxPeriodMs = 1000;
HWND BoxMainWindow = nullptr;
bool BoxRunning = false;

void ShowSecondsLeft(HWND box) {
  SetDlgItemText(box, IDC_PAGE_SECONDS, "in " + std::to_string(boxSecondsLeft) + " seconds.");
}

// Every way out of the box restarts the page timer before the page is dialed.
void CloseBox(HWND box) {
  KillTimer(box, IDT_PAGE_BOX);
  StartPageTimer(BoxMainWindow, box);
  EndDialog(box, 0);
}

void Decide(HWND box, bool cancelled) {
  pageCancelled = cancelled;
  CloseBox(box);
}

}  // namespace

void paging::RunPageAbortBox(HWND mainWindow) {
  BoxMainWindow = mainWindow;
  boxSecondsLeft = PAGE_BOX_SECONDS;
  BoxRunning = true;
  DialogBox("PageAbortBox", mainWindow, PAGEABORTDLGPROC);
  BoxRunning = false;
}

bool paging::PageBoxOpen() { return BoxRunning; }

LRESULT PAGEABORTDLGPROC(HWND box, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  switch (message) {
    case WM_INITDIALOG:
      SetDlgItemText(box, IDC_PAGE_TARGET, "Vantu will page " + PagerDialText(Settings.PagerNo));
      SetDlgItemText(box, IDC_PAGE_DIGITS, std::string("with ") + PageDigits);
      ShowSecondsLeft(box);
      // Without a countdown the page goes out now, as an unattended box
      // would have sent it, and the page timer still starts again.
      if (!StartTimerOrAsk(box, IDT_PAGE_BOX, kBoxPeriodMs, box)) Decide(box, false);
      return 1;
    case WM_TIMER:
      if (wParam != IDT_PAGE_BOX) return 1;
      --boxSecondsLeft;
      if (boxSecondsLeft == 0)
        Decide(box, false);
      else
        ShowSecondsLeft(box);
      return 1;
    case WM_COMMAND:
      // The close box and Escape come as Cancel: a dismissed box drops the page.
      if (wParam == static_cast<WPARAM>(IDOK)) Decide(box, false);
      if (wParam == static_cast<WPARAM>(IDCANCEL)) Decide(box, true);
      return 1;
    default:
      return 0;
  }
}
