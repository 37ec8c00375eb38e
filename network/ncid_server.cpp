#include "network/ncid_server.h"

#include "network/line_splitter.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>

namespace network {

namespace {

// Small kernel buffers keep a stalled client's backlog near the bound.
constexpr int kSocketSendBuffer = 32 * 1024;

struct Client {
  std::unique_ptr<QTcpSocket> socket;
  LineSplitter lines{kMaxClientLine};
  int servePort = -1;  // from a Vantu client's HELLO line
};

}  // namespace

struct NcidServer::Impl {
  History history;
  QTcpServer listener;
  std::vector<std::unique_ptr<Client>> clients;

  void Accept();
  void Greet(Client& client);
  void Send(Client& client, std::string_view line);
  void ReadFrom(Client& client);
  void DropClosed();
  void DropClosedSoon();
};

void NcidServer::Impl::Send(Client& client, std::string_view line) {
  QTcpSocket& socket = *client.socket;
  if (socket.state() != QAbstractSocket::ConnectedState) return;
  std::string bytes(line);
  bytes += "\r\n";
  socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
  if (static_cast<std::size_t>(socket.bytesToWrite()) > kMaxPendingOutput) socket.abort();
}

void NcidServer::Impl::Greet(Client& client) {
  Send(client, kGreetingLine);
  Send(client, kApiLine);
  std::vector<NcidCall> calls = history ? history() : std::vector<NcidCall>{};
  const std::size_t first = calls.size() > kMaxHistoryCalls ? calls.size() - kMaxHistoryCalls : 0;
  for (std::size_t i = first; i < calls.size(); ++i) Send(client, FormatCallLine("CIDLOG", calls[i]));
  Send(client, calls.empty() ? kEmptyLogLine : kEndOfLogLine);
  Send(client, kEndOfStartupLine);
}

void NcidServer::Impl::Accept() {
  while (QTcpSocket* incoming = listener.nextPendingConnection()) {
    auto client = std::make_unique<Client>();
    client->socket.reset(incoming);
    incoming->setParent(nullptr);  // owned here, not by the listener
    if (clients.size() >= kMaxClients) {
      Send(*client, kGreetingLine);
      Send(*client, "MSG: Too many clients connected");
      client->socket->flush();
      client->socket->disconnectFromHost();
      client->socket.release()->deleteLater();
      continue;
    }
    incoming->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, kSocketSendBuffer);
    Client* raw = client.get();
    QObject::connect(incoming, &QTcpSocket::readyRead, incoming, [this, raw] { ReadFrom(*raw); });
    QObject::connect(incoming, &QTcpSocket::disconnected, incoming, [this] { DropClosedSoon(); });
    QObject::connect(incoming, &QAbstractSocket::errorOccurred, incoming,
                     [this] { DropClosedSoon(); });
    clients.push_back(std::move(client));
    Greet(*raw);
  }
  DropClosed();
}

void NcidServer::Impl::ReadFrom(Client& client) {
  char buffer[4096];
  for (;;) {
    const qint64 count = client.socket->read(buffer, sizeof buffer);
    if (count <= 0) break;
    client.lines.Feed(std::string_view(buffer, static_cast<std::size_t>(count)),
                      [&client](std::string_view line) {
                        const int port = ParseHelloServePort(line);
                        if (port >= 0) client.servePort = port;
                      });
  }
}

// A socket's signal may come while the clients are walked (a write that
// drops one): the sweep waits for the loop's next turn.
void NcidServer::Impl::DropClosedSoon() {
  QMetaObject::invokeMethod(&listener, [this] { DropClosed(); }, Qt::QueuedConnection);
}

// Sockets are deleted later, never inside their own signal.
void NcidServer::Impl::DropClosed() {
  auto gone = [](const std::unique_ptr<Client>& c) {
    return c->socket->state() == QAbstractSocket::UnconnectedState;
  };
  for (auto& client : clients) {
    if (!gone(client)) continue;
    client->socket->disconnect();
    client->socket.release()->deleteLater();
  }
  std::erase_if(clients, [](const std::unique_ptr<Client>& c) { return c->socket == nullptr; });
}

NcidServer::NcidServer(History history) : impl_(std::make_unique<Impl>()) {
  impl_->history = std::move(history);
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
  // Not called from a socket's own signal: the sockets can go at once.
  for (auto& client : impl_->clients) {
    client->socket->disconnect();  // no more signals into this server
    client->socket->abort();
  }
  impl_->clients.clear();
}

bool NcidServer::IsListening() const { return impl_->listener.isListening(); }

std::uint16_t NcidServer::Port() const { return IsListening() ? impl_->listener.serverPort() : 0; }

std::size_t NcidServer::ClientCount() const {
  return static_cast<std::size_t>(std::count_if(
      impl_->clients.begin(), impl_->clients.end(), [](const std::unique_ptr<Client>& c) {
        return c->socket->state() == QAbstractSocket::ConnectedState;
      }));
}

void NcidServer::Announce(const NcidCall& call, const QHostAddress* skipPeer, std::uint16_t skipPort) {
  const std::string line = FormatCallLine("CID", call);
  for (auto& client : impl_->clients) {
    const bool cameFromIt =
        skipPeer && client->servePort == skipPort &&
        client->socket->peerAddress().isEqual(*skipPeer, QHostAddress::ConvertV4MappedToIPv4);
    if (!cameFromIt) impl_->Send(*client, line);
  }
  impl_->DropClosed();
}

}  // namespace network
