// Which served connection gives way to a new one, so that a few idle or
// hostile peers cannot lock the household's clients out. Pure.
//
// A new connection is never turned away. When its address (other than
// loopback) already has perAddress connections, the oldest of that address
// gives way: a peer that opens many loses only its own. Otherwise, with
// total connections served, the oldest connection of the address holding the
// most gives way: a client that is one of many addresses keeps its place.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace network {

struct Connection {
  std::string address;  // the peer's address as text
  bool loopback = false;
};

// The index in served (oldest first) of the connection to drop before the
// newcomer is served, or none.
std::optional<std::size_t> ConnectionToDrop(const std::vector<Connection>& served, const Connection& newcomer,
                                            std::size_t total, std::size_t perAddress);

}  // namespace network
