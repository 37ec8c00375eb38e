/*
 * Turns the call in CallRecord into a JSON message for an MQTT broker and keeps a retained count
 * of today's calls beside it. StartMqtt takes a snapshot of the settings, and Connect makes from
 * it either a Publisher or a SettingsProblem text, one of which MqttStatusText hands to the status
 * line. PublishCallToMqtt and the midnight timer both go through PublishCallsToday, which alone
 * moves the count on once Connect has taken it from the log. A null Publisher means there is no
 * usable broker, and calls are then passed over.
 */
#include "app/mqtt_link.h"

#include "app/local_time.h"
#include "app/network_link.h"
#include "callerid/call_record.h"
#include "calllog/call_log.h"
#include "calllog/call_store.h"
#include "calllog/log_text.h"
#include "calllog/log_view.h"
#include "mqtt/broker_address.h"
#include "mqtt/call_message.h"
#include "mqtt/discovery.h"
#include "mqtt/password_file.h"
#include "mqtt/publisher.h"
#include "numbers/line_country.h"
#include "numbers/phone_number.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "version/vantu_version.h"

#include <unistd.h>

#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <random>

using namespace app;

namespace {

constexpr const char* kQueueFile = "mqtt-queue";
// Today's calls are counted among this many of the log's last rows.
constexpr int kRowsCounted = 5000;

HWND Window = nullptr;
std::unique_ptr<mqtt::Publisher> Publisher;
// Why the settings name no usable broker, for the status line.
std::string SettingsProblem;

// The settings a connection depends on. The defaulted comparison covers each field, so a setting
// added here also makes StartMqtt reconnect when it changes.
struct Choice {
  std::string broker, topic, clientId, user, passwordFile, caFile;
  bool discovery = false, retain = false;
  bool operator==(const Choice&) const = default;
};
// The choice last tried, kept even when Connect gave up on it.
Choice Running;

std::string TodayMmDdYy() { return LocalTimeNow("%m/%d/%y"); }

// The day CallsToday belongs to, in the same form as the date that begins a log row.
std::string CountedDay;
int CallsToday = 0;
// Wakes once a day, just after midnight, to set the count back to 0.
std::unique_ptr<QTimer> MidnightTimer;

// The log's calls of today: the rows from the end that begin with today's date.
int CountTodaysCalls(const std::string& today) {
  const calllog::CallStore& log = calllog::LogCalls();
  int count = 0;
  // Rows of other days are skipped rather than ending the search, so today's rows need not stand
  // together at the end.
  for (int i = log.Count() - 1; i >= 0 && i >= log.Count() - kRowsCounted; --i)
    if (log.Text(i).rfind(today + '\t', 0) == 0) ++count;
  return count;
}

std::string HostName() {
  // One byte less is offered to gethostname, so a name cut short still ends in a zero.
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "localhost";
  return name;
}

// Unique per call, also across restarts and among several Vantus.
std::string NewCallId() {
  static std::mt19937_64 random{std::random_device{}()};
  char id[40];
  // Seconds, a dash and 16 hex digits: at most 20 + 1 + 16 characters and the closing zero, 38 of
  // the 40 bytes.
  std::snprintf(id, sizeof id, "%lld-%016llx", static_cast<long long>(std::time(nullptr)),
                static_cast<unsigned long long>(random()));
  return id;
}

void Show() { ShowNetworkState(Window); }

// Milliseconds to a few seconds past the next local midnight (a day with a
// clock change is longer or shorter).
int MsToMidnight() {
  const std::time_t now = std::time(nullptr);
  std::tm next{};
  localtime_r(&now, &next);
  // mktime carries the overflow: January 32 becomes February 1.
  next.tm_mday += 1;
  next.tm_hour = 0;
  next.tm_min = 0;
  next.tm_sec = 5;
  // Lets mktime work out whether summer time holds at that midnight, instead of carrying over
  // today's answer.
  next.tm_isdst = -1;
  const std::time_t at = std::mktime(&next);
  // At least one second, so a failed mktime (-1) cannot give a negative wait. Even a 25-hour day,
  // about 90,000,000 ms, fits an int.
  return static_cast<int>(std::max<std::time_t>(1, at - now) * 1000);
}

// The count starts again at 0 on a new day; added is a new call's 1.
void PublishCallsToday(int added = 0) {
  const std::string today = TodayMmDdYy();
  // A call at 00:00:02, ahead of the timer, resets the count and makes it 1; the timer at 00:00:05
  // then finds the day already changed and publishes 1 again.
  if (today != CountedDay) {
    CountedDay = today;
    CallsToday = 0;
  }
  CallsToday += added;
  Publisher->SetRetained(mqtt::kCallsTodaySubtopic, std::to_string(CallsToday));
}

void StartMidnightTimer() {
  MidnightTimer = std::make_unique<QTimer>();
  MidnightTimer->setSingleShot(true);
  QObject::connect(MidnightTimer.get(), &QTimer::timeout, MidnightTimer.get(), [] {
    if (Publisher) PublishCallsToday();
    // The timer is single-shot and set anew each time, because the wait differs from day to day.
    MidnightTimer->start(MsToMidnight());
  });
  MidnightTimer->start(MsToMidnight());
}

void Connect(const Choice& choice) {
  SettingsProblem.clear();
  const auto broker = mqtt::ParseBroker(choice.broker, !choice.caFile.empty());
  if (!broker) {
    SettingsProblem = "MQTT: \"" + choice.broker + "\" is not a broker's host or host:port";
    return;
  }
  mqtt::PublisherOptions options;
  options.broker = *broker;
  options.topic = choice.topic.empty() ? "vantu" : choice.topic;
  options.clientId = choice.clientId.empty() ? "vantu-" + HostName() : choice.clientId;
  options.user = choice.user;
  if (!choice.passwordFile.empty()) {
    std::string error;
    const auto password = mqtt::ReadPasswordFile(choice.passwordFile, error);
    if (!password) {
      SettingsProblem = "MQTT: " + error;
      return;
    }
    options.password = *password;
  }
  options.caFile = choice.caFile;
  options.retain = choice.retain;
  if (choice.discovery)
    options.retainedOnConnect = mqtt::DiscoveryConfigs(options.topic, options.clientId, VANTU_VERSION);
  const std::string made = settings::MakeDataDir();
  if (!made.empty()) {
    SettingsProblem = "MQTT: " + made;
    return;
  }
  options.queuePath = settings::DataFilePath(kQueueFile);
  Publisher = std::make_unique<mqtt::Publisher>(std::move(options), Show);
  // Set before PublishCallsToday, which would otherwise see a new day and throw away the count
  // taken from the log.
  CountedDay = TodayMmDdYy();
  CallsToday = CountTodaysCalls(CountedDay);
  PublishCallsToday();
  StartMidnightTimer();
}

}  // namespace

void app::StartMqtt(HWND window) {
  Window = window;
  const Choice choice{Settings.MqttBroker,         Settings.MqttTopic,        Settings.MqttClientId,
                      Settings.MqttUser,           Settings.MqttPasswordFile, Settings.MqttCaFile,
                      Settings.MqttDiscovery != 0, Settings.MqttRetain != 0};
  // A choice that failed is not tried again while it stays the same; its problem text remains on
  // show.
  if (choice == Running && (Publisher || !SettingsProblem.empty())) return;
  MidnightTimer.reset();
  // The old publisher is gone before Connect makes another, so two never use the queue file at
  // once.
  Publisher.reset();
  Running = choice;
  if (!choice.broker.empty())
    Connect(choice);
  else
    SettingsProblem.clear();
  Show();
}

void app::StopMqtt() {
  MidnightTimer.reset();
  Publisher.reset();
  Running = Choice{};
  SettingsProblem.clear();
}

void app::PublishCallToMqtt(const std::string& source, const screening::ScreenDecision& decision) {
  if (!Publisher) return;
  mqtt::CallMessage call;
  call.id = NewCallId();
  call.date = mqtt::IsoDate(CallRecord.date);
  call.time = mqtt::ClockTime(CallRecord.timeCode);
  // Screening's number and name win when set; sentName keeps the name as it came.
  call.number =
      decision.shown_number.empty() ? calllog::Latin1ToUtf8(CallRecord.number) : decision.shown_number;
  call.sentName = calllog::Latin1ToUtf8(CallRecord.name);
  call.name = decision.shown_name.empty() ? call.sentName : decision.shown_name;
  call.source = source;
  call.blocked = decision.blocked;
  const numbers::NumberDetails details = numbers::DescribeNumber(CallRecord.number, numbers::LineCountry());
  call.kind = details.kind;
  call.place = details.place;
  Publisher->PublishCall(call.id, mqtt::CallJson(call));
  PublishCallsToday(1);
}

std::string app::MqttStatusText() { return Publisher ? Publisher->StatusText() : SettingsProblem; }

void app::ResetMqttLink() {
  MidnightTimer.reset();
  Publisher.reset();
  Running = Choice{};
  SettingsProblem.clear();
  CountedDay.clear();
  CallsToday = 0;
  Window = nullptr;
}
