// What follows a decoded call, in a fixed order: the Incoming Call box, the
// default log file, the log row, and the decision to page.
#pragma once

#include "platform/window.h"

#include <string>
#include <string_view>

namespace calls {

// The log row of a call: date, time, number and name joined by tabs (UTF-8).
std::string CallLogRow(const char* date, const char* time, const char* number, const char* name);

// Whether a call with this number goes to the pager under the three
// forwarding switches.
bool ShouldForwardCall(std::string_view number, int frwdLocal, int frwdOut, int frwdPrivate);

// The name the call in CallRecord is shown with (UTF-8): set once the call
// is screened, before it is announced; the name the line sent when none was
// set for this call. The log keeps the sent name.
void SetShownCallName(std::string name);
std::string ShownCallName();

// The log row of the call CompleteCall is completing (its Incoming Call box
// open, its row not in the log yet); nullptr between calls.
const std::string* RowBeingCompleted();

}  // namespace calls

// Completes the call in CallRecord: its Incoming Call box (unless withBox is
// false), the log row and the page. Returns once the box has closed and the
// row is in the log.
LRESULT CompleteCall(HWND mainWindow, bool withBox = true);
