#include "serial/shared_line.h"

#include "serial/comm.h"
#include "serial/modem_control.h"

#include <algorithm>
#include <string>

using namespace serial;

bool dialInProgress = false;
bool pageInProgress = false;
bool hangUpInProgress = false;

namespace {
std::string HeldText;
}

void serial::DiscardStaleSecondaryInput() {
  if (SecondaryPort >= 0 && SecondaryPort != PrimaryPort) FlushComm(SecondaryPort, COMM_RECEIVE_QUEUE);
}

int serial::ReadSecondaryReply(char* buffer, int count) {
  const int got = ReadComm(SecondaryPort, buffer, count);
  if (got > 0 && SecondaryPort == PrimaryPort) {
    HeldText.append(buffer, static_cast<std::size_t>(got));
    NoteCallerIdPortText(buffer, static_cast<std::size_t>(got));
  }
  return got;
}

void serial::ReadCallerIdPortAside() {
  char buffer[128];
  const int got = PrimaryPort >= 0 ? ReadComm(PrimaryPort, buffer, sizeof buffer) : 0;
  if (got > 0) {
    HeldText.append(buffer, static_cast<std::size_t>(got));
    NoteCallerIdPortText(buffer, static_cast<std::size_t>(got));
  }
  CheckInitAnswerTime();
}

std::size_t serial::TakeHeldCallerIdText(char* buffer, std::size_t count) {
  // With 200 bytes held and a count of 128, the first call takes 128 and the second 72.
  const std::size_t taken = std::min(count, HeldText.size());
  std::copy_n(HeldText.begin(), taken, buffer);
  HeldText.erase(0, taken);
  return taken;
}

void serial::ResetSharedLine() {
  dialInProgress = false;
  pageInProgress = false;
  hangUpInProgress = false;
  HeldText.clear();
}
