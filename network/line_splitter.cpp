/*
 * Joins incoming pieces into lines, keeping an unfinished one in pending_ between calls and
 * discarding an overlong one up to its newline.
 */
#include "network/line_splitter.h"

namespace network {

void LineSplitter::Feed(std::string_view bytes, const std::function<void(std::string_view)>& sink) {
  while (!bytes.empty()) {
    const std::size_t feed = bytes.find('\n');
    const std::string_view piece = bytes.substr(0, feed);
    if (!discarding_) {
      if (pending_.size() + piece.size() > maxLineLength_ + 1) {  // + 1: a carriage return
        discarding_ = true;
        pending_.clear();
      } else {
        pending_.append(piece);
      }
    }
    if (feed == std::string_view::npos) return;
    bytes.remove_prefix(feed + 1);
    if (discarding_) {
      discarding_ = false;
      ++dropped_;
      continue;
    }
    // This is a view of pending_, so sink must copy what it keeps. The limit is tested again now
    // that a carriage return no longer counts.
    std::string_view line = pending_;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > maxLineLength_) {
      ++dropped_;
    } else {
      sink(line);
    }
    pending_.clear();
  }
}

// The dropped_ count survives a reset.
void LineSplitter::Reset() {
  pending_.clear();
  discarding_ = false;
}

}  // namespace network
