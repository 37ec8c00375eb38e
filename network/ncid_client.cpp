/*
 * Keeps one connection going as a state machine driven by the event loop. Connect starts a try,
 * which passes through the lookup, unless the host is numeric, to TryNextAddress, where each
 * address gets a new socket. Once OnConnected has run, bytes go from Read through the line
 * splitter to Handle, which gathers log rows in history and passes live events straight on. Failed
 * tries and lost connections meet in OnLost, which clears up with DropSocket and starts
 * retryTimer, whose timeout is Connect again. The attempt number holds this together: a step
 * queued by an earlier socket no longer matches it and does nothing.
 */
#include "network/ncid_client.h"

#include "network/line_splitter.h"

#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <deque>

namespace network {

namespace {

// After this long without a word from the server a line feed is sent, as
// NCID's clients do: a server that is gone then shows as a failed write.
constexpr int kQuietCheckMs = 15 * 60 * 1000;
// Bytes read from the server at one wake of the loop.
constexpr qint64 kReadBytesPerTurn = 64 * 1024;

// A socket may be let go of inside its own signal: it goes from the loop.
struct LetGoLater {
  // Disconnecting first keeps abort, which can emit signals itself, from calling back into an Impl
  // that is in the middle of dropping this socket.
  void operator()(QTcpSocket* socket) const {
    socket->disconnect();
    socket->abort();
    socket->deleteLater();
  }
};

}  // namespace

void SystemHostLookup(const QString& host, QObject* context, std::function<void(const QHostInfo&)> done) {
  QHostInfo::lookupHost(host, context, std::move(done));
}

std::string NotAServerText(const std::string& host) {
  return "Vantu cannot take calls from the NCID server \"" + host +
         "\": it is not a host name or an IP address.";
}

bool IsHostNameOrAddress(const std::string& text) {
  // Tried first because an IPv6 address holds colons, which the label check below refuses.
  if (QHostAddress numeric; numeric.setAddress(QString::fromStdString(text))) return true;
  if (text.empty() || text.size() > 253) return false;
  std::size_t label = 0;
  // Runs one step past the end with a dot put in, so that the last label is checked like the
  // others. For "ab-" the step at i = 3 has label = 3 and text[2] == '-' and refuses; for "ab."
  // the step at i = 3 has label = 0 at the very end and passes.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : '.';
    if (c == '.') {
      // No empty label, none that starts or ends with a hyphen; one final dot is allowed.
      if (label == 0 && i != text.size()) return false;
      if (label > 0 && (text[i - label] == '-' || text[i - 1] == '-')) return false;
      label = 0;
    } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '-') {
      if (++label > 63) return false;
    } else {
      return false;
    }
  }
  return true;
}

struct NcidClient::Impl {
  Events events;
  HostLookup lookUp;
  std::string host;
  std::uint16_t port = 0;
  std::uint16_t servePort = 0;
  State state = State::kStopped;
  std::unique_ptr<QObject> lookup;  // while a lookup is under way; its end abandons it
  QList<QHostAddress> addresses;    // the host's, each tried in turn
  qsizetype nextAddress = 0;
  std::unique_ptr<QTcpSocket, LetGoLater> socket;
  unsigned attempt = 0;  // which socket a queued step is for
  QTimer retryTimer;
  // Also started with 0, as the way to reach OnLost from the loop when a try has failed early.
  QTimer connectTimer;
  QTimer quietTimer;
  std::uint32_t retryDelay = kFirstRetryMs;
  std::string lookupError;  // why the last lookup found nothing
  PeerAddress serverEndpoint;
  LineSplitter lines{kMaxServerLine};
  bool greeted = false;
  bool inLog = false;
  std::string serverApi;
  std::deque<LoggedRow> history;

  void Connect();
  void OnLookedUp(const QHostInfo& info);
  void TryAddresses(QList<QHostAddress> found);
  void TryNextAddress();
  void OnConnected();
  void OnSocketError();
  void OnLost();
  void Read();
  void Handle(std::string_view line);
  void Keep(LoggedRow row);
  void EndLog();
  void SetState(State next);
  void DropSocket();
};

void NcidClient::Impl::SetState(State next) {
  state = next;
  if (events.stateChanged) events.stateChanged();
}

// Also called from the socket's or the lookup's own callback.
void NcidClient::Impl::DropSocket() {
  connectTimer.stop();
  quietTimer.stop();
  lookup.reset();
  addresses.clear();
  socket.reset();
  // Failures the old socket has already queued carry the old number and are ignored from here on.
  ++attempt;
}

void NcidClient::Impl::Connect() {
  DropSocket();
  lines.Reset();
  greeted = false;
  inLog = false;
  serverApi.clear();
  history.clear();
  lookupError.clear();
  // Started once for the whole try: the lookup and all the addresses share this time, and
  // TryNextAddress does not start it afresh for each.
  connectTimer.start(static_cast<int>(kConnectTimeoutMs));
  // Set before there is a socket, since OnSocketError goes by this state to choose between the
  // next address and a loss.
  SetState(State::kConnecting);
  const QString name = QString::fromStdString(host);
  if (QHostAddress numeric; numeric.setAddress(name)) {
    TryAddresses({numeric});
    return;
  }
  lookup = std::make_unique<QObject>();
  lookUp(name, lookup.get(), [this](const QHostInfo& info) { OnLookedUp(info); });
}

void NcidClient::Impl::OnLookedUp(const QHostInfo& info) {
  // A lookup can succeed and still give no address. That counts as a failure with its own text,
  // which StatusText shows until the next Connect clears it.
  if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
    lookupError = info.error() != QHostInfo::NoError ? info.errorString().toStdString() : "no address";
    lookup.reset();
    connectTimer.start(0);  // lost, from the loop's next turn
    return;
  }
  lookup.reset();
  TryAddresses(info.addresses());
}

void NcidClient::Impl::TryAddresses(QList<QHostAddress> found) {
  addresses = std::move(found);
  nextAddress = 0;
  TryNextAddress();
}

void NcidClient::Impl::TryNextAddress() {
  socket.reset();
  // A failing socket may report both errorOccurred and disconnected, and each queues a step. The
  // first step to run changes attempt, here or in DropSocket, so the second finds its number out
  // of date and one failure cannot skip an address.
  const unsigned mine = ++attempt;
  if (nextAddress >= addresses.size()) {
    // None left: lost, from the loop's next turn.
    connectTimer.start(0);
    return;
  }
  socket.reset(new QTcpSocket);
  QTcpSocket* s = socket.get();
  // With no limit Qt would go on buffering whatever arrives; with one the rest waits in the
  // system's socket and TCP holds the server back.
  s->setReadBufferSize(kReadBytesPerTurn);
  QObject::connect(s, &QTcpSocket::connected, s, [this] { OnConnected(); });
  QObject::connect(s, &QTcpSocket::readyRead, s, [this] { Read(); });
  // A failure may be told inside connectToHost: the next step is queued.
  const auto failed = [this, mine] {
    // Queued on retryTimer and not on the socket, because the timer lives as long as Impl: if Impl
    // goes first, the step goes with it.
    QMetaObject::invokeMethod(
        &retryTimer,
        [this, mine] {
          if (mine == attempt) OnSocketError();
        },
        Qt::QueuedConnection);
  };
  QObject::connect(s, &QAbstractSocket::errorOccurred, s, failed);
  QObject::connect(s, &QAbstractSocket::disconnected, s, failed);
  s->connectToHost(addresses[nextAddress++], port);
}

void NcidClient::Impl::OnSocketError() {
  if (state == State::kConnecting)
    TryNextAddress();
  else
    OnLost();
}

void NcidClient::Impl::OnConnected() {
  // Left running, it would end a working connection through OnLost once its time was up.
  connectTimer.stop();
  addresses.clear();
  serverEndpoint = {PlainAddress(socket->peerAddress()), socket->peerPort()};
  socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
  std::string hello = FormatHelloLine(servePort) + "\r\n";
  // With no wantsLog callback the log is taken as wanted and nothing is added.
  if (events.wantsLog && !events.wantsLog()) hello += std::string(kNoLogLine) + "\r\n";
  socket->write(hello.data(), static_cast<qint64>(hello.size()));
  quietTimer.start(kQuietCheckMs);
  SetState(State::kConnected);
}

void NcidClient::Impl::OnLost() {
  if (state == State::kStopped || state == State::kWaitingToRetry) return;
  // What came before the close still counts; then the next try is later.
  if (socket && socket->isReadable()) Read();
  // A log cut off by the loss is still handed on as far as it came; the next Connect would clear
  // it.
  if (inLog) EndLog();
  DropSocket();
  // A connection that got as far as the greeting starts the waits afresh.
  if (greeted) retryDelay = kFirstRetryMs;
  // Without a greeting the waits run 1000, 2000, 4000, 8000, 16000, 32000 and then 60000, as 64000
  // is cut to kLongestRetryMs. This wait uses the value from before the doubling below.
  retryTimer.start(static_cast<int>(retryDelay));
  SetState(State::kWaitingToRetry);
  retryDelay = std::min(retryDelay * 2, kLongestRetryMs);
}

void NcidClient::Impl::Read() {
  // Any bytes put the quiet check off. OnLost calls Read too, so its DropSocket has to come
  // afterwards to stop this timer again.
  quietTimer.start(kQuietCheckMs);
  // At most the read buffer's size waits here: one wake's worth.
  const QByteArray bytes = socket->readAll();
  // The count runs on from read to read, so the comparison shows whether this read dropped
  // anything; several dropped lines give one notice.
  const std::size_t droppedBefore = lines.DroppedLines();
  lines.Feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
             [this](std::string_view line) { Handle(line); });
  if (lines.DroppedLines() != droppedBefore && events.notice)
    events.notice("Ignored an over-long line from " + host + ":" + std::to_string(port));
}

// The rows may be none: a greeting alone sets inLog, so an empty log is reported as an empty list.
void NcidClient::Impl::EndLog() {
  inLog = false;
  const std::vector<LoggedRow> rows(history.begin(), history.end());
  history.clear();
  if (events.history) events.history(rows);
}

void NcidClient::Impl::Handle(std::string_view text) {
  const ServerLine line = ParseServerLine(text);
  switch (line.kind) {
    case ServerLineKind::kGreeting:
      greeted = true;
      inLog = true;
      return;
    case ServerLineKind::kApi:
      serverApi = line.api;
      return;
    case ServerLineKind::kLoggedCall:
      Keep({LoggedRow::Kind::kCall, line.call, {}});
      return;
    case ServerLineKind::kLoggedHungUp:
      Keep({LoggedRow::Kind::kHungUp, line.call, {}});
      return;
    case ServerLineKind::kLoggedMessage:
      Keep({LoggedRow::Kind::kMessage, {}, line.message});
      return;
    case ServerLineKind::kEndOfLog:
    case ServerLineKind::kEndOfStartup:
      if (inLog) EndLog();
      return;
    case ServerLineKind::kCall:
    case ServerLineKind::kHungUp:
      // A live call ends a log that had no end line, so the old rows are handed on before the new
      // call.
      if (inLog) EndLog();
      if (events.call) events.call(line.call, line.kind == ServerLineKind::kHungUp);
      return;
    case ServerLineKind::kMessage:
      if (events.message) events.message(line.message.text);
      return;
    case ServerLineKind::kRing:
      if (events.ring) events.ring(line.ring, line.call.line);
      return;
    case ServerLineKind::kOther:
      return;
  }
}

void NcidClient::Impl::Keep(LoggedRow row) {
  history.push_back(std::move(row));
  if (history.size() > kMaxHistoryKept) history.pop_front();
  // A row that comes without a greeting, or after an end line, opens the log again, so it is
  // handed on at the next end line, live call or loss.
  inLog = true;
}

NcidClient::NcidClient(Events events, HostLookup lookUp) : impl_(std::make_unique<Impl>()) {
  impl_->events = std::move(events);
  impl_->lookUp = std::move(lookUp);
  impl_->retryTimer.setSingleShot(true);
  impl_->connectTimer.setSingleShot(true);
  QObject::connect(&impl_->retryTimer, &QTimer::timeout, &impl_->retryTimer,
                   [impl = impl_.get()] { impl->Connect(); });
  QObject::connect(&impl_->connectTimer, &QTimer::timeout, &impl_->connectTimer,
                   [impl = impl_.get()] { impl->OnLost(); });
  // Not single-shot like the other two: it writes again after each further quiet period until Read
  // restarts it or DropSocket stops it.
  QObject::connect(&impl_->quietTimer, &QTimer::timeout, &impl_->quietTimer, [impl = impl_.get()] {
    if (impl->socket) impl->socket->write("\n", 1);
  });
}

// Stop reports the change if the client was running, so stateChanged must still be callable while
// the client is being destroyed.
NcidClient::~NcidClient() { Stop(); }

// On a running client stateChanged comes first for the stop and then for the new try. The wait is
// set back so that a new server does not inherit the old one's.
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
  // DropSocket leaves this timer alone; still running, it would connect again after the stop.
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
      if (!impl_->lookupError.empty())
        return "Cannot look up " + impl_->host + " (" + impl_->lookupError + ") - retrying";
      return "Disconnected from " + ServerName() + " - retrying";
  }
  return "";
}

const std::string& NcidClient::ServerApi() const { return impl_->serverApi; }

const PeerAddress& NcidClient::ServerEndpoint() const { return impl_->serverEndpoint; }

// Read from the timer, because retryDelay has by then been doubled for the wait after this one.
std::uint32_t NcidClient::RetryDelayMs() const {
  return impl_->state == State::kWaitingToRetry ? static_cast<std::uint32_t>(impl_->retryTimer.interval())
                                                : 0;
}

}  // namespace network
