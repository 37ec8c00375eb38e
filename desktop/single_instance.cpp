#include "desktop/single_instance.h"

#include "network/stream_socket.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace desktop {

namespace {

constexpr std::string_view kRequest = "show\n";
constexpr std::string_view kAnswer = "shown\n";
// A later start says no more than this; anything longer is no request.
constexpr std::size_t kMaxRequest = 64;
// Later starts asking at once; more are turned away until these are answered.
constexpr std::size_t kMaxAsking = 8;

struct Asking {
  std::unique_ptr<network::StreamSocket> socket;
  std::string line;
};

struct InstanceServer {
  std::function<void()> bringToFront;
  std::vector<std::unique_ptr<Asking>> asking;
  network::Listener listener{[this](int fd) { Accept(fd); }};

  void Accept(int fd) {
    // Those answered are swept here, outside their sockets' callbacks.
    std::erase_if(asking, [](const std::unique_ptr<Asking>& a) { return !a->socket->IsOpen(); });
    if (asking.size() >= kMaxAsking) {
      ::close(fd);
      return;
    }
    auto one = std::make_unique<Asking>();
    Asking* raw = one.get();
    one->socket = std::make_unique<network::StreamSocket>(
        fd, false, network::StreamSocket::Events{{}, [this, raw] { Answer(*raw); }});
    asking.push_back(std::move(one));
  }

  void Answer(Asking& one) {
    char buffer[kMaxRequest];
    while (one.line.size() < kMaxRequest)
      if (const std::size_t count = one.socket->Read(buffer, sizeof buffer))
        one.line.append(buffer, count);
      else
        break;
    const std::size_t end = one.line.find('\n');
    if (end == std::string::npos && one.line.size() < kMaxRequest && one.socket->IsOpen())
      return;  // more to come
    if (one.line.substr(0, end + 1) == kRequest) {
      bringToFront();
      // The asker has sent its all and waits: the socket's buffer takes the answer at once.
      one.socket->Write(kAnswer);
    }
    one.socket->Close();
  }
};

std::unique_ptr<InstanceServer>& Server() {
  static std::unique_ptr<InstanceServer> server;
  return server;
}

using Clock = std::chrono::steady_clock;

// Waits until fd is ready for events or the deadline passes.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, events, 0};
    const int ready = poll(&p, 1, static_cast<int>(left));
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
  }
}

// After a send or receive failed: whether to try again (interrupted, or
// nothing possible yet and fd became ready before the deadline).
bool TryAgain(int fd, short events, Clock::time_point deadline) {
  if (errno == EINTR) return true;
  return (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(fd, events, deadline);
}

// The exchange with the running Vantu; at start-up, before any window, so it
// may wait (a bounded time).
bool Ask(int fd, const std::string& path, Clock::time_point deadline) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.data(), path.size());
  // Nobody there, or a socket a crash left, refuses at once; one whose
  // queue of connections is full is asked again shortly.
  while (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) < 0) {
    if (errno == EINTR) continue;
    if (errno != EAGAIN || Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  for (std::size_t sent = 0; sent < kRequest.size();) {
    const ssize_t count = ::send(fd, kRequest.data() + sent, kRequest.size() - sent, MSG_NOSIGNAL);
    if (count >= 0)
      sent += static_cast<std::size_t>(count);
    else if (!TryAgain(fd, POLLOUT, deadline))
      return false;
  }
  std::string answer;
  while (answer.find('\n') == std::string::npos && answer.size() < kMaxRequest) {
    char buffer[kMaxRequest];
    const ssize_t count = ::recv(fd, buffer, sizeof buffer, 0);
    if (count > 0)
      answer.append(buffer, static_cast<std::size_t>(count));
    else if (count == 0 || !TryAgain(fd, POLLIN, deadline))
      return false;
  }
  return answer == kAnswer;
}

}  // namespace

std::string LogIdentity(const std::string& logPath) {
  const QFileInfo info(QString::fromStdString(logPath));
  const QString canonical = info.canonicalFilePath();  // empty when the file is missing
  return (canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical).toStdString();
}

std::string InstanceSocketPath(const std::string& identity) {
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  const QByteArray hash =
      QCryptographicHash::hash(QByteArray::fromStdString(identity), QCryptographicHash::Sha256)
          .toHex()
          .left(24);
  return (runtime + QStringLiteral("/vantu-") + QString::fromLatin1(hash) + QStringLiteral(".socket"))
      .toStdString();
}

bool AskRunningVantuToShowItself(const std::string& identity, int timeoutMs) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool shown =
      Ask(fd, InstanceSocketPath(identity), Clock::now() + std::chrono::milliseconds(timeoutMs));
  ::close(fd);
  return shown;
}

bool ListenForLaterStarts(const std::string& identity, std::function<void()> bringToFront,
                          std::string* error) {
  const std::string path = InstanceSocketPath(identity);
  auto server = std::make_unique<InstanceServer>();
  server->bringToFront = std::move(bringToFront);
  int failure = server->listener.ListenLocal(path);
  if (failure != 0) {
    // Nobody answered on it a moment ago: a socket left by a Vantu that crashed.
    ::unlink(path.c_str());
    failure = server->listener.ListenLocal(path);
  }
  if (failure != 0) {
    if (error) *error = network::ErrorText(failure);
    return false;
  }
  Server() = std::move(server);
  return true;
}

void StopListening() { Server().reset(); }

}  // namespace desktop
