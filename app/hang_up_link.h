// A blocked call ended on the caller-ID modem: the line taken off hook as
// [Screening] HangUp says, at once, then put back; the modem's answers read
// as answers while it runs, the event row written once the modem has said
// whether it took the line, and the outcome on the status line.
#pragma once

#include "platform/window.h"

#include <cstddef>
#include <string>

namespace app {

// Starts the hang-up of the blocked call in CallRecord when the modem can
// take the line: a call from the modem (not from an NCID server, not the
// test call), HangUp not 0, the port open and no dial-back or page on it.
// Otherwise returns why the call is marked only ("" for HangUp 0 or a test).
bool StartHangUp(HWND mainWindow, std::string& whyNot);

// Bytes read from the caller-ID port: while a hang-up runs they are the
// modem's answers and are taken (true), not handed to caller ID.
bool TakeHangUpAnswer(const char* bytes, std::size_t count);

// The idle turn's part: sends what has fallen due and reports the outcome.
void HangUpTurn();

// The program is closing: a line still off hook is put back at once.
void EndHangUp();

}  // namespace app
