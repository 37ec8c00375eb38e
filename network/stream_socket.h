// Stream sockets (TCP and local) on the program's one thread: non-blocking
// descriptors woken by the event loop's wait through QSocketNotifier, as
// Qt's own sockets are, so an idle socket costs nothing. Every descriptor is
// close-on-exec; a peer that is gone makes a write fail, never a signal.
//
// An owner may close a socket inside one of its callbacks, and may destroy
// it there too: a callback is the last thing the socket does.
#pragma once

#include "network/endpoint.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QSocketNotifier;
class QTimer;

namespace network {

// Reads at one wake of the loop, kReadsPerTurn times the owner's buffer at
// most: a peer that sends without pause cannot keep the loop from the rest
// of its work (what is left wakes it again).
inline constexpr int kReadsPerTurn = 16;

class StreamSocket {
 public:
  struct Events {
    // A connect finished: IsOpen says whether it went through.
    std::function<void()> connected;
    // Bytes to read, the peer's close or an error: Read until it returns 0,
    // then IsOpen says whether the socket is still open.
    std::function<void()> activity;
  };

  // Takes fd (non-blocking); connecting: a connect is under way on it.
  StreamSocket(int fd, bool connecting, Events events);
  ~StreamSocket();
  StreamSocket(const StreamSocket&) = delete;
  StreamSocket& operator=(const StreamSocket&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  bool IsConnected() const { return fd_ >= 0 && !connecting_; }
  // Reads up to size bytes. 0: nothing waits now, or the socket closed (the
  // peer's close or an error).
  std::size_t Read(char* buffer, std::size_t size);
  // Sends bytes, keeping what the system does not take now for later; an
  // error closes the socket.
  void Write(std::string_view bytes);
  std::size_t PendingOutput() const { return pending_.size(); }
  void Close();
  // Why the socket closed: "" after the peer's orderly close or Close.
  const std::string& Error() const { return error_; }
  // The peer's address; none for a local socket.
  Endpoint Peer() const;
  int Descriptor() const { return fd_; }

 private:
  void OnReadable();
  void OnWritable();
  void Fail(int error);
  void Flush();

  int fd_;
  bool connecting_;
  Events events_;
  std::string pending_;
  std::string error_;
  std::unique_ptr<QSocketNotifier> readNotifier_;
  std::unique_ptr<QSocketNotifier> writeNotifier_;
};

// Starts a non-blocking TCP connect to the endpoint. The socket, or null
// with *error set when it cannot even start.
std::unique_ptr<StreamSocket> ConnectTo(const Endpoint& to, StreamSocket::Events events, std::string* error);

// A listening socket that hands on each connection it accepts as a
// non-blocking descriptor. The callback may Close the listener, never
// destroy it.
class Listener {
 public:
  explicit Listener(std::function<void(int fd)> accepted);
  ~Listener();
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  // "" once listening, or why not ("Address already in use"). An IPv6
  // address listens for IPv6 only.
  std::string ListenTcp(const Endpoint& on);
  // errno's value when the path cannot be listened on, 0 once listening.
  // The socket is the user's alone.
  int ListenLocal(const std::string& path);
  void Close();
  bool IsListening() const { return fd_ >= 0; }
  // The address listened on (with the port the system picked).
  Endpoint Local() const;

 private:
  int Listen(int fd, const sockaddr* address, std::size_t length);
  void Accept();

  int fd_ = -1;
  std::string localPath_;  // removed on Close
  std::function<void(int)> accepted_;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::unique_ptr<QTimer> pause_;
};

// strerror's text for an errno value, thread-safe.
std::string ErrorText(int error);

}  // namespace network
