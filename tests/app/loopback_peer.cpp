/*
 * Holds one listener and one connection, each -1 while closed, and runs the program between looks
 * at them. Connect() makes the connection itself; as a server, Listen() comes first and Accept()
 * is then asked again until a client is there. Either way the connection ends up non-blocking, so
 * a condition given to RunUntilOnRealTime() can call Accept() or Heard() without stalling the
 * program.
 */
#include "tests/app/loopback_peer.h"

#include "platform/test_driver.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

using namespace test_support;

namespace {

sockaddr_in Loopback(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  return address;
}

// Resetting to -1 makes a second call do nothing, so the destructor can follow Close().
void CloseIfOpen(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

}  // namespace

bool test_support::RunUntilOnRealTime(const std::function<bool()>& pred, int maxRealMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxRealMs);
  // The condition is tested before the clock, so one that already holds succeeds even with a limit
  // of 0.
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    testing_driver::RunFor(10);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

LoopbackPeer::~LoopbackPeer() {
  CloseIfOpen(connection_);
  CloseIfOpen(listener_);
}

bool LoopbackPeer::Connect(std::uint16_t port) {
  CloseIfOpen(connection_);
  connection_ = socket(AF_INET, SOCK_STREAM, 0);
  const sockaddr_in address = Loopback(port);
  if (connect(connection_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    CloseIfOpen(connection_);
    return false;
  }
  fcntl(connection_, F_SETFL, O_NONBLOCK);
  return true;
}

bool LoopbackPeer::Listen(std::uint16_t port) {
  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  const int on = 1;
  // Lets a test listen again on a port whose earlier connections are still in TIME_WAIT.
  setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  const sockaddr_in address = Loopback(port);
  if (bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, 4) != 0) {
    CloseIfOpen(listener_);
    return false;
  }
  fcntl(listener_, F_SETFL, O_NONBLOCK);
  return true;
}

bool LoopbackPeer::Accept() {
  if (connection_ >= 0) return true;
  connection_ = accept(listener_, nullptr, nullptr);
  if (connection_ < 0) return false;
  fcntl(connection_, F_SETFL, O_NONBLOCK);
  return true;
}

void LoopbackPeer::Close() { CloseIfOpen(connection_); }

const std::string& LoopbackPeer::Heard() {
  char buffer[4096];
  ssize_t got = 0;
  // Ends on 0, when the far end has closed, and on -1, when nothing is waiting; text heard earlier
  // is kept either way.
  while (connection_ >= 0 && (got = recv(connection_, buffer, sizeof buffer, 0)) > 0)
    heard_.append(buffer, static_cast<std::size_t>(got));
  return heard_;
}

bool LoopbackPeer::Send(const std::string& text) {
  // A partial write counts as failure.
  return connection_ >= 0 &&
         send(connection_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
}
