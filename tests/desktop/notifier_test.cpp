// The notifications against a real bus: a dbus-daemon of the test's own and a
// notification server of the test's own on it, which records each call.
#include "desktop/notifier.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QThread>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "tests/support/child_process.h"

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";

// Runs the Qt event loop until done holds, and returns false once the limit has passed. Bus
// traffic is handled in here, so a test has to wait through this and not by sleeping. A condition
// that is never true turns it into a fixed wait.
bool SpinUntil(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(2);
  }
  return true;
}

// Answers GetCapabilities with its capabilities and Notify with a new id,
// keeping each Notify's arguments.
class NotificationServer : public QDBusVirtualObject {
 public:
  QStringList capabilities;
  std::vector<QList<QVariant>> notifies;
  int capabilityQuestions = 0;

  QString introspect(const QString&) const override { return {}; }
  // Returning true marks the message as handled; false leaves any other member to QtDBus.
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.member() == "GetCapabilities") {
      ++capabilityQuestions;
      connection.send(message.createReply(QVariant(capabilities)));
      return true;
    }
    if (message.member() == "Notify") {
      notifies.push_back(message.arguments());
      // The call is stored before the reply is built, so the first Notify gets 100 + 1 = 101, the
      // id that the tests use in their signals. Clearing the list starts the ids again.
      connection.send(message.createReply(QVariant(static_cast<uint>(100 + notifies.size()))));
      return true;
    }
    return false;
  }
};

// One bus for the whole program: Qt opens the session bus once.
class PrivateBus : public testing::Environment {
 public:
  static inline std::string address;
  void SetUp() override {
    char pattern[] = "/tmp/vantu-bus-XXXXXX";
    dir_ = mkdtemp(pattern);
    // With --nofork the daemon stays the child that Stop ends, and it prints its address on
    // standard output, where it is read below. If it cannot be started the address stays empty and
    // the tests are skipped.
    daemon_ = test_support::Spawn(
        {"dbus-daemon", "--session", "--nofork", "--print-address=1", "--address=unix:dir=" + dir_}, {},
        false);
    if (daemon_.pid > 0) address = test_support::ReadOutput(daemon_, true, 20);
    while (!address.empty() && (address.back() == '\n')) address.pop_back();
    // Set before the first test runs, so the session bus that Qt opens later is this one.
    if (!address.empty()) setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  }
  void TearDown() override {
    test_support::Stop(daemon_);
    std::filesystem::remove_all(dir_);
  }

 private:
  std::string dir_;
  test_support::Child daemon_;
};

// Registered while globals are initialised, before the tests start. Googletest takes ownership of
// the object.
const auto* const kBus = testing::AddGlobalTestEnvironment(new PrivateBus);

class NotifierTest : public testing::Test {
 protected:
  void SetUp() override {
    if (PrivateBus::address.empty()) GTEST_SKIP() << "no dbus-daemon (scripts/setup-deps test installs it)";
    // The server has a connection of its own under its own name, so that its messages really
    // travel over the bus.
    serverBus_ = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(QString::fromStdString(PrivateBus::address), "server"));
    ASSERT_TRUE(serverBus_->isConnected());
    ASSERT_TRUE(serverBus_->registerService(kService));
    ASSERT_TRUE(serverBus_->registerVirtualObject(kPath, &server_));
  }
  void TearDown() override {
    // TearDown also runs after a skipped SetUp, and then there is no connection to undo.
    if (!serverBus_) return;
    serverBus_->unregisterObject(kPath);
    serverBus_->unregisterService(kService);
    // Dropping the name lets the next test open a new connection under it.
    QDBusConnection::disconnectFromBus("server");
  }

  // Plays the user's click: the signal carries the notice id and the key of the action. The
  // service name doubles as the interface name.
  void Invoke(uint id, const QString& action) {
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kService, "ActionInvoked");
    signal << id << action;
    serverBus_->send(signal);
  }

  NotificationServer server_;
  std::unique_ptr<QDBusConnection> serverBus_;
};

TEST_F(NotifierTest, CallIsShownWithNameNumberIconAndADialBackThatDialsItsRow) {
  server_.capabilities = {"body", "actions"};
  std::vector<std::string> dialed;
  desktop::Notifier notifier([&](const std::string& row) { dialed.push_back(row); });
  notifier.start();
  ASSERT_TRUE(SpinUntil([&] { return notifier.serviceFound(); }));

  const std::string row = "12/23/26\t11:45 pm\t212-555-0142\tSMITH JOHN";
  notifier.announce("Vantu - HOME.LOG", {"SMITH JOHN", "212-555-0142\n12/23/26 11:45 pm"}, row);
  ASSERT_TRUE(SpinUntil([&] { return server_.notifies.size() == 1; }));
  const QList<QVariant>& args = server_.notifies[0];
  // Asserted because the checks below index up to argument 7.
  ASSERT_EQ(args.size(), 8);
  EXPECT_EQ(args[0].toString(), "Vantu - HOME.LOG");  // two Vantus tell themselves apart
  // 0 says that the notice replaces no earlier one; the -1 further down leaves its duration to the
  // server.
  EXPECT_EQ(args[1].toUInt(), 0u);
  EXPECT_EQ(args[2].toString(), "vantu");
  EXPECT_EQ(args[3].toString(), "SMITH JOHN");
  EXPECT_EQ(args[4].toString(), "212-555-0142\n12/23/26 11:45 pm");
  // Actions come as pairs of a key and a label. The key is what comes back in ActionInvoked.
  EXPECT_EQ(args[5].toStringList(), (QStringList{"dial-back", "Dial back"}));
  EXPECT_EQ(args[7].toInt(), -1);

  // Only the action of a notice of ours, and only "Dial back", dials.
  Invoke(101, "default");
  Invoke(999, "dial-back");
  Invoke(101, "dial-back");
  // Signals of one sender arrive in order, so once the third has dialed, the two before it have
  // been handled without dialing.
  ASSERT_TRUE(SpinUntil([&] { return !dialed.empty(); }));
  Invoke(101, "dial-back");  // a second choice of the same notice is no second dial
  // A dial that must not happen cannot be waited for, so the test gives it 300 ms to show up.
  SpinUntil([] { return false; }, std::chrono::milliseconds(300));
  EXPECT_EQ(dialed, std::vector<std::string>{row});
}

TEST_F(NotifierTest, DialBackIsOfferedOnlyWhereTheServerShowsActionsAndTheRowDials) {
  struct Case {
    QStringList capabilities;
    std::string row;
  };
  // Each case lacks one of the two conditions: the first has a row but a server without actions,
  // the second such a server but no row.
  for (const Case& c : {Case{{"body"}, "12/23/26\t11:45 pm\t555-0142\tX"}, Case{{"body", "actions"}, ""}}) {
    server_.capabilities = c.capabilities;
    // Emptied so that the wait for one notice below counts this case's own.
    server_.notifies.clear();
    desktop::Notifier notifier([](const std::string&) {});
    notifier.start();
    ASSERT_TRUE(SpinUntil([&] { return notifier.serviceFound(); }));
    notifier.announce("Vantu", {"X", "555-0142"}, c.row);
    ASSERT_TRUE(SpinUntil([&] { return server_.notifies.size() == 1; }));
    EXPECT_TRUE(server_.notifies[0][5].toStringList().isEmpty()) << c.capabilities.join(",").toStdString();
  }
}

TEST_F(NotifierTest, MessagesOfTheProgramAreShownWithTheirTextEscaped) {
  server_.capabilities = {"body", "body-markup"};
  desktop::Notifier notifier([](const std::string&) {});
  notifier.start();
  // Sent without waiting for the service to be found, so the notifier has to hold the message
  // until it can be delivered.
  notifier.tell("Vantu", "Vantu", "Could not open COM Port <COM1>");
  ASSERT_TRUE(SpinUntil([&] { return server_.notifies.size() == 1; }));
  EXPECT_EQ(server_.notifies[0][3].toString(), "Vantu");
  EXPECT_EQ(server_.notifies[0][4].toString(), "Could not open COM Port &lt;COM1&gt;");
}

TEST_F(NotifierTest, SessionWithoutABusSendsNothingAndStartsNoBus) {
  const std::string saved = PrivateBus::address;
  char pattern[] = "/tmp/vantu-nobus-XXXXXX";
  const std::string runtime = mkdtemp(pattern);
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  const char* oldRuntime = std::getenv("XDG_RUNTIME_DIR");
  // Copied, because the setenv below may invalidate the pointer from getenv. Unset and empty are
  // treated alike when the value is put back.
  const std::string keptRuntime = oldRuntime ? oldRuntime : "";
  // An empty runtime folder means that no bus socket can be found there either.
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  EXPECT_FALSE(desktop::SessionBusNamed());

  server_.capabilities = {"body", "actions"};
  desktop::Notifier notifier([](const std::string&) {});
  notifier.start();
  notifier.announce("Vantu", {"X", "555-0142"}, "");
  SpinUntil([] { return false; }, std::chrono::milliseconds(300));
  EXPECT_FALSE(notifier.serviceFound());
  EXPECT_TRUE(server_.notifies.empty());
  // The server is still up on the test's bus, so zero questions shows that the notifier did not
  // reach it by another way.
  EXPECT_EQ(server_.capabilityQuestions, 0);

  // The environment belongs to the whole process and later tests need the bus again. The checks
  // above are EXPECT, which carry on after a failure; an ASSERT among them would skip this.
  setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
  if (keptRuntime.empty())
    unsetenv("XDG_RUNTIME_DIR");
  else
    setenv("XDG_RUNTIME_DIR", keptRuntime.c_str(), 1);
  std::filesystem::remove_all(runtime);
}

}  // namespace
