// The far end of an NCID connection for tests of the program in process:
// plain loopback sockets, read and written without blocking, so the test's
// loop keeps running the program between looks.
#pragma once

#include "tests/support/loopback_port.h"

#include <cstdint>
#include <functional>
#include <string>

namespace test_support {

// Runs the program's loop in short virtual steps while real time passes (at
// most maxRealMs), until pred() holds: the sockets' own timers run on real
// time. Returns pred().
bool RunUntilOnRealTime(const std::function<bool()>& pred, int maxRealMs = 5000);

class LoopbackPeer {
 public:
  LoopbackPeer() = default;
  LoopbackPeer(const LoopbackPeer&) = delete;
  LoopbackPeer& operator=(const LoopbackPeer&) = delete;
  ~LoopbackPeer();

  // As a client: connects to 127.0.0.1:port. False when nothing listens.
  bool Connect(std::uint16_t port);
  // As a server: listens on 127.0.0.1:port; Accept takes a waiting client.
  bool Listen(std::uint16_t port);
  bool Accept();
  // Drops the connection, as a server that went away; the listener stays.
  void Close();

  // Everything received so far, what has just come included.
  const std::string& Heard();
  bool Send(const std::string& text);

 private:
  int listener_ = -1;
  int connection_ = -1;
  std::string heard_;
};

}  // namespace test_support
