// The second port's line, which paging and dial-back share with each other
// and, when the second port is the caller-ID port itself, with caller ID.
#pragma once

#include <cstddef>

// 1 while a dial-back holds the line: from the moment the modem accepted the
// dial until the Dial box hung up. A page that falls due meanwhile waits.
extern bool dialInProgress;
// True while a page is being dialed and keyed in on the second port.
extern bool pageInProgress;
// True while a blocked call is being hung up on the caller-ID port.
extern bool hangUpInProgress;

namespace serial {

// Before a dial on a port of its own: throws away what the modem said after
// earlier commands (a late "BUSY", a "NO CARRIER"), so it cannot be taken for
// the answer to this dial. On the caller-ID port nothing is thrown away: that
// text may be a call.
void DiscardStaleSecondaryInput();

// Reads the modem's answer from SecondaryPort, like ReadComm. When the second
// port is the caller-ID port, every byte read is also kept, in order, for
// caller-ID input, so a call that arrived during a dial is not swallowed.
int ReadSecondaryReply(char* buffer, int count);

// Bytes kept by ReadSecondaryReply that caller-ID input has not taken yet:
// moves at most count of them, oldest first, into buffer and returns how many.
std::size_t TakeHeldCallerIdText(char* buffer, std::size_t count);
// Reads what the caller-ID port has (while a dialog keeps the main loop from
// it) for the modem's answer to an init string, keeping the bytes, in order,
// for caller-ID input.
void ReadCallerIdPortAside();
// The line free and nothing held, as at start.
void ResetSharedLine();

}  // namespace serial
