#include "network/name_lookup.h"

#include "network/stream_socket.h"

#include <QSocketNotifier>
#include <QTimer>

#include <netdb.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <system_error>
#include <thread>

namespace network {

// Shared by the lookup and its thread; whichever lets go last closes the
// descriptor.
struct NameLookup::Answer {
  int wake = -1;  // an eventfd, written once the answer is in
  std::mutex mutex;
  std::vector<Endpoint> found;
  std::string error;

  ~Answer() {
    if (wake >= 0) ::close(wake);
  }
  void Give(std::vector<Endpoint> addresses, std::string why) {
    {
      const std::lock_guard<std::mutex> lock(mutex);
      found = std::move(addresses);
      error = std::move(why);
    }
    const std::uint64_t one = 1;
    while (::write(wake, &one, sizeof one) < 0 && errno == EINTR) {
    }
  }
};

namespace {

void Resolve(const std::shared_ptr<NameLookup::Answer>& answer, const std::string& host, std::uint16_t port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // Every address, also of a kind no interface has now (no AI_ADDRCONFIG,
  // which would leave localhost without one on a machine offline): the
  // client tries them in turn, and one it cannot reach fails at once.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  const int status = getaddrinfo(host.c_str(), nullptr, &hints, &list);
  if (status != 0) {
    answer->Give({}, status == EAI_SYSTEM ? ErrorText(errno) : gai_strerror(status));
    return;
  }
  std::vector<Endpoint> found;
  for (const addrinfo* a = list; a; a = a->ai_next) {
    Endpoint endpoint = EndpointOf(a->ai_addr);
    endpoint.port = port;
    if (endpoint.family != Endpoint::Family::kNone) found.push_back(endpoint);
  }
  freeaddrinfo(list);
  answer->Give(std::move(found), "");
}

}  // namespace

NameLookup::NameLookup(const std::string& host, std::uint16_t port, Done done)
    : answer_(std::make_shared<Answer>()), done_(std::move(done)) {
  answer_->wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (answer_->wake < 0) {
    // Out of descriptors: the failure is told from the loop, as an answer is.
    answer_->error = ErrorText(errno);
    failed_ = std::make_unique<QTimer>();
    failed_->setSingleShot(true);
    QObject::connect(failed_.get(), &QTimer::timeout, failed_.get(), [this] { OnAnswer(); });
    failed_->start(0);
    return;
  }
  notifier_ = std::make_unique<QSocketNotifier>(answer_->wake, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { OnAnswer(); });
  // The thread takes none of the program's signals: they stay with the
  // window thread, which handles them.
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  try {
    std::thread([answer = answer_, host, port] { Resolve(answer, host, port); }).detach();
  } catch (const std::system_error& e) {
    answer_->Give({}, e.what());
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

NameLookup::~NameLookup() = default;

void NameLookup::OnAnswer() {
  if (notifier_) notifier_->setEnabled(false);
  std::vector<Endpoint> found;
  std::string error;
  {
    const std::lock_guard<std::mutex> lock(answer_->mutex);
    found = std::move(answer_->found);
    error = std::move(answer_->error);
  }
  const Done done = std::move(done_);
  if (done) done(std::move(found), error);  // the last thing: it may destroy this lookup
}

}  // namespace network
