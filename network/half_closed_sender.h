// Sends to a client that has closed its sending side only (shutdown(SHUT_WR),
// as `nc -N` does): such a client still reads. Qt's TCP sockets end the whole
// connection at the peer's end of stream, so the served connection's
// descriptor is kept (a duplicate taken at accept) and this carries on with
// what Qt had not sent yet. A write that fails (the client is wholly gone)
// ends it; a write never raises SIGPIPE.
#pragma once

#include <QSocketNotifier>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace network {

class HalfClosedSender {
 public:
  // Takes fd (a connected TCP socket) and the bytes still to send.
  HalfClosedSender(int fd, std::string unsent);
  ~HalfClosedSender();
  HalfClosedSender(const HalfClosedSender&) = delete;
  HalfClosedSender& operator=(const HalfClosedSender&) = delete;

  void Write(std::string_view bytes);
  bool IsOpen() const { return fd_ >= 0; }
  std::size_t PendingOutput() const { return pending_.size(); }

 private:
  void Flush();
  void Close();

  int fd_;
  std::string pending_;
  std::unique_ptr<QSocketNotifier> writable_;
};

}  // namespace network
