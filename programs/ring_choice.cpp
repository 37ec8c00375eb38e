/*
 * Parses the ring setting and then decides, call by call, whether the program runs at once or
 * waits. OnCall keeps a copy of a waiting call in held_, and OnRing hands it back when its ring or
 * the end of the ringing is reported. OnCall has to come first, since OnRing returns nothing while
 * no call is held. A report of 0 or less drops the held call in every mode.
 */
#include "programs/ring_choice.h"

namespace programs {

namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

RingChoice ParseRingChoice(std::string_view text) {
  text = Trimmed(text);
  RingChoice choice;
  if (text.empty()) return choice;
  if (text == "0") {
    choice.when = RingWhen::kRingingStopped;
  } else if (text == "-9") {
    choice.when = RingWhen::kEveryRing;
  } else if (text.size() == 1 && text[0] >= '1' && text[0] <= '9') {
    choice.when = RingWhen::kAtRing;
    choice.ring = text[0] - '0';
  } else if (text == "-1" || text == "-2") {
    choice.error =
        "OnRing=" + std::string(text) + " needs a gateway that reports how a call ended; a modem cannot";
  } else {
    choice.error = "OnRing=" + std::string(text) + " is not 1 to 9, 0 or -9";
  }
  return choice;
}

bool RingPlan::OnCall(const ModuleEntry& call, int ringsSoFar) {
  // This return comes before held_ is touched, so a message that arrives while a call waits for
  // its ring does not displace that call.
  if (call.type != "CID" || choice_.when == RingWhen::kAtCallerId) return true;
  held_ = call;
  ringsAtCall_ = ringsSoFar;
  switch (choice_.when) {
    case RingWhen::kEveryRing:
      return true;  // held for the rings after it too
    case RingWhen::kAtRing:
      // Where caller ID comes after the first ring, ring 1 has been heard
      // by the time the call is known.
      if (ringsSoFar >= choice_.ring) {
        held_.reset();
        return true;
      }
      return false;
    case RingWhen::kRingingStopped:
    case RingWhen::kAtCallerId:
      break;
  }
  return false;
}

std::optional<ModuleEntry> RingPlan::OnRing(int ring) {
  if (!held_) return std::nullopt;
  std::optional<ModuleEntry> due;
  if (ring <= 0) {
    if (choice_.when == RingWhen::kRingingStopped) due = held_;
    held_.reset();  // the call is over
    return due;
  }
  // held_ is kept here, so later rings return the call again. With ringsAtCall_ at 1, rings 2 and
  // 3 each run the program, but a late report of ring 1 does not.
  if (choice_.when == RingWhen::kEveryRing && ring > ringsAtCall_) return held_;
  if (choice_.when == RingWhen::kAtRing && ring == choice_.ring) {
    due = std::move(held_);
    // A moved-from optional still counts as holding a value, so without this reset a repeated ring
    // would return an emptied call.
    held_.reset();
  }
  return due;
}

}  // namespace programs
