#include "network/ncid_server.h"

#include "network/connection_bounds.h"
#include "network/half_closed_sender.h"
#include "network/line_splitter.h"

#include <QDateTime>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <optional>

namespace network {

namespace {

// Small kernel buffers keep a stalled client's backlog near the bound.
constexpr int kSocketSendBuffer = 32 * 1024;

struct Client {
  std::unique_ptr<QTcpSocket> socket;            // while the client's sending side is open
  std::unique_ptr<HalfClosedSender> halfClosed;  // once it closed only that
  int spare = -1;      // the connection's descriptor, kept for the half-closed state
  std::string unsent;  // written to the Qt socket, not yet taken by the system
  QHostAddress peer;
  LineSplitter lines{kMaxClientLine};
  int servePort = -1;  // from a Vantu client's HELLO line
  // Until the log is sent: HELLO lines are awaited.
  std::unique_ptr<QTimer> helloWait;
  std::size_t helloLines = 0;
  bool noLog = false;
  std::string ident;
  std::vector<std::string> held;  // calls announced while waiting
  // The log as it was before the first held line: sent in place of the log
  // at the end of the wait, which may hold the held calls' rows already.
  std::optional<std::vector<LoggedRow>> logBeforeHeld;
  // Messages sent in the minute that began at messageMinute.
  std::chrono::steady_clock::time_point messageMinute;
  int messages = 0;
  std::uint64_t id = 0;
  std::deque<ClientJob> jobs;  // waiting to be run, in the order sent
  std::chrono::steady_clock::time_point jobMinute;
  int jobsRun = 0;
  bool runningJobs = false;  // a job's runner may let the loop run meanwhile

  ~Client() {
    socket.reset();
    if (spare >= 0) ::close(spare);
  }
  bool IsOpen() const {
    return socket ? socket->state() == QAbstractSocket::ConnectedState : halfClosed && halfClosed->IsOpen();
  }
  std::size_t PendingOutput() const {
    return socket ? unsent.size() : halfClosed ? halfClosed->PendingOutput() : 0;
  }
  void Drop() {
    if (socket) {
      socket->disconnect();  // no more signals into the server
      socket->abort();
    }
    halfClosed.reset();
    if (spare >= 0) ::close(spare);
    spare = -1;
  }
  // A client whose end of stream closed Qt's socket still reads: what Qt had
  // not sent goes on through the kept descriptor. Never from the socket's
  // own signal.
  void TakeOverIfHalfClosed() {
    if (!socket || socket->state() != QAbstractSocket::UnconnectedState) return;
    const bool halfClosedNow = socket->error() == QAbstractSocket::RemoteHostClosedError;
    socket->disconnect();
    socket.reset();
    if (halfClosedNow && spare >= 0) {
      halfClosed = std::make_unique<HalfClosedSender>(spare, std::move(unsent));
      spare = -1;
    }
  }
};

// An ident as the status line can show it: printable, and short.
std::string ShownIdent(std::string_view text) {
  constexpr std::size_t kLongestIdent = 80;
  return Printable(text.substr(0, kLongestIdent));
}

void KeepAlive(QTcpSocket& socket) {
  socket.setSocketOption(QAbstractSocket::KeepAliveOption, 1);
  const int fd = static_cast<int>(socket.socketDescriptor());
  setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &kKeepAliveIdleS, sizeof kKeepAliveIdleS);
  setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &kKeepAliveIntervalS, sizeof kKeepAliveIntervalS);
  setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &kKeepAliveProbes, sizeof kKeepAliveProbes);
}

}  // namespace

struct NcidServer::Impl {
  History history;
  Identified identified;
  Messaged messaged;
  QTcpServer listener;
  std::vector<std::unique_ptr<Client>> clients;  // oldest first
  JobRunner jobRunner;
  std::function<std::vector<std::string>()> options;
  std::function<NumberFields(const NcidCall&)> describe;
  std::uint64_t lastId = 0;

  void Accept();
  void MakeRoomFor(const QHostAddress& peer);
  void Greet(Client& client);
  void SendStartup(Client& client);
  void SendLog(Client& client);
  void SendOptions(Client& client);
  std::string CallLine(std::string_view label, const NcidCall& call) const;
  void TakeJob(Client& client, ClientJob job);
  void RunJobsSoon(std::uint64_t id);
  void RunJobs(Client& first);
  Client* Find(std::uint64_t id);
  void ReadHello(Client& client, std::string_view line);
  void ReadLine(Client& client, std::string_view line);
  void Relay(const std::string& line);
  void Hold(Client& client, const std::string& line);
  void Send(Client& client, std::string_view line);
  void ReadFrom(Client& client);
  void Sweep();
  void SweepSoon();
};

void NcidServer::Impl::Send(Client& client, std::string_view line) {
  client.TakeOverIfHalfClosed();
  if (!client.IsOpen()) return;
  std::string bytes(line);
  bytes += "\r\n";
  if (client.socket) {
    client.socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
    client.unsent += bytes;
  } else {
    client.halfClosed->Write(bytes);
  }
  if (client.PendingOutput() > kMaxPendingOutput) client.Drop();
}

void NcidServer::Impl::Greet(Client& client) {
  Send(client, kGreetingLine);
  Send(client, jobRunner ? kApiLineWithJobs : kApiLine);
  client.helloWait = std::make_unique<QTimer>();
  client.helloWait->setSingleShot(true);
  Client* raw = &client;
  QObject::connect(client.helloWait.get(), &QTimer::timeout, client.helloWait.get(),
                   [this, raw] { SendStartup(*raw); });
  client.helloWait->start(kHelloQuietMs);
}

// The rest of the startup, once the client's HELLO lines are in. Never from
// the client's socket's own signal (the timer's, or the loop's next turn).
void NcidServer::Impl::SendStartup(Client& client) {
  if (!client.helloWait) return;
  client.helloWait->disconnect();
  client.helloWait.release()->deleteLater();  // this may run inside its signal
  if (client.noLog) {
    client.logBeforeHeld.reset();
    Send(client, kLogNotSentLine);
    SendOptions(client);
    Send(client, kEndOfStartupLine);
  } else {
    SendLog(client);
  }
  for (const std::string& line : client.held) Send(client, line);
  client.held.clear();
  if (identified && !client.ident.empty()) identified(client.ident, client.peer.toString().toStdString());
  RunJobs(client);
  SweepSoon();
}

// A line for a client still sending HELLO lines, sent after its startup.
// The log is taken before the first: a call's row may be logged before the
// wait ends, and the client must not get that call twice.
void NcidServer::Impl::Hold(Client& client, const std::string& line) {
  if (client.held.size() >= kMaxHeldCalls) return;
  if (client.held.empty() && !client.noLog && history) client.logBeforeHeld = history();
  client.held.push_back(line);
}

// The log, the options and the end of the startup: at connect, and again
// for a client's REREAD.
void NcidServer::Impl::SendLog(Client& client) {
  std::vector<LoggedRow> rows = client.logBeforeHeld ? std::move(*client.logBeforeHeld)
                                : history            ? history()
                                                     : std::vector<LoggedRow>{};
  client.logBeforeHeld.reset();
  const std::size_t first = rows.size() > kMaxHistoryCalls ? rows.size() - kMaxHistoryCalls : 0;
  for (std::size_t i = first; i < rows.size(); ++i) {
    const std::string line = FormatLoggedRow(rows[i]);
    const bool call = rows[i].kind != LoggedRow::Kind::kMessage;
    Send(client, call && describe ? WithNumberFields(line, describe(rows[i].call)) : line);
  }
  Send(client, rows.empty() ? kEmptyLogLine : kEndOfLogLine);
  SendOptions(client);
  Send(client, kEndOfStartupLine);
}

std::string NcidServer::Impl::CallLine(std::string_view label, const NcidCall& call) const {
  const std::string line = FormatCallLine(label, call);
  return describe ? WithNumberFields(line, describe(call)) : line;
}

void NcidServer::Impl::SendOptions(Client& client) {
  if (!options) return;
  for (const std::string& option : options()) Send(client, "OPT: " + option);
}

Client* NcidServer::Impl::Find(std::uint64_t id) {
  for (auto& client : clients)
    if (client->id == id) return client.get();
  return nullptr;
}

void NcidServer::Impl::TakeJob(Client& client, ClientJob job) {
  if (client.jobs.size() > kMaxWaitingJobs) return;  // the last one waiting says why
  if (client.jobs.size() == kMaxWaitingJobs) {
    job.kind = JobKind::kMalformed;
    job.why = "Too many jobs at once; this one and those after it were not run.";
  }
  client.jobs.push_back(std::move(job));
  if (!client.helloWait) RunJobsSoon(client.id);
}

// Jobs run from the loop's next turn, never from the socket's own signal:
// a job may take a while (a list file written) and its answer may drop the
// client.
void NcidServer::Impl::RunJobsSoon(std::uint64_t id) {
  QMetaObject::invokeMethod(
      &listener,
      [this, id] {
        if (Client* client = Find(id)) RunJobs(*client);
      },
      Qt::QueuedConnection);
}

void NcidServer::Impl::RunJobs(Client& first) {
  // A runner that waits (a dial awaiting the modem) lets the loop run: the
  // client may be gone when it returns, and jobs that come meanwhile wait
  // for this loop rather than run inside it.
  if (first.runningJobs) return;
  const std::uint64_t id = first.id;
  Client* client = &first;
  client->runningJobs = true;
  while (!client->jobs.empty()) {
    const ClientJob job = std::move(client->jobs.front());
    client->jobs.pop_front();
    const auto now = std::chrono::steady_clock::now();
    if (now - client->jobMinute >= std::chrono::minutes(1)) {
      client->jobMinute = now;
      client->jobsRun = 0;
    }
    std::vector<std::string> answer;
    if (job.kind == JobKind::kMalformed)
      answer = RefusedJob(job.kind, job.command.empty() ? job.why : job.command + ": " + job.why);
    else if (!jobRunner)
      answer = RefusedJob(job.kind, "Vantu does not take jobs from NCID clients (Settings > Network).");
    else if (++client->jobsRun > kMaxJobsPerMinute)
      answer = RefusedJob(job.kind, "Too many jobs this minute; try again later.");
    else if (job.kind == JobKind::kReread)
      SendLog(*client);
    else
      answer = jobRunner(job, id);
    client = Find(id);
    if (!client) return;
    for (const std::string& line : answer) Send(*client, line);
    if (!client->IsOpen()) break;
  }
  client->runningJobs = false;
  SweepSoon();
}

void NcidServer::Impl::ReadLine(Client& client, std::string_view line) {
  if (client.helloWait && ParseHelloLine(line).kind != HelloLine::Kind::kNone) {
    ReadHello(client, line);
    return;
  }
  // Any other line: the startup goes on now.
  if (client.helloWait) client.helloWait->start(0);
  if (ClientJob job = ParseClientJob(line); job.kind != JobKind::kNone) {
    TakeJob(client, std::move(job));
    return;
  }
  std::optional<NcidMessage> message = ParseClientMessage(line);
  if (!message) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - client.messageMinute >= std::chrono::minutes(1)) {
    client.messageMinute = now;
    client.messages = 0;
  }
  if (++client.messages > kMaxMessagesPerMinute) return;
  const QDateTime clock = QDateTime::currentDateTime();
  if (message->date.empty()) message->date = clock.toString("MMddyyyy").toStdString();
  if (message->time.empty()) message->time = clock.toString("HHmm").toStdString();
  Relay(FormatMessageLine("MSG", *message));
  if (messaged)
    messaged(*message, client.ident.empty() ? client.peer.toString().toStdString() : client.ident);
}

// Sends line to every client; one still sending HELLO lines gets it after
// its startup.
void NcidServer::Impl::Relay(const std::string& line) {
  for (auto& client : clients) {
    if (!client->helloWait)
      Send(*client, line);
    else
      Hold(*client, line);
  }
  SweepSoon();
}

void NcidServer::Impl::ReadHello(Client& client, std::string_view line) {
  const HelloLine hello = ParseHelloLine(line);
  if (++client.helloLines >= kMaxHelloLines) {
    // Too many: the startup goes on now.
    client.helloWait->start(0);
    return;
  }
  if (hello.kind == HelloLine::Kind::kIdent)
    client.ident = ShownIdent(hello.text);
  else if (hello.text == "no_log")
    client.noLog = true;
  client.helloWait->start(kHelloQuietMs);
}

void NcidServer::Impl::MakeRoomFor(const QHostAddress& peer) {
  Sweep();
  std::vector<Connection> served;
  for (const auto& c : clients) served.push_back({c->peer.toString().toStdString(), c->peer.isLoopback()});
  const std::optional<std::size_t> drop = ConnectionToDrop(
      served, {peer.toString().toStdString(), peer.isLoopback()}, kMaxClients, kMaxClientsPerAddress);
  if (!drop) return;
  clients[*drop]->Drop();
  clients.erase(clients.begin() + static_cast<std::ptrdiff_t>(*drop));
}

void NcidServer::Impl::Accept() {
  while (QTcpSocket* incoming = listener.nextPendingConnection()) {
    auto client = std::make_unique<Client>();
    client->id = ++lastId;
    client->socket.reset(incoming);
    incoming->setParent(nullptr);  // owned here, not by the listener
    client->peer = PlainAddress(incoming->peerAddress());
    MakeRoomFor(client->peer);
    KeepAlive(*incoming);
    incoming->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, kSocketSendBuffer);
    incoming->setReadBufferSize(kReadBytesPerTurn);
    client->spare = fcntl(static_cast<int>(incoming->socketDescriptor()), F_DUPFD_CLOEXEC, 0);
    Client* raw = client.get();
    QObject::connect(incoming, &QTcpSocket::readyRead, incoming, [this, raw] { ReadFrom(*raw); });
    QObject::connect(incoming, &QTcpSocket::bytesWritten, incoming,
                     [raw](qint64 count) { raw->unsent.erase(0, static_cast<std::size_t>(count)); });
    QObject::connect(incoming, &QTcpSocket::disconnected, incoming, [this, raw] {
      // A client that has said all it will say need not be waited for.
      if (raw->helloWait) raw->helloWait->start(0);
      SweepSoon();
    });
    QObject::connect(incoming, &QAbstractSocket::errorOccurred, incoming, [this] { SweepSoon(); });
    clients.push_back(std::move(client));
    Greet(*raw);
  }
}

void NcidServer::Impl::ReadFrom(Client& client) {
  // At most the read buffer's size waits here: one wake's worth.
  const QByteArray bytes = client.socket->readAll();
  client.lines.Feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                    [this, &client](std::string_view line) {
                      const int port = ParseHelloServePort(line);
                      if (port >= 0) client.servePort = port;
                      ReadLine(client, line);
                    });
}

// A socket's signal may come while the clients are walked (a write that
// drops one): the sweep waits for the loop's next turn.
void NcidServer::Impl::SweepSoon() {
  QMetaObject::invokeMethod(
      &listener, [this] { Sweep(); }, Qt::QueuedConnection);
}

// Never called from a socket's own signal, so sockets can go at once.
void NcidServer::Impl::Sweep() {
  for (auto& client : clients) client->TakeOverIfHalfClosed();
  std::erase_if(clients, [](const std::unique_ptr<Client>& c) { return !c->IsOpen(); });
}

NcidServer::NcidServer(History history, Identified identified, Messaged messaged)
    : impl_(std::make_unique<Impl>()) {
  impl_->history = std::move(history);
  impl_->identified = std::move(identified);
  impl_->messaged = std::move(messaged);
  QObject::connect(&impl_->listener, &QTcpServer::newConnection, &impl_->listener,
                   [impl = impl_.get()] { impl->Accept(); });
}

NcidServer::~NcidServer() { Close(); }

std::string NcidServer::Listen(const std::string& address, std::uint16_t port) {
  Close();
  QHostAddress host;
  if (!host.setAddress(QString::fromStdString(address))) return "\"" + address + "\" is not an IP address";
  if (!impl_->listener.listen(host, port)) return impl_->listener.errorString().toStdString();
  return "";
}

void NcidServer::Close() {
  impl_->listener.close();
  for (auto& client : impl_->clients) client->Drop();
  impl_->clients.clear();
}

bool NcidServer::IsListening() const { return impl_->listener.isListening(); }

std::uint16_t NcidServer::Port() const { return IsListening() ? impl_->listener.serverPort() : 0; }

std::size_t NcidServer::ClientCount() const {
  return static_cast<std::size_t>(
      std::count_if(impl_->clients.begin(), impl_->clients.end(),
                    [](const std::unique_ptr<Client>& c) { return c->IsOpen(); }));
}

std::vector<std::string> NcidServer::ClientIdents() const {
  std::vector<std::string> idents;
  for (const auto& client : impl_->clients)
    if (client->IsOpen()) idents.push_back(client->ident);
  return idents;
}

namespace {

// Whether client is the Vantu that serves on cameFrom: what came from it is
// not sent back.
bool IsSource(const Client& client, const PeerAddress* cameFrom) {
  return cameFrom && client.servePort == cameFrom->port && client.peer == cameFrom->address;
}

}  // namespace

void NcidServer::Announce(const NcidCall& call, const PeerAddress* cameFrom, bool blocked) {
  // A call relayed from a server goes on as that server sent it.
  const std::string_view label = blocked ? "HUP" : "CID";
  const std::string line = cameFrom ? FormatCallLine(label, call) : impl_->CallLine(label, call);
  for (auto& client : impl_->clients) {
    if (IsSource(*client, cameFrom)) continue;
    if (!client->helloWait)
      impl_->Send(*client, line);
    else
      impl_->Hold(*client, line);
  }
  impl_->Sweep();
}

void NcidServer::AnnounceRing(int ring, const std::string& time, const PeerAddress* cameFrom,
                              const std::string& ringLine) {
  const std::string line = FormatRingLine(ring, time, ringLine);
  for (auto& client : impl_->clients)
    if (!client->helloWait && !IsSource(*client, cameFrom)) impl_->Send(*client, line);
  impl_->Sweep();
}

}  // namespace network

namespace network {

void NcidServer::SetJobRunner(JobRunner runner) { impl_->jobRunner = std::move(runner); }

void NcidServer::SetOptions(std::function<std::vector<std::string>()> options) {
  impl_->options = std::move(options);
}

void NcidServer::SetNumberFields(std::function<NumberFields(const NcidCall&)> describe) {
  impl_->describe = std::move(describe);
}

void NcidServer::SendTo(std::uint64_t client, std::string_view line) {
  if (Client* found = impl_->Find(client)) impl_->Send(*found, line);
  impl_->SweepSoon();
}

void NcidServer::SendToAll(std::string_view line) {
  for (auto& client : impl_->clients)
    if (!client->helloWait) impl_->Send(*client, line);
  impl_->SweepSoon();
}

}  // namespace network
