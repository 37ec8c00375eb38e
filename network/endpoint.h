// An IP address and port, as the sockets give and take them, with a text
// form. An IPv4 address the system gives in IPv6 form (::ffff:a.b.c.d, from a
// socket listening on both) is kept as IPv4, so one peer always compares
// equal to itself.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

struct sockaddr;
struct sockaddr_storage;

namespace network {

struct Endpoint {
  enum class Family : std::uint8_t { kNone, kIPv4, kIPv6 };
  Family family = Family::kNone;
  std::array<std::uint8_t, 16> address{};  // the first 4 bytes for IPv4
  std::uint32_t scope = 0;                 // an IPv6 link-local address's interface
  std::uint16_t port = 0;

  bool operator==(const Endpoint&) const = default;
  bool SameAddress(const Endpoint& other) const;
  // "127.0.0.1", "::1"; "" for none.
  std::string AddressText() const;
  // "127.0.0.1:3333", "[::1]:3333".
  std::string Text() const;
};

// A numeric IPv4 or IPv6 address (no name is looked up), or nothing.
std::optional<Endpoint> ParseNumericAddress(const std::string& text, std::uint16_t port);

// Between an Endpoint and the system's socket addresses.
Endpoint EndpointOf(const sockaddr* address);
// The length of the address written to *out (0 for an Endpoint of no family).
std::size_t ToSockaddr(const Endpoint& endpoint, sockaddr_storage* out);

}  // namespace network
