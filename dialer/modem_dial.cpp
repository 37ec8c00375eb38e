#include "dialer/modem_dial.h"

#include "platform/window.h"
#include "serial/comm.h"
#include "serial/modem_control.h"
#include "serial/modem_reply.h"
#include "serial/shared_line.h"

#include <string_view>

namespace dialer {

namespace {

constexpr std::uint32_t kReplyWaitMs = 5000;
constexpr int kReplyBytes = 128;
constexpr std::string_view kHangUp = "ATH0\r";
bool Placing = false;

// A write the port took only in part counts as failed: the modem never got a
// whole command line.
bool WriteToModem(std::string_view text) {
  const int size = static_cast<int>(text.size());
  return WriteComm(SecondaryPort, text.data(), size) == size;
}

}  // namespace

DialResult DialOnModem(const std::string& digits) {
  // Another dial holds the line, or a blocked call being hung up holds the
  // caller-ID modem's.
  if (dialInProgress || Placing || (hangUpInProgress && SecondaryPort == PrimaryPort))
    return {DialFailure::kLineBusy, ""};
  serial::DiscardStaleSecondaryInput();
  if (!WriteToModem("ATDT " + digits + ";\r")) return {DialFailure::kWriteFailed, ""};
  Placing = true;
  BlockingWait(kReplyWaitMs);
  Placing = false;
  char reply[kReplyBytes];
  const int got = serial::ReadSecondaryReply(reply, kReplyBytes);
  std::string text(reply, got > 0 ? static_cast<std::size_t>(got) : 0);
  const bool failed = serial::DialReplyFailed(text);
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  const std::size_t first = text.find_first_not_of(' ');
  text = first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
  if (failed) return {DialFailure::kModemRefused, text};
  dialInProgress = true;
  return {DialFailure::kNone, text};
}

bool DialBeingPlaced() { return Placing; }

bool HangUpDial() {
  if (!dialInProgress) return true;
  dialInProgress = false;
  return WriteToModem(kHangUp);
}

}  // namespace dialer
