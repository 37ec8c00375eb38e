// The benchmark's own caller-ID modem: a pseudo-terminal whose far end
// vantu opens as COM1. Commands are answered as a modem would ("OK"), and a
// call is written in one write() whose return is stamped on the benchmark's
// monotonic clock, so a latency starts at the call's last byte and nowhere
// else.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/modem-sim/modem_logic.h"

namespace bench {

// Microseconds on the monotonic clock.
std::int64_t NowUs();

class BenchModem {
 public:
  // Opens the terminal; false (with errno set) when none is to be had.
  bool open();
  ~BenchModem();
  const std::string& path() const { return path_; }
  int fd() const { return master_; }

  // Reads what vantu sent, answers it; call when fd() is readable.
  // Returns the bytes read (0 when none).
  std::size_t pump();
  // The time the first byte from vantu arrived since the last clear, or 0.
  std::int64_t firstByteUs() const { return firstByteUs_; }
  void clearFirstByte() {
    firstByteUs_ = 0;
    received_.clear();
    carriageReturns_.clear();
  }
  // What vantu sent since the last clear, and when each command line of it
  // (up to its carriage return) had all come.
  const std::string& received() const { return received_; }
  std::int64_t lineCameUs(const std::string& line) const;
  // Writes an MDMF call (number of 10 digits, name) at once; the time the
  // write of its last byte returned, or 0 when the terminal refused it.
  std::int64_t sendCall(const std::string& digits, const std::string& name);
  // Writes a run of calls back to back; false when the terminal refused.
  bool sendCalls(const std::string& bytes);
  static std::string CallBytes(const std::string& digits, const std::string& name);

 private:
  bool writeAll(const std::string& bytes);

  int master_ = -1;
  int slave_ = -1;  // kept open so the terminal outlives each vantu
  std::string path_;
  modemsim::ModemLogic logic_;
  std::int64_t firstByteUs_ = 0;
  std::string received_;
  std::vector<std::pair<std::size_t, std::int64_t>> carriageReturns_;  // offset in received_, time
};

}  // namespace bench
