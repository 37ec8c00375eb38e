// Vantu's NCID server and client over real loopback sockets in this process,
// against a test client and a test server written here from NCID's protocol:
// the greeting, the log, a call, a disconnect and reconnect, a stalled
// client, garbage. Ports are the system's pick, never fixed ones.
#include "network/ncid_client.h"
#include "network/ncid_server.h"
#include "tests/support/qt_loop_wait.h"
#include "version/vantu_version.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace network {
namespace {

using namespace std::string_literals;

// The server's greeting: one literal, the version joined to its text.
constexpr const char* kGreeting = "200 Server: Vantu " VANTU_VERSION;

// Runs the event loop for a fixed time, with no condition to end it sooner. It serves where a test
// must show that something does not happen, or where the other side has to read something and
// gives no sign of having done so.
void Settle(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
}

// Gives back just the lines that are complete. Text after the last "\r\n" is left out, so "a\r\nb"
// yields "a" alone and a test never compares a line that is still arriving.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// The line and mesg already hold "-" and "NONE", the values FormatCallLine writes for empty ones,
// so a call made here formats the same as one that came over the wire. The time can be changed to
// tell rows apart.
NcidCall Call(const std::string& number, const std::string& name, const std::string& time = "1930") {
  return NcidCall{"12252026", time, "-", number, "NONE", name};
}

// Wraps a call as a log row; the message half stays empty.
LoggedRow Logged(const NcidCall& call, LoggedRow::Kind kind = LoggedRow::Kind::kCall) {
  return {kind, call, {}};
}

// An NCID client as the protocol describes one: it reads lines.
class TestClient {
 public:
  explicit TestClient(std::uint16_t port) {
    // Connected before connectToHost, so no data can arrive unheard. Bytes are gathered as they
    // come, and a read may end in the middle of a line.
    QObject::connect(&socket_, &QTcpSocket::readyRead, &socket_,
                     [this] { text_ += socket_.readAll().toStdString(); });
    // Returns at once. The connect goes ahead only while the event loop runs, which is why tests
    // wait with RunQtLoopUntil before they look at anything.
    socket_.connectToHost(QHostAddress::LocalHost, port);
  }
  std::vector<std::string> Lines() const { return SplitLines(text_); }
  // Matches a whole line, not a part of one.
  bool Has(const std::string& line) const {
    for (const std::string& l : Lines())
      if (l == line) return true;
    return false;
  }
  // May be called straight after construction: Qt holds the bytes until the connection is up and
  // then sends them.
  void Send(const std::string& bytes) { socket_.write(bytes.data(), static_cast<qint64>(bytes.size())); }
  // The connect starts in the constructor, so this state means that the connection failed or has
  // ended.
  bool Closed() const { return socket_.state() == QAbstractSocket::UnconnectedState; }
  QTcpSocket& Socket() { return socket_; }

 private:
  QTcpSocket socket_;
  std::string text_;
};

// A client that connects and never reads, with a tiny receive buffer (set
// before the connect, so the kernel does not grow it).
class StalledClient {
 public:
  explicit StalledClient(std::uint16_t port) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    const int size = 2048;
    // The buffer has to fill for the test to work. With a large one the kernel would go on taking
    // bytes for this client, and the server would see no difference between it and one that reads.
    setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A blocking connect, though the server runs on this same thread: the kernel completes it from
    // the listen queue before the server accepts. The result is kept for the test to assert on, as
    // a constructor returns nothing.
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~StalledClient() { close(fd_); }
  bool connected_ = false;

 private:
  int fd_;
};

class NcidServerTest : public ::testing::Test {
 protected:
  // Listen gives an empty text on success and the reason otherwise. Port 0 lets the system choose,
  // so Port() has to be asked afterwards. A fatal failure here keeps the test's body from running.
  void SetUp() override { ASSERT_EQ(server_.Listen("127.0.0.1", 0), ""); }
  // Declared before server_, whose callback reads it, so it is built first and destroyed last.
  std::vector<LoggedRow> history_ = {Logged(Call("4075551212", "JOHN DOE", "0900")),
                                     Logged(Call("PRIVATE", "PRIVATE", "1000"))};
  // Hands over a copy of history_ as it is when the server asks, so a test can change the log
  // between one client and the next.
  NcidServer server_{[this] { return history_; }};
};

TEST_F(NcidServerTest, GreetsSendsTheLogThenEachCallToEveryClient) {
  TestClient first(server_.Port()), second(server_.Port());
  // Two lines of greeting, one for each logged call, then two that close the startup: six in all.
  // Other tests in this fixture count from that six.
  const std::vector<std::string> startup = {
      kGreeting,
      "210 API 1.5 Feature Set 1",
      "CIDLOG: *DATE*12252026*TIME*0900*LINE*-*NMBR*4075551212*MESG*NONE*NAME*JOHN DOE*",
      "CIDLOG: *DATE*12252026*TIME*1000*LINE*-*NMBR*PRIVATE*MESG*NONE*NAME*PRIVATE*",
      "250 End of call log",
      "300 End of connection startup"};
  ASSERT_TRUE(
      test_support::RunQtLoopUntil([&] { return first.Lines().size() == 6 && second.Lines().size() == 6; }));
  EXPECT_EQ(first.Lines(), startup);
  EXPECT_EQ(server_.ClientCount(), 2u);

  server_.Announce(Call("OUT-OF-AREA", "OUT-OF-AREA"));
  const std::string cid = "CID: *DATE*12252026*TIME*1930*LINE*-*NMBR*OUT-OF-AREA*MESG*NONE*NAME*OUT-OF-AREA*";
  // Exact text in both clients, so the call went out to each and not just to the one that
  // connected first.
  ASSERT_TRUE(test_support::RunQtLoopUntil([&] { return first.Has(cid) && second.Has(cid); }));

  // A client that leaves is sent to until a write fails, then forgotten; the
  // others go on.
  second.Socket().disconnectFromHost();
  // The condition itself announces a call at each try, since it takes a write to find out that the
  // peer has gone. How many calls go out is therefore not fixed.
  ASSERT_TRUE(test_support::RunQtLoopUntil([&] {
    server_.Announce(Call("5551776", "SEVEN"));
    return server_.ClientCount() == 1;
  }));
  // For that reason only the last line is compared, not the number of lines.
  ASSERT_TRUE(test_support::RunQtLoopUntil(
      [&] { return first.Lines().back() == FormatCallLine("CID", Call("5551776", "SEVEN")); }));
}

TEST_F(NcidServerTest, SendsOnlyTheMostRecentCallsOfALongLogAndSaysWhenItIsEmpty) {
  history_.clear();
  // Each number is its own, 1000000 to 1000249, so the lines received tell exactly which part of
  // the log was sent.
  for (int i = 0; i < 250; ++i) history_.push_back(Logged(Call(std::to_string(1000000 + i), "N")));
  TestClient client(server_.Port());
  ASSERT_TRUE(test_support::RunQtLoopUntil([&] { return client.Has("300 End of connection startup"); }));
  const std::vector<std::string> lines = client.Lines();
  // Greeting and API line, the bounded log, then the end of the log and of the startup.
  ASSERT_EQ(lines.size(), 2 + kMaxHistoryCalls + 2);
  // The oldest row sent is the one kMaxHistoryCalls from the end, and it comes first: the log is
  // cut at its old end and keeps its order.
  EXPECT_EQ(lines[2], FormatCallLine("CIDLOG", history_[250 - kMaxHistoryCalls].call));
  EXPECT_EQ(lines[2 + kMaxHistoryCalls - 1], FormatCallLine("CIDLOG", history_.back().call));

  history_.clear();
  TestClient late(server_.Port());
  ASSERT_TRUE(test_support::RunQtLoopUntil([&] { return late.Has("300 End of connection startup"); }));
  // An empty log is announced with 252 in place of 250, so a client can tell it from a log that
  // was sent.
  EXPECT_TRUE(late.Has("252 Call log empty"));
}

TEST_F(NcidServerTest, TheLogGoesOutWithEachRowsKind) {
  // One row of each kind, mixed, to show that order is kept across kinds and that rows are not
  // sorted into groups. The message uses dashes, which go out as they are.
  history_ = {Logged(Call("8005551212", "SPAM", "0900"), LoggedRow::Kind::kHungUp),
              {LoggedRow::Kind::kMessage, {}, {"Food Ready", "-", "-", "-", "-", "-", "-"}},
              Logged(Call("4075551212", "JOHN DOE", "1000"))};
  TestClient client(server_.Port());
  ASSERT_TRUE(test_support::RunQtLoopUntil([&] { return client.Has("300 End of connection startup"); }));
  const std::vector<std::string> lines = client.Lines();
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[2], "HUPLOG: *DATE*12252026*TIME*0900*LINE*-*NMBR*8005551212*MESG*NONE*NAME*SPAM*");
  EXPECT_EQ(lines[3], "MSGLOG: Food Ready ***DATE*-*TIME*-*NAME*-*NMBR*-*LINE*-*MTYPE*-*");
  EXPECT_EQ(lines[4], "CIDLOG: *DATE*12252026*TIME*1000*LINE*-*NMBR*4075551212*MESG*NONE*NAME*JOHN DOE*");
  EXPECT_EQ(lines[5], "250 End of call log");
}

// NCID's clients send their HELLO lines at once on connect, before the
// greeting reaches them; a no_log holds for that connection only.
TEST_F(NcidServerTest, HelloLinesSentAtConnectNameTheClientAndCanLeaveOutTheLog) {
  TestClient module(server_.Port());
  // Bare line feeds end these lines; the test that relays a call uses "\r\n". The server has to
  // accept both.
  module.Send("HELLO: IDENT: client ncid 1.16\nHELLO: CMD: no_log\n");
  ASSERT_TRUE(test_support::RunQtLoopUntil([&] { return server_.ClientCount() == 1; }));
  // Announced while the startup may still be held back for HELLO lines. The call must be neither
  // lost nor sent ahead of the greeting, and must not arrive twice: the five lines below allow it
  // one place, the last.
  server_.Announce(Call("5551776", "DURING THE WAIT"));
  ASSERT_TRUE(test_support::RunQtLoopUntil([&] { return module.Lines().size() == 5; }));
  EXPECT_EQ(module.Lines(),
            (std::vector<std::string>{kGreeting, std::string(kApiLine), "251 Call log not sent",
                                      "300 End of connection startup",
                                      FormatCallLine("CID", Call("5551776", "DURING THE WAIT"))}));
  EXPECT_EQ(server_.ClientIdents(), std::vector<std::string>{"client ncid 1.16"});

  // Sends no HELLO at all, so its startup shows that the server does not wait for ever, and that
  // the first client's no_log did not carry over.
  TestClient window(server_.Port());
  ASSERT_TRUE(test_support::RunQtLoopUntil([&] { return window.Has("300 End of connection startup"); }));
  EXPECT_TRUE(window.Has("250 End of call log"));
  EXPECT_EQ(window.Lines().size(), 6u);
  // The idents stand in the order of connecting, with an empty text for a client that gave none.
  EXPECT_EQ(server_.ClientIdents(), (std::vector<std::string>{"client ncid 1.16", ""}));

  // Once the log has gone, HELLO lines are lines like any other.
  window.Send("HELLO: IDENT: late\r\nHELLO: CMD: no_log\r\n");
  // Nothing should happen, so there is nothing to wait for but time. Six lines and an unchanged
  // ident afterwards mean that the late lines were not acted on.
  Settle(300);
  EXPECT_EQ(server_.ClientIdents(), (std::vector<std::string>{"client ncid 1.16", ""}));
  EXPECT_EQ(window.Lines().size(), 6u);
}

// As NCID's document shows a timer sending a message: HELLO lines, a line
// of another kind, and the sending side closed. Neither waits out the time
// for more HELLO lines, and an endless stream of them is bounded.
TEST_F(NcidServerTest, AnotherLineOrAClosedSideEndsTheWaitForHelloLines) {
  TestClient timer(server_.Port());
  timer.Send("HELLO: IDENT: client food timer 1.1\nHELLO: CMD: no_log\nMSG: Food Ready\n");
  // Waits until Qt has handed its bytes to the kernel; shutting the sending side earlier would cut
  // off lines still in Qt's buffer. The shutdown goes to the raw descriptor because the client
  // must still be able to read the startup.
  ASSERT_TRUE(test_support::RunQtLoopUntil([&] { return timer.Socket().bytesToWrite() == 0; }));
  ::shutdown(static_cast<int>(timer.Socket().socketDescriptor()), SHUT_WR);
  TestClient flood(server_.Port());
  // A hundred HELLO lines and no line of another kind: if each one prolonged the wait, the startup
  // would be put off as long as they came.
  for (int i = 0; i < 100; ++i) flood.Send("HELLO: IDENT: again\n");
  ASSERT_TRUE(test_support::RunQtLoopUntil([&] {
    return timer.Has("300 End of connection startup") && flood.Has("300 End of connection startup");
  }));
  EXPECT_TRUE(timer.Has("251 Call log not sent"));
  EXPECT_TRUE(flood.Has("250 End of call log"));
  // The ident was taken from the flood as well, so bounding the wait did not mean ignoring its
  // lines.
  EXPECT_EQ(server_.ClientIdents().back(), "again");
}

// A message from one screen reaches every screen, the sender's too, and
// Vantu; a client that floods is cut off at the bound for the minute.
TEST(NcidServerMessageTest, AClientsMessageGoesToEveryClientAndToVantu) {
  // Pairs of the message's text and the name of its sender, as Vantu would be told them.
  std::vector<std::pair<std::string, std::string>> heard;
  NcidServer server(
      [] { return std::vector<LoggedRow>{}; }, {},
      [&heard](const NcidMessage& m, const std::string& from) { heard.emplace_back(m.text, from); });
  ASSERT_EQ(server.Listen("127.0.0.1", 0), "");
  TestClient sender(server.Port()), other(server.Port());
  sender.Send("HELLO: IDENT: client food timer 1.1\nHELLO: CMD: no_log\nMSG: Food Ready\n");
  // Both come to five lines by different ways: the sender asked for no log and got 251, the other
  // got 252 for an empty one. Each then has the greeting, the API line, the end of the startup and
  // the message.
  ASSERT_TRUE(test_support::RunQtLoopUntil(
      [&] { return sender.Lines().size() == 5 && other.Lines().size() == 5 && heard.size() == 1; }));
  for (const TestClient* client : {&sender, &other}) {
    const std::string line = client->Lines().back();
    // The first 24 characters reach just past "DATE*" and the last 50 begin at "*NAME*". The date
    // and time between them are left unchecked.
    EXPECT_EQ(line.substr(0, 24), "MSG: Food Ready ***DATE*") << line;
    EXPECT_EQ(line.substr(line.size() - 50), "*NAME*NO NAME*NMBR*NO-NUMBER*LINE*NO-LINE*MTYPE*-*") << line;
  }
  EXPECT_EQ(heard[0], (std::pair<std::string, std::string>{"Food Ready", "client food timer 1.1"}));

  // Three times the bound, numbered from 0, so both how many got through and which ones can be
  // checked.
  for (int i = 0; i < 3 * kMaxMessagesPerMinute; ++i) other.Send("MSG: spam " + std::to_string(i) + "\r\n");
  // Two messages without text. They must not reach anyone, whatever the count for the minute
  // stands at.
  other.Send("MSG:\r\nMSG: ###DATE*1*\r\n");
  // The 1 is "Food Ready". It came from the other client, and a full kMaxMessagesPerMinute still
  // fits beside it, so one client's messages do not count against another's.
  ASSERT_TRUE(test_support::RunQtLoopUntil(
      [&] { return heard.size() == 1 + static_cast<std::size_t>(kMaxMessagesPerMinute); }));
  // Leaves time for a message past the bound to come through; the count is then checked again.
  Settle(300);
  EXPECT_EQ(heard.size(), 1 + static_cast<std::size_t>(kMaxMessagesPerMinute));
  // The first ones are kept and the later ones dropped: numbered from 0, the last accepted is the
  // bound less one.
  EXPECT_EQ(heard.back().first, "spam " + std::to_string(kMaxMessagesPerMinute - 1));
  EXPECT_EQ(heard.back().second, "127.0.0.1") << "no ident: its address";
  // The five lines it had, and one for each message let through: what is refused to Vantu is not
  // passed on to the clients either.
  EXPECT_EQ(sender.Lines().size(), 5u + kMaxMessagesPerMinute);
}

TEST_F(NcidServerTest, DropsAStalledClientWhileTheOthersGetEveryCall) {
  StalledClient stalled(server_.Port());
  ASSERT_TRUE(stalled.connected_);
  TestClient reader(server_.Port());
  ASSERT_TRUE(test_support::RunQtLoopUntil(
      [&] { return server_.ClientCount() == 2 && reader.Has("300 End of connection startup"); }));
  // Long lines fill the stalled client's buffers with fewer calls.
  const std::string name(60, 'N');
  int sent = 0;
  // Batches that a reading client keeps up with; the stalled one falls behind.
  for (int batch = 0; batch < 60 && server_.ClientCount() == 2; ++batch) {
    // sent makes each number different and is also the count the reader must reach.
    for (int i = 0; i < 100; ++i, ++sent) server_.Announce(Call(std::to_string(2000000 + sent), name));
    // Waits for the reader after every batch, six startup lines and every call so far. Without
    // this pause the reader could fall behind too and be dropped for it, and the test would not
    // tell the two apart.
    ASSERT_TRUE(test_support::RunQtLoopUntil(
        [&] { return reader.Lines().size() == static_cast<std::size_t>(6 + sent); }));
  }
  // The drop may come only after the last batch, so the loop above ending is not yet the proof.
  ASSERT_TRUE(test_support::RunQtLoopUntil([&] { return server_.ClientCount() == 1; }))
      << "sent " << sent << " calls";
  EXPECT_EQ(reader.Lines().back(), FormatCallLine("CID", Call(std::to_string(2000000 + sent - 1), name)));
}

TEST_F(NcidServerTest, GarbageAndGatewayLinesFromClientsChangeNothing) {
  TestClient rogue(server_.Port()), watcher(server_.Port());
  ASSERT_TRUE(test_support::RunQtLoopUntil([&] { return watcher.Has("300 End of connection startup"); }));
  std::string junk;
  // All 256 byte values, line feed and carriage return among them, so the junk falls into more
  // than one line by itself.
  for (int i = 0; i < 256; ++i) junk += static_cast<char>(i);
  // The 200000 characters make one line far longer than any real one. After it the server must
  // still find where the next line begins.
  rogue.Send(junk + "\n" + std::string(200000, 'x') + "\r\n");
  rogue.Send("CALL: ###DATE05111525...LINE1122...NMBR14075555000...NAMEJohn+++\r\n");
  // A false call in perfect form. A server that passed on what clients send would show it to every
  // screen.
  rogue.Send("CID: *DATE*12252026*TIME*1930*LINE*-*NMBR*666*MESG*NONE*NAME*FAKE*\r\nOUT: *NMBR*1*\r\n");
  Settle(300);
  server_.Announce(Call("5551776", "REAL"));
  // Six startup lines and one call make seven. An eighth would mean that the false call went
  // round, and the rogue having seven shows that it was not cut off for its garbage.
  ASSERT_TRUE(
      test_support::RunQtLoopUntil([&] { return watcher.Lines().size() == 7 && rogue.Lines().size() == 7; }));
  EXPECT_EQ(watcher.Lines().back(), FormatCallLine("CID", Call("5551776", "REAL")));
}

// The bound never turns a newcomer away: the oldest connection of the
// address holding the most gives way (here every one is loopback).
TEST_F(NcidServerTest, ANewConnectionIsServedOnceTheBoundIsReached) {
  std::vector<std::unique_ptr<TestClient>> clients;
  for (std::size_t i = 0; i < kMaxClients; ++i) {
    clients.push_back(std::make_unique<TestClient>(server_.Port()));
    // Waits for each client before the next connects, so clients[0] is known to be the oldest.
    ASSERT_TRUE(test_support::RunQtLoopUntil([&] { return server_.ClientCount() == i + 1; }));
  }
  TestClient late(server_.Port());
  ASSERT_TRUE(test_support::RunQtLoopUntil([&] { return late.Has("300 End of connection startup"); }));
  // The one that gives way has its connection closed, and is not merely left out of later calls.
  ASSERT_TRUE(test_support::RunQtLoopUntil([&] { return clients.front()->Closed(); }));
  EXPECT_EQ(server_.ClientCount(), kMaxClients);
  // Starts at 1: only the oldest had to go.
  for (std::size_t i = 1; i < kMaxClients; ++i) EXPECT_FALSE(clients[i]->Closed()) << i;
}

// A raw client: connects, then ends as told at once.
int ConnectRaw(std::uint16_t port) {
  // The caller owns the descriptor and must close it. A failed connect is reported by EXPECT,
  // which does not stop the test, and the descriptor is returned all the same.
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  return fd;
}

void Reset(int fd) {
  // Linger on with a time of zero makes close() reset the connection at once in place of the usual
  // orderly end, so the server meets an error and not an end of data.
  const linger now{1, 0};
  setsockopt(fd, SOL_SOCKET, SO_LINGER, &now, sizeof now);
  close(fd);
}

// A port scan: clients that close or reset at once, while calls go out.
// Writing to them must fail quietly (SIGPIPE is left at its default here,
// which ends the process).
TEST_F(NcidServerTest, ClientsThatCloseOrResetAtOnceDoNotEndVantu) {
  TestClient watcher(server_.Port());
  ASSERT_TRUE(test_support::RunQtLoopUntil([&] { return watcher.Has("300 End of connection startup"); }));
  for (int round = 0; round < 20; ++round) {
    const int closing = ConnectRaw(server_.Port()), resetting = ConnectRaw(server_.Port());
    // Gives the server time to accept both before they end; otherwise they might be gone before it
    // had ever seen them.
    Settle(20);
    close(closing);
    Reset(resetting);
    // Several calls with pauses, because the first write to a closed peer often succeeds and only
    // draws a reset. It is a later write that fails, and that one would raise SIGPIPE.
    for (int i = 0; i < 3; ++i) {
      server_.Announce(Call(std::to_string(3000000 + round), "SCAN"));
      Settle(5);
    }
  }
  // Announces until the dead clients have been found out. One left over is the watcher, so it was
  // not dropped along with them.
  ASSERT_TRUE(test_support::RunQtLoopUntil([&] {
    server_.Announce(Call("5551776", "AFTER"));
    return server_.ClientCount() == 1;
  }));
  ASSERT_TRUE(test_support::RunQtLoopUntil(
      [&] { return watcher.Lines().back() == FormatCallLine("CID", Call("5551776", "AFTER")); }));
}

// A client that closes only its sending side (nc -N) still reads: it gets
// the greeting and each call until it closes for good.
TEST_F(NcidServerTest, AClientThatClosesOnlyItsSendingSideKeepsGettingCalls) {
  const int fd = ConnectRaw(server_.Port());
  shutdown(fd, SHUT_WR);
  std::string got;
  // Reads what is there and returns. The server lives on this same thread, so a recv that waited
  // would stop the very code it was waiting for.
  const auto readSome = [&] {
    char buffer[4096];
    for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;)
      got.append(buffer, static_cast<std::size_t>(n));
  };
  ASSERT_TRUE(test_support::RunQtLoopUntil([&] {
    readSome();
    return got.find("300 End of connection startup\r\n") != std::string::npos;
  }));
  // Time for the server to notice the end of the client's data. If it took that for a goodbye, the
  // calls below would not arrive.
  Settle(100);
  for (int i = 0; i < 3; ++i) server_.Announce(Call(std::to_string(4000000 + i), "HALF"));
  const std::string last = FormatCallLine("CID", Call("4000002", "HALF")) + "\r\n";
  ASSERT_TRUE(test_support::RunQtLoopUntil([&] {
    readSome();
    // Compares the end of the text alone, so the test does not depend on how many bytes came
    // before the last call.
    return got.size() >= last.size() && got.compare(got.size() - last.size(), last.size(), last) == 0;
  })) << got;
  EXPECT_EQ(server_.ClientCount(), 1u);
  close(fd);
  // After the real close the client must go too; as with others that leave, it takes writes to
  // find out.
  ASSERT_TRUE(test_support::RunQtLoopUntil([&] {
    server_.Announce(Call("5551776", "GONE"));
    return server_.ClientCount() == 0;
  }));
}

// A peer that sends without pause: the loop still runs its timers.
TEST_F(NcidServerTest, APeerThatSendsWithoutPauseCannotStarveTheLoop) {
  const int fd = ConnectRaw(server_.Port());
  // Shared between the two threads, hence atomic.
  std::atomic<bool> stop{false};
  std::atomic<std::size_t> sent{0};
  // The flood needs a thread of its own, since this one has to run the server's loop. Its send
  // blocks whenever the buffers are full, and MSG_NOSIGNAL makes a closed connection an error in
  // place of a SIGPIPE.
  std::thread flood([&] {
    const std::string junk(65536, 'x');
    while (!stop) {
      const ssize_t n = send(fd, junk.data(), junk.size(), MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
  });
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(10);
  // Needs both: 20 ticks of a 10 ms timer and more than 8 MiB (8 << 20 bytes) sent, so the ticks
  // cannot all have come before the flood got going. The result is kept and not asserted here,
  // because leaving the test with the thread unjoined would end the process.
  const bool ticked = test_support::RunQtLoopUntil([&] { return ticks >= 20 && sent > (8u << 20); });
  stop = true;
  // Wakes the thread if it is blocked in send, where it cannot see stop. The descriptor is closed
  // only after the join, so the thread never uses a number that may already belong to something
  // else.
  shutdown(fd, SHUT_RDWR);
  flood.join();
  close(fd);
  EXPECT_TRUE(ticked) << ticks << " ticks while " << sent << " bytes came";
}

TEST(NcidServerListenTest, AnIPv6AddressListensForIPv6Only) {
  NcidServer server({});
  // A machine without IPv6 loopback cannot run this, and that is no failure.
  if (server.Listen("::1", 0) != "") GTEST_SKIP() << "no IPv6 loopback here";
  QTcpSocket overIPv4;
  // The same port over IPv4. Had the IPv6 socket taken IPv4 as well, this would connect.
  overIPv4.connectToHost(QHostAddress::LocalHost, server.Port());
  ASSERT_TRUE(
      test_support::RunQtLoopUntil([&] { return overIPv4.state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_EQ(overIPv4.error(), QAbstractSocket::ConnectionRefusedError);
  // The same for the addresses that mean every interface: the second server can have the first
  // one's port only if the first keeps to IPv6.
  NcidServer anyIPv6({}), anyIPv4({});
  ASSERT_EQ(anyIPv6.Listen("::", 0), "");
  EXPECT_EQ(anyIPv4.Listen("0.0.0.0", anyIPv6.Port()), "") << "[::] took the IPv4 port as well";
}

// Nor a ring: two Vantus that serve each other would hand one ring back and
// forth for ever.
TEST_F(NcidServerTest, NeverSendsACallOrARingBackToTheVantuItCameFrom) {
  TestClient upstream(server_.Port()), other(server_.Port());
  // Tells the server that this client is a Vantu serving on port 4567. The port it connects from
  // is a passing one and could not identify it.
  upstream.Send(FormatHelloLine(4567) + "\r\n");
  ASSERT_TRUE(test_support::RunQtLoopUntil([&] { return other.Has("300 End of connection startup"); }));
  // The server gives no answer to a HELLO line, so there is only time to wait for before the calls
  // go out.
  Settle(200);
  // Address and serve port together name the source, and have to match what the client's HELLO
  // line said.
  const PeerAddress upstreamServer{QHostAddress("127.0.0.1"), 4567};
  // A call and a ring from that source, then one of each that is Vantu's own. The first pair must
  // pass over the upstream client, the second must reach both.
  server_.Announce(Call("5551776", "RELAYED"), &upstreamServer);
  server_.AnnounceRing(1, "19:30:00", &upstreamServer);
  server_.Announce(Call("5551777", "OWN"));
  server_.AnnounceRing(-1, "19:31:00");
  // Six startup lines for each; the other client then gets all four and upstream only the two
  // without a source.
  ASSERT_TRUE(test_support::RunQtLoopUntil(
      [&] { return other.Lines().size() == 10 && upstream.Lines().size() == 8; }));
  const std::vector<std::string> lines = upstream.Lines();
  EXPECT_EQ(lines[6], FormatCallLine("CID", Call("5551777", "OWN")));
  EXPECT_EQ(lines[7], "CIDINFO: *LINE*-*RING*-1*TIME*19:31:00*");
  // Position 7 is the relayed ring, right after the relayed call, so holding it back from one
  // client did not hold it back from all.
  EXPECT_EQ(other.Lines()[7], "CIDINFO: *LINE*-*RING*1*TIME*19:30:00*");
}

TEST(NcidServerListenTest, SaysWhyItCannotListen) {
  NcidServer first({}), second({});
  ASSERT_EQ(first.Listen("127.0.0.1", 0), "");
  // The port is taken by first, so the reason must not be empty; the exact words are not compared.
  EXPECT_NE(second.Listen("127.0.0.1", first.Port()), "");
  EXPECT_FALSE(second.IsListening());
  // The address must be written as numbers: a name is refused and not looked up.
  EXPECT_EQ(second.Listen("my.lan", 3333), "\"my.lan\" is not an IP address");
}

// An NCID server as the protocol describes one, whose lines the test writes.
class TestServer {
 public:
  TestServer() {
    listener_.listen(QHostAddress::LocalHost, 0);
    // Takes connections until none is left, as one signal may stand for several that arrived
    // together.
    QObject::connect(&listener_, &QTcpServer::newConnection, &listener_, [this] {
      while (QTcpSocket* s = listener_.nextPendingConnection()) {
        ++connects_;
        if (closeAtOnce_) {
          // abort() drops the connection without sending anything. The socket belongs to the
          // listener and would stay until the listener goes, so it is released here; deleteLater
          // does that once the signal has been dealt with.
          s->abort();
          s->deleteLater();
          continue;
        }
        // Only the newest connection is kept, so Send and Drop act on that one.
        peer_ = s;
        QObject::connect(s, &QTcpSocket::readyRead, s,
                         [this, s] { received_ += s->readAll().toStdString(); });
        // Sent at once, without waiting for or obeying the client's HELLO lines. A client that
        // asks for no log still gets one from this server.
        Send(startup_);
      }
    });
  }
  std::uint16_t Port() const { return listener_.serverPort(); }
  QTcpServer& Listener() { return listener_; }
  void Send(const std::string& text) {
    if (peer_) peer_->write(text.data(), static_cast<qint64>(text.size()));
  }
  void Drop() {
    if (peer_) peer_->abort();
  }
  int connects_ = 0;
  bool closeAtOnce_ = false;
  // Runs on across connections and is not cleared, so a test can compare everything the client
  // said over a reconnect.
  std::string received_;
  // Four rows of a log, one of them a message and one a hung-up call, then an OPT line that the
  // client has no use for. Tests may replace this before the client connects.
  std::string startup_ =
      "200 Server: ncidd (NCID) 1.0\r\n210 API 1.0 Feature Set 1 2 3 4\r\n"
      "CIDLOG: *DATE*06022002*TIME*0923*LINE*-*NMBR*4075551212*MESG*NONE*NAME*WIRELESS CALL*\r\n"
      "HUPLOG: *DATE*08012002*TIME*1025*LINE*-*NMBR*OUT-OF-AREA*MESG*NONE*NAME*OUT-OF-AREA*\r\n"
      "MSGLOG: Previous message\r\n"
      "CIDLOG: *DATE*08052002*TIME*1726*LINE*1122*NMBR*3215550890*MESG*NONE*NAME*Jesse James*\r\n"
      "250 End of call log\r\nOPT: hangup\r\n300 End of connection startup\r\n";

 private:
  QTcpServer listener_;
  // Goes null by itself when the socket is deleted, and Send and Drop then do nothing.
  QPointer<QTcpSocket> peer_;
};

struct ClientLog {
  std::vector<NcidCall> calls;
  std::vector<bool> hungUp;  // of each call
  // One entry for each log received, so its size tells how many times a startup was read through.
  std::vector<std::vector<LoggedRow>> histories;
  std::vector<int> rings;
  std::vector<std::string> notices;
  std::vector<std::string> messages;
  int stateChanges = 0;
};

// The callbacks hold a reference to log, which must outlive the client; each test declares the log
// first for that reason. wantsLog is left unset here.
NcidClient::Events Recorder(ClientLog& log) {
  NcidClient::Events events;
  events.call = [&log](const NcidCall& call, bool hungUp) {
    log.calls.push_back(call);
    log.hungUp.push_back(hungUp);
  };
  events.history = [&log](const std::vector<LoggedRow>& rows) { log.histories.push_back(rows); };
  events.ring = [&log](int ring, const std::string&) { log.rings.push_back(ring); };
  events.notice = [&log](const std::string& text) { log.notices.push_back(text); };
  events.message = [&log](const std::string& text) { log.messages.push_back(text); };
  events.stateChanged = [&log] { ++log.stateChanges; };
  return events;
}

TEST(NcidClientTest, ReadsEachKindOfTheLogAndEachLineSentNowIgnoringWhatItDoesNotKnow) {
  TestServer server;
  ClientLog log;
  NcidClient client(Recorder(log));
  // The last argument is the port Vantu itself serves on, which the client puts into its HELLO
  // line.
  client.Start("127.0.0.1", server.Port(), 3333);
  ASSERT_TRUE(test_support::RunQtLoopUntil([&] { return log.histories.size() == 1; }));
  EXPECT_EQ(client.StatusText(), "Connected to 127.0.0.1:" + std::to_string(server.Port()));
  const std::vector<LoggedRow>& history = log.histories[0];
  // Three kinds of rows in one history and in the server's order. The OPT line among the startup
  // lines adds none.
  ASSERT_EQ(history.size(), 4u);
  EXPECT_EQ(history[0].kind, LoggedRow::Kind::kCall);
  EXPECT_EQ(history[1], Logged({"08012002", "1025", "-", "OUT-OF-AREA", "NONE", "OUT-OF-AREA"},
                               LoggedRow::Kind::kHungUp));
  EXPECT_EQ(history[2].kind, LoggedRow::Kind::kMessage);
  EXPECT_EQ(history[2].message.text, "Previous message");
  EXPECT_EQ(history[3], Logged({"08052002", "1726", "1122", "3215550890", "NONE", "Jesse James"}));
  EXPECT_EQ(client.ServerApi(), "1.0");
  // Vantu names itself, its version and its serve port; it asked for the log.
  ASSERT_TRUE(test_support::RunQtLoopUntil(
      [&] { return server.received_ == "HELLO: IDENT: client vantu " VANTU_VERSION " 3333\r\n"; }));

  // Good lines with strange ones between them: an unknown label, two gateway lines and a ring that
  // is no number. The HUP line has just two fields.
  server.Send(
      "CIDINFO: *LINE*1*RING*1*TIME*16:20:05*\r\nMSG: hi ***DATE*12252026*TIME*1929*NAME*-*\r\nHUP: "
      "*DATE*1*NMBR*2*\r\nXYZ: ?\r\n+CID: *NMBR*3*\r\n+CIDINFO: *RING*7*\r\nCIDINFO: *RING*x*\r\n"
      "CIDINFO: *LINE*1*RING*-1*TIME*16:20:11*\r\n"
      "CID: *DATE*12252026*TIME*1930*NTYPE*CELL*LINE*POTS*NMBR*4075550000*MESG*NONE*NAME*CALL*\r\n");
  // The last line sent is the second call. Once it is there, everything before it has been read,
  // so what is missing below was ignored and is not merely late.
  ASSERT_TRUE(test_support::RunQtLoopUntil([&] { return log.calls.size() == 2; }));
  // Fields the HUP line did not have are empty: the client passes on what came and fills nothing
  // in.
  EXPECT_EQ(log.calls[0], (NcidCall{"1", "", "", "2", "", ""}));
  EXPECT_EQ(log.calls[1], (NcidCall{"12252026", "1930", "POTS", "4075550000", "NONE", "CALL"}));
  EXPECT_EQ(log.hungUp, (std::vector<bool>{true, false}));
  // Neither the gateway's 7 nor the unreadable x is among them.
  EXPECT_EQ(log.rings, (std::vector<int>{1, -1}));
  EXPECT_EQ(log.messages, std::vector<std::string>{"hi"});
  EXPECT_TRUE(log.notices.empty());
}

// A client with nothing to recover asks for no log, at each connect anew.
TEST(NcidClientTest, AsksForNoLogWhenItWantsNone) {
  TestServer server;
  ClientLog log;
  NcidClient::Events events = Recorder(log);
  bool wantsLog = false;
  // Asked at every connect, so changing the variable later is enough to change the answer.
  events.wantsLog = [&wantsLog] { return wantsLog; };
  NcidClient client(std::move(events));
  client.Start("127.0.0.1", server.Port(), 0);
  const std::string ident = "HELLO: IDENT: client vantu " VANTU_VERSION " 0\r\n";
  // The command follows the ident. Port 0 is still written into the ident.
  ASSERT_TRUE(
      test_support::RunQtLoopUntil([&] { return server.received_ == ident + "HELLO: CMD: no_log\r\n"; }));
  wantsLog = true;
  server.Drop();
  // Two histories although the first connect asked for none: the test server sends its log
  // regardless, so the count just shows that both startups were read.
  ASSERT_TRUE(
      test_support::RunQtLoopUntil([&] { return server.connects_ == 2 && log.histories.size() == 2; }));
  Settle(100);
  // Both connections in one text: the ident with no_log, then the ident alone.
  EXPECT_EQ(server.received_, ident + "HELLO: CMD: no_log\r\n" + ident);
}

TEST(NcidClientTest, ReconnectsAfterALossAndReadsTheLogAgain) {
  TestServer server;
  ClientLog log;
  NcidClient client(Recorder(log));
  client.Start("127.0.0.1", server.Port(), 0);
  ASSERT_TRUE(test_support::RunQtLoopUntil([&] { return log.histories.size() == 1; }));
  // A call just before the loss still counts.
  server.Send("CID: *DATE*12252026*TIME*1931*LINE*-*NMBR*5551776*MESG*NONE*NAME*LAST*\r\n");
  // Lets the call reach the client first. Drop aborts the connection and may throw away what has
  // not been read yet.
  Settle(100);
  server.Drop();
  ASSERT_TRUE(
      test_support::RunQtLoopUntil([&] { return client.GetState() == NcidClient::State::kWaitingToRetry; }));
  EXPECT_EQ(client.StatusText(),
            "Disconnected from 127.0.0.1:" + std::to_string(server.Port()) + " - retrying");
  ASSERT_TRUE(test_support::RunQtLoopUntil([&] { return log.histories.size() == 2; }));
  EXPECT_EQ(server.connects_, 2);
  EXPECT_EQ(client.GetState(), NcidClient::State::kConnected);
  // One call after two startups: the rows of a log arrive as history and are not reported as calls
  // again.
  ASSERT_EQ(log.calls.size(), 1u);
  EXPECT_EQ(log.calls[0].name, "LAST");
}

TEST(NcidClientTest, WaitsLongerAfterEachServerThatClosesAtOnce) {
  TestServer server;
  server.closeAtOnce_ = true;
  ClientLog log;
  NcidClient client(Recorder(log));
  client.Start("127.0.0.1", server.Port(), 0);
  std::vector<std::uint32_t> delays;
  // Each wait lasts a second or more: long enough to be seen between connects.
  for (int i = 0; i < 3; ++i) {
    // Waits for the count of connects as well as the state, as the state alone would still be true
    // from the round before and the same delay would be noted twice.
    ASSERT_TRUE(test_support::RunQtLoopUntil([&] {
      return server.connects_ == i + 1 && client.GetState() == NcidClient::State::kWaitingToRetry;
    }));
    delays.push_back(client.RetryDelayMs());
  }
  // Doubles from one second. A connect that succeeds does not start the delay over when the server
  // closes before anything was said; otherwise each entry would be 1000.
  EXPECT_EQ(delays, (std::vector<std::uint32_t>{1000, 2000, 4000}));
  EXPECT_EQ(server.connects_, 3);
  EXPECT_TRUE(log.histories.empty());
}

TEST(NcidClientTest, SurvivesGarbageAndStillReadsTheNextCall) {
  TestServer server;
  // A greeting and nothing more: the client counts as connected without waiting for the end of the
  // startup.
  server.startup_ = "200 x\r\n";
  ClientLog log;
  NcidClient client(Recorder(log));
  client.Start("127.0.0.1", server.Port(), 0);
  ASSERT_TRUE(
      test_support::RunQtLoopUntil([&] { return client.GetState() == NcidClient::State::kConnected; }));
  std::string junk;
  for (int i = 0; i < 256; ++i) junk += static_cast<char>(i);
  // The s suffix makes std::string literals, which keep the zero bytes; as plain C strings they
  // would end at the first one. The broken CID line still counts as a call, the first of the two
  // awaited below.
  server.Send(junk + "\r\n" + std::string(50000, '*') + "\r\n" + "CID: \0\0*NMBR\r\n"s);
  server.Send("CID: *DATE*12252026*TIME*1930*LINE*-*NMBR*5551776*MESG*NONE*NAME*A\0B*\r\n"s);
  ASSERT_TRUE(test_support::RunQtLoopUntil([&] { return log.calls.size() == 2; }));
  // The length is given so that the text does not stop at the zero byte. The name must arrive with
  // that byte in it.
  EXPECT_EQ(log.calls[1].name, std::string("A\0B", 3));
  // One notice, for the 50000 stars. The other garbage passes in silence, so noise cannot fill the
  // log with notices.
  ASSERT_EQ(log.notices.size(), 1u);
  EXPECT_EQ(log.notices[0], "Ignored an over-long line from 127.0.0.1:" + std::to_string(server.Port()));
  EXPECT_EQ(client.GetState(), NcidClient::State::kConnected);
}

// A name is looked up off the window's thread, and the connect waits for it.
TEST(NcidClientTest, ConnectsToAServerGivenByName) {
  TestServer server;
  ClientLog log;
  NcidClient client(Recorder(log));
  client.Start("localhost", server.Port(), 0);
  // Looked at before the loop has run: Start returns with the lookup still to be answered.
  EXPECT_EQ(client.GetState(), NcidClient::State::kConnecting);
  ASSERT_TRUE(test_support::RunQtLoopUntil([&] { return log.histories.size() == 1; }));
  EXPECT_EQ(client.StatusText(), "Connected to localhost:" + std::to_string(server.Port()));
  // The status shows the name as it was given, while the endpoint holds the address that was
  // reached.
  EXPECT_EQ(client.ServerEndpoint(), (PeerAddress{QHostAddress("127.0.0.1"), server.Port()}));
}

// A resolver that gives what the test says, from the loop, as Qt's does.
HostLookup Answering(const QList<QHostAddress>& addresses,
                     QHostInfo::HostInfoError error = QHostInfo::NoError, int* asked = nullptr) {
  // Captures by value, because the answer comes after the caller's arguments have gone. Only asked
  // is a pointer, and what it points to must outlive the client.
  return [=](const QString& host, QObject* context, const std::function<void(const QHostInfo&)>& done) {
    if (asked) ++*asked;
    QHostInfo info;
    info.setHostName(host);
    info.setAddresses(addresses);
    info.setError(error);
    if (error != QHostInfo::NoError) info.setErrorString("Host not found");
    // Answers from the loop and never inside the call, so the client cannot come to rely on an
    // answer before Start returns. With context gone the timer does not fire, and done is not
    // called.
    QTimer::singleShot(0, context, [info, done] { done(info); });
  };
}

// Every address of the name is tried in turn, the unreachable ones first.
TEST(NcidClientTest, TriesEveryAddressANameHas) {
  TestServer server;
  ClientLog log;
  NcidClient client(Recorder(log),
                    Answering({QHostAddress("127.0.0.2"), QHostAddress("::1"), QHostAddress("127.0.0.1")}));
  client.Start("nas.example", server.Port(), 0);
  ASSERT_TRUE(test_support::RunQtLoopUntil([&] { return log.histories.size() == 1; }));
  EXPECT_EQ(client.StatusText(), "Connected to nas.example:" + std::to_string(server.Port()));
  EXPECT_EQ(client.ServerEndpoint(), (PeerAddress{QHostAddress("127.0.0.1"), server.Port()}));
  // Just one connect reached the server, so the search stopped at the address that answered.
  EXPECT_EQ(server.connects_, 1);
}

TEST(NcidClientTest, SaysWhyANameCannotBeLookedUp) {
  // Declared ahead of the client, whose resolver writes to it through a pointer.
  int asked = 0;
  ClientLog log;
  NcidClient client(Recorder(log), Answering({}, QHostInfo::HostNotFound, &asked));
  client.Start("nas.example", 3333, 0);
  ASSERT_TRUE(
      test_support::RunQtLoopUntil([&] { return client.GetState() == NcidClient::State::kWaitingToRetry; }));
  EXPECT_EQ(client.StatusText(), "Cannot look up nas.example (Host not found) - retrying");
  // A name that fails now may be found later, so each retry has to ask again and not keep the old
  // answer.
  ASSERT_TRUE(test_support::RunQtLoopUntil([&] { return asked == 2; })) << "looked up again at the retry";
}

// What a settings file may hold under ServerHost: a trailing comment copied
// with the value is no server.
TEST(HostNameTest, TellsNamesAndAddressesFromOtherText) {
  // The dot at the end of a full name is allowed, and IPv6 addresses pass in spite of their
  // colons.
  for (const char* good : {"nas", "nas.lan", "my-box.example.org.", "192.168.1.20", "::1", "fe80::1", "a1"})
    EXPECT_TRUE(IsHostNameOrAddress(good)) << good;
  // A port after the name, a hyphen at either end of a label, an empty label and letters outside
  // ASCII are all refused, as is a good address with text after it.
  for (const char* bad : {"", "; an NCID server", "nas ; comment", "-nas", "nas-", "a..b", "nas:3333",
                          "n\xc3\xa4s", "192.168.1.20 ; here"})
    EXPECT_FALSE(IsHostNameOrAddress(bad)) << bad;
  // One more than the 63 characters DNS allows in a label.
  EXPECT_FALSE(IsHostNameOrAddress(std::string(64, 'a')));
}

// Counts the entries Linux lists for this process. Listing them opens a descriptor too, but it
// does so at every count, so it cancels out when two counts are compared.
std::size_t OpenDescriptors() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

// A lookup under way when the client stops or goes tells no one and leaves
// no descriptor behind once it ends (counted after one lookup has run, which
// starts the resolver's threads).
TEST(NcidClientTest, StopOrDestructionDuringALookupLeavesNothing) {
  TestServer server;
  bool warmed = false;
  // Waits for a real lookup to end, so that whatever the resolver keeps open from then on is in
  // the first count and not mistaken for a leak.
  QHostInfo::lookupHost("localhost", &server.Listener(), [&](const QHostInfo&) { warmed = true; });
  ASSERT_TRUE(test_support::RunQtLoopUntil([&] { return warmed; }));
  Settle(50);
  const std::size_t before = OpenDescriptors();
  ClientLog log;
  {
    NcidClient stopped(Recorder(log));
    stopped.Start("localhost", server.Port(), 0);
    // Straight after Start, without running the loop, so the lookup cannot have been delivered
    // yet.
    stopped.Stop();
    EXPECT_EQ(stopped.StatusText(), "");
    auto destroyed = std::make_unique<NcidClient>(Recorder(log));
    destroyed->Start("localhost", server.Port(), 0);
    // The client goes while its lookup is under way. An answer that still reached it would use an
    // object that no longer exists.
    destroyed.reset();
    // Noted after both have ended, so that the changes made by Start and Stop themselves do not
    // count.
    const int changes = log.stateChanges;
    // Time for both lookups to end and, if anything still listened for them, to show it.
    Settle(500);
    EXPECT_EQ(log.stateChanges, changes);
    EXPECT_EQ(stopped.GetState(), NcidClient::State::kStopped);
  }
  // Had either lookup been acted on, the test server would have seen a connect.
  EXPECT_EQ(server.connects_, 0);
  // Tries again until it holds, since descriptors may close a little later; fewer than before is
  // fine.
  EXPECT_TRUE(test_support::RunQtLoopUntil([&] { return OpenDescriptors() <= before; }))
      << OpenDescriptors() << " open, " << before << " before";
}

TEST(NcidClientTest, KeepsTryingWhileNothingListens) {
  std::uint16_t port;
  {
    // Borrows a free port from the system and lets it go at the end of the block, so the client
    // gets a port where nothing listens.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    port = probe.serverPort();
  }
  ClientLog log;
  NcidClient client(Recorder(log));
  client.Start("127.0.0.1", port, 0);
  ASSERT_TRUE(
      test_support::RunQtLoopUntil([&] { return client.GetState() == NcidClient::State::kWaitingToRetry; }));
  // Stops between two tries. The status must then be empty and not go on saying that it retries.
  client.Stop();
  EXPECT_EQ(client.StatusText(), "");
}

}  // namespace
}  // namespace network

// A process inherits an ignored SIGPIPE from whoever started it, which would hide the failure the
// tests look for; so it is set here, before any socket exists. The application object has to live
// for the whole run, because sockets, timers and lookups need its event loop.
int main(int argc, char** argv) {
  // What Vantu meets: a write to a gone peer would end the process.
  std::signal(SIGPIPE, SIG_DFL);
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
