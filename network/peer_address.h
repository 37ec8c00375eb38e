// A peer's address and port as Qt's sockets give them.
#pragma once

#include <QHostAddress>

#include <cstdint>

namespace network {

// An IPv4 address in IPv6 form (::ffff:a.b.c.d, from a socket listening on
// both) as plain IPv4, so one peer always compares equal to itself.
inline QHostAddress PlainAddress(const QHostAddress& address) {
  bool isIPv4 = false;
  const quint32 ipv4 = address.toIPv4Address(&isIPv4);
  return isIPv4 ? QHostAddress(ipv4) : address;
}

struct PeerAddress {
  QHostAddress address;  // plain, as PlainAddress gives it
  std::uint16_t port = 0;
  bool operator==(const PeerAddress&) const = default;
};

}  // namespace network
