// Which of the calls in a server's log, sent at each connect, Vantu missed
// while it was not connected: those after the last call it logged from that
// server. Pure; the caller says which rows its own log holds.
//
// A server cannot pour old or made-up calls in at each reconnect: a call is
// recovered only when it is newer than the last one logged from the server
// and the log does not hold it yet, so each at most once; and a history that
// would give more than kMaxRecoveredCalls is refused whole as implausible. (A
// call's date says little: a modem sends no year, so a real call may seem to
// come from next year.)
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace network {

inline constexpr std::size_t kMaxRecoveredCalls = 100;

struct HistoryCall {
  std::string row;      // the log row Vantu would write for the call
  std::string timeKey;  // CallTimeKey of the call, empty when unknown
};

struct LastCall {
  std::string row;
  std::string timeKey;
};

struct Recovery {
  std::vector<std::size_t> calls;  // the indexes, in order, of the calls to log now
  bool implausible = false;        // the history was refused: nothing is logged
};

// With last (a call logged from this server in this run), the calls after
// its last place in history; when history no longer holds it, the calls
// later in time. Without last (the first connect), the calls after the
// newest one already in the log; none when the log holds none of them, so a
// server's whole past is not poured into the log.
Recovery CallsToRecover(const std::vector<HistoryCall>& history, const std::optional<LastCall>& last,
                        const std::function<bool(const std::string&)>& logged);

}  // namespace network
