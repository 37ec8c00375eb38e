// A real Mosquitto broker for the tests, on a free loopback port with a
// configuration of its own, and a subscriber of the tests' own on
// libmosquitto that records every message it gets.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct mosquitto;
struct mosquitto_message;

namespace test_support {

class MosquittoBroker {
 public:
  // A folder of its own under the system's temporary folder; a free port.
  MosquittoBroker();
  ~MosquittoBroker();

  // Starts mosquitto with the listener and extra lines of configuration;
  // true once it accepts connections. Sessions are kept across a Stop.
  bool Start(const std::string& extraConfig = "allow_anonymous true\n");
  void Stop();  // SIGTERM, as a clean shutdown
  std::uint16_t Port() const { return port_; }
  const std::string& Folder() const { return folder_; }

 private:
  std::string folder_;
  std::uint16_t port_ = 0;
  int pid_ = -1;
};

struct ReceivedMessage {
  std::string topic;
  std::string payload;
  bool retained = false;
  std::chrono::steady_clock::time_point at;  // when it arrived
};

class Subscriber {
 public:
  // Subscribes to filter with QoS 1 in a session the broker keeps, so that
  // nothing published while it is away from a restarting broker is lost.
  Subscriber(std::uint16_t port, const std::string& filter, const std::string& clientId = "vantu-test-sub");
  ~Subscriber();
  // Until the broker has confirmed the subscription.
  bool WaitConnected(int seconds = 30);
  bool Connected() {
    std::lock_guard lock(mutex_);
    return connected_;
  }
  std::vector<ReceivedMessage> Messages();
  // Messages on topic, in the order received.
  std::vector<ReceivedMessage> On(const std::string& topic);
  // Waits until at least count messages are on topic.
  bool WaitFor(const std::string& topic, std::size_t count, int seconds = 30);

 private:
  static void OnConnect(mosquitto* client, void* self, int rc);
  static void OnSubscribe(mosquitto*, void* self, int, int, const int*);
  static void OnMessage(mosquitto*, void* self, const ::mosquitto_message* message);
  mosquitto* client_ = nullptr;
  std::string filter_;
  std::mutex mutex_;
  bool connected_ = false;
  std::vector<ReceivedMessage> messages_;
};

}  // namespace test_support
