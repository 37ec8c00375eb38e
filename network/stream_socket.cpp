#include "network/stream_socket.h"

#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace network {

namespace {

// As many connections as may wait to be accepted.
constexpr int kBacklog = 50;
// Out of descriptors or memory, accepting waits this long before it tries
// again: the waiting connection would wake the loop at once, over and over.
constexpr int kAcceptPauseMs = 1000;

// A callback is the last thing a socket does, so its owner may destroy it
// there: the call runs on a copy.
void Notify(const std::function<void()>& callback) {
  if (!callback) return;
  const std::function<void()> call = callback;
  call();
}

std::unique_ptr<QSocketNotifier> Notifier(int fd, QSocketNotifier::Type type, bool enabled,
                                          std::function<void()> handler) {
  auto notifier = std::make_unique<QSocketNotifier>(fd, type);
  notifier->setEnabled(enabled);
  QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(), std::move(handler));
  return notifier;
}

}  // namespace

std::string ErrorText(int error) {
  char buffer[256];
  return strerror_r(error, buffer, sizeof buffer);  // the GNU form: returns the text
}

StreamSocket::StreamSocket(int fd, bool connecting, Events events)
    : fd_(fd), connecting_(connecting), events_(std::move(events)) {
  readNotifier_ = Notifier(fd_, QSocketNotifier::Read, !connecting_, [this] { OnReadable(); });
  writeNotifier_ = Notifier(fd_, QSocketNotifier::Write, connecting_, [this] { OnWritable(); });
}

StreamSocket::~StreamSocket() { Close(); }

void StreamSocket::Close() {
  if (fd_ < 0) return;
  // The notifiers let go of the descriptor before it is closed.
  readNotifier_->setEnabled(false);
  writeNotifier_->setEnabled(false);
  ::close(fd_);
  fd_ = -1;
  connecting_ = false;
  pending_.clear();
}

void StreamSocket::Fail(int error) {
  error_ = ErrorText(error);
  Close();
}

std::size_t StreamSocket::Read(char* buffer, std::size_t size) {
  while (IsConnected()) {
    const ssize_t count = ::recv(fd_, buffer, size, 0);
    if (count > 0) return static_cast<std::size_t>(count);
    if (count == 0) {
      Close();  // the peer closed
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      return 0;
    } else if (errno != EINTR) {
      Fail(errno);
    }
  }
  return 0;
}

void StreamSocket::Write(std::string_view bytes) {
  if (!IsOpen() || bytes.empty()) return;
  pending_.append(bytes);
  if (!connecting_) Flush();
}

void StreamSocket::Flush() {
  std::size_t sent = 0;
  while (sent < pending_.size()) {
    const ssize_t count = ::send(fd_, pending_.data() + sent, pending_.size() - sent, MSG_NOSIGNAL);
    if (count >= 0) {
      sent += static_cast<std::size_t>(count);
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      break;
    } else if (errno != EINTR) {
      Fail(errno);
      return;
    }
  }
  pending_.erase(0, sent);
  writeNotifier_->setEnabled(!pending_.empty());
}

void StreamSocket::OnReadable() { Notify(events_.activity); }

void StreamSocket::OnWritable() {
  if (!connecting_) {
    Flush();
    if (!IsOpen()) Notify(events_.activity);
    return;
  }
  int error = 0;
  socklen_t length = sizeof error;
  if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) < 0) error = errno;
  if (error != 0) {
    Fail(error);
  } else {
    connecting_ = false;
    readNotifier_->setEnabled(true);
    Flush();
  }
  Notify(events_.connected);
}

Endpoint StreamSocket::Peer() const {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (fd_ < 0 || getpeername(fd_, reinterpret_cast<sockaddr*>(&address), &length) < 0) return {};
  return EndpointOf(reinterpret_cast<const sockaddr*>(&address));
}

std::unique_ptr<StreamSocket> ConnectTo(const Endpoint& to, StreamSocket::Events events, std::string* error) {
  sockaddr_storage address;
  const std::size_t length = ToSockaddr(to, &address);
  const int fd = ::socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    *error = ErrorText(errno);
    return nullptr;
  }
  // Also a connect that went through at once is reported from the loop: the
  // socket is writable then.
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), static_cast<socklen_t>(length)) < 0 &&
      errno != EINPROGRESS && errno != EINTR) {
    *error = ErrorText(errno);
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<StreamSocket>(fd, true, std::move(events));
}

Listener::Listener(std::function<void(int)> accepted) : accepted_(std::move(accepted)) {}

Listener::~Listener() { Close(); }

int Listener::Listen(int fd, const sockaddr* address, std::size_t length) {
  if (::bind(fd, address, static_cast<socklen_t>(length)) < 0 || ::listen(fd, kBacklog) < 0) {
    const int error = errno;
    ::close(fd);
    return error;
  }
  fd_ = fd;
  notifier_ = Notifier(fd_, QSocketNotifier::Read, true, [this] { Accept(); });
  return 0;
}

std::string Listener::ListenTcp(const Endpoint& on) {
  Close();
  sockaddr_storage address;
  const std::size_t length = ToSockaddr(on, &address);
  const int fd = ::socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return ErrorText(errno);
  // A port still in TIME_WAIT from the last run can be listened on again.
  const int yes = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  if (on.family == Endpoint::Family::kIPv6) setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &yes, sizeof yes);
  const int error = Listen(fd, reinterpret_cast<const sockaddr*>(&address), length);
  return error == 0 ? "" : ErrorText(error);
}

int Listener::ListenLocal(const std::string& path) {
  Close();
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address.sun_path) return ENAMETOOLONG;
  std::memcpy(address.sun_path, path.data(), path.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return errno;
  // The socket file takes the socket's mode as it is bound: the user's alone
  // from the start.
  fchmod(fd, S_IRUSR | S_IWUSR);
  const int error = Listen(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  if (error == 0) localPath_ = path;
  return error;
}

void Listener::Close() {
  pause_.reset();
  if (fd_ < 0) return;
  notifier_->setEnabled(false);
  ::close(fd_);
  fd_ = -1;
  // A local socket's file goes with it.
  if (!localPath_.empty()) ::unlink(localPath_.c_str());
  localPath_.clear();
}

Endpoint Listener::Local() const {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (fd_ < 0 || getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) < 0) return {};
  return EndpointOf(reinterpret_cast<const sockaddr*>(&address));
}

void Listener::Accept() {
  while (fd_ >= 0) {
    const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd >= 0) {
      accepted_(fd);
      continue;
    }
    switch (errno) {
      case EINTR:
      case ECONNABORTED:
      case EPROTO:
        continue;  // this connection went; others may wait
      case EMFILE:
      case ENFILE:
      case ENOBUFS:
      case ENOMEM:
        notifier_->setEnabled(false);
        pause_ = std::make_unique<QTimer>();
        pause_->setSingleShot(true);
        QObject::connect(pause_.get(), &QTimer::timeout, pause_.get(), [this] {
          if (fd_ >= 0) notifier_->setEnabled(true);
        });
        pause_->start(kAcceptPauseMs);
        return;
      default:
        return;  // EAGAIN: none waits any more
    }
  }
}

}  // namespace network
