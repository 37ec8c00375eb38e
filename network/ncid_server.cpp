#include "network/ncid_server.h"

#include "network/line_splitter.h"
#include "network/stream_socket.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace network {

namespace {

// Small kernel buffers keep a stalled client's backlog near the bound.
constexpr int kSocketSendBuffer = 32 * 1024;

struct Client {
  std::unique_ptr<StreamSocket> socket;
  Endpoint peer;
  LineSplitter lines{kMaxClientLine};
  int servePort = -1;  // from a Vantu client's HELLO line
};

}  // namespace

struct NcidServer::Impl {
  History history;
  Listener listener{[this](int fd) { Accept(fd); }};
  std::vector<std::unique_ptr<Client>> clients;

  void Accept(int fd);
  void Greet(Client& client);
  void Send(Client& client, std::string_view line);
  void ReadFrom(Client& client);
  void DropClosed();
};

void NcidServer::Impl::Send(Client& client, std::string_view line) {
  StreamSocket& socket = *client.socket;
  if (!socket.IsConnected()) return;
  std::string bytes(line);
  bytes += "\r\n";
  socket.Write(bytes);
  if (socket.PendingOutput() > kMaxPendingOutput) socket.Close();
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

void NcidServer::Impl::Accept(int fd) {
  // Clients that went are swept here, outside their own sockets' callbacks.
  DropClosed();
  auto client = std::make_unique<Client>();
  Client* raw = client.get();
  client->socket =
      std::make_unique<StreamSocket>(fd, false, StreamSocket::Events{{}, [this, raw] { ReadFrom(*raw); }});
  client->peer = client->socket->Peer();
  if (clients.size() >= kMaxClients) {
    // A fresh socket takes these few bytes at once.
    Send(*client, kGreetingLine);
    Send(*client, "MSG: Too many clients connected");
    return;  // closed as it goes
  }
  setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &kSocketSendBuffer, sizeof kSocketSendBuffer);
  clients.push_back(std::move(client));
  Greet(*raw);
}

void NcidServer::Impl::ReadFrom(Client& client) {
  char buffer[4096];
  for (int turn = 0; turn < kReadsPerTurn; ++turn) {
    const std::size_t count = client.socket->Read(buffer, sizeof buffer);
    if (count == 0) return;
    client.lines.Feed(std::string_view(buffer, count), [&client](std::string_view line) {
      const int port = ParseHelloServePort(line);
      if (port >= 0) client.servePort = port;
    });
  }
}

void NcidServer::Impl::DropClosed() {
  std::erase_if(clients, [](const std::unique_ptr<Client>& c) { return !c->socket->IsOpen(); });
}

NcidServer::NcidServer(History history) : impl_(std::make_unique<Impl>()) {
  impl_->history = std::move(history);
}

NcidServer::~NcidServer() { Close(); }

std::string NcidServer::Listen(const std::string& address, std::uint16_t port) {
  Close();
  const std::optional<Endpoint> on = ParseNumericAddress(address, port);
  if (!on) return "\"" + address + "\" is not an IP address";
  return impl_->listener.ListenTcp(*on);
}

void NcidServer::Close() {
  impl_->listener.Close();
  impl_->clients.clear();
}

bool NcidServer::IsListening() const { return impl_->listener.IsListening(); }

std::uint16_t NcidServer::Port() const { return impl_->listener.Local().port; }

std::size_t NcidServer::ClientCount() const {
  return static_cast<std::size_t>(
      std::count_if(impl_->clients.begin(), impl_->clients.end(),
                    [](const std::unique_ptr<Client>& c) { return c->socket->IsConnected(); }));
}

void NcidServer::Announce(const NcidCall& call, const Endpoint* cameFrom) {
  const std::string line = FormatCallLine("CID", call);
  for (auto& client : impl_->clients) {
    const bool fromIt =
        cameFrom && client->servePort == cameFrom->port && client->peer.SameAddress(*cameFrom);
    if (!fromIt) impl_->Send(*client, line);
  }
  impl_->DropClosed();
}

}  // namespace network
