#include "network/ncid_client.h"

#include "network/line_splitter.h"
#include "network/name_lookup.h"
#include "network/stream_socket.h"

#include <QTimer>

#include <sys/socket.h>

#include <algorithm>
#include <deque>

namespace network {

namespace {

// After this long without a word from the server a line feed is sent, as
// NCID's clients do: a server that is gone then shows as a failed write.
constexpr int kQuietCheckMs = 15 * 60 * 1000;

}  // namespace

struct NcidClient::Impl {
  Events events;
  std::string host;
  std::uint16_t port = 0;
  std::uint16_t servePort = 0;
  State state = State::kStopped;
  std::unique_ptr<NameLookup> lookup;
  std::vector<Endpoint> addresses;  // the host's, each tried in turn
  std::size_t nextAddress = 0;
  std::unique_ptr<StreamSocket> socket;
  QTimer retryTimer;
  QTimer connectTimer;
  QTimer quietTimer;
  std::uint32_t retryDelay = kFirstRetryMs;
  Endpoint serverEndpoint;
  LineSplitter lines{kMaxServerLine};
  bool greeted = false;
  bool inLog = false;
  std::deque<NcidCall> history;

  void Connect();
  void TryAddresses(std::vector<Endpoint> found);
  void TryNextAddress();
  void OnConnectDone();
  void OnConnected();
  void OnActivity();
  void LostIfClosed();
  void OnLost();
  void Read();
  void Handle(std::string_view line);
  void EndLog();
  void SetState(State next);
  void DropSocket();
};

void NcidClient::Impl::SetState(State next) {
  state = next;
  if (events.stateChanged) events.stateChanged();
}

// Also called from the socket's or the lookup's own callback: each may be
// destroyed there.
void NcidClient::Impl::DropSocket() {
  connectTimer.stop();
  quietTimer.stop();
  lookup.reset();
  addresses.clear();
  socket.reset();
}

void NcidClient::Impl::Connect() {
  DropSocket();
  lines.Reset();
  greeted = false;
  inLog = false;
  history.clear();
  connectTimer.start(static_cast<int>(kConnectTimeoutMs));
  SetState(State::kConnecting);
  if (std::optional<Endpoint> numeric = ParseNumericAddress(host, port)) {
    TryAddresses({*numeric});
    return;
  }
  lookup = std::make_unique<NameLookup>(host, port, [this](std::vector<Endpoint> found, const std::string&) {
    TryAddresses(std::move(found));
  });
}

void NcidClient::Impl::TryAddresses(std::vector<Endpoint> found) {
  addresses = std::move(found);
  nextAddress = 0;
  TryNextAddress();
}

void NcidClient::Impl::TryNextAddress() {
  socket.reset();
  while (nextAddress < addresses.size()) {
    std::string error;
    socket =
        ConnectTo(addresses[nextAddress++], {[this] { OnConnectDone(); }, [this] { OnActivity(); }}, &error);
    if (socket) return;
  }
  // None left (or the name has none): lost, from the loop's next turn.
  connectTimer.start(0);
}

void NcidClient::Impl::OnConnectDone() {
  if (socket->IsConnected())
    OnConnected();
  else
    TryNextAddress();
}

void NcidClient::Impl::OnConnected() {
  connectTimer.stop();
  addresses.clear();
  serverEndpoint = socket->Peer();
  const int on = 1;
  setsockopt(socket->Descriptor(), SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
  socket->Write(FormatHelloLine(servePort) + "\r\n");
  quietTimer.start(kQuietCheckMs);
  SetState(State::kConnected);
  LostIfClosed();
}

void NcidClient::Impl::OnActivity() {
  Read();
  LostIfClosed();
}

// A read or write that found the server gone closed the socket.
void NcidClient::Impl::LostIfClosed() {
  if (socket && !socket->IsOpen()) OnLost();
}

void NcidClient::Impl::OnLost() {
  if (state == State::kStopped || state == State::kWaitingToRetry) return;
  // What came before the close still counts; then the next try is later.
  if (socket) Read();
  if (inLog) EndLog();
  DropSocket();
  // A connection that got as far as the greeting starts the waits afresh.
  if (greeted) retryDelay = kFirstRetryMs;
  retryTimer.start(static_cast<int>(retryDelay));
  SetState(State::kWaitingToRetry);
  retryDelay = std::min(retryDelay * 2, kLongestRetryMs);
}

void NcidClient::Impl::Read() {
  quietTimer.start(kQuietCheckMs);
  char buffer[4096];
  for (int turn = 0; turn < kReadsPerTurn; ++turn) {
    if (!socket) return;
    const std::size_t count = socket->Read(buffer, sizeof buffer);
    if (count == 0) return;
    const std::size_t droppedBefore = lines.DroppedLines();
    lines.Feed(std::string_view(buffer, count), [this](std::string_view line) { Handle(line); });
    if (lines.DroppedLines() != droppedBefore && events.notice)
      events.notice("Ignored an over-long line from " + host + ":" + std::to_string(port));
  }
}

void NcidClient::Impl::EndLog() {
  inLog = false;
  const std::vector<NcidCall> calls(history.begin(), history.end());
  history.clear();
  if (events.history) events.history(calls);
}

void NcidClient::Impl::Handle(std::string_view text) {
  const ServerLine line = ParseServerLine(text);
  switch (line.kind) {
    case ServerLineKind::kGreeting:
      greeted = true;
      inLog = true;
      return;
    case ServerLineKind::kLoggedCall:
      history.push_back(line.call);
      if (history.size() > kMaxHistoryKept) history.pop_front();
      inLog = true;
      return;
    case ServerLineKind::kEndOfLog:
    case ServerLineKind::kEndOfStartup:
      if (inLog) EndLog();
      return;
    case ServerLineKind::kCall:
      if (inLog) EndLog();
      if (events.call) events.call(line.call);
      return;
    case ServerLineKind::kOther:
      return;
  }
}

NcidClient::NcidClient(Events events) : impl_(std::make_unique<Impl>()) {
  impl_->events = std::move(events);
  impl_->retryTimer.setSingleShot(true);
  impl_->connectTimer.setSingleShot(true);
  QObject::connect(&impl_->retryTimer, &QTimer::timeout, &impl_->retryTimer,
                   [impl = impl_.get()] { impl->Connect(); });
  QObject::connect(&impl_->connectTimer, &QTimer::timeout, &impl_->connectTimer,
                   [impl = impl_.get()] { impl->OnLost(); });
  QObject::connect(&impl_->quietTimer, &QTimer::timeout, &impl_->quietTimer, [impl = impl_.get()] {
    if (!impl->socket) return;
    impl->socket->Write("\n");
    impl->LostIfClosed();
  });
}

NcidClient::~NcidClient() { Stop(); }

void NcidClient::Start(const std::string& host, std::uint16_t port, std::uint16_t servePort) {
  Stop();
  impl_->host = host;
  impl_->port = port;
  impl_->servePort = servePort;
  impl_->retryDelay = kFirstRetryMs;
  impl_->Connect();
}

void NcidClient::Stop() {
  const bool wasRunning = impl_->state != State::kStopped;
  impl_->retryTimer.stop();
  impl_->DropSocket();
  impl_->state = State::kStopped;
  if (wasRunning && impl_->events.stateChanged) impl_->events.stateChanged();
}

NcidClient::State NcidClient::GetState() const { return impl_->state; }

std::string NcidClient::ServerName() const { return impl_->host + ":" + std::to_string(impl_->port); }

std::string NcidClient::StatusText() const {
  switch (impl_->state) {
    case State::kStopped:
      return "";
    case State::kConnecting:
      return "Connecting to " + ServerName();
    case State::kConnected:
      return "Connected to " + ServerName();
    case State::kWaitingToRetry:
      return "Disconnected from " + ServerName() + " - retrying";
  }
  return "";
}

const Endpoint& NcidClient::ServerEndpoint() const { return impl_->serverEndpoint; }

std::uint32_t NcidClient::RetryDelayMs() const {
  return impl_->state == State::kWaitingToRetry ? static_cast<std::uint32_t>(impl_->retryTimer.interval())
                                                : 0;
}

}  // namespace network
