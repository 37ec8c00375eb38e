// Vantu as a client of an NCID server: it connects, reads the server's lines
// and hands on the calls; after a loss it connects again, waiting longer
// after each failure (from kFirstRetryMs up to kLongestRetryMs), so a server
// that is down or closes at once costs a connect now and then, never a busy
// loop. On the program's one thread, on Qt's sockets woken by the loop's
// wait; a host name is looked up by Qt's resolver off the window's thread,
// so a slow resolver never holds up the window, and each address it gives is
// tried in turn.
#pragma once

#include "network/ncid_lines.h"
#include "network/peer_address.h"

#include <QHostInfo>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace network {

inline constexpr std::uint32_t kFirstRetryMs = 1000;
inline constexpr std::uint32_t kLongestRetryMs = 60000;
// A connect (the name looked up, then each of its addresses tried) that has
// not gone through in this time is given up and retried.
inline constexpr std::uint32_t kConnectTimeoutMs = 10000;
// The longest line read from the server; longer ones are dropped. The rows
// kept from one connect's log, the most recent ones.
inline constexpr std::size_t kMaxServerLine = 1024;
inline constexpr std::size_t kMaxHistoryKept = 1000;

// Looks host up and calls done with what was found (addresses, or an error
// and its text), from the event loop and never before it returns; never once
// context is destroyed, which abandons the lookup.
using HostLookup =
    std::function<void(const QString& host, QObject* context, std::function<void(const QHostInfo&)> done)>;
// The system's resolver, through Qt's.
void SystemHostLookup(const QString& host, QObject* context, std::function<void(const QHostInfo&)> done);

// Whether text names a server: a numeric IPv4 or IPv6 address, or a host
// name (letters, digits and hyphens in dot-separated labels of at most 63,
// 253 in all).
bool IsHostNameOrAddress(const std::string& text);
// Why host, which is no host name or address, cannot be taken calls from;
// said wherever it is refused.
std::string NotAServerText(const std::string& host);

class NcidClient {
 public:
  struct Events {
    // A CID: line, a call coming in now; or a HUP: line (hungUp), a call the
    // server hung up.
    std::function<void(const NcidCall&, bool hungUp)> call;
    // The CIDLOG:, HUPLOG: and MSGLOG: lines of one connect, oldest first,
    // once the server's log has ended (or its first call comes before that).
    std::function<void(const std::vector<LoggedRow>&)> history;
    // A MSG: line: a text message sent now (its text).
    std::function<void(const std::string&)> message;
    // A CIDINFO: line: ring n of the call, or the end of the ringing (0, -1,
    // -2), on the line so labelled ("-" when none).
    std::function<void(int ring, const std::string& line)> ring;
    // Asked at each connect: whether the server's log is wanted. When not,
    // the client asks the server to leave it out (HELLO: CMD: no_log).
    std::function<bool()> wantsLog;
    // The state changed (StatusText has a new text).
    std::function<void()> stateChanged;
    // Something worth a line on the status line: input that was dropped.
    std::function<void(const std::string&)> notice;
  };

  enum class State { kStopped, kConnecting, kConnected, kWaitingToRetry };

  explicit NcidClient(Events events, HostLookup lookUp = SystemHostLookup);
  ~NcidClient();
  NcidClient(const NcidClient&) = delete;
  NcidClient& operator=(const NcidClient&) = delete;

  // Connects to host (a name or an address) and port, and keeps connected
  // until Stop. The HELLO IDENT line sent on each connect names Vantu, its
  // version and servePort (0: this Vantu serves no calls).
  void Start(const std::string& host, std::uint16_t port, std::uint16_t servePort);
  void Stop();

  State GetState() const;
  // "Connected to host:port", "Connecting to host:port", "Disconnected from
  // host:port - retrying", "Cannot look up host (the resolver's reason) -
  // retrying" (short enough for the status line), or "" when stopped.
  std::string StatusText() const;
  // "host:port" as given to Start.
  std::string ServerName() const;
  // The API version the server's 210 line named ("1.5"); empty before it.
  const std::string& ServerApi() const;
  // The server's address and port once connected (for telling it among the
  // clients); the last server connected to after a loss.
  const PeerAddress& ServerEndpoint() const;
  // The wait before the next connect, while waiting to retry.
  std::uint32_t RetryDelayMs() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace network
