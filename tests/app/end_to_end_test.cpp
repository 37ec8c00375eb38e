// The real vantu on Qt's offscreen platform, with vantu-modem-sim on a
// pseudo-terminal mapped as COM1. Waits are generous; nothing is timed.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool WaitFor(const std::function<bool()>& condition, int seconds = 30) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return condition();
}

struct Process {
  pid_t pid = -1;
  int in = -1;
  int out = -1;
};

Process Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
  int inPipe[2], outPipe[2];
  EXPECT_EQ(pipe2(inPipe, O_CLOEXEC), 0);
  EXPECT_EQ(pipe2(outPipe, O_CLOEXEC), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, inPipe[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
  // The child's own variables replace inherited ones of the same name: the
  // first of two would win, and it must never be the user's folder.
  auto overridden = [&](const std::string& entry) {
    const std::string name = entry.substr(0, entry.find('='));
    for (const auto& extra : extraEnv)
      if (extra.substr(0, extra.find('=')) == name) return true;
    return false;
  };
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e)
    if (!overridden(*e)) env.emplace_back(*e);
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  std::vector<char*> argv, envp;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  Process p;
  EXPECT_EQ(posix_spawn(&p.pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(inPipe[0]);
  close(outPipe[1]);
  p.in = inPipe[1];
  p.out = outPipe[0];
  return p;
}

// Waits for the process to end on its own; -1 when it did not within the time.
int WaitForExit(Process& p, int seconds = 30) {
  int status = 0;
  const bool ended = WaitFor([&] { return waitpid(p.pid, &status, WNOHANG) == p.pid; }, seconds);
  if (!ended) return -1;
  p.pid = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void Kill(Process& p) {
  if (p.pid > 0) {
    kill(p.pid, SIGKILL);
    waitpid(p.pid, nullptr, 0);
    p.pid = -1;
  }
  if (p.in >= 0) close(p.in);
  if (p.out >= 0) close(p.out);
  p.in = p.out = -1;
}

class EndToEndTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vantu-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    fs::create_directories(root + "/config/vantu");
    ini = "[Serial Devices]\nCOM1=" + root + "/modem\nCOM2=" + root + "/pager\n";
  }
  void TearDown() override {
    Kill(app);
    Kill(modem);
    Kill(pager);
    fs::remove_all(root);
  }

  void StartModem() {
    modem = Spawn({VANTU_MODEM_SIM, "--link", root + "/modem", "--transcript", Transcript()}, {});
    ASSERT_TRUE(WaitFor([&] { return fs::exists(root + "/modem"); })) << "no simulator";
  }
  // A second simulator, the pager's line, mapped as COM2.
  void StartPager(const std::vector<std::string>& options) {
    std::vector<std::string> args = {VANTU_MODEM_SIM, "--link", root + "/pager", "--transcript", PagerTranscript()};
    args.insert(args.end(), options.begin(), options.end());
    pager = Spawn(args, {});
    ASSERT_TRUE(WaitFor([&] { return fs::exists(root + "/pager"); })) << "no pager simulator";
  }
  void StartVantu() {
    std::ofstream(root + "/config/vantu/VANTU.INI") << ini;
    app = Spawn({VANTU_PROGRAM},
                {"HOME=" + root, "XDG_CONFIG_HOME=" + root + "/config", "XDG_DATA_HOME=" + root + "/data",
                 "XDG_STATE_HOME=" + root + "/state", "XDG_CACHE_HOME=" + root + "/cache",
                 "QT_QPA_PLATFORM=offscreen"});
    // The modem hears the init string once the port is open.
    ASSERT_TRUE(WaitFor([&] { return Received().find("AT X4 V1 #cid=2\\r") != std::string::npos; }))
        << Received();
  }
  void TellModem(const std::string& command) {
    const std::string line = command + "\n";
    ASSERT_EQ(write(modem.in, line.data(), line.size()), static_cast<ssize_t>(line.size()));
  }
  // What the simulator received from vantu, as its transcript escapes it.
  std::string Received(const std::string& transcript) const {
    std::istringstream lines(ReadFile(transcript));
    std::string line, text;
    while (std::getline(lines, line)) {
      if (line.size() > 26 && line.compare(23, 3, " < ") == 0) text += line.substr(26);
    }
    return text;
  }
  std::string Received() const { return Received(Transcript()); }
  std::string Transcript() const { return root + "/transcript.txt"; }
  std::string PagerTranscript() const { return root + "/pager.txt"; }
  std::string DataFile(const char* name) const { return root + "/data/vantu/" + name; }

  std::string root, ini;
  Process modem, pager, app;
};

TEST_F(EndToEndTest, SimulatedCallShowsTheBoxAndIsSavedToTheDefaultLog) {
  ini += "[General Settings]\nAutoSaveLog=1\nDisplayDelay=1\n";
  StartModem();
  StartVantu();
  TellModem("call 0418 1926 5551234567 SMITH JOHN");
  ASSERT_TRUE(WaitFor([&] {
    return ReadFile(DataFile("DEFAULT.LOG")).find("04/18/") != std::string::npos;
  })) << ReadFile(DataFile("DEFAULT.LOG"));
  const std::string log = ReadFile(DataFile("DEFAULT.LOG"));
  EXPECT_NE(log.find("\t  7:26 pm\t555-123-4567\tSMITH JOHN\n"), std::string::npos) << log;
  // The box writes its place as it closes.
  EXPECT_NE(ReadFile(root + "/config/vantu/VANTU.INI").find("IncomingLeft=208"), std::string::npos);

  kill(app.pid, SIGTERM);
  EXPECT_EQ(WaitForExit(app), 0);
}

TEST_F(EndToEndTest, MalformedMessageIsDumpedAndAddsNoRow) {
  ini += "[General Settings]\nAutoSaveLog=1\n";
  StartModem();
  StartVantu();
  // An MDMF message whose number parameter has 5 digits.
  TellModem("raw 80070205353535313270");
  ASSERT_TRUE(WaitFor([&] {
    return ReadFile(DataFile("VANTUERR.TXT")).find("Error 03 in Caller ID Data") != std::string::npos;
  }));
  EXPECT_NE(ReadFile(DataFile("VANTUERR.TXT")).find("80070205353535313270"), std::string::npos);
  kill(app.pid, SIGTERM);
  EXPECT_EQ(WaitForExit(app), 0);
  EXPECT_EQ(ReadFile(DataFile("DEFAULT.LOG")), "");
}

struct ResetCase {
  int mode;
  bool sendsAtz;
};

class ModemResetOnExitTest : public EndToEndTest, public testing::WithParamInterface<ResetCase> {};

TEST_P(ModemResetOnExitTest, ClosingResetsTheModemAsModemResetOnExitSays) {
  ini += "[Private]\nModemResetOnExit=" + std::to_string(GetParam().mode) + "\n";
  StartModem();
  StartVantu();
  kill(app.pid, SIGINT);
  ASSERT_EQ(WaitForExit(app), 0);
  const std::string received = Received();
  EXPECT_EQ(received.find("ATZ\\r") != std::string::npos, GetParam().sendsAtz) << received;
}

INSTANTIATE_TEST_SUITE_P(Modes, ModemResetOnExitTest,
                         testing::Values(ResetCase{0, false}, ResetCase{2, true}));

// Paging with short delays: the page falls due on the tick after the call,
// its countdown box runs its ten seconds, then the dial takes about 5.5 s.
constexpr const char* kQuickPaging =
    "[General Settings]\nAutoSaveLog=1\nIncomingBoxOn=0\n"
    "[Paging Settings]\nPagerNo=5550100\nForwardingDelay=0\nRedialDelay=0\nPagingDelay=0\n"
    "[Private]\nHangUpDelay=500\n";
constexpr int kPageSeconds = 90;

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST_F(EndToEndTest, CallIsPagedOnThePagerLineAfterItsCountdown) {
  ini += kQuickPaging;
  ini += "[Modem Settings]\n2ndComPort=COM2\n";
  StartModem();
  StartPager({"--dial-delay", "1000", "--echo"});
  StartVantu();
  TellModem("call 0418 1926 5551234567 SMITH JOHN");
  const std::string paged = "     Paged 5550100 with 000*123*4567.\n";
  ASSERT_TRUE(WaitFor([&] { return ReadFile(DataFile("DEFAULT.LOG")).find(paged) != std::string::npos; },
                      kPageSeconds))
      << ReadFile(DataFile("DEFAULT.LOG"));
  const std::string log = ReadFile(DataFile("DEFAULT.LOG"));
  EXPECT_LT(log.find("\t555-123-4567\tSMITH JOHN\n"), log.find(paged)) << log;
  EXPECT_EQ(Received(PagerTranscript()), "ATDT 5550100;\\rATDT 000*123*4567#;\\rATH0\\r");
  EXPECT_EQ(Received().find("ATDT"), std::string::npos);  // nothing dialed on the caller-ID line
  kill(app.pid, SIGTERM);
  EXPECT_EQ(WaitForExit(app), 0);
}

TEST_F(EndToEndTest, BusyPagerLineIsRedialedThenGivenUp) {
  ini += kQuickPaging;
  ini += "[Modem Settings]\n2ndComPort=COM2\n[Paging Settings]\nNumberOfRedials=1\n";
  StartModem();
  StartPager({"--dial-reply", "BUSY", "--dial-delay", "500"});
  StartVantu();
  TellModem("call 0418 1926 5551234567 SMITH JOHN");
  ASSERT_TRUE(WaitFor([&] {
    return ReadFile(DataFile("DEFAULT.LOG")).find("     Could not Page 5550100.\n") != std::string::npos;
  }, 2 * kPageSeconds)) << ReadFile(DataFile("DEFAULT.LOG"));
  const std::string dialed = Received(PagerTranscript());
  EXPECT_EQ(Count(dialed, "ATDT 5550100;"), 2u) << dialed;
  EXPECT_EQ(Count(dialed, "ATH0"), 0u) << dialed;
  EXPECT_EQ(ReadFile(DataFile("DEFAULT.LOG")).find("Paged"), std::string::npos);
  kill(app.pid, SIGTERM);
  EXPECT_EQ(WaitForExit(app), 0);
}

// The pager on the caller-ID line itself: a second call that comes while the
// first is paged is still announced and logged.
TEST_F(EndToEndTest, PagerOnTheCallerIdLineSwallowsNoCall) {
  ini += kQuickPaging;
  StartModem();
  StartVantu();
  TellModem("call 0418 1926 5551234567 SMITH JOHN");
  ASSERT_TRUE(WaitFor([&] { return Received().find("ATDT 5550100;") != std::string::npos; }, kPageSeconds))
      << Received();
  TellModem("call 0418 1927 5559876543 JONES ANN");
  ASSERT_TRUE(WaitFor([&] {
    const std::string log = ReadFile(DataFile("DEFAULT.LOG"));
    return log.find("JONES ANN") != std::string::npos && log.find("     Paged 5550100") != std::string::npos;
  }, kPageSeconds)) << ReadFile(DataFile("DEFAULT.LOG"));
  EXPECT_NE(Received().find("ATDT 000*123*4567#;\\r"), std::string::npos) << Received();
  kill(app.pid, SIGTERM);
  EXPECT_EQ(WaitForExit(app), 0);
}

}  // namespace
