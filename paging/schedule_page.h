// The page timer: calls chosen for paging enter the queue here, and each tick
// of timer 2 of the main window counts them down, shows the countdown box for
// a page that fell due, dials it and settles the outcome.
#pragma once

#include "callerid/call_record.h"
#include "platform/window.h"

enum : UINT { IDT_PAGE_QUEUE = 2 };

namespace paging {

// Starts (or restarts) the page timer, with the Retry/Cancel question while
// no timer can be had. False when the user gave up.
bool StartPageTimer(HWND mainWindow, HWND boxOwner);

}  // namespace paging

// Hands a forwarded call to paging: starts the page timer (Cancel in the
// timer question closes Vantu) and queues the call, counting it in the status
// line or warning that the queue is full. While no pager number is set
// nothing is queued (there is nobody to dial) and the status line says the
// page was dropped.
void SchedulePage(HWND mainWindow, const CallRecordData& call);

// One tick of the page timer. A tick that arrives while one is being handled
// (the boxes it shows run loops that deliver the timer) returns at once, so
// two dials never overlap and no slot is counted down twice. A page that
// falls due once the pager number was cleared is dropped, as the status line
// then says. Once the program is told to stop (StopRequested) no page is
// shown or dialed: a stop in a countdown box or a dial ends the tick, and that
// attempt is neither counted nor logged.
void OnPageTimer(HWND mainWindow);

namespace paging {

// Forgets the queue and any tick under way (tests start each case afresh).
void ResetPaging();

}  // namespace paging
