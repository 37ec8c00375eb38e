/*
 * Converts IPv4 and IPv6 addresses between the system's socket structures, Endpoint and text.
 * Parsed text goes through EndpointOf as well, so a mapped address typed by hand becomes IPv4 just
 * as one from a socket does. Address bytes a family does not use stay zero, which lets two
 * Endpoints be compared whole.
 */
#include "network/endpoint.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

namespace network {

// Leaves the port out, so two connections from one host match although their ports differ.
bool Endpoint::SameAddress(const Endpoint& other) const {
  return family == other.family && address == other.address && scope == other.scope;
}

std::string Endpoint::AddressText() const {
  char text[INET6_ADDRSTRLEN] = "";
  switch (family) {
    case Family::kNone:
      return "";
    case Family::kIPv4:
      inet_ntop(AF_INET, address.data(), text, sizeof text);
      return text;
    case Family::kIPv6:
      inet_ntop(AF_INET6, address.data(), text, sizeof text);
      return text;
  }
  return "";
}

std::string Endpoint::Text() const {
  // The brackets keep the port's colon apart from those of the IPv6 address.
  const std::string host = family == Family::kIPv6 ? "[" + AddressText() + "]" : AddressText();
  return host + ":" + std::to_string(port);
}

std::optional<Endpoint> ParseNumericAddress(const std::string& text, std::uint16_t port) {
  addrinfo hints{};
  hints.ai_flags = AI_NUMERICHOST;
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (text.empty() || getaddrinfo(text.c_str(), nullptr, &hints, &found) != 0) return std::nullopt;
  Endpoint endpoint = EndpointOf(found->ai_addr);
  freeaddrinfo(found);
  if (endpoint.family == Endpoint::Family::kNone) return std::nullopt;
  // getaddrinfo was given no service, so the port EndpointOf read is 0 until it is set here.
  endpoint.port = port;
  return endpoint;
}

Endpoint EndpointOf(const sockaddr* address) {
  Endpoint endpoint;
  if (address->sa_family == AF_INET) {
    sockaddr_in in;
    std::memcpy(&in, address, sizeof in);
    endpoint.family = Endpoint::Family::kIPv4;
    std::memcpy(endpoint.address.data(), &in.sin_addr, 4);
    endpoint.port = ntohs(in.sin_port);
  } else if (address->sa_family == AF_INET6) {
    sockaddr_in6 in6;
    std::memcpy(&in6, address, sizeof in6);
    endpoint.port = ntohs(in6.sin6_port);
    if (IN6_IS_ADDR_V4MAPPED(&in6.sin6_addr)) {
      endpoint.family = Endpoint::Family::kIPv4;
      // Bytes 12 to 15 of a mapped address are the IPv4 one. The scope stays 0, so the result
      // equals the same peer seen through a plain IPv4 socket.
      std::memcpy(endpoint.address.data(), in6.sin6_addr.s6_addr + 12, 4);
    } else {
      endpoint.family = Endpoint::Family::kIPv6;
      std::memcpy(endpoint.address.data(), in6.sin6_addr.s6_addr, 16);
      endpoint.scope = in6.sin6_scope_id;
    }
  }
  return endpoint;
}

std::size_t ToSockaddr(const Endpoint& endpoint, sockaddr_storage* out) {
  std::memset(out, 0, sizeof *out);
  if (endpoint.family == Endpoint::Family::kIPv4) {
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_port = htons(endpoint.port);
    std::memcpy(&in.sin_addr, endpoint.address.data(), 4);
    std::memcpy(out, &in, sizeof in);
    return sizeof in;
  }
  if (endpoint.family == Endpoint::Family::kIPv6) {
    sockaddr_in6 in6{};
    in6.sin6_family = AF_INET6;
    in6.sin6_port = htons(endpoint.port);
    std::memcpy(in6.sin6_addr.s6_addr, endpoint.address.data(), 16);
    in6.sin6_scope_id = endpoint.scope;
    std::memcpy(out, &in6, sizeof in6);
    return sizeof in6;
  }
  return 0;
}

}  // namespace network
