#include "callerid/ring_counter.h"

namespace callerid {

namespace {
// Longer lines are caller-ID data or replies, never a RING.
constexpr std::size_t kLongestRingLine = 8;
}  // namespace

void RingCounter::Feed(std::string_view bytes, std::uint32_t nowMs, const std::function<void(int ring)>& rang) {
  for (const char c : bytes) {
    if (c != '\r' && c != '\n') {
      if (line_.size() < kLongestRingLine)
        line_ += c;
      else
        longLine_ = true;
      continue;
    }
    std::string_view text = line_;
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (!longLine_ && text == "RING") {
      // The stop was due but not yet looked at: this ring starts a new call.
      if (rings_ > 0 && nowMs - lastRingMs_ >= kRingStopGapMs) rings_ = 0;
      lastRingMs_ = nowMs;
      rang(++rings_);
    }
    line_.clear();
    longLine_ = false;
  }
}

bool RingCounter::Stopped(std::uint32_t nowMs) {
  if (rings_ == 0 || nowMs - lastRingMs_ < kRingStopGapMs) return false;
  rings_ = 0;
  return true;
}

}  // namespace callerid
