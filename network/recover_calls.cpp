#include "network/recover_calls.h"

#include <algorithm>
#include <unordered_map>

namespace network {

namespace {

// Where the counted part of history starts, or nullopt when nothing is missed.
std::optional<std::size_t> CountFrom(const std::vector<HistoryCall>& history,
                                     const std::optional<LastCall>& last, const LoggedCount& logged) {
  // The newest call Vantu holds; its first copy, since copies of one row
  // are calls of the same minute.
  std::optional<std::size_t> mark;
  for (std::size_t i = history.size(); i-- > 0;) {
    if (last ? history[i].row == last->row : logged(history[i].row) > 0) {
      mark = i;
      break;
    }
  }
  if (mark) {
    for (std::size_t i = 0; i < *mark; ++i)
      if (history[i].row == history[*mark].row) return i;
    return mark;
  }
  if (!last || last->timeKey.empty()) return std::nullopt;
  // The server's log no longer holds the call: go by time.
  for (std::size_t i = 0; i < history.size(); ++i)
    if (!history[i].timeKey.empty() && history[i].timeKey > last->timeKey) return i;
  return std::nullopt;
}

}  // namespace

Recovery CallsToRecover(const std::vector<HistoryCall>& history, const std::optional<LastCall>& last,
                        const LoggedCount& logged) {
  Recovery recovery;
  const std::optional<std::size_t> from = CountFrom(history, last, logged);
  if (!from) return recovery;
  const std::string& lastKey = last ? last->timeKey : "";
  std::unordered_map<std::string, std::size_t> seen;
  for (std::size_t i = *from; i < history.size(); ++i) {
    const std::string& key = history[i].timeKey;
    // Older than the last call from the server: no call it missed.
    if (!key.empty() && !lastKey.empty() && key < lastKey) continue;
    // Vantu's copies stand for the first ones; each copy more is a call
    // missed. The last call from the server was logged, whatever the log
    // holds now (a row the user deleted is not brought back).
    std::size_t held = logged(history[i].row);
    if (last && history[i].row == last->row) held = std::max<std::size_t>(held, 1);
    if (++seen[history[i].row] > held) recovery.calls.push_back(i);
  }
  if (recovery.calls.size() > kMaxRecoveredCalls) return {{}, true};
  return recovery;
}

}  // namespace network
