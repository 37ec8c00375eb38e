// The Broker setting: "host", "host:port", "[v6 address]:port".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mqtt {

struct BrokerAddress {
  std::string host;
  std::uint16_t port = 0;
};

// The port, when not named, is 1883, or 8883 with TLS. Nothing for a text
// that names no host or a port outside 1-65535.
std::optional<BrokerAddress> ParseBroker(std::string_view text, bool tls);

}  // namespace mqtt
