#include "network/recover_calls.h"

namespace network {

namespace {

// The index after which calls are missed, or nullopt when none is.
std::optional<std::size_t> RecoverFrom(const std::vector<HistoryCall>& history,
                                       const std::optional<LastCall>& last,
                                       const std::function<bool(const std::string&)>& logged) {
  for (std::size_t i = history.size(); i-- > 0;) {
    const bool mark = last ? history[i].row == last->row : logged(history[i].row);
    if (mark) return i + 1;
  }
  if (!last || last->timeKey.empty()) return std::nullopt;
  // The server's log no longer holds the call: go by time.
  for (std::size_t i = 0; i < history.size(); ++i)
    if (!history[i].timeKey.empty() && history[i].timeKey > last->timeKey) return i;
  return std::nullopt;
}

}  // namespace

Recovery CallsToRecover(const std::vector<HistoryCall>& history, const std::optional<LastCall>& last,
                        const std::function<bool(const std::string&)>& logged) {
  Recovery recovery;
  const std::optional<std::size_t> from = RecoverFrom(history, last, logged);
  if (!from) return recovery;
  const std::string& lastKey = last ? last->timeKey : "";
  for (std::size_t i = *from; i < history.size(); ++i) {
    const std::string& key = history[i].timeKey;
    // Older than the last call from the server: no call it missed.
    if (!key.empty() && !lastKey.empty() && key < lastKey) continue;
    if (!logged(history[i].row)) recovery.calls.push_back(i);
  }
  if (recovery.calls.size() > kMaxRecoveredCalls) return {{}, true};
  return recovery;
}

}  // namespace network
