// When the OnCall program runs for an incoming call, as NCID's client's
// --ring option has it: at once (no choice), at ring n of the call, when the
// ringing stops (0), or at the caller ID and each ring after it (-9). A call
// answered or given up before its ring comes never runs the program, which is
// what "only unanswered calls" rests on. Calls that do not ring (a blocked
// call hung up, a message) run it at once whatever the choice.
#pragma once

#include "programs/module_input.h"

#include <optional>
#include <string>
#include <string_view>

namespace programs {

enum class RingWhen { kAtCallerId, kAtRing, kRingingStopped, kEveryRing };

struct RingChoice {
  RingWhen when = RingWhen::kAtCallerId;
  int ring = 0;       // with kAtRing: 1 to 9
  std::string error;  // why the text is no choice; then kAtCallerId
};

// "" (none), "1" to "9", "0" or "-9", blanks around it allowed. NCID's -1 and
// -2 (a call given up, a call ended) need a gateway's reports of how a call
// ended, which a modem never gives: they are refused, as is any other text.
RingChoice ParseRingChoice(std::string_view text);

// The choice applied to the calls of one line, one after another.
class RingPlan {
 public:
  explicit RingPlan(RingChoice choice) : choice_(std::move(choice)) {}

  // A call arrives after ringsSoFar rings. True: run the program for it now;
  // else it is held for its ring. A new call takes the place of a held one.
  bool OnCall(const ModuleEntry& call, int ringsSoFar);
  // Ring n of the current call, or 0 once the ringing has stopped: the held
  // call when its program is due now.
  std::optional<ModuleEntry> OnRing(int ring);

 private:
  RingChoice choice_;
  std::optional<ModuleEntry> held_;
  int ringsAtCall_ = 0;
};

}  // namespace programs
