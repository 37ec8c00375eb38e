// A dial on the dial-back modem (SecondaryPort), as the Dial box and an NCID
// client's dial job make it: the line taken only when it is free, "ATDT
// <digits>;" (the ";" keeps the line open for the handset), the modem's
// answer awaited, and the line held until HangUpDial.
#pragma once

#include <cstdint>
#include <string>

namespace dialer {

// How long a dial holds the line before hanging up: time to lift the handset.
inline constexpr std::uint32_t kHangupDelayMs = 15000;

enum class DialFailure {
  kNone,          // dialed: the line is held (dialInProgress) until HangUpDial
  kLineBusy,      // another dial holds the line, or a blocked call is hung up on it
  kWriteFailed,   // the port did not take the whole command
  kModemRefused,  // the modem answered BUSY, NO DIALTONE, ERROR, ...
};

struct DialResult {
  DialFailure failure = DialFailure::kNone;
  std::string reply;  // the modem's answer, its line breaks as blanks, trimmed
};

// Dials digits (digits only: callers check) and waits for the modem's answer.
DialResult DialOnModem(const std::string& digits);

// While DialOnModem waits for the modem's answer (the loop runs meanwhile):
// no other dial may start.
bool DialBeingPlaced();

// Hangs up a dial that holds the line; false when the port did not take it.
bool HangUpDial();

}  // namespace dialer
