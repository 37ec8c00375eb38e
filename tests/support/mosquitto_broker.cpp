/*
 * Runs a Mosquitto process in a folder of its own and records what it delivers to a libmosquitto
 * client. The broker keeps its folder and port for the object's life, so a Stop and a new Start
 * bring back the same address and stored sessions. The subscriber's callbacks run on the library's
 * thread and share connected_ and messages_ with the test under mutex_, while the test's waiting
 * calls poll that state.
 */
#include "tests/support/mosquitto_broker.h"

#include "tests/support/loopback_port.h"

#include <arpa/inet.h>
#include <mosquitto.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace test_support {
namespace {

namespace fs = std::filesystem;

bool Accepts(std::uint16_t port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return ok;
}

// The condition is tried before the clock, so one that already holds returns without sleeping. No
// lock is held while it runs, so it takes whatever it needs itself.
template <typename Condition>
bool Within(int seconds, Condition done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

std::string UserName() {
  const passwd* user = getpwuid(geteuid());
  return user ? user->pw_name : "root";
}

}  // namespace

MosquittoBroker::MosquittoBroker() {
  // mkdtemp writes the final name over the X's, so this must be a writable array.
  char pattern[] = "/tmp/vantu-mosquitto-XXXXXX";
  folder_ = mkdtemp(pattern) ? pattern : "";
  port_ = FreeLoopbackPort();
}

MosquittoBroker::~MosquittoBroker() {
  // The broker stores its state in the folder as it shuts down, so it has to be gone before the
  // folder is removed.
  Stop();
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

bool MosquittoBroker::Start(const std::string& extraConfig) {
  const std::string conf = folder_ + "/mosquitto.conf";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the broker is started.
  std::ofstream(conf) << "listener " << port_ << " 127.0.0.1\n"
                      << "persistence true\npersistence_location " << folder_ << "/\n"
                      << "log_dest file " << folder_
                      << "/mosquitto.log\n"
                      // Started by root, it would become the mosquitto user,
                      // who may not write in this folder.
                      << "user " << UserName() << "\n"
                      << extraConfig;
  pid_ = fork();
  if (pid_ == 0) {
    // An exec call returns only when it fails, so the next line is the second attempt.
    execlp("mosquitto", "mosquitto", "-c", conf.c_str(), static_cast<char*>(nullptr));
    // Debian puts the broker in /usr/sbin, which an ordinary user's PATH lacks.
    execl("/usr/sbin/mosquitto", "mosquitto", "-c", conf.c_str(), static_cast<char*>(nullptr));
    // _exit leaves the forked copy without running the test program's exit handlers or flushing
    // its buffered output a second time.
    _exit(127);
  }
  if (pid_ < 0) return false;
  return Within(20, [&] { return Accepts(port_); });
}

void MosquittoBroker::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  // Waiting for the exit ensures the state is saved and the port released before a new Start.
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

Subscriber::Subscriber(std::uint16_t port, const std::string& filter, const std::string& clientId)
    : filter_(filter) {
  mosquitto_lib_init();
  // The false asks for a session that outlasts the connection, which the broker finds again by
  // client id.
  client_ = mosquitto_new(clientId.c_str(), false, this);
  mosquitto_connect_callback_set(client_, OnConnect);
  mosquitto_message_callback_set(client_, OnMessage);
  mosquitto_subscribe_callback_set(client_, OnSubscribe);
  mosquitto_reconnect_delay_set(client_, 1, 1, false);
  mosquitto_connect_async(client_, "127.0.0.1", port, 60);
  // The callbacks are set before this starts the thread that calls them.
  mosquitto_loop_start(client_);
}

Subscriber::~Subscriber() {
  mosquitto_disconnect(client_);
  // The thread must have ended before the client and the members its callbacks use are destroyed.
  mosquitto_loop_stop(client_, true);
  mosquitto_destroy(client_);
}

void Subscriber::OnConnect(mosquitto* client, void* self, int rc) {
  auto* me = static_cast<Subscriber*>(self);
  if (rc != 0) return;
  // Done on every successful connection, so a reconnect subscribes again.
  mosquitto_subscribe(client, nullptr, me->filter_.c_str(), 1);
}

void Subscriber::OnSubscribe(mosquitto*, void* self, int, int, const int*) {
  auto* me = static_cast<Subscriber*>(self);
  std::lock_guard lock(me->mutex_);
  // Set by the broker's answer to the subscription, not by the connection alone, so a message
  // published after WaitConnected succeeds falls under the filter.
  me->connected_ = true;
}

void Subscriber::OnMessage(mosquitto*, void* self, const mosquitto_message* message) {
  auto* me = static_cast<Subscriber*>(self);
  std::lock_guard lock(me->mutex_);
  // The library frees the message after the callback, so its parts are copied; the payload goes by
  // length because it may contain null bytes.
  me->messages_.push_back({message->topic,
                           std::string(static_cast<const char*>(message->payload), message->payloadlen),
                           message->retain, std::chrono::steady_clock::now()});
}

bool Subscriber::WaitConnected(int seconds) {
  return Within(seconds, [&] {
    std::lock_guard lock(mutex_);
    return connected_;
  });
}

std::vector<ReceivedMessage> Subscriber::Messages() {
  std::lock_guard lock(mutex_);
  return messages_;
}

std::vector<ReceivedMessage> Subscriber::On(const std::string& topic) {
  std::vector<ReceivedMessage> found;
  // Messages() takes the lock and returns a copy, so the caller must not hold mutex_ here, as it
  // is not recursive.
  for (const ReceivedMessage& message : Messages())
    if (message.topic == topic) found.push_back(message);
  return found;
}

bool Subscriber::WaitFor(const std::string& topic, std::size_t count, int seconds) {
  return Within(seconds, [&] { return On(topic).size() >= count; });
}

}  // namespace test_support
