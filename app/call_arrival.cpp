#include "app/call_arrival.h"

#include "app/desktop_link.h"
#include "app/held_requests.h"
#include "app/network_link.h"
#include "app/screening_link.h"
#include "callerid/call_record.h"
#include "calls/complete_call.h"
#include "serial/modem_control.h"

#include <deque>

using namespace app;

namespace {

struct WaitingCall {
  CallRecordData record;
  bool blocked = false;
};

std::deque<WaitingCall> Waiting;
bool Completing = false;

}  // namespace

void app::TakeReadyCall(HWND mainWindow) {
  serial::SetIdleStatusNote("");  // a start's word lasts until the first call
  AnnounceCallToClients();
  // A blocked call gets no box, no notification and no page.
  const bool blocked = ScreenCurrentCall().blocked;
  if (!blocked) AnnounceCallOnDesktop();
  Waiting.push_back({CallRecord, blocked});
  if (Completing) return;  // the loop below, further up, completes it in turn
  Completing = true;
  while (!Waiting.empty() && IsWindow(mainWindow)) {
    const WaitingCall call = Waiting.front();
    Waiting.pop_front();
    CallRecord = call.record;
    if (call.blocked) {
      LogBlockedCall(mainWindow);
    } else {
      // A dial-back or Exit that waits for the calls is not kept waiting by
      // more boxes: those calls go straight to the log.
      CompleteCall(mainWindow, !RequestHeld());
    }
  }
  CarryOutHeldRequests(mainWindow);  // every call's row is in the list now
  Completing = false;
}

std::vector<std::string> app::WaitingCallRows() {
  std::vector<std::string> rows;
  for (auto call = Waiting.rbegin(); call != Waiting.rend(); ++call)
    rows.push_back(
        calls::CallLogRow(call->record.date, call->record.time, call->record.number, call->record.name));
  return rows;
}

void app::ResetCallArrival() {
  Waiting.clear();
  Completing = false;
}
