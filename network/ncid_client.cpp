#include "network/ncid_client.h"

#include "network/line_splitter.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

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
  std::unique_ptr<QTcpSocket> socket;
  QTimer retryTimer;
  QTimer connectTimer;
  QTimer quietTimer;
  std::uint32_t retryDelay = kFirstRetryMs;
  QHostAddress serverAddress;
  LineSplitter lines{kMaxServerLine};
  bool greeted = false;
  bool inLog = false;
  std::deque<NcidCall> history;

  void Connect();
  void OnConnected();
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

// Never called from inside the socket's own signals with the socket deleted
// at once: it goes later.
void NcidClient::Impl::DropSocket() {
  connectTimer.stop();
  quietTimer.stop();
  if (!socket) return;
  socket->disconnect();
  socket->abort();
  socket.release()->deleteLater();
}

void NcidClient::Impl::Connect() {
  DropSocket();
  lines.Reset();
  greeted = false;
  inLog = false;
  history.clear();
  socket = std::make_unique<QTcpSocket>();
  QTcpSocket* s = socket.get();
  QObject::connect(s, &QTcpSocket::connected, s, [this] { OnConnected(); });
  QObject::connect(s, &QTcpSocket::readyRead, s, [this] { Read(); });
  QObject::connect(s, &QTcpSocket::disconnected, s, [this] { OnLost(); });
  QObject::connect(s, &QAbstractSocket::errorOccurred, s, [this] { OnLost(); });
  connectTimer.start(static_cast<int>(kConnectTimeoutMs));
  SetState(State::kConnecting);
  s->connectToHost(QString::fromStdString(host), port);
}

void NcidClient::Impl::OnConnected() {
  connectTimer.stop();
  serverAddress = socket->peerAddress();
  socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
  const std::string hello = FormatHelloLine(servePort) + "\r\n";
  socket->write(hello.data(), static_cast<qint64>(hello.size()));
  quietTimer.start(kQuietCheckMs);
  SetState(State::kConnected);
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
  for (;;) {
    if (!socket) return;
    const qint64 count = socket->read(buffer, sizeof buffer);
    if (count <= 0) return;
    const std::size_t droppedBefore = lines.DroppedLines();
    lines.Feed(std::string_view(buffer, static_cast<std::size_t>(count)),
               [this](std::string_view line) { Handle(line); });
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
    if (impl->socket) impl->socket->write("\n", 1);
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

const QHostAddress& NcidClient::ServerAddress() const { return impl_->serverAddress; }

std::uint16_t NcidClient::ServerPort() const { return impl_->port; }

std::uint32_t NcidClient::RetryDelayMs() const {
  return impl_->state == State::kWaitingToRetry ? static_cast<std::uint32_t>(impl_->retryTimer.interval()) : 0;
}

}  // namespace network
