// The server's side of NCID clients' jobs over real loopback sockets: the
// greeting names the job set only when jobs are run, each job is answered
// to the client that sent it and in the order sent, a job is refused when
// there is no runner, REREAD sends the log again, and the options go out
// before the end of each startup.
#include "network/ncid_server.h"
#include "tests/support/qt_loop_wait.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTcpSocket>

#include <algorithm>
#include <string>
#include <vector>

namespace network {
namespace {

// Text after the last CRLF is left out, so a line still on its way is not taken for a whole one:
// "a", CRLF, "b" gives just "a".
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// An NCID client from the protocol: reads lines, sends jobs.
class JobClient {
 public:
  explicit JobClient(std::uint16_t port) {
    QObject::connect(&socket_, &QTcpSocket::readyRead, &socket_,
                     [this] { text_ += socket_.readAll().toStdString(); });
    // Connecting only begins here. It completes, and text_ fills, while the Qt loop is turned, so
    // a test waits before it reads.
    socket_.connectToHost(QHostAddress::LocalHost, port);
  }
  std::vector<std::string> Lines() const { return SplitLines(text_); }
  // The lines after the last one equal to after.
  std::vector<std::string> LinesAfter(const std::string& after) const {
    const std::vector<std::string> lines = Lines();
    // The comparison comes before the decrement, so the unsigned index runs down to 0 without
    // wrapping: three lines are visited as 2, 1, 0. Going backwards finds the latest match. An
    // empty result means either no match or nothing after it.
    for (std::size_t i = lines.size(); i-- > 0;)
      if (lines[i] == after) return {lines.begin() + static_cast<std::ptrdiff_t>(i) + 1, lines.end()};
    return {};
  }
  std::string Last() const {
    const std::vector<std::string> lines = Lines();
    return lines.empty() ? "" : lines.back();
  }
  bool EndsStartup() const { return Last() == "300 End of connection startup"; }
  // Qt buffers what is written while the socket is still connecting, so a test may send before the
  // greeting.
  void Send(const std::string& bytes) { socket_.write(bytes.data(), static_cast<qint64>(bytes.size())); }

 private:
  QTcpSocket socket_;
  std::string text_;
};

class NcidJobsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lambda reads options_ at each call, so a test can change them between two startups.
    server_.SetOptions([this] { return options_; });
    // Port 0 takes a free port, which Port() then gives; an empty string means that listening
    // succeeded.
    ASSERT_EQ(server_.Listen("127.0.0.1", 0), "");
  }
  // Call this before a client connects, since the greeting depends on whether there is a runner.
  // The runner notes each job and its client's id, then answers with a text that names the
  // command, so the answers can be told apart.
  void RunJobs() {
    server_.SetJobRunner([this](const ClientJob& job, std::uint64_t client) {
      ran_.push_back(job);
      clientsSeen_.push_back(client);
      return FramedAnswer(job.kind, {"ran " + job.command});
    });
  }
  std::vector<LoggedRow> history_ = {
      {LoggedRow::Kind::kCall, {"12252026", "0900", "-", "4075551212", "NONE", "JOHN DOE"}, {}}};
  std::vector<std::string> options_ = {"hangup-1"};
  std::vector<ClientJob> ran_;
  std::vector<std::uint64_t> clientsSeen_;
  // Declared last and so destroyed first: its callbacks read the members above.
  NcidServer server_{[this] { return history_; }};
};

TEST_F(NcidJobsTest, WithoutARunnerTheGreetingNamesSetOneAndEveryJobIsRefused) {
  JobClient client(server_.Port());
  ASSERT_TRUE(test_support::RunQtLoopUntil([&] { return client.EndsStartup(); }));
  EXPECT_EQ(client.Lines()[1], "210 API 1.5 Feature Set 1");
  // The options come last before the end of the startup.
  const std::vector<std::string> lines = client.Lines();
  EXPECT_EQ(lines[lines.size() - 2], "OPT: hangup-1");
  EXPECT_EQ(lines[lines.size() - 3], "250 End of call log");

  client.Send("REQ: black add \"4075551212\" \"\"\nREQ: INFO 4075551212&&JOHN DOE\n");
  ASSERT_TRUE(test_support::RunQtLoopUntil([&] { return client.Last() == "411 End of response"; }));
  const std::string why = "Vantu does not take jobs from NCID clients (Settings > Network).";
  // The same reason goes out in two frames, with RESP: for the list edit and INFO: for INFO.
  EXPECT_EQ(client.LinesAfter("300 End of connection startup"),
            (std::vector<std::string>{"402 Start of data showing status of handled request", "RESP: " + why,
                                      "411 End of response", "403 Start of data defining permitted requests",
                                      "INFO: " + why, "411 End of response"}));
}

TEST_F(NcidJobsTest, JobsAreRunInOrderAndAnsweredToTheirOwnClient) {
  RunJobs();
  JobClient first(server_.Port()), second(server_.Port());
  ASSERT_TRUE(test_support::RunQtLoopUntil([&] { return first.EndsStartup() && second.EndsStartup(); }));
  EXPECT_EQ(first.Lines()[1], "210 API 1.5 Feature Set 1 3");
  first.Send("REQ: INFO 4075551212&&JOHN DOE\r\nREQ: PAUSE 30\r\n");
  // Both answers end with the same 411 line, so the number of jobs run is waited for first.
  ASSERT_TRUE(test_support::RunQtLoopUntil([&] { return ran_.size() == 2; }));
  ASSERT_TRUE(test_support::RunQtLoopUntil([&] { return first.Last() == "411 End of response"; }));
  EXPECT_EQ(
      first.LinesAfter("300 End of connection startup"),
      (std::vector<std::string>{"403 Start of data defining permitted requests", "INFO: ran INFO",
                                "411 End of response", "402 Start of data showing status of handled request",
                                "RESP: ran PAUSE", "411 End of response"}));
  EXPECT_EQ(ran_[1].minutes, 30);
  EXPECT_TRUE(second.LinesAfter("300 End of connection startup").empty());
  // A later line for the first client reaches it alone.
  server_.SendTo(clientsSeen_[0], "RPLY: dial - hungup 4075551212 on line \"-\"");
  ASSERT_TRUE(test_support::RunQtLoopUntil([&] { return first.Last().starts_with("RPLY:"); }));
  EXPECT_TRUE(second.LinesAfter("300 End of connection startup").empty());
}

TEST_F(NcidJobsTest, AMalformedJobIsAnsweredWithWhyAndNeverRun) {
  RunJobs();
  JobClient client(server_.Port());
  ASSERT_TRUE(test_support::RunQtLoopUntil([&] { return client.EndsStartup(); }));
  client.Send("REQ: DIAL 555;ATH1&&X&&POTS\n");
  ASSERT_TRUE(test_support::RunQtLoopUntil([&] { return client.Last() == "411 End of response"; }));
  const std::vector<std::string> answer = client.LinesAfter("300 End of connection startup");
  // One frame of three lines: the opening, the reason and the end. The server writes it without
  // calling the runner, so ran_ stays empty.
  ASSERT_EQ(answer.size(), 3u);
  EXPECT_EQ(answer[1], "RESP: DIAL: the number to dial must be 1 to 32 digits");
  EXPECT_TRUE(ran_.empty());
}

TEST_F(NcidJobsTest, AFloodOfJobsIsBoundedAndTheExcessRefused) {
  RunJobs();
  JobClient client(server_.Port());
  ASSERT_TRUE(test_support::RunQtLoopUntil([&] { return client.EndsStartup(); }));
  // Sent at once, more than may wait: those past the bound are dropped, the
  // one at the bound says why.
  std::string flood;
  for (int i = 0; i < 40; ++i) flood += "REQ: RELOAD\n";
  client.Send(flood);
  ASSERT_TRUE(test_support::RunQtLoopUntil([&] {
    for (const std::string& line : client.Lines())
      if (line.find("Too many jobs") != std::string::npos) return true;
    return false;
  }));
  // The condition is never true, so the loop runs for the full 300 and jobs still waiting get
  // their turn before ran_ is counted.
  test_support::RunQtLoopUntil([] { return false; }, 300);
  // The count must lie between two bounds: no more than a minute's allowance, and at least as many
  // as may wait at once.
  EXPECT_LE(ran_.size(), static_cast<std::size_t>(kMaxJobsPerMinute));
  EXPECT_GE(ran_.size(), kMaxWaitingJobs);
}

TEST_F(NcidJobsTest, RereadSendsTheLogAndOptionsAgainWhateverTheClientAskedAtConnect) {
  RunJobs();
  JobClient client(server_.Port());
  client.Send("HELLO: CMD: no_log\r\n");
  ASSERT_TRUE(test_support::RunQtLoopUntil([&] { return client.EndsStartup(); }));
  EXPECT_EQ(client.Lines()[2], "251 Call log not sent");
  history_.push_back({LoggedRow::Kind::kCall, {"12252026", "0930", "-", "5551234", "NONE", "SMITH"}, {}});
  options_ = {"hangup-2", "regex"};
  client.Send("REQ: REREAD\r\n");
  ASSERT_TRUE(test_support::RunQtLoopUntil([&] {
    const std::vector<std::string> lines = client.Lines();
    // The first startup already ended with this line, so EndsStartup would hold at once; two of
    // them show that the second has ended too.
    return std::count(lines.begin(), lines.end(), "300 End of connection startup") == 2;
  }));
  // The lines are taken from the 251 line, which comes once, because the 300 line comes twice. The
  // row and options changed after the connect show up in the second part, so both are read afresh
  // for REREAD.
  EXPECT_EQ(client.LinesAfter("251 Call log not sent"),
            (std::vector<std::string>{
                "OPT: hangup-1", "300 End of connection startup",
                "CIDLOG: *DATE*12252026*TIME*0900*LINE*-*NMBR*4075551212*MESG*NONE*NAME*JOHN DOE*",
                "CIDLOG: *DATE*12252026*TIME*0930*LINE*-*NMBR*5551234*MESG*NONE*NAME*SMITH*",
                "250 End of call log", "OPT: hangup-2", "OPT: regex", "300 End of connection startup"}));
  EXPECT_TRUE(ran_.empty()) << "the server answers REREAD itself";
}

TEST_F(NcidJobsTest, AJobSentBeforeTheGreetingIsAnsweredAfterTheStartup) {
  RunJobs();
  JobClient client(server_.Port());
  // This is written before the loop has turned, so the job reaches the server ahead of the
  // startup's end and has to wait there; its whole answer must follow the 300 line.
  client.Send("HELLO: IDENT: client test 1\nREQ: RELOAD\n");
  ASSERT_TRUE(test_support::RunQtLoopUntil([&] { return client.Last() == "410 End of data"; }));
  EXPECT_EQ(
      client.LinesAfter("300 End of connection startup"),
      (std::vector<std::string>{"400 Start of data requiring OK", "INFO: ran RELOAD", "410 End of data"}));
}

}  // namespace
}  // namespace network
