// Cuts a byte stream into lines, bounded: a peer that never sends a line
// feed cannot make Vantu hold more than one line's worth of its bytes.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace network {

class LineSplitter {
 public:
  explicit LineSplitter(std::size_t maxLineLength) : maxLineLength_(maxLineLength) {}

  // Hands each complete line in bytes (and what came before them) to sink,
  // without its line feed and one carriage return before it. A line longer
  // than the bound is dropped whole, through to its line feed, and counted.
  void Feed(std::string_view bytes, const std::function<void(std::string_view)>& sink);

  // Lines dropped for their length so far.
  std::size_t DroppedLines() const { return dropped_; }
  // Forgets a line begun but not ended (a new connection).
  void Reset();

 private:
  std::size_t maxLineLength_;
  std::string pending_;
  bool discarding_ = false;
  std::size_t dropped_ = 0;
};

}  // namespace network
