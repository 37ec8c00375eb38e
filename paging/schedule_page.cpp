#include "paging/schedule_page.h"

#include "calllog/call_log.h"
#include "paging/compose_page.h"
#include "paging/dial_pager.h"
#include "paging/page_abort_box.h"
#include "paging/page_queue.h"
#include "paging/timer_retry.h"
#include "resources/resource_ids.h"
#include "serial/modem_control.h"
#include "serial/shared_line.h"
#include "settings/fixed_text.h"
#include "settings/settings.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace paging;

namespace {

constexpr UINT kPageTimerPeriodMs = 1000;
bool TickUnderWay = false;
// Whether a call was already not paged for want of a pager number this run.
bool ToldNoPagerNumber = false;

void ShowPendingCount(HWND mainWindow) {
  SetDlgItemText(mainWindow, IDC_STATUS, std::to_string(pendingPages) + " page(s) pending.");
}

void ComposeDigitsOf(const PageSlot& slot) {
  const std::string digits =
      ComposePageDigits(Settings, slot.numberText, slot.timeCode, Settings.DashesOn != 0 ? "*" : "");
  settings::CopyToField(PageDigits, digits);
}

constexpr const char* kNoPagerNumber = "Page dropped - no pager number set.";

enum class Attempt { Settled, Dropped, Stopped };

// The attempt for a slot that fell due: box, dial, outcome. A stop in the
// box or the dial leaves the page as it was: it was not tried, and the
// program is ending.
Attempt SendDuePage(HWND mainWindow, std::size_t index) {
  PageSlot& slot = PageQueue[index];
  // The pager number was cleared since the call was queued: nothing to dial.
  if (PagerNumberIsBlank(Settings.PagerNo)) {
    FreePageSlot(index);
    return Attempt::Dropped;
  }
  ComposeDigitsOf(slot);
  KillTimer(mainWindow, IDT_PAGE_QUEUE);
  RunPageAbortBox(mainWindow);
  if (StopRequested()) return Attempt::Stopped;
  if (!slot.inUse) return Attempt::Settled;  // the queue was emptied while the box was open
  if (pageCancelled) {
    FreePageSlot(index);
    return Attempt::Settled;
  }
  switch (DialPager(mainWindow, Settings.PagerNo, PageDigits)) {
    case PageDial::Stopped:
      return Attempt::Stopped;
    case PageDial::Sent:
      FreePageSlot(index);
      return Attempt::Settled;
    case PageDial::Failed:
      break;
  }
  if (slot.redialsLeft != 0) {
    --slot.redialsLeft;
    slot.secondsLeft = DelayTicks(Settings.RedialDelay);
    return Attempt::Settled;
  }
  FreePageSlot(index);
  if (Settings.LogPagingEvents != 0)
    AppendLogRow(mainWindow, "     Could not Page " + PagerDialText(Settings.PagerNo) + ".");
  return Attempt::Settled;
}

}  // namespace

bool paging::StartPageTimer(HWND mainWindow, HWND boxOwner) {
  return StartTimerOrAsk(mainWindow, IDT_PAGE_QUEUE, kPageTimerPeriodMs, boxOwner);
}

void SchedulePage(HWND mainWindow, const CallRecordData& call) {
  if (PagerNumberIsBlank(Settings.PagerNo)) {
    // Paging is on and no pager set by default: once a run is word enough.
    if (!ToldNoPagerNumber) SetDlgItemText(mainWindow, IDC_STATUS, kNoPagerNumber);
    ToldNoPagerNumber = true;
    return;
  }
  if (!StartPageTimer(mainWindow, mainWindow)) PostMessage(mainWindow, WM_CLOSE, 0, 0);
  if (EnqueuePage(call.number, call.timeCode)) {
    ShowPendingCount(mainWindow);
  } else {
    MessageBox(mainWindow, "Paging queue full - this page will be lost.", "Warning",
               MB_OK | MB_ICONEXCLAMATION);
  }
}

void OnPageTimer(HWND mainWindow) {
  if (TickUnderWay || StopRequested()) return;
  TickUnderWay = true;
  bool dropped = false;
  for (std::size_t i = 0; i < kPageSlots; ++i) {
    PageSlot& slot = PageQueue[i];
    if (!slot.inUse) continue;
    if (slot.secondsLeft > 1) {
      --slot.secondsLeft;
      continue;
    }
    // While a dial-back or a hang-up holds the line the page waits for a later tick.
    if (dialInProgress || hangUpInProgress) continue;
    slot.secondsLeft = 0;
    const Attempt attempt = SendDuePage(mainWindow, i);
    if (attempt == Attempt::Stopped) {
      TickUnderWay = false;
      return;
    }
    dropped = dropped || attempt == Attempt::Dropped;
    ShowPendingCount(mainWindow);
  }
  if (pendingPages == 0) {
    KillTimer(mainWindow, IDT_PAGE_QUEUE);
    SetDlgItemText(mainWindow, IDC_STATUS, serial::IdleStatusText());
  }
  // The last word: a page went without a trace otherwise.
  if (dropped) SetDlgItemText(mainWindow, IDC_STATUS, kNoPagerNumber);
  TickUnderWay = false;
}

void paging::ResetPaging() {
  ClearPageQueue();
  boxSecondsLeft = 0;
  pageCancelled = false;
  TickUnderWay = false;
  ToldNoPagerNumber = false;
  PageDigits[0] = '\0';
}
