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
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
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
    ini = "[Serial Devices]\nCOM1=" + root + "/modem\n";
  }
  void TearDown() override {
    Kill(app);
    Kill(modem);
    fs::remove_all(root);
  }

  void StartModem() {
    modem = Spawn({VANTU_MODEM_SIM, "--link", root + "/modem", "--transcript", Transcript()}, {});
    ASSERT_TRUE(WaitFor([&] { return fs::exists(root + "/modem"); })) << "no simulator";
  }
  void StartVantu() {
    std::ofstream(root + "/config/vantu/VANTU.INI") << ini;
    app = Spawn({VANTU_PROGRAM},
                {"XDG_CONFIG_HOME=" + root + "/config", "XDG_DATA_HOME=" + root + "/data",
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
  std::string Received() const {
    std::istringstream lines(ReadFile(Transcript()));
    std::string line, text;
    while (std::getline(lines, line)) {
      if (line.size() > 26 && line.compare(23, 3, " < ") == 0) text += line.substr(26);
    }
    return text;
  }
  std::string Transcript() const { return root + "/transcript.txt"; }
  std::string DataFile(const char* name) const { return root + "/data/vantu/" + name; }

  std::string root, ini;
  Process modem, app;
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

void PrintTo(const ResetCase& c, std::ostream* os) { *os << "ModemResetOnExit=" << c.mode; }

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
                         testing::Values(ResetCase{0, false}, ResetCase{2, true}),
                         [](const auto& info) { return "ModemResetOnExit" + std::to_string(info.param.mode); });

}  // namespace
