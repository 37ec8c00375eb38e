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
  // Messages sent in the minute that began at messageMinute.
  std::chrono::steady_clock::time_point messageMinute;
  int messages = 0;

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
  std::string shown(text.substr(0, kLongestIdent));
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return shown;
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

  void Accept();
  void MakeRoomFor(const QHostAddress& peer);
  void Greet(Client& client);
  void SendStartup(Client& client);
  void ReadHello(Client& client, std::string_view line);
  void ReadLine(Client& client, std::string_view line);
  void Relay(const std::string& line);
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
  Send(client, kApiLine);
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
    Send(client, kLogNotSentLine);
  } else {
    std::vector<LoggedRow> rows = history ? history() : std::vector<LoggedRow>{};
    const std::size_t first = rows.size() > kMaxHistoryCalls ? rows.size() - kMaxHistoryCalls : 0;
    for (std::size_t i = first; i < rows.size(); ++i) Send(client, FormatLoggedRow(rows[i]));
    Send(client, rows.empty() ? kEmptyLogLine : kEndOfLogLine);
  }
  Send(client, kEndOfStartupLine);
  for (const std::string& line : client.held) Send(client, line);
  client.held.clear();
  if (identified && !client.ident.empty()) identified(client.ident, client.peer.toString().toStdString());
  SweepSoon();
}

void NcidServer::Impl::ReadLine(Client& client, std::string_view line) {
  if (client.helloWait && ParseHelloLine(line).kind != HelloLine::Kind::kNone) {
    ReadHello(client, line);
    return;
  }
  // Any other line: the startup goes on now.
  if (client.helloWait) client.helloWait->start(0);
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
    else if (client->held.size() < kMaxHeldCalls)
      client->held.push_back(line);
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
  const std::string line = FormatCallLine(blocked ? "HUP" : "CID", call);
  for (auto& client : impl_->clients) {
    if (IsSource(*client, cameFrom)) continue;
    if (!client->helloWait)
      impl_->Send(*client, line);
    else if (client->held.size() < kMaxHeldCalls)
      client->held.push_back(line);
  }
  impl_->Sweep();
}

void NcidServer::AnnounceRing(int ring, const std::string& time, const PeerAddress* cameFrom) {
  const std::string line = FormatRingLine(ring, time);
  for (auto& client : impl_->clients)
    if (!client->helloWait && !IsSource(*client, cameFrom)) impl_->Send(*client, line);
  impl_->Sweep();
}

}  // namespace network
