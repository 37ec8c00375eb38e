/*
 * Finds where the host ends, by bracket or by a lone colon, then checks host and port apart;
 * whatever fails gives nothing at all, so no caller sees an address half filled in.
 */
#include "mqtt/broker_address.h"

#include <charconv>

namespace mqtt {

std::optional<BrokerAddress> ParseBroker(std::string_view text, bool tls) {
  BrokerAddress address;
  address.port = tls ? 8883 : 1883;
  std::string_view host = text;
  std::string_view port;
  if (!text.empty() && text.front() == '[') {
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = text.substr(1, close - 1);
    const std::string_view rest = text.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return std::nullopt;
      port = rest.substr(1);
      if (port.empty()) return std::nullopt;
    }
  } else if (const std::size_t colon = text.rfind(':');
             colon != std::string_view::npos && text.find(':') == colon) {
    // One colon: host:port. More than one is a bare IPv6 address.
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
    // "nas:" is refused here, because further down an empty port means that none was named and the
    // default stands.
    if (port.empty()) return std::nullopt;
  }
  if (host.empty() || host.find_first_of(" \t/") != std::string_view::npos) return std::nullopt;
  if (!port.empty()) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    // from_chars is content with a leading run of digits: for "18x" it yields 18 without an error,
    // and only end, stopping at the x, shows the rest.
    if (error != std::errc() || end != port.data() + port.size() || value == 0 || value > 65535)
      return std::nullopt;
    address.port = static_cast<std::uint16_t>(value);
  }
  address.host = std::string(host);
  return address;
}

}  // namespace mqtt
