// Rings without caller ID. The modem reports each ring as a RING line; the
// rings of one call come a few seconds apart, and caller ID (before the
// first ring on most lines outside North America, between the first two in
// it) is decoded by the second. A call that reaches its second ring with no
// caller ID is logged then as a call without it. A modem that rang three
// such calls in a row after having sent caller ID before has most likely
// lost its caller-ID setting (a power cut, another program's init string).
// Plain logic on times the caller gives, in milliseconds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace callerid {

// A quiet of this long after a ring or caller ID ends the call: the longest
// pause between rings (4 s in North America) and more.
inline constexpr std::uint32_t kCallOverMs = 8000;
// Calls in a row without caller ID that make the warning.
inline constexpr int kCallsForWarning = 3;

class RingWatch {
 public:
  // What the rings of some text call for.
  struct Verdict {
    // The second ring of a call that brought no caller ID so far: the call
    // is to be logged as one without, once what was received before the
    // ring has been decoded (it may be the caller ID).
    bool secondRingWithoutCallerId = false;
  };

  // Text as the modem sent it, read at nowMs; a RING line may be split
  // across reads.
  Verdict onText(std::string_view text, std::uint32_t nowMs);
  // A call's caller ID came at nowMs. True when it ends a run of calls that
  // had made the warning.
  bool onCallerId(std::uint32_t nowMs);
  // The call whose second ring came is logged without caller ID. True when
  // this makes the calls in a row for the warning (once in each run of
  // them, and only after caller ID was seen on this line).
  bool onLoggedWithout();
  // Whether the current call has brought caller ID; it counts as current
  // until kCallOverMs after its last ring.
  bool callerIdThisCall(std::uint32_t nowMs) const;
  // The rings of the current call so far; 0 once it is over.
  int ringsThisCall(std::uint32_t nowMs) const;

 private:
  bool callOver(std::uint32_t nowMs) const { return !inCall_ || nowMs - lastEventMs_ >= kCallOverMs; }
  void noteRing(std::uint32_t nowMs, Verdict& verdict);

  std::string partialLine_;  // the text of a line not yet ended, at most a few bytes kept
  bool inCall_ = false;
  std::uint32_t lastEventMs_ = 0;
  int rings_ = 0;
  bool callerId_ = false;
  bool everCallerId_ = false;
  int callsWithout_ = 0;
};

// A line the modem sends for a ring: "RING", in any letter case, with
// blanks about it and, on some modems, a count or a distinctive-ring code
// after it ("RING 2", "RING A").
bool IsRingLine(std::string_view line);

}  // namespace callerid
