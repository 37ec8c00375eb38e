/*
 * Puts the modem's text together into lines and counts the rings of each call, noting whether
 * caller ID came with them. onText hands a finished RING line to noteRing. Both noteRing and
 * onCallerId begin a new call when callOver finds the quiet long enough, and both restart that
 * quiet.
 */
#include "callerid/ring_watch.h"

#include <cctype>

namespace callerid {

namespace {

// Longer than any RING line: what runs past it is no ring.
constexpr std::size_t kLongestRingLine = 16;

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

bool IsRingLine(std::string_view line) {
  line = Trimmed(line);
  if (line.size() < 4) return false;
  for (std::size_t i = 0; i < 4; ++i)
    if (std::toupper(static_cast<unsigned char>(line[i])) != "RING"[i]) return false;
  const std::string_view rest = line.substr(4);
  if (rest.empty()) return true;
  if (rest[0] != ' ') return false;
  for (const char c : Trimmed(rest))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return Trimmed(rest).size() <= 2;
}

RingWatch::Verdict RingWatch::onText(std::string_view text, std::uint32_t nowMs) {
  Verdict verdict;
  for (const char c : text) {
    if (c == '\r' || c == '\n') {
      // The line feed of a CR LF pair ends an empty line, too short for a ring, so the pair counts
      // once.
      if (IsRingLine(partialLine_)) noteRing(nowMs, verdict);
      partialLine_.clear();
    } else if (partialLine_.size() <= kLongestRingLine) {
      partialLine_ += c;
    }
  }
  return verdict;
}

void RingWatch::noteRing(std::uint32_t nowMs, Verdict& verdict) {
  if (callOver(nowMs)) {
    inCall_ = true;
    rings_ = 0;
    callerId_ = false;
  }
  lastEventMs_ = nowMs;
  ++rings_;
  // Equality reports a call once: its third ring gives no second verdict.
  if (rings_ == 2 && !callerId_) verdict.secondRingWithoutCallerId = true;
}

bool RingWatch::onCallerId(std::uint32_t nowMs) {
  // Caller ID before the first ring begins the call it belongs to.
  if (callOver(nowMs)) {
    inCall_ = true;
    rings_ = 0;
  }
  lastEventMs_ = nowMs;
  callerId_ = true;
  // Worked out before the count is cleared below, which would hide that a warned run ended.
  const bool warned = everCallerId_ && callsWithout_ >= kCallsForWarning;
  everCallerId_ = true;
  callsWithout_ = 0;
  return warned;
}

bool RingWatch::onLoggedWithout() {
  ++callsWithout_;
  return everCallerId_ && callsWithout_ == kCallsForWarning;
}

// callerId_ stays set after a call until the next one begins, so the quiet is checked too.
bool RingWatch::callerIdThisCall(std::uint32_t nowMs) const { return !callOver(nowMs) && callerId_; }

int RingWatch::ringsThisCall(std::uint32_t nowMs) const { return callOver(nowMs) ? 0 : rings_; }

}  // namespace callerid
