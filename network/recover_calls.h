// Which of the calls in a server's log, sent at each connect, Vantu missed
// while it was not connected: those after the last call it logged from that
// server. Pure; the caller says which rows its own log holds.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace network {

struct HistoryCall {
  std::string row;      // the log row Vantu would write for the call
  std::string timeKey;  // CallTimeKey of the call, empty when unknown
};

struct LastCall {
  std::string row;
  std::string timeKey;
};

// The indexes, in order, of the history calls to log now. With last (a call
// logged from this server in this run), the calls after its last place in
// history; when history no longer holds it, the calls later in time. Without
// last (the first connect), the calls after the newest one already in the
// log; none when the log holds none of them, so a server's whole past is not
// poured into the log. A call the log already holds is never given.
std::vector<std::size_t> CallsToRecover(const std::vector<HistoryCall>& history,
                                        const std::optional<LastCall>& last,
                                        const std::function<bool(const std::string&)>& logged);

}  // namespace network
