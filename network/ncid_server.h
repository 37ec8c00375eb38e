// Vantu as an NCID server: NCID clients connect over TCP and get Vantu's
// recent calls, then each new call as it comes. On the program's one thread,
// on Qt's sockets woken by the loop's wait, so an idle server with clients
// costs nothing.
//
// A client cannot make Vantu do anything unless the server is given a job
// runner (SetJobRunner): what it sends is read, bounded and ignored, except
// its jobs (REQ: lines, refused while there is no runner, at most
// kMaxJobsPerMinute run), its MSG: lines (a text message, sent on to every
// client and to Vantu, at most kMaxMessagesPerMinute from one connection)
// and its HELLO lines. NCID's clients send those at once on connect, before
// the greeting reaches them, so the log waits for them a short, bounded time
// after the 210 line (kHelloQuietMs after the last one, at most
// kMaxHelloLines of them; any other line ends the wait): IDENT names the
// client (ClientIdents), "CMD: no_log" has the log left out ("251 Call log
// not sent"), and a Vantu client's IDENT names the port it serves on. A
// client that does not read what it is sent (stalled, gone without a word)
// is dropped once kMaxPendingOutput bytes wait for it; one that has closed
// only its sending side is sent to until a write fails.
//
// Idle or hostile connections cannot lock the household's clients out: each
// served connection has TCP keep-alive (a peer that vanished is found within
// a few minutes), and a new connection is never turned away: the bounds below
// pick which one gives way (ConnectionToDrop).
#pragma once

#include "network/client_jobs.h"
#include "network/ncid_lines.h"
#include "network/number_fields.h"
#include "network/peer_address.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace network {

inline constexpr std::size_t kMaxClients = 64;
inline constexpr std::size_t kMaxClientsPerAddress = 4;
inline constexpr std::size_t kMaxPendingOutput = 64 * 1024;
// The rows of the log sent to each client at connect, the most recent ones.
inline constexpr std::size_t kMaxHistoryCalls = 200;
// The longest line read from a client; longer ones are dropped.
inline constexpr std::size_t kMaxClientLine = 512;
// Bytes read from one peer at one wake of the loop: a peer that sends
// without pause cannot keep the loop from the rest of its work (what is left
// wakes it again).
inline constexpr std::size_t kReadBytesPerTurn = 64 * 1024;
inline constexpr int kMaxMessagesPerMinute = 10;
// Jobs from one connection: at most this many a minute are run, and this
// many wait their turn (the rest are refused).
inline constexpr int kMaxJobsPerMinute = 30;
inline constexpr std::size_t kMaxWaitingJobs = 8;
inline constexpr int kHelloQuietMs = 100;
inline constexpr std::size_t kMaxHelloLines = 16;
// Calls that come while a client's HELLO lines are awaited wait for it, at
// most this many.
inline constexpr std::size_t kMaxHeldCalls = 16;
// Keep-alive on served connections: the first probe after this much quiet,
// then one every kKeepAliveIntervalS, kKeepAliveProbes unanswered ones end it.
inline constexpr int kKeepAliveIdleS = 60;
inline constexpr int kKeepAliveIntervalS = 15;
inline constexpr int kKeepAliveProbes = 4;

class NcidServer {
 public:
  // The log's rows sent to a client at connect, oldest first (only the last
  // kMaxHistoryCalls are sent). Called at each connect.
  using History = std::function<std::vector<LoggedRow>()>;
  // A client named itself: its IDENT text and address.
  using Identified = std::function<void(const std::string& ident, const std::string& address)>;

  // A client sent a text message (already sent on to every client): its
  // server's line, and who sent it (its ident, else its address).
  using Messaged = std::function<void(const NcidMessage& message, const std::string& from)>;

  // Runs a client's job and returns its framed answer (FramedAnswer); client
  // numbers the connection for answers that come later (SendTo).
  using JobRunner = std::function<std::vector<std::string>(const ClientJob& job, std::uint64_t client)>;

  explicit NcidServer(History history, Identified identified = {}, Messaged messaged = {});
  ~NcidServer();
  NcidServer(const NcidServer&) = delete;
  NcidServer& operator=(const NcidServer&) = delete;

  // Listens on address (a numeric IPv4 or IPv6 address; an IPv6 one listens
  // for IPv6 only) and port (0: one the system picks). Returns an empty
  // text, or why it cannot ("Address already in use"); clients already
  // connected are dropped first.
  std::string Listen(const std::string& address, std::uint16_t port);
  void Close();
  bool IsListening() const;
  std::uint16_t Port() const;  // the port listened on, 0 when none
  std::size_t ClientCount() const;
  // What each connected client named itself with (its HELLO IDENT line), in
  // the order they connected; empty for one that sent none.
  std::vector<std::string> ClientIdents() const;

  // Sends the call as a CID: line (HUP: for one Vantu blocked) to every
  // client, except, when cameFrom is given, a Vantu client that serves on
  // that address and port: the server the call came from.
  void Announce(const NcidCall& call, const PeerAddress* cameFrom = nullptr, bool blocked = false);
  // Sends ring (0, -1, -2: the ringing stopped) at time ("hh:mm:ss") as a
  // CIDINFO: line to every client past its startup (a ring is news only
  // now), except, as for Announce, the Vantu server the ring came from.
  void AnnounceRing(int ring, const std::string& time, const PeerAddress* cameFrom = nullptr,
                    const std::string& line = "-");

  // Jobs are run by runner from now on (the greeting lists Feature Set 3);
  // an empty one refuses them. REREAD the server does itself.
  void SetJobRunner(JobRunner runner);
  // The options sent as OPT: lines at the end of each startup ("hangup-1"),
  // as they are at that moment.
  void SetOptions(std::function<std::vector<std::string>()> options);
  // What is known of a call's number, added to each call line sent (the
  // log's, new calls', blocked calls'), except a call relayed from the
  // server it came from (Announce's cameFrom); none without.
  void SetNumberFields(std::function<NumberFields(const NcidCall&)> describe);
  // Sends line to the client numbered client, if it is still connected.
  void SendTo(std::uint64_t client, std::string_view line);
  // Sends line to every client past its startup.
  void SendToAll(std::string_view line);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace network
