// vantu-modem-sim on its pseudo-terminal, reached as COM1 through the serial
// layer and modem control, its calls framed and decoded by the caller-ID code.
#include "callerid/buffers.h"
#include "callerid/call_record.h"
#include "callerid/decoders.h"
#include "callerid/host.h"
#include "serial/comm.h"
#include "serial/modem_control.h"
#include "serial_test_support.h"
#include "settings/settings.h"
#include "tests/support/child_process.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <fstream>
#include <sstream>
#include <utility>

// Runs the modem simulator as a child process and talks to it from both ends. Commands written to
// its standard input make it send calls, which come back over its pseudo-terminal through ReadComm
// and the caller-ID framing and decoding into Received. The pseudo-terminal's path is the
// simulator's first output line, so it must be read before the INI can map COM1 to it. The fixture
// stands in for the main window by way of the callerid::Host callbacks, and receiveCall plays the
// main loop.
extern char** environ;

using namespace test_support;

namespace {

// The simulator as a child process: commands go to its standard input.
class Simulator {
 public:
  explicit Simulator(const std::vector<std::string>& args) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // The child must not keep the parent's ends: holding the write end of its own input, it would
    // never see that input end.
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> all{VANTU_MODEM_SIM};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of all, which must not change or go away until
    // posix_spawn has returned.
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, VANTU_MODEM_SIM, &actions, nullptr, argv.data(), environ) != 0)
      throw std::runtime_error("cannot start the simulator");
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    commands_ = in[1];
    output_ = out[0];
  }
  ~Simulator() {
    ::close(commands_);  // end of input; the simulator then runs until told to stop
    // The signal is followed by waitpid, so the simulator has ended and been reaped before the
    // destructor returns.
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    ::close(output_);
  }
  // The first line of its output: the pseudo-terminal's path.
  std::string firstLine() {
    std::string line;
    char c;
    while (WaitReadable(output_) && ::read(output_, &c, 1) == 1 && c != '\n') line += c;
    // A timeout or the end of the output ends the loop too, so the result can be empty or cut
    // short.
    return line;
  }
  void command(const std::string& line) {
    const std::string text = line + "\n";
    // ASSERT_EQ returns from this helper only; the calling test goes on after a failed write.
    ASSERT_EQ(::write(commands_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }

 private:
  pid_t pid_ = -1;
  int commands_ = -1;
  int output_ = -1;
};

// What the main window would do with the caller-ID messages.
struct Received {
  // Holds a single message, with 0 for none. The members are static so that the host callbacks
  // need no captures.
  static inline unsigned posted = 0;
  static inline bool callReady = false;
  static inline CallRecordData call{};
};

class ModemSimProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    callerid::Host host;
    // Only notes the message; the decoding happens later in receiveCall, as it would from a
    // message queue.
    host.postToMain = [](unsigned message) { Received::posted = message; };
    host.sendCallReady = [] {
      Received::callReady = true;
      // Copies the record at once, since the next decoded call writes to the same global.
      Received::call = CallRecord;
    };
    // The commands give month and day only, so the year comes from here: 0418 becomes 04/18/26
    // whatever the real date.
    host.currentYear = [] { return 2026; };
    callerid::SetHost(host);
    callerid::ResetReceiveState();
  }
  void TearDown() override {
    // The Simulator is a local of the test body, so it has already ended when this closes the
    // ports.
    CloseModemPorts(kMainWindow);
    callerid::SetHost(callerid::Host{});
  }

  // Runs the idle read of the main loop, 128 bytes at a time, until a call
  // has been decoded (bounded, in case nothing comes).
  bool receiveCall() {
    Received::callReady = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Received::callReady && std::chrono::steady_clock::now() < deadline) {
      // The short wait lets the loop look at its deadline at least about every 100 ms while
      // nothing arrives.
      WaitReadable(serial::CommDescriptor(PrimaryPort), 100);
      char buffer[callerid::kMaxReadSize];
      const int n = ReadComm(PrimaryPort, buffer, sizeof buffer);
      if (n <= 0) {
        // Picks up the port's error state after a read that brought nothing, then tries again
        // until the deadline.
        GetCommError(PrimaryPort, nullptr);
        continue;
      }
      Received::posted = 0;
      AppendReceivedText(buffer, n);
      // A decoding posts the next message the read held, if any.
      for (unsigned message; (message = std::exchange(Received::posted, 0)) != 0;) {
        // The loop takes the message out before decoding, so one posted during the decoding is
        // kept for the next round instead of being wiped.
        callerid::DecodePostedMessage(message);
      }
    }
    return Received::callReady;
  }

  TempConfig config;
  UiRecorder ui;
};

TEST_F(ModemSimProgramTest, CallsItSendsDecodeToTheCallsItWasGivenAcrossAReopen) {
  const std::string link = config.dir() + "/modem";
  const std::string transcript = config.dir() + "/transcript.txt";
  Simulator sim({"--link", link, "--transcript", transcript});
  const std::string path = sim.firstLine();
  ASSERT_EQ(path.rfind("/dev/pts/", 0), 0u) << path;
  config.writeIni("[Serial Devices]\nCOM1=" + link + "\n");
  LoadSettings();

  serial::OpenModemPortsAtStartup(kMainWindow);
  ASSERT_GE(PrimaryPort, 0);
  EXPECT_TRUE(UiRecorder::boxes.empty());

  sim.command("call 0418 1926 5551234567 JOHN SMITH");
  ASSERT_TRUE(receiveCall());
  EXPECT_STREQ(Received::call.date, "04/18/26");
  // The time 1926 is shown as 7:26 pm, padded with blanks in front, while timeCode keeps the four
  // digits as sent.
  EXPECT_STREQ(Received::call.time, "  7:26 pm");
  EXPECT_STREQ(Received::call.number, "555-123-4567");
  EXPECT_STREQ(Received::call.name, "JOHN SMITH");
  EXPECT_STREQ(Received::call.timeCode, "1926");

  // The program closes the port and opens it again; the modem still answers.
  CloseModemPorts(kMainWindow);
  serial::OpenModemPortsAtStartup(kMainWindow);
  ASSERT_GE(PrimaryPort, 0);
  sim.command("sdmf 0101 0905 P");
  ASSERT_TRUE(receiveCall());
  // The P in place of a number is decoded to the word PRIVATE.
  EXPECT_STREQ(Received::call.number, "PRIVATE");
  EXPECT_STREQ(Received::call.time, "  9:05 am");

  sim.command("formatted 1231 2359 2125550142");
  ASSERT_TRUE(receiveCall());
  EXPECT_STREQ(Received::call.date, "12/31/26");
  EXPECT_STREQ(Received::call.time, "11:59 pm");
  EXPECT_STREQ(Received::call.number, "212-555-0142");

  std::ifstream log(transcript);
  std::stringstream text;
  text << log.rdbuf();
  const std::string logged = text.str();
  // The transcript writes the carriage return as a backslash and an r, hence the doubled backslash
  // before the real line end.
  const std::string init = "< AT X4 V1 #cid=2\\r\n";
  const auto first = logged.find(init);
  ASSERT_NE(first, std::string::npos) << logged;
  // Searching from one past the first match keeps that match from being found again.
  EXPECT_NE(logged.find(init, first + 1), std::string::npos) << "the second open initialised it again";
}

TEST(ModemSimProgram, HelpGoesToStandardOutput) {
  test_support::Child sim = test_support::Spawn({VANTU_MODEM_SIM, "--help"}, {}, false);
  ASSERT_GT(sim.pid, 0);
  std::string out;
  char buffer[512];
  // Reads to the end of the output before waiting for the exit, so a full pipe cannot block the
  // child.
  for (ssize_t n; (n = ::read(sim.out, buffer, sizeof buffer)) > 0;)
    out.append(buffer, static_cast<std::size_t>(n));
  EXPECT_EQ(test_support::WaitForExit(sim, 30), 0);
  test_support::Stop(sim);
  EXPECT_EQ(out.rfind("usage: vantu-modem-sim", 0), 0u) << out;

  test_support::Child wrong = test_support::Spawn({VANTU_MODEM_SIM, "--bogus"}, {}, false);
  // An unknown option ends the program with status 2; the read of 0 bytes below is the end of an
  // empty output.
  EXPECT_EQ(test_support::WaitForExit(wrong, 30), 2);
  EXPECT_EQ(::read(wrong.out, buffer, sizeof buffer), 0) << "a mistake prints nothing on standard output";
  test_support::Stop(wrong);
}

TEST_F(ModemSimProgramTest, AnswersDialCommandsWithTheChosenReply) {
  Simulator sim({"--dial-reply", "NO CARRIER", "--dial-delay", "0"});
  const std::string path = sim.firstLine();
  config.writeIni("[Serial Devices]\nCOM1=" + path + "\n");
  LoadSettings();
  serial::OpenModemPortsAtStartup(kMainWindow);
  ASSERT_GE(PrimaryPort, 0);
  // Written to the secondary but answered on the primary: with no 2ndComPort set, both are the
  // same handle.
  ASSERT_EQ(WriteComm(SecondaryPort, "ATDT 5551234;\r", 14), 14);

  std::string replies;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The first OK answers the init string of the open, the second line the dial. A read may return
  // any part of this, so the loop gathers pieces until the length is reached.
  const std::string expected = "\r\nOK\r\n\r\nNO CARRIER\r\n";
  while (replies.size() < expected.size() && std::chrono::steady_clock::now() < deadline) {
    WaitReadable(serial::CommDescriptor(PrimaryPort), 100);
    char buffer[128];
    const int n = ReadComm(PrimaryPort, buffer, sizeof buffer);
    if (n > 0) replies.append(buffer, n);
  }
  EXPECT_EQ(replies, expected);
}

}  // namespace
