// The millisecond clock the loops run on. The real clock is the monotonic
// clock and sleeps in Qt's event wait; the virtual clock, for tests, stands
// still while anything can run and jumps to the next deadline when nothing
// can. Only the platform's own files include this header.
#pragma once

#include <cstdint>
#include <memory>

namespace platform::internal {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual bool isVirtual() const = 0;
  virtual std::uint64_t now() const = 0;
  // Moves virtual time on to ms, never back; the real clock runs by itself.
  virtual void advanceTo(std::uint64_t /*ms*/) {}
  // BlockingWait's wait of ms; a stop (RequestStop) ends it early when
  // stopEndsIt.
  virtual void wait(std::uint32_t ms, bool stopEndsIt) = 0;
  // WaitForWork's sleep once the queue is empty: until a Qt event, a due
  // timer or wake, or a watched descriptor turned readable.
  virtual void sleepUntilWork() = 0;
  // Whether watched descriptors wake the loop through Qt's notifiers; the
  // virtual clock looks at them itself instead.
  virtual bool wakesOnDescriptors() const = 0;
  // Asked while a modal loop that began at start waits: the virtual clock
  // ends a run whose modal loop went a whole virtual day without ending.
  virtual void checkModalLoop(std::uint64_t /*start*/) const {}
  // A test's reset: virtual time back to where it starts.
  virtual void reset() {}
};

std::unique_ptr<Clock> MakeRealClock();
std::unique_ptr<Clock> MakeVirtualClock();

}  // namespace platform::internal
