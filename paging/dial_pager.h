// Dialing the paging service on the second modem and keying in the digits.
#pragma once

#include "platform/window.h"

#include <string>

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

// Calls pagerNo on SecondaryPort and keys in digits followed by "#", by the
// two-step or the comma dialing (UseCommas), with blocking waits between the
// commands; then hangs up and writes the "Paged" row (LogPagingEvents).
// Output left from an earlier dial is thrown away first (on a port of its
// own). True when the page went out; false when the modem answered "NO..."
// or "BUSY", or when the port refused a write (reported once with "Error
// writing to Secondary COM port."). Returns when the sequence is over.
bool DialPager(HWND mainWindow, const char* pagerNo, const char* digits);
