// The publisher against a real Mosquitto broker, with the tests' own
// subscriber: what arrives and where, the queue across a broker's and a
// publisher's restart, a refused login, a peer that never answers.
#include "mqtt/broker_address.h"
#include "mqtt/call_message.h"
#include "mqtt/publisher.h"
#include "tests/support/mosquitto_broker.h"
#include "tests/support/qt_loop_wait.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

namespace fs = std::filesystem;
using test_support::RunQtLoopUntil;

// The fixture holds what one test needs: its own broker, queue path and change counter. A
// publisher made by Start keeps a callback into the fixture, so it must be gone first; the tests
// hold it in a local. The broker's port can be read before the broker is started.
class PublisherBrokerTest : public ::testing::Test {
 protected:
  // The queue file lies outside any publisher, so two publishers started one after the other in
  // the same test with these options share it. The restart test rests on that.
  void SetUp() override { queuePath_ = broker_.Folder() + "/vantu-queue"; }

  mqtt::PublisherOptions Options(std::uint16_t port) const {
    mqtt::PublisherOptions options;
    options.broker = {"127.0.0.1", port};
    options.topic = "vantu";
    options.clientId = "vantu-test";
    options.queuePath = queuePath_;
    options.retainedOnConnect = {
        {"homeassistant/sensor/vantu-test/last_call/config", R"({"name":"Last call"})"}};
    return options;
  }
  std::unique_ptr<mqtt::Publisher> Start(mqtt::PublisherOptions options) {
    auto publisher = std::make_unique<mqtt::Publisher>(std::move(options), [this] { ++changes_; });
    return publisher;
  }
  // Id and name are the only parts that vary, and the name fills two fields. A test can therefore
  // rebuild the expected payload from the same arguments and compare it whole.
  static std::string Call(const std::string& id, const std::string& name) {
    return mqtt::CallJson({id, "2027-01-03", "14:05", "555-123-4567", name, name, "modem", false});
  }

  test_support::MosquittoBroker broker_;
  std::string queuePath_;
  int changes_ = 0;
};

TEST_F(PublisherBrokerTest, ACallArrivesOnceOnCallAndRetainedOnLastCallWithTheStatusOnline) {
  ASSERT_TRUE(broker_.Start());
  test_support::Subscriber subscriber(broker_.Port(), "#");
  ASSERT_TRUE(subscriber.WaitConnected());
  auto publisher = Start(Options(broker_.Port()));
  ASSERT_TRUE(RunQtLoopUntil([&] { return publisher->Connected(); })) << publisher->StatusText();
  EXPECT_EQ(publisher->StatusText(), "MQTT: connected to 127.0.0.1:" + std::to_string(broker_.Port()));
  publisher->SetRetained("calls_today", "3");

  const std::string json = Call("c1", "O\"BRIEN Zo\xc3\xab");
  publisher->PublishCall("c1", json);
  ASSERT_TRUE(RunQtLoopUntil(
      [&] { return !subscriber.On("vantu/last_call").empty() && publisher->QueuedCalls() == 0; }));
  const auto calls = subscriber.On("vantu/call");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].payload, json);
  // A broker clears the retain flag on messages to a subscription that already exists, so this
  // alone cannot show that the call is not kept. The later subscriber, which finds vantu/call
  // empty, does.
  EXPECT_FALSE(calls[0].retained);
  const QJsonObject fields = QJsonDocument::fromJson(QByteArray::fromStdString(calls[0].payload)).object();
  EXPECT_EQ(fields["name"].toString(), QString::fromUtf8("O\"BRIEN Zo\xc3\xab"));
  ASSERT_TRUE(RunQtLoopUntil([&] { return !subscriber.On("vantu/calls_today").empty(); }));
  EXPECT_EQ(subscriber.On("vantu/calls_today").back().payload, "3");
  EXPECT_EQ(subscriber.On("vantu/status").at(0).payload, "online");
  EXPECT_FALSE(subscriber.On("homeassistant/sensor/vantu-test/last_call/config").empty());
  // peek gives end of file for an empty file and also for one that could not be opened, so either
  // state of the queue passes.
  EXPECT_TRUE(std::ifstream(queuePath_).peek() == std::char_traits<char>::eof());

  // What a consumer that comes later finds kept by the broker.
  test_support::Subscriber later(broker_.Port(), "vantu/#", "vantu-test-later");
  ASSERT_TRUE(later.WaitConnected());
  ASSERT_TRUE(later.WaitFor("vantu/last_call", 1));
  ASSERT_TRUE(later.WaitFor("vantu/status", 1));  // the kept messages come in no set order
  EXPECT_TRUE(later.On("vantu/last_call")[0].retained);
  EXPECT_EQ(later.On("vantu/last_call")[0].payload, json);
  EXPECT_EQ(later.On("vantu/status").at(0).payload, "online");
  EXPECT_TRUE(later.On("vantu/call").empty());

  // A clean exit leaves "offline" behind.
  publisher.reset();
  // The later subscriber counts two messages on this topic: the kept "online" it got on
  // subscribing, then the "offline" sent as the publisher was destroyed.
  ASSERT_TRUE(later.WaitFor("vantu/status", 2));
  EXPECT_EQ(later.On("vantu/status").back().payload, "offline");
}

TEST_F(PublisherBrokerTest, CallsWhileTheBrokerIsDownArriveInOrderOnceItIsBack) {
  ASSERT_TRUE(broker_.Start());
  {
    // The subscriber's session, kept by the broker, collects the calls.
    test_support::Subscriber first(broker_.Port(), "vantu/call", "vantu-test-kept");
    // Leaving the scope drops the connection but not the session. The second subscriber takes it
    // up by using the same client id; under a new id it would miss a call delivered before it had
    // subscribed, as vantu/call is not retained.
    ASSERT_TRUE(first.WaitConnected());
  }
  auto publisher = Start(Options(broker_.Port()));
  ASSERT_TRUE(RunQtLoopUntil([&] { return publisher->Connected(); }));
  broker_.Stop();
  ASSERT_TRUE(RunQtLoopUntil([&] { return !publisher->Connected(); }));
  for (const char* id : {"q1", "q2", "q3"}) publisher->PublishCall(id, Call(id, id));
  EXPECT_EQ(publisher->QueuedCalls(), 3u);
  EXPECT_NE(publisher->StatusText().find("unreachable (retrying in"), std::string::npos)
      << publisher->StatusText();
  EXPECT_NE(publisher->StatusText().find("3 calls queued"), std::string::npos) << publisher->StatusText();

  ASSERT_TRUE(broker_.Start());
  test_support::Subscriber subscriber(broker_.Port(), "vantu/call", "vantu-test-kept");
  // The publisher comes back at its next retry, and the delay grows with each failed attempt while
  // the broker is down, so this wait has a generous limit of its own.
  ASSERT_TRUE(RunQtLoopUntil([&] { return publisher->QueuedCalls() == 0; }, 90000))
      << publisher->StatusText();
  ASSERT_TRUE(RunQtLoopUntil([&] { return subscriber.On("vantu/call").size() >= 3; }));
  const auto calls = subscriber.On("vantu/call");
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_EQ(calls[i].payload, Call("q" + std::to_string(i + 1), "q" + std::to_string(i + 1)));
}

TEST_F(PublisherBrokerTest, CallsQueuedBeforeARestartArriveAfterIt) {
  const std::uint16_t port = broker_.Port();
  {
    auto away = Start(Options(port));  // nothing listens yet
    ASSERT_TRUE(RunQtLoopUntil([&] { return away->StatusText().find("unreachable") != std::string::npos; }));
    // Once the scope ends, r1 and r2 are left to the queue file, and the next publisher has to
    // take them from there.
    away->PublishCall("r1", Call("r1", "FIRST"));
    away->PublishCall("r2", Call("r2", "SECOND"));
  }
  ASSERT_TRUE(broker_.Start());
  test_support::Subscriber subscriber(port, "vantu/call");
  ASSERT_TRUE(subscriber.WaitConnected());
  auto publisher = Start(Options(port));
  // This is checked before the Qt loop has run for the new publisher, so the two calls were read
  // from the file during construction and neither has been acknowledged yet.
  EXPECT_EQ(publisher->QueuedCalls(), 2u);
  ASSERT_TRUE(RunQtLoopUntil(
      [&] { return subscriber.On("vantu/call").size() >= 2 && publisher->QueuedCalls() == 0; }));
  EXPECT_EQ(subscriber.On("vantu/call")[0].payload, Call("r1", "FIRST"));
  EXPECT_EQ(subscriber.On("vantu/call")[1].payload, Call("r2", "SECOND"));
}

TEST_F(PublisherBrokerTest, ARefusedLoginIsShownWithTheBrokersReasonAndNothingIsLost) {
  ASSERT_TRUE(broker_.Start("allow_anonymous false\n"));
  mqtt::PublisherOptions options = Options(broker_.Port());
  options.user = "someone";
  options.password = "wrong";
  auto publisher = Start(std::move(options));
  publisher->PublishCall("x1", Call("x1", "KEPT"));
  ASSERT_TRUE(RunQtLoopUntil([&] { return publisher->StatusText().find("refused") != std::string::npos; }));
  EXPECT_NE(publisher->StatusText().find("not authorised"), std::string::npos) << publisher->StatusText();
  // A refusal is not final: the publisher goes on trying, and the call stays in the queue.
  EXPECT_NE(publisher->StatusText().find("retrying in"), std::string::npos) << publisher->StatusText();
  EXPECT_EQ(publisher->QueuedCalls(), 1u);
}

TEST_F(PublisherBrokerTest, APeerThatNeverAnswersIsDroppedAndRetried) {
  // A plain listening socket: the connection is taken, no answer ever comes.
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Value initialisation leaves sin_port zero, which asks the kernel for a free port; getsockname
  // below reads back the one it chose.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // The kernel completes connections for a listening socket, up to its backlog, without any accept
  // call. The publisher therefore gets a TCP connection and waits for an MQTT answer that does not
  // come, until answerTimeoutMs ends the wait.
  ASSERT_EQ(listen(listener, 8), 0);
  socklen_t length = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  mqtt::PublisherOptions options = Options(ntohs(address.sin_port));
  options.answerTimeoutMs = 300;
  auto publisher = Start(std::move(options));
  EXPECT_NE(publisher->StatusText().find("connecting"), std::string::npos) << publisher->StatusText();
  ASSERT_TRUE(
      RunQtLoopUntil([&] { return publisher->StatusText().find("unreachable") != std::string::npos; }));
  EXPECT_NE(publisher->StatusText().find("retrying in 1 s"), std::string::npos) << publisher->StatusText();
  // The delay grows at each attempt that fails.
  ASSERT_TRUE(
      RunQtLoopUntil([&] { return publisher->StatusText().find("retrying in 2 s") != std::string::npos; }));
  close(listener);
}

// A test CA, a broker certificate it signed for "localhost", and a password
// file made by mosquitto_passwd, all in folder.
bool MakeTlsFiles(const std::string& folder) {
  std::ofstream(folder + "/san.ext") << "subjectAltName=DNS:localhost\n";
  const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
  // The && chain stops at the first command that fails. other-ca signs nothing the broker uses; it
  // serves as the wrong CA. -nodes leaves the keys without a passphrase, so nothing prompts for
  // one. Inside the shell's single quotes the password is pa"ss word, quote and space included.
  const std::string commands =
      "cd '" + folder + "' && openssl req -x509" + ec +
      " -keyout ca.key -out ca.crt -days 2 -subj /CN=VantuTestCA &&"
      " openssl req" +
      ec +
      " -keyout other-ca.key -x509 -out other-ca.crt -days 2 -subj /CN=Other &&"
      " openssl req" +
      ec +
      " -keyout server.key -out server.csr -subj /CN=localhost &&"
      " openssl x509 -req -in server.csr -CA ca.crt -CAkey ca.key -CAcreateserial"
      " -out server.crt -days 2 -extfile san.ext &&"
      " mosquitto_passwd -c -b passwords vantu 'pa\"ss word' && chmod 644 server.key passwords";
  // The parentheses put the whole chain under one redirection. The shell opens tls.out before the
  // cd runs, so the output lands in the test's working directory and not in folder.
  return std::system(("(" + commands + ") >tls.out 2>&1").c_str()) == 0;
}

TEST_F(PublisherBrokerTest, TlsWithATestCaAndALoginDeliversCallsAndRefusesAWrongPasswordOrCa) {
  const std::string folder = broker_.Folder();
  ASSERT_TRUE(MakeTlsFiles(folder)) << folder;
  ASSERT_TRUE(broker_.Start("cafile " + folder + "/ca.crt\ncertfile " + folder + "/server.crt\nkeyfile " +
                            folder + "/server.key\nallow_anonymous false\npassword_file " + folder +
                            "/passwords\n"));
  auto options = [&](const std::string& password, const std::string& ca) {
    mqtt::PublisherOptions o = Options(broker_.Port());
    o.broker.host = "localhost";
    o.user = "vantu";
    o.password = password;
    o.caFile = folder + "/" + ca;
    return o;
  };
  {
    auto publisher = Start(options("pa\"ss word", "ca.crt"));
    ASSERT_TRUE(RunQtLoopUntil([&] { return publisher->Connected(); })) << publisher->StatusText();
    publisher->PublishCall("t1", Call("t1", "OVER TLS"));
    ASSERT_TRUE(RunQtLoopUntil([&] { return publisher->QueuedCalls() == 0; }));  // acknowledged
  }
  {
    // With the right CA and a wrong password the TLS handshake succeeds, so the refusal comes from
    // the broker's login check.
    auto wrong = Start(options("guess", "ca.crt"));
    ASSERT_TRUE(RunQtLoopUntil([&] {
      return wrong->StatusText().find("not authorised") != std::string::npos;
    })) << wrong->StatusText();
  }
  // With the right password and a wrong CA the broker's certificate does not verify, so it never
  // comes to an MQTT login.
  auto untrusted = Start(options("pa\"ss word", "other-ca.crt"));
  ASSERT_TRUE(RunQtLoopUntil([&] {
    return untrusted->StatusText().find("retrying in") != std::string::npos;
  })) << untrusted->StatusText();
  EXPECT_FALSE(untrusted->Connected());
}

}  // namespace

int main(int argc, char** argv) {
  // Qt's event loop, which the waits in these tests turn, needs a QCoreApplication that exists
  // before the first test and outlives the last.
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
