// Looks a host name up without blocking the window: the system's resolver
// runs on a thread of its own, and its answer wakes the event loop through a
// descriptor. A lookup abandoned while under way (the object destroyed)
// tells no one: its thread ends on its own once the resolver returns, and
// nothing of it outlives that but the thread itself.
#pragma once

#include "network/endpoint.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QSocketNotifier;
class QTimer;

namespace network {

class NameLookup {
 public:
  // The addresses found, in the resolver's order, or none and why. Called
  // from the event loop, never from the constructor; done may destroy the
  // lookup.
  using Done = std::function<void(std::vector<Endpoint> found, const std::string& error)>;

  NameLookup(const std::string& host, std::uint16_t port, Done done);
  ~NameLookup();
  NameLookup(const NameLookup&) = delete;
  NameLookup& operator=(const NameLookup&) = delete;

  struct Answer;

 private:
  void OnAnswer();

  std::shared_ptr<Answer> answer_;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::unique_ptr<QTimer> failed_;
  Done done_;
};

}  // namespace network
