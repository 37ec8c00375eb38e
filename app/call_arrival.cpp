#include "app/call_arrival.h"

#include "app/desktop_link.h"
#include "app/held_requests.h"
#include "app/mqtt_link.h"
#include "app/network_link.h"
#include "app/screening_link.h"
#include "callerid/call_record.h"
#include "calls/complete_call.h"
#include "serial/modem_control.h"

#include <deque>
#include <optional>
#include <string>

using namespace app;

namespace {

std::deque<CallRecordData> Waiting;
bool Completing = false;

}  // namespace

void app::TakeReadyCall(HWND mainWindow) {
  serial::SetIdleStatusNote("");  // a start's word lasts until the first call
  // The clients and the broker hear of the call at once.
  const std::optional<std::string> source = SourceOfCall();
  const screening::ScreenDecision decision = ScreenCurrentCall();
  // A call the NCID server hung up is over: it goes the way of a blocked one.
  const bool hungUpByServer = CallHungUpByServer();
  const bool blocked = decision.blocked || hungUpByServer;
  AnnounceCallToClients(blocked);
  if (source) PublishCallToMqtt(*source, decision);
  // A blocked call gets no box, no notification and no page. It is dealt with
  // at once, to be hung up while it rings, so its rows may come before those
  // of a call still in its box.
  if (blocked) {
    if (hungUpByServer)
      LogCallHungUpByServer(mainWindow);
    else
      LogBlockedCall(mainWindow);
    if (!Completing) CarryOutHeldRequests(mainWindow);
    return;
  }
  AnnounceCallOnDesktop();
  Waiting.push_back(CallRecord);
  if (Completing) return;  // the loop below, further up, completes it in turn
  Completing = true;
  while (!Waiting.empty() && IsWindow(mainWindow)) {
    CallRecord = Waiting.front();
    Waiting.pop_front();
    // A dial-back or Exit that waits for the calls is not kept waiting by
    // more boxes: those calls go straight to the log.
    CompleteCall(mainWindow, !RequestHeld());
  }
  Completing = false;
  CarryOutHeldRequests(mainWindow);  // every call's row is in the list now
}

std::vector<std::string> app::WaitingCallRows() {
  std::vector<std::string> rows;
  for (auto call = Waiting.rbegin(); call != Waiting.rend(); ++call)
    rows.push_back(calls::CallLogRow(call->date, call->time, call->number, call->name));
  return rows;
}

void app::ResetCallArrival() {
  Waiting.clear();
  Completing = false;
}
