// Counts the modem's RING lines, so that listeners can hear each ring and
// when the ringing has stopped. A modem says nothing when ringing stops: a
// gap of kRingStopGapMs after the last ring (longer than the pause between
// rings in any country's cadence) counts as the end. Plain C++; the caller
// gives the time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace callerid {

inline constexpr std::uint32_t kRingStopGapMs = 8000;

class RingCounter {
 public:
  // The modem's bytes as read, in pieces of any size; rang is called with
  // the count of each ring they complete (1 for the first of a call).
  void Feed(std::string_view bytes, std::uint32_t nowMs, const std::function<void(int ring)>& rang);
  // True once, when the ringing has stopped by nowMs; the count starts again.
  bool Stopped(std::uint32_t nowMs);
  bool Ringing() const { return rings_ > 0; }
  // When the ringing counts as stopped unless another ring comes.
  std::uint32_t StopDueAt() const { return lastRingMs_ + kRingStopGapMs; }

 private:
  std::string line_;  // the modem's current line, while it may be a RING
  bool longLine_ = false;
  int rings_ = 0;
  std::uint32_t lastRingMs_ = 0;
};

}  // namespace callerid
