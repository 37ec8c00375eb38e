// The calls not yet acknowledged by the broker, oldest first, kept in a file
// so that none is lost to a broker that is down or to a restart. Each change
// replaces the file whole and flushes it to the disk before it counts.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace mqtt {

struct QueuedCall {
  std::string id;
  std::string json;
};

class CallQueue {
 public:
  // Beyond this many calls the oldest gives way to the new one: every call is
  // in the call log too, and a consumer wants the recent ones most.
  static constexpr std::size_t kMaxCalls = 1000;

  // Reads the file at path (one "id<TAB>json" line per call); lines of
  // another form are skipped, a missing file is an empty queue.
  explicit CallQueue(std::string path);

  // Adds a call at the end. False when the file could not be written: the
  // call is then held in memory only. droppedOldest says whether the queue
  // was full.
  bool Add(QueuedCall call, bool* droppedOldest = nullptr);
  // Takes the call out of memory only: Save writes the file, once for a run
  // of acknowledgements. False when there was no such call.
  bool Forget(const std::string& id);
  // Writes the file anew from memory; false when it could not be written.
  bool Save();

  const std::deque<QueuedCall>& Calls() const { return calls_; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::deque<QueuedCall> calls_;
};

}  // namespace mqtt
