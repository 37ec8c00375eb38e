// Dialing the paging service on the second modem and keying in the digits.
#pragma once

#include "platform/window.h"

#include <string>

namespace paging {

// The pager number as it goes to the modem: only the characters of a dial
// string (digits, * # , and the modem's dial modifiers W @ ! P T, spaces,
// dashes, parentheses). A carriage return, line feed, ';' or any other byte
// would end the dial command or start another.
std::string PagerDialText(const char* pagerNo);
// True when the pager number has no digit to dial.
bool PagerNumberIsBlank(const char* pagerNo);

// The longest wait between dialing the pager and keying in the digits. A
// paging service answers and asks for the digits within a few seconds, half
// a minute at the most; a larger PagingDelay (3000 typed for 30) is served
// as this bound instead of holding Vantu for an hour. Smaller values are
// served exactly.
constexpr unsigned kMaxPagingDelaySeconds = 60;

}  // namespace paging

enum class PageDial {
  Sent,     // the digits went out; the "Paged" row is written
  Failed,   // the modem answered with a failure code, or a dial command was refused
  Stopped,  // the program is stopping: nothing more was dialed, the line is freed
};

// Calls pagerNo on SecondaryPort and keys in digits followed by "#", by the
// two-step or the comma dialing (UseCommas), with blocking waits between the
// commands; then hangs up and writes the "Paged" row (LogPagingEvents).
// Output left from an earlier dial is thrown away first (on a port of its
// own). A refused write is reported with "Error writing to Secondary COM
// port."; once the digits are written the page counts as sent, even when the
// hang-up is refused. A stop (StopRequested) before the digits are written
// ends the dial without dialing further: a dial that was started is hung up,
// and no row is written. A stop after that leaves the modem the time its
// tones take, then hangs up and writes the row. Returns when the sequence is
// over.
PageDial DialPager(HWND mainWindow, const char* pagerNo, const char* digits);
