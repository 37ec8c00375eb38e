// The connection to an MQTT broker, on libmosquitto driven by Qt's event
// loop: its socket woken by notifiers, its keep-alive by a timer, no thread
// of its own. Calls are queued in a file until the broker acknowledges them;
// nothing the broker sends changes anything but the connection's state.
#pragma once

#include "mqtt/broker_address.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace mqtt {

struct PublisherOptions {
  BrokerAddress broker;
  std::string topic = "vantu";  // the prefix of every topic
  std::string clientId;
  std::string user;      // empty: no login
  std::string password;  // empty: none
  std::string caFile;    // set: TLS, the broker's certificate checked against it
  bool retain = true;    // <topic>/last_call kept by the broker
  // Retained messages (topic, payload) sent at every connect: discovery configs.
  std::vector<std::pair<std::string, std::string>> retainedOnConnect;
  std::string queuePath;  // the file of calls not yet acknowledged
  int keepAliveSeconds = 60;
  // A broker that took the connection but sent no answer by then is dropped.
  int answerTimeoutMs = 10000;
};

class Publisher {
 public:
  // Connects at once; stateChanged is called whenever StatusText changes.
  Publisher(PublisherOptions options, std::function<void()> stateChanged);
  // A clean exit: "offline" on the status topic, then a disconnect.
  ~Publisher();
  Publisher(const Publisher&) = delete;
  Publisher& operator=(const Publisher&) = delete;

  // Queues the call (the file flushed first) and publishes it on <topic>/call
  // and <topic>/last_call, now when connected, else once connected.
  void PublishCall(const std::string& id, const std::string& json);
  // A retained message on <topic>/<subtopic>, sent now when connected and
  // again at every connect.
  void SetRetained(const std::string& subtopic, const std::string& payload);

  // For the status line: "MQTT: connected to nas:1883" and the like.
  std::string StatusText() const;
  bool Connected() const;
  std::size_t QueuedCalls() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace mqtt
