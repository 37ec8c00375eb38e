// The texts published of a call and of Home Assistant's discovery, and the
// Broker setting's forms.
#include "mqtt/broker_address.h"
#include "mqtt/call_message.h"
#include "mqtt/discovery.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// These tests pin down the exact texts exchanged with an MQTT broker and Home Assistant, and the
// forms in which a broker may be entered. JSON results are parsed again with Qt, so that they are
// checked by a reader independent of the code that wrote them. The tables pair an input with its
// expected result, including inputs that must be refused. The tests share no state, and their
// order does not matter.
TEST(CallJsonTest, AnyTextBecomesAValidJsonStringOfUtf8) {
  struct Case {
    std::string text, json;
  } cases[] = {
      {"SMITH JOHN", R"("SMITH JOHN")"},
      {"", R"("")"},
      {R"(O"BRIEN \ CO)", R"("O\"BRIEN \\ CO")"},
      {"A\tB\nC\x01\x1f\x7f", R"("A\u0009B\u000aC\u0001\u001f\u007f")"},
      {"M\xdcLLER Z\xc9", "\"M\xc3\x9cLLER Z\xc3\x89\""},                // Latin-1 from the line
      {"M\xc3\x9cLLER \xe2\x82\xac", "\"M\xc3\x9cLLER \xe2\x82\xac\""},  // UTF-8 kept
      {"\xc3", "\"\xc3\x83\""},                                          // a cut UTF-8 character
      {"\xc0\xaf", "\"\xc3\x80\xc2\xaf\""},                              // an overlong form
      {"\xed\xa0\x80", "\"\xc3\xad\xc2\xa0\xc2\x80\""},                  // a surrogate
      {std::string("A\0B", 3), R"("A\u0000B")"},
  };
  for (const Case& c : cases) {
    const std::string json = mqtt::JsonString(c.text);
    EXPECT_EQ(json, c.json) << c.text;
    QJsonParseError error{};
    // The brackets make the string an array, because a JSON document in Qt has an array or an
    // object at its top level.
    QJsonDocument::fromJson(QByteArray::fromStdString("[" + json + "]"), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << c.text;
  }
}

TEST(CallJsonTest, ACallIsOneObjectWithEveryField) {
  mqtt::CallMessage call{"1767448000-00ff",  "2027-01-03", "14:05", "555-123-4567",
                         "Zo\xc3\xab \"Z\"", "ZOE Z",      "modem", true};
  const std::string json = mqtt::CallJson(call);
  // The queue file holds one call per line, so a line break inside the JSON would split a call in
  // two.
  EXPECT_EQ(json.find('\n'), std::string::npos);
  const QJsonObject object = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
  EXPECT_EQ(object["id"].toString(), "1767448000-00ff");
  EXPECT_EQ(object["date"].toString(), "2027-01-03");
  EXPECT_EQ(object["time"].toString(), "14:05");
  EXPECT_EQ(object["number"].toString(), "555-123-4567");
  EXPECT_EQ(object["name"].toString(), QString::fromUtf8("Zo\xc3\xab \"Z\""));
  EXPECT_EQ(object["sent_name"].toString(), "ZOE Z");
  EXPECT_EQ(object["source"].toString(), "modem");
  EXPECT_TRUE(object["blocked"].toBool());
  EXPECT_FALSE(object.contains("kind")) << "left out when not known";
  EXPECT_FALSE(object.contains("place"));
  // The optional fields are now the other way round, with blocked unset and kind and place filled
  // in. A field without a value must be missing from the object, not present as null or false.
  call.blocked.reset();
  call.kind = "mobile";
  call.place = "M\xc3\xbcnchen";
  const QJsonObject other = QJsonDocument::fromJson(QByteArray::fromStdString(mqtt::CallJson(call))).object();
  EXPECT_FALSE(other.contains("blocked"));
  EXPECT_EQ(other["kind"].toString(), "mobile");
  EXPECT_EQ(other["place"].toString(), QString::fromUtf8("M\xc3\xbcnchen"));
}

TEST(CallJsonTest, DateAndTimeOfTheCallRecord) {
  // The record's date is month/day/year with two digits each, and the year gets 20 in front:
  // 01/03/27 is the third of January 2027.
  EXPECT_EQ(mqtt::IsoDate("01/03/27"), "2027-01-03");
  EXPECT_EQ(mqtt::ClockTime("1405"), "14:05");
  // Anything but that exact shape gives an empty string, including a four-digit year or missing
  // leading zeros.
  for (const char* bad : {"", "1/3/27", "01-03-27", "0a/03/27", "01/03/2027"})
    EXPECT_EQ(mqtt::IsoDate(bad), "") << bad;
  for (const char* bad : {"", "140", "14:05", "14a5"}) EXPECT_EQ(mqtt::ClockTime(bad), "") << bad;
}

TEST(BrokerAddressTest, HostAndPortForms) {
  struct Case {
    const char* text;
    bool tls;
    const char* host;
    int port;  // 0: refused
  } cases[] = {
      {"nas", false, "nas", 1883},
      {"nas", true, "nas", 8883},
      {"nas:1884", true, "nas", 1884},
      {"192.168.1.5:1883", false, "192.168.1.5", 1883},
      {"[::1]:1999", false, "::1", 1999},
      {"[::1]", true, "::1", 8883},
      {"::1", false, "::1", 1883},
      {"", false, "", 0},
      {"nas:", false, "", 0},
      {"nas:0", false, "", 0},
      {"nas:65536", false, "", 0},
      {"nas:12x", false, "", 0},
      {":1883", false, "", 0},
      {"[::1", false, "", 0},
      {"my nas", false, "", 0},
  };
  // Without a port, TLS decides between 8883 and 1883; a given port wins over both, as with
  // nas:1884. Brackets separate an IPv6 address from its port and are dropped from the host. A
  // bare ::1 is taken whole as the host, not split at its last colon.
  for (const Case& c : cases) {
    const auto address = mqtt::ParseBroker(c.text, c.tls);
    // Port 0 can mark a refusal in the table because it is never a valid result: nas:0 is itself
    // refused.
    if (c.port == 0) {
      EXPECT_FALSE(address) << c.text;
      continue;
    }
    // A failed ASSERT leaves the test here, before the empty result would be dereferenced below.
    ASSERT_TRUE(address) << c.text;
    EXPECT_EQ(address->host, c.host) << c.text;
    EXPECT_EQ(address->port, c.port) << c.text;
  }
}

TEST(DiscoveryTest, TwoSensorsOfOneDeviceAvailableByTheStatusTopic) {
  // The dot in the host name is there on purpose: it must turn into an underscore in the topics
  // and the device identifier, giving vantu-den_lan.
  const auto configs = mqtt::DiscoveryConfigs("home/phone", "vantu-den.lan", "1.071");
  ASSERT_EQ(configs.size(), 2u);
  EXPECT_EQ(configs[0].first, "homeassistant/sensor/vantu-den_lan/last_call/config");
  EXPECT_EQ(configs[1].first, "homeassistant/sensor/vantu-den_lan/calls_today/config");
  QJsonObject device;
  for (const auto& [topic, payload] : configs) {
    QJsonParseError error{};
    const QJsonObject config = QJsonDocument::fromJson(QByteArray::fromStdString(payload), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << payload;
    EXPECT_EQ(config["availability_topic"].toString(), "home/phone/status");
    EXPECT_EQ(config["payload_available"].toString(), "online");
    EXPECT_EQ(config["payload_not_available"].toString(), "offline");
    EXPECT_FALSE(config["unique_id"].toString().isEmpty());
    EXPECT_EQ(config["device"].toObject()["identifiers"].toArray().at(0).toString(), "vantu-den_lan");
    // The first round has no device to compare with and only stores its own; the second must match
    // it exactly, so that both sensors are grouped under one device.
    if (!device.isEmpty()) {
      EXPECT_EQ(config.value("device").toObject(), device);  // one device
    }
    device = config.value("device").toObject();
  }
  const QJsonObject lastCall = QJsonDocument::fromJson(QByteArray::fromStdString(configs[0].second)).object();
  EXPECT_EQ(lastCall["state_topic"].toString(), "home/phone/last_call");
  // The state and the attributes come from the same topic, whose payload is a whole JSON object,
  // so the template has to pick out the name and number to show.
  EXPECT_EQ(lastCall["json_attributes_topic"].toString(), "home/phone/last_call");
  EXPECT_TRUE(lastCall["value_template"].toString().contains("value_json.name"));
  EXPECT_TRUE(lastCall["value_template"].toString().contains("value_json.number"));
  const QJsonObject today = QJsonDocument::fromJson(QByteArray::fromStdString(configs[1].second)).object();
  EXPECT_EQ(today["state_topic"].toString(), "home/phone/calls_today");
}

}  // namespace
