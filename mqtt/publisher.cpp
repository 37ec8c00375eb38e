/*
 * Runs the broker connection as a small state machine on Qt's event loop. Connect creates the
 * client, and its notifiers and timers feed Step; a failure ends in Drop, which closes everything
 * and starts the retry timer that leads back to Connect. PublishCall queues a call before sending
 * it, and OnPublish takes it out once acknowledged, so OnConnect can send again whatever is left.
 * After Step or Drop the client may be gone.
 */
#include "mqtt/publisher.h"

#include "mqtt/call_queue.h"

#include <mosquitto.h>
#include <poll.h>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <map>

namespace mqtt {
namespace {

constexpr int kMaxRetrySeconds = 60;

void InitLibrary() {
  // The library must be initialised before its first use; the static's initialiser runs on the
  // first call only, however many reconnects follow.
  static const bool done = [] {
    mosquitto_lib_init();
    return true;
  }();
  (void)done;
}

}  // namespace

// libmosquitto and the lambdas hold this object's address, so it must stay in place for as long as
// a client or a timer can call back.
struct Publisher::Impl {
  enum class State { kConnecting, kConnected, kUnreachable, kRefused };

  PublisherOptions options;
  std::function<void()> stateChanged;
  CallQueue queue;
  mosquitto* client = nullptr;
  // The descriptor the notifiers watch, -1 when there is none; Step compares it with the client's
  // own.
  int socket = -1;
  // Deleting the context cancels what was scheduled on it.
  QObject context;
  std::unique_ptr<QSocketNotifier> readNotifier;
  std::unique_ptr<QSocketNotifier> writeNotifier;
  QTimer keepAliveTimer;
  QTimer retryTimer;
  QTimer answerTimer;
  State state = State::kConnecting;
  std::string reason;  // the broker's reason for a refusal, or why unreachable
  int retryDelay = 1;  // seconds before the next attempt
  int shownDelay = 0;  // the delay the status line names
  // Close clears this, which turns a drop still waiting in the event loop into a no-op.
  bool dropScheduled = false;
  bool saveScheduled = false;
  std::string queueNotice;              // a full queue or an unwritable file
  std::map<int, std::string> inFlight;  // message id -> call id
  // Subtopic to its latest payload, repeated at every accepted connection.
  std::map<std::string, std::string> retained;

  Impl(PublisherOptions o, std::function<void()> changed)
      : options(std::move(o)), stateChanged(std::move(changed)), queue(options.queuePath) {}

  std::string Topic(const std::string& sub) const { return options.topic + '/' + sub; }
  std::string Broker() const {
    const std::string& host = options.broker.host;
    // ParseBroker took the brackets off a v6 address; they go back on, or the port could not be
    // told from the address.
    return (host.find(':') != std::string::npos ? '[' + host + ']' : host) + ':' +
           std::to_string(options.broker.port);
  }

  void Changed() {
    if (stateChanged) stateChanged();
  }

  void Connect() {
    InitLibrary();
    state = State::kConnecting;
    reason.clear();
    // The true asks for a clean session: the broker remembers nothing between connections, so
    // sending again rests on the queue alone.
    client = mosquitto_new(options.clientId.c_str(), true, this);
    if (!client) return Drop(State::kUnreachable, "out of memory");
    mosquitto_int_option(client, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    if (!options.user.empty())
      mosquitto_username_pw_set(client, options.user.c_str(),
                                options.password.empty() ? nullptr : options.password.c_str());
    if (!options.caFile.empty()) {
      const int rc = mosquitto_tls_set(client, options.caFile.c_str(), nullptr, nullptr, nullptr, nullptr);
      if (rc != MOSQ_ERR_SUCCESS)
        return Drop(State::kRefused, std::string("the CA file cannot be used: ") + mosquitto_strerror(rc));
    }
    const std::string statusTopic = Topic("status");
    // The will must be set before connecting. The broker publishes it, retained, when the
    // connection ends without a proper disconnect; 7 is the length of "offline".
    mosquitto_will_set(client, statusTopic.c_str(), 7, "offline", 1, true);
    mosquitto_connect_callback_set(
        client, [](mosquitto*, void* self, int rc) { static_cast<Impl*>(self)->OnConnect(rc); });
    mosquitto_disconnect_callback_set(
        client, [](mosquitto*, void* self, int) { static_cast<Impl*>(self)->ScheduleDrop(); });
    mosquitto_publish_callback_set(
        client, [](mosquitto*, void* self, int mid) { static_cast<Impl*>(self)->OnPublish(mid); });
    // Success only means that connecting has begun: the broker's answer arrives in OnConnect, and
    // answerTimer bounds the wait for it.
    const int rc = mosquitto_connect_async(client, options.broker.host.c_str(), options.broker.port,
                                           options.keepAliveSeconds);
    if (rc != MOSQ_ERR_SUCCESS) return Drop(State::kUnreachable, mosquitto_strerror(rc));
    socket = mosquitto_socket(client);
    if (socket < 0) return Drop(State::kUnreachable, "no connection");
    readNotifier = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
    QObject::connect(readNotifier.get(), &QSocketNotifier::activated, &context,
                     [this] { Step(mosquitto_loop_read(client, 1)); });
    writeNotifier = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Write);
    QObject::connect(writeNotifier.get(), &QSocketNotifier::activated, &context,
                     [this] { Step(mosquitto_loop_write(client, 1)); });
    // Pings are due once per keep-alive; a quarter of it keeps them on time.
    keepAliveTimer.start(std::max(1, options.keepAliveSeconds) * 1000 / 4);
    answerTimer.start(options.answerTimeoutMs);
    WatchWrites();
    Changed();
  }

  // After each of libmosquitto's steps: a failed one, or a socket it closed
  // (a keep-alive that went unanswered), ends the connection.
  void Step(int rc) {
    if (!client) return;
    // A certificate that does not check out is the broker's refusal too.
    if (rc == MOSQ_ERR_TLS) return Drop(State::kRefused, "TLS failed (does CAFile name the broker's CA?)");
    // A refusal noted by OnConnect keeps its state and reason, since the broker's closing of the
    // socket afterwards would otherwise show as a lost connection.
    if (rc != MOSQ_ERR_SUCCESS || mosquitto_socket(client) != socket)
      return Drop(state == State::kRefused ? State::kRefused : State::kUnreachable,
                  state == State::kRefused ? reason
                  : rc == MOSQ_ERR_SUCCESS ? "connection lost"
                  : rc == MOSQ_ERR_ERRNO   ? std::string(std::strerror(errno))
                                           : mosquitto_strerror(rc));
    WatchWrites();
  }

  void WatchWrites() {
    // A socket is writable nearly all the time, so a notifier left on would fire without pause; it
    // is on only while output is waiting.
    if (writeNotifier) writeNotifier->setEnabled(mosquitto_want_write(client));
  }

  // libmosquitto's handle may not be destroyed inside its own callbacks.
  void ScheduleDrop() {
    if (dropScheduled) return;
    dropScheduled = true;
    QTimer::singleShot(0, &context, [this] {
      // Step may have dropped the connection since this was scheduled; a second Drop would double
      // the retry delay once more.
      if (!dropScheduled) return;
      Drop(state == State::kRefused ? State::kRefused : State::kUnreachable,
           state == State::kRefused ? reason : "connection lost");
    });
  }

  // A notifier may be what is running now: it goes once its signal is done.
  static void Retire(std::unique_ptr<QSocketNotifier>& notifier) {
    if (!notifier) return;
    notifier->setEnabled(false);
    // release hands the notifier to the event loop and leaves the pointer empty for the next
    // Connect.
    notifier.release()->deleteLater();
  }

  void Close() {
    // The notifiers go first, because destroying the client closes the socket they watch.
    Retire(readNotifier);
    Retire(writeNotifier);
    if (client) mosquitto_destroy(client);
    client = nullptr;
    socket = -1;
    // Message ids belong to the client just destroyed; the calls themselves are still in the
    // queue.
    inFlight.clear();
    keepAliveTimer.stop();
    answerTimer.stop();
    dropScheduled = false;
  }

  // Takes why by value because callers pass reason itself, which is overwritten here. The waits
  // run 1, 2, 4, 8, 16, 32 and then 60 seconds, until an accepted connection sets them back to 1;
  // shownDelay keeps the wait now running, as retryDelay already holds the next.
  void Drop(State next, std::string why) {
    Close();
    state = next;
    reason = std::move(why);
    shownDelay = retryDelay;
    retryTimer.start(retryDelay * 1000);
    retryDelay = std::min(kMaxRetrySeconds, retryDelay * 2);
    Changed();
  }

  void OnConnect(int rc) {
    if (rc != 0) {
      state = State::kRefused;
      reason = mosquitto_connack_string(rc);
      // This runs inside libmosquitto's callback, so the client can only be closed on a later turn
      // of the event loop.
      ScheduleDrop();
      return;
    }
    state = State::kConnected;
    retryDelay = 1;
    answerTimer.stop();
    // Replaces the retained "offline" that the will or an earlier exit left on the topic.
    Send(Topic("status"), "online", true);
    for (const auto& [topic, payload] : options.retainedOnConnect) Send(topic, payload, true);
    for (const auto& [sub, payload] : retained) Send(Topic(sub), payload, true);
    const auto& calls = queue.Calls();
    // Comparing addresses picks out the newest call, so last_call does not step through the old
    // ones; calls must stay a reference for this to work.
    for (const QueuedCall& call : calls) SendCall(call, &call == &calls.back());
    Changed();
  }

  void OnPublish(int mid) {
    const auto found = inFlight.find(mid);
    // Messages sent by Send are not entered in inFlight, so their acknowledgements end here.
    if (found == inFlight.end()) return;
    // The file still lists the call until the scheduled save: after a crash in between it is sent
    // again under the same id.
    queue.Forget(found->second);
    inFlight.erase(found);
    ScheduleSave();
    Changed();
  }

  // One write for a run of acknowledgements read at once.
  void ScheduleSave() {
    if (saveScheduled) return;
    saveScheduled = true;
    QTimer::singleShot(0, &context, [this] {
      saveScheduled = false;
      Save();
    });
  }

  void Save() {
    if (queue.Save()) {
      // Only a notice about the file is cleared by a good write; the one about a dropped call
      // stays.
      if (queueNotice.rfind("queue file", 0) == 0) queueNotice.clear();
      return;
    }
    queueNotice = "queue file " + queue.Path() + " cannot be written";
  }

  // Publishes at QoS 1 without tracking the acknowledgement, so what must outlast a lost
  // connection has to be repeated by OnConnect.
  int Send(const std::string& topic, const std::string& payload, bool retain) {
    int mid = 0;
    mosquitto_publish(client, &mid, topic.c_str(), static_cast<int>(payload.size()), payload.data(), 1,
                      retain);
    return mid;
  }

  // Only the message on the call topic is tracked, and only if libmosquitto took it; otherwise the
  // call waits in the queue for the next connection.
  void SendCall(const QueuedCall& call, bool latest) {
    int mid = 0;
    if (mosquitto_publish(client, &mid, Topic("call").c_str(), static_cast<int>(call.json.size()),
                          call.json.data(), 1, false) == MOSQ_ERR_SUCCESS)
      inFlight[mid] = call.id;
    if (latest) Send(Topic("last_call"), call.json, options.retain);
  }

  std::string StatusText() const {
    std::string text;
    switch (state) {
      case State::kConnecting:
        text = "MQTT: connecting to " + Broker();
        break;
      case State::kConnected:
        text = "MQTT: connected to " + Broker();
        break;
      case State::kUnreachable:
        text = "MQTT: " + Broker() + " unreachable (retrying in " + std::to_string(shownDelay) + " s)";
        break;
      case State::kRefused:
        text = "MQTT: refused by " + Broker() + ": " + reason + " (retrying in " +
               std::to_string(shownDelay) + " s)";
        break;
    }
    const std::size_t queued = queue.Calls().size();
    // Calls that merely await their acknowledgement while connected are not mentioned.
    if (state != State::kConnected && queued > 0)
      text += ", " + std::to_string(queued) + (queued == 1 ? " call queued" : " calls queued");
    if (!queueNotice.empty()) text += ", " + queueNotice;
    return text;
  }

  // Sends what was queued before closing, within a bound: a broker that does
  // not read holds no exit up.
  void FlushBeforeExit() {
    // Twenty waits of at most 50 ms come to one second, and the first to time out ends the loop.
    for (int turn = 0; turn < 20 && client && mosquitto_want_write(client); ++turn) {
      pollfd wait{socket, POLLOUT, 0};
      if (poll(&wait, 1, 50) <= 0) break;
      if (mosquitto_loop_write(client, 1) != MOSQ_ERR_SUCCESS) break;
    }
  }
};

Publisher::Publisher(PublisherOptions options, std::function<void()> stateChanged)
    : impl_(std::make_unique<Impl>(std::move(options), std::move(stateChanged))) {
  Impl* impl = impl_.get();
  // The timers are wired up before Connect, which may fail at once and start retryTimer. Connect
  // also calls stateChanged before this constructor returns, so the callback must not rely on the
  // caller having stored the new Publisher.
  impl->retryTimer.setSingleShot(true);
  impl->answerTimer.setSingleShot(true);
  QObject::connect(&impl->retryTimer, &QTimer::timeout, &impl->context, [impl] { impl->Connect(); });
  QObject::connect(&impl->answerTimer, &QTimer::timeout, &impl->context, [impl] {
    // A refusal whose drop is still pending is left alone, so its reason is not replaced.
    if (impl->state == Impl::State::kConnecting) impl->Drop(Impl::State::kUnreachable, "no answer");
  });
  QObject::connect(&impl->keepAliveTimer, &QTimer::timeout, &impl->context, [impl] {
    // Nothing else sends the keep-alive pings or notices an unanswered one when the socket is
    // silent.
    if (impl->client) impl->Step(mosquitto_loop_misc(impl->client));
  });
  impl->Connect();
}

Publisher::~Publisher() {
  Impl* impl = impl_.get();
  if (impl->client && impl->state == Impl::State::kConnected) {
    // After a proper disconnect the broker discards the will, so "offline" has to be sent here,
    // ahead of it.
    impl->Send(impl->Topic("status"), "offline", true);
    mosquitto_disconnect(impl->client);
    impl->FlushBeforeExit();
  }
  impl->stateChanged = nullptr;
  impl->Close();
  // The scheduled save would be cancelled along with context, and calls already acknowledged would
  // be sent again at the next start.
  if (impl->saveScheduled) impl->Save();
}

void Publisher::PublishCall(const std::string& id, const std::string& json) {
  Impl* impl = impl_.get();
  QueuedCall call{id, json};
  bool full = false;
  // Add gets a copy, as the call is needed again below; if the file cannot be written, it is still
  // held in memory and sent.
  if (!impl->queue.Add(call, &full))
    impl->queueNotice = "queue file " + impl->queue.Path() + " cannot be written";
  else if (full)
    impl->queueNotice = "queue full, oldest call dropped";
  else if (impl->queueNotice.rfind("queue file", 0) == 0)
    impl->queueNotice.clear();
  if (impl->state == Impl::State::kConnected) {
    impl->SendCall(call, true);
    // Outside Step nothing else turns the write notifier on, and output the socket did not take at
    // once would be left waiting.
    impl->WatchWrites();
  }
  impl->Changed();
}

void Publisher::SetRetained(const std::string& subtopic, const std::string& payload) {
  Impl* impl = impl_.get();
  // Kept even when not connected; a later payload for the same subtopic replaces it, so a connect
  // sends only the latest.
  impl->retained[subtopic] = payload;
  if (impl->state != Impl::State::kConnected) return;
  impl->Send(impl->Topic(subtopic), payload, true);
  impl->WatchWrites();
}

std::string Publisher::StatusText() const { return impl_->StatusText(); }
bool Publisher::Connected() const { return impl_->state == Impl::State::kConnected; }
std::size_t Publisher::QueuedCalls() const { return impl_->queue.Calls().size(); }

}  // namespace mqtt
