// A call from the publisher to a subscriber through a real Mosquitto broker
// on loopback (median, p95 and spread over the calls), and the wake-ups of
// an idle connected publisher's thread per minute.
//   BENCH_CALLS         calls timed (default 200)
//   BENCH_IDLE_SECONDS  how long the idle connection is watched (default 60)
#include "mqtt/call_message.h"
#include "mqtt/publisher.h"
#include "tests/support/mosquitto_broker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

int EnvInt(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

bool RunUntil(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  }
  return true;
}

// The thread's voluntary and involuntary context switches: each wake-up from
// a wait is one.
long long ContextSwitches() {
  std::ifstream status("/proc/thread-self/status");
  std::string line;
  long long total = 0;
  while (std::getline(status, line))
    if (line.find("ctxt_switches:") != std::string::npos)
      total += std::atoll(line.substr(line.find(':') + 1).c_str());
  return total;
}

double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(std::lround(p * static_cast<double>(values.size() - 1)))];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int calls = EnvInt("BENCH_CALLS", 200);
  const int idleSeconds = EnvInt("BENCH_IDLE_SECONDS", 60);
  test_support::MosquittoBroker broker;
  if (!broker.Start()) {
    std::fprintf(stderr, "mosquitto did not start\n");
    return 1;
  }
  test_support::Subscriber subscriber(broker.Port(), "bench/call");
  if (!subscriber.WaitConnected()) return 1;
  mqtt::PublisherOptions options;
  options.broker = {"127.0.0.1", broker.Port()};
  options.topic = "bench";
  options.clientId = "vantu-bench";
  options.queuePath = broker.Folder() + "/queue";
  mqtt::Publisher publisher(options, nullptr);
  if (!RunUntil([&] { return publisher.Connected(); }, 20000)) return 1;

  std::vector<double> ms;
  for (int i = 0; i < calls; ++i) {
    const std::string id = "b" + std::to_string(i);
    const std::string json = mqtt::CallJson(
        {id, "2027-01-03", "14:05", "555-123-4567", "SMITH JOHN", "SMITH JOHN", "modem", false});
    const auto sent = std::chrono::steady_clock::now();
    publisher.PublishCall(id, json);
    if (!RunUntil([&] { return subscriber.On("bench/call").size() > static_cast<std::size_t>(i); }, 10000))
      return 1;
    ms.push_back(
        std::chrono::duration<double, std::milli>(subscriber.On("bench/call").back().at - sent).count());
    RunUntil([&] { return publisher.QueuedCalls() == 0; }, 10000);  // each acknowledged before the next
  }
  std::printf(
      "call to subscriber (%d calls, queue file flushed for each): median %.3f ms, p95 %.3f ms, "
      "min %.3f ms, max %.3f ms\n",
      calls, Percentile(ms, 0.5), Percentile(ms, 0.95), Percentile(ms, 0.0), Percentile(ms, 1.0));

  // Idle: the loop waits on the publisher's socket and timers only.
  const long long before = ContextSwitches();
  QEventLoop idle;
  QTimer::singleShot(idleSeconds * 1000, &idle, &QEventLoop::quit);
  idle.exec();
  const long long wakeUps = ContextSwitches() - before;
  std::printf(
      "idle and connected for %d s (keep-alive 60 s): %lld wake-ups of the loop's thread, %.1f per minute\n",
      idleSeconds, wakeUps, wakeUps * 60.0 / idleSeconds);
  return 0;
}
