/*
 * Mirrors a deque of calls in a text file that Save rewrites whole. Add saves at once, while
 * Forget leaves the file behind memory until the caller runs Save.
 */
#include "mqtt/call_queue.h"

#include "files/atomic_file.h"

#include <algorithm>
#include <fstream>
#include <utility>

namespace mqtt {

CallQueue::CallQueue(std::string path) : path_(std::move(path)) {
  std::ifstream file(path_, std::ios::binary);
  std::string line;
  while (std::getline(file, line)) {
    const std::size_t tab = line.find('\t');
    // A line cut by a crash or edited by hand ends other than in '}'.
    if (tab == 0 || tab == std::string::npos || line.size() < tab + 3 || line[tab + 1] != '{' ||
        line.back() != '}')
      continue;
    calls_.push_back({line.substr(0, tab), line.substr(tab + 1)});
  }
  while (calls_.size() > kMaxCalls) calls_.pop_front();
}

bool CallQueue::Save() {
  std::string text;
  // Reading splits at the first tab and at line feeds, so an id may hold neither and the JSON must
  // stay on one line.
  for (const QueuedCall& call : calls_) text += call.id + '\t' + call.json + '\n';
  return files::ReplaceFileAtomically(path_, text);
}

bool CallQueue::Add(QueuedCall call, bool* droppedOldest) {
  // Taken before the pop, since afterwards the size would no longer show that a call was given up.
  const bool full = calls_.size() >= kMaxCalls;
  if (full) calls_.pop_front();
  if (droppedOldest) *droppedOldest = full;
  calls_.push_back(std::move(call));
  return Save();
}

bool CallQueue::Forget(const std::string& id) {
  const auto found =
      std::find_if(calls_.begin(), calls_.end(), [&](const QueuedCall& c) { return c.id == id; });
  if (found == calls_.end()) return false;
  calls_.erase(found);
  return true;
}

}  // namespace mqtt
