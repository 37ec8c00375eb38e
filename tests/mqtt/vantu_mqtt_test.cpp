// A real Vantu with a modem (a pseudo-terminal this test rings) publishing
// to a real Mosquitto broker: a call's message as the modem reported it, the
// last will when the program is killed, and a call made while the broker
// was down delivered after Vantu itself was restarted.
#include "tests/support/child_process.h"
#include "tests/support/mosquitto_broker.h"
#include "tests/support/pty_modem.h"

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using test_support::ReadFile;
using test_support::WaitFor;

class VantuMqttTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pid keeps runs side by side apart. The tests of one run share the path, so it is cleared
    // before each test as well as after it.
    root_ = fs::temp_directory_path() / ("vantu-mqtt-" + std::to_string(getpid()));
    fs::remove_all(root_);
    ASSERT_TRUE(modem_.IsOpen());
  }
  void TearDown() override {
    // Vantu goes first: while it runs it could write into the folder being removed.
    test_support::Kill(vantu_);
    fs::remove_all(root_);
  }

  // A test may call this twice: the ini is written again and what lies under data stays, which is
  // how the second start finds the queue of the first. An ASSERT in here returns from this method
  // alone, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
  void StartVantu() {
    const fs::path ini = root_ / "config/vantu/VANTU.INI";
    fs::create_directories(ini.parent_path());
    std::ofstream(ini) << "[General Settings]\nAutoSaveLog=1\nIncomingBoxOn=0\n[Serial Devices]\nCOM1="
                       << modem_.DevicePath() << "\n[MQTT]\nBroker=127.0.0.1:" << broker_.Port()
                       << "\nTopic=house/phone\nClientId=vantu-e2e\n";
    std::vector<std::string> settings = test_support::ScratchUserFolders(root_.string());
    // Qt's offscreen platform lets the program run where there is no display.
    settings.push_back("QT_QPA_PLATFORM=offscreen");
    vantu_ = test_support::Spawn({VANTU_PROGRAM}, settings, false, (root_ / "vantu.err").string());
    ASSERT_GT(vantu_.pid, 0);
    std::string heard;
    // A test may ring only after the init string has come; before that, Vantu may not have opened
    // the modem.
    ASSERT_TRUE(modem_.WaitForInitString(heard)) << heard;
  }

  std::string Log() const { return ReadFile(root_ / "data/vantu/DEFAULT.LOG"); }

  fs::path root_;
  test_support::PtyModem modem_;
  test_support::MosquittoBroker broker_;
  test_support::Child vantu_;
};

TEST_F(VantuMqttTest, ACallIsPublishedWithItsFieldsAndAKilledVantuLeavesOffline) {
  ASSERT_TRUE(broker_.Start());
  test_support::Subscriber subscriber(broker_.Port(), "#");
  ASSERT_TRUE(subscriber.WaitConnected());
  ASSERT_NO_FATAL_FAILURE(StartVantu());
  ASSERT_TRUE(subscriber.WaitFor("house/phone/status", 1)) << ReadFile(root_ / "vantu.err");
  // Discovery is on by default: the configs name this Vantu's topics.
  ASSERT_TRUE(subscriber.WaitFor("homeassistant/sensor/vantu-e2e/last_call/config", 1));
  ASSERT_TRUE(subscriber.WaitFor("homeassistant/sensor/vantu-e2e/calls_today/config", 1));
  // Both names come from the ini: ClientId gives the vantu-e2e in the config's topic, and Topic
  // gives the house/phone in state_topic.
  EXPECT_NE(subscriber.On("homeassistant/sensor/vantu-e2e/calls_today/config")
                .at(0)
                .payload.find("\"state_topic\":\"house/phone/calls_today\""),
            std::string::npos);
  EXPECT_EQ(subscriber.On("house/phone/status").back().payload, "online");

  // The line carries month and day, time, number and name but no year, so the date is checked by
  // its end alone. The name's bytes C9 and D4 are É and Ô in Latin-1 and must come out as the
  // UTF-8 pairs C3 89 and C3 94.
  ASSERT_TRUE(modem_.Ring("0103 1405 5551234567 O\"BRIEN J\xc9R\xd4ME"));
  ASSERT_TRUE(subscriber.WaitFor("house/phone/call", 1));
  const std::string payload = subscriber.On("house/phone/call")[0].payload;
  QJsonParseError error{};
  const QJsonObject call = QJsonDocument::fromJson(QByteArray::fromStdString(payload), &error).object();
  ASSERT_EQ(error.error, QJsonParseError::NoError) << payload;
  EXPECT_TRUE(call["date"].toString().endsWith("-01-03")) << payload;
  EXPECT_EQ(call["time"].toString(), "14:05");
  EXPECT_EQ(call["number"].toString(), "555-123-4567");
  EXPECT_EQ(call["name"].toString(), QString::fromUtf8("O\"BRIEN J\xc3\x89R\xc3\x94ME"));
  EXPECT_EQ(call["sent_name"].toString(), call["name"].toString());
  EXPECT_EQ(call["source"].toString(), "modem");
  // The default of true makes a missing field fail the check.
  EXPECT_FALSE(call["blocked"].toBool(true));
  EXPECT_FALSE(call["id"].toString().isEmpty());
  // The count is published before the call as well as after it, so the second message is the one
  // to wait for.
  ASSERT_TRUE(subscriber.WaitFor("house/phone/calls_today", 2));
  EXPECT_EQ(subscriber.On("house/phone/calls_today").back().payload, "1");

  // The configs are kept for a Home Assistant that starts later.
  test_support::Subscriber later(broker_.Port(), "homeassistant/#", "vantu-test-later");
  ASSERT_TRUE(later.WaitFor("homeassistant/sensor/vantu-e2e/last_call/config", 1));
  EXPECT_TRUE(later.On("homeassistant/sensor/vantu-e2e/last_call/config")[0].retained);

  // A killed Vantu cannot sign off, so this "offline" is the last will, which the broker publishes
  // when the connection drops.
  test_support::Kill(vantu_);
  ASSERT_TRUE(subscriber.WaitFor("house/phone/status", 2));
  EXPECT_EQ(subscriber.On("house/phone/status").back().payload, "offline");
}

TEST_F(VantuMqttTest, ACallWhileTheBrokerIsDownArrivesAfterVantuWasRestarted) {
  ASSERT_NO_FATAL_FAILURE(StartVantu());  // no broker yet
  ASSERT_TRUE(modem_.Ring("0103 0930 5559876543 JONES MARY"));
  ASSERT_TRUE(WaitFor([&] { return Log().find("JONES MARY") != std::string::npos; })) << Log();
  // The call must be in the queue file before Vantu is stopped, because the next Vantu takes it
  // from there.
  ASSERT_TRUE(WaitFor(
      [&] { return ReadFile(root_ / "data/vantu/mqtt-queue").find("JONES MARY") != std::string::npos; }));
  kill(vantu_.pid, SIGTERM);
  ASSERT_EQ(test_support::WaitForExit(vantu_, 30), 0);

  ASSERT_TRUE(broker_.Start());
  test_support::Subscriber subscriber(broker_.Port(), "house/phone/call");
  ASSERT_TRUE(subscriber.WaitConnected());
  ASSERT_NO_FATAL_FAILURE(StartVantu());
  ASSERT_TRUE(subscriber.WaitFor("house/phone/call", 1)) << ReadFile(root_ / "vantu.err");
  EXPECT_NE(subscriber.On("house/phone/call")[0].payload.find("\"name\":\"JONES MARY\""), std::string::npos);
  // The subscriber may have its copy before Vantu has cleared the file, so this is waited for.
  ASSERT_TRUE(WaitFor([&] { return ReadFile(root_ / "data/vantu/mqtt-queue").empty(); }));

  // A clean exit says "offline" on the status topic, which a new subscriber
  // finds retained.
  kill(vantu_.pid, SIGTERM);
  ASSERT_EQ(test_support::WaitForExit(vantu_, 30), 0);
  test_support::Subscriber later(broker_.Port(), "house/phone/status", "vantu-test-later");
  ASSERT_TRUE(later.WaitFor("house/phone/status", 1));
  EXPECT_EQ(later.On("house/phone/status")[0].payload, "offline");
}

}  // namespace
