// Which of the calls in a server's log, sent at each connect, Vantu missed
// while it was not connected: those after the last call it logged from that
// server. Pure; the caller says which rows its own log holds.
//
// Calls are told apart by their rows, and a row that the server's log holds
// more often than Vantu's (one caller twice in a minute) is logged as many
// times more: from the first copy of the last call Vantu holds on, a row that
// Vantu's log holds m times and this part of the server's n times is logged
// n - m times (its last copies), never less than none.
//
// A server cannot pour old or made-up calls in at each reconnect: a call is
// recovered only when it is newer than the last one logged from the server
// and beyond the copies the log holds already, so each at most once; and a history that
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
  std::string row;      // the log row Vantu would write for the call (or message)
  std::string timeKey;  // CallTimeKey of the call, empty when unknown
  std::string after;    // an event row logged below it when it is recovered, or empty
};

struct LastCall {
  std::string row;
  std::string timeKey;
};

// How many times Vantu's log holds a row.
using LoggedCount = std::function<std::size_t(const std::string& row)>;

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
                        const LoggedCount& logged);

}  // namespace network
