/*
 * Builds two sensor configs by joining JSON text by hand, with every variable part passed through
 * JsonString. Both carry the same device identifier, by which Home Assistant groups them into one
 * device, and both end in the same shared tail.
 */
#include "mqtt/discovery.h"

#include "mqtt/call_message.h"

#include <cctype>

namespace mqtt {
namespace {

std::string NodeId(const std::string& clientId) {
  std::string id;
  // Each unfit character is replaced on its own, so "my pc.1" becomes "my_pc_1".
  for (char c : clientId) id += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '_';
  return id.empty() ? "vantu" : id;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> DiscoveryConfigs(const std::string& topic,
                                                                  const std::string& clientId,
                                                                  const std::string& version) {
  const std::string node = NodeId(clientId);
  // The tail begins with a comma, as it follows a member, and its two closing braces end first the
  // device and then the config itself; nothing can be added after it.
  const std::string common =
      ",\"availability_topic\":" + JsonString(topic + "/status") +
      ",\"payload_available\":\"online\",\"payload_not_available\":\"offline\""
      ",\"device\":{\"identifiers\":[" +
      JsonString(node) + "],\"name\":" + JsonString("Vantu " + clientId) +
      ",\"manufacturer\":\"Vantu\",\"model\":\"Caller ID monitor\",\"sw_version\":" + JsonString(version) +
      "}}";
  const std::string lastCall =
      "{\"name\":\"Last call\",\"unique_id\":" + JsonString(node + "_last_call") +
      ",\"icon\":\"mdi:phone-incoming\",\"state_topic\":" + JsonString(topic + "/last_call") +
      ",\"value_template\":\"{{ value_json.name if value_json.name else value_json.number }}\""
      ",\"json_attributes_topic\":" +
      JsonString(topic + "/last_call") + common;
  const std::string callsToday =
      "{\"name\":\"Calls today\",\"unique_id\":" + JsonString(node + "_calls_today") +
      ",\"icon\":\"mdi:phone-log\",\"state_class\":\"measurement\",\"state_topic\":" +
      JsonString(topic + '/' + kCallsTodaySubtopic) + common;
  const std::string base = "homeassistant/sensor/" + node + '/';
  // The topics carry the cleaned node id, while the device's name above keeps clientId as given.
  return {{base + "last_call/config", lastCall}, {base + "calls_today/config", callsToday}};
}

}  // namespace mqtt
