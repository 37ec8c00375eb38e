/*
 * Counts served connections by address, then applies the newcomer's per-address limit before the
 * overall one. It returns just an index; dropping that connection is left to the caller.
 */
#include "network/connection_bounds.h"

#include <algorithm>
#include <map>

namespace network {

std::optional<std::size_t> ConnectionToDrop(const std::vector<Connection>& served, const Connection& newcomer,
                                            std::size_t total, std::size_t perAddress) {
  std::map<std::string, std::size_t> count;
  for (const Connection& c : served) ++count[c.address];
  // Relies on served being ordered oldest first: the first match is the oldest.
  const auto oldestOf = [&](auto holds) -> std::optional<std::size_t> {
    for (std::size_t i = 0; i < served.size(); ++i)
      if (holds(served[i])) return i;
    return std::nullopt;
  };
  if (!newcomer.loopback && count[newcomer.address] >= perAddress)
    return oldestOf([&](const Connection& c) { return c.address == newcomer.address; });
  if (served.size() < total) return std::nullopt;
  std::size_t most = 0;
  for (const auto& [address, n] : count) most = std::max(most, n);
  // Addresses tied for the most compete by age: for A, B, B, C, C the result is index 1.
  return oldestOf([&](const Connection& c) { return count[c.address] == most; });
}

}  // namespace network
