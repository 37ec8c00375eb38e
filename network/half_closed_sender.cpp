/*
 * Sends buffered bytes over a non-blocking path, with the constructor, Write and the write
 * notifier all leading to Flush. A send error closes the descriptor and sets it to -1, after which
 * later writes do nothing.
 */
#include "network/half_closed_sender.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace network {

HalfClosedSender::HalfClosedSender(int fd, std::string unsent)
    : fd_(fd),
      pending_(std::move(unsent)),
      writable_(std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write)) {
  writable_->setEnabled(false);
  QObject::connect(writable_.get(), &QSocketNotifier::activated, writable_.get(), [this] { Flush(); });
  Flush();
}

HalfClosedSender::~HalfClosedSender() { Close(); }

void HalfClosedSender::Close() {
  // Makes a second call harmless, as when the destructor follows a failed send.
  if (fd_ < 0) return;
  writable_->setEnabled(false);  // the notifier lets go of the descriptor before it is closed
  ::close(fd_);
  fd_ = -1;
  pending_.clear();
}

void HalfClosedSender::Write(std::string_view bytes) {
  if (fd_ < 0) return;
  pending_.append(bytes);
  Flush();
}

void HalfClosedSender::Flush() {
  std::size_t sent = 0;
  while (fd_ >= 0 && sent < pending_.size()) {
    const ssize_t count =
        ::send(fd_, pending_.data() + sent, pending_.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (count >= 0) {
      sent += static_cast<std::size_t>(count);
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      break;
    } else if (errno != EINTR) {
      Close();
      return;
    }
  }
  if (fd_ < 0) return;
  // Unsent bytes stay in order for the next attempt. The notifier is on only while some remain,
  // since a writable socket would otherwise keep waking the event loop.
  pending_.erase(0, sent);
  writable_->setEnabled(!pending_.empty());
}

}  // namespace network
