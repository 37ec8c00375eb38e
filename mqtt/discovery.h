// Home Assistant's MQTT discovery: the retained configs under
// "homeassistant/" that make one device of this Vantu with two sensors, the
// last call and the count of calls today, available while <topic>/status
// says "online".
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace mqtt {

// (topic, payload) of each config. clientId names the device; characters
// Home Assistant does not take in a topic's node id become '_'.
std::vector<std::pair<std::string, std::string>> DiscoveryConfigs(const std::string& topic,
                                                                  const std::string& clientId,
                                                                  const std::string& version);

// The subtopic the count of today's calls is published on.
inline constexpr const char* kCallsTodaySubtopic = "calls_today";

}  // namespace mqtt
