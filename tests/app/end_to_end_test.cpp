// The real vantu on Qt's offscreen platform (or on an Xvfb display, where
// xdotool plays the user's mouse), with vantu-modem-sim on a pseudo-terminal
// mapped as COM1. Waits are generous; nothing is timed.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

std::string EnvName(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// Starts args[0] (looked up on PATH) with the test's environment, where the
// entries of extraEnv replace those of the same name. Standard error goes to
// errorFile when one is named.
Process Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
              const std::string& errorFile = "") {
  int inPipe[2], outPipe[2];
  EXPECT_EQ(pipe2(inPipe, O_CLOEXEC), 0);
  EXPECT_EQ(pipe2(outPipe, O_CLOEXEC), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, inPipe[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
  if (!errorFile.empty())
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const bool replaced = std::any_of(extraEnv.begin(), extraEnv.end(), [&](const std::string& extra) {
      return EnvName(extra) == EnvName(entry);
    });
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  std::vector<char*> argv, envp;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  Process p;
  EXPECT_EQ(posix_spawnp(&p.pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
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

// What the process writes to its standard output until it closes it (within
// the time) or, with untilNewline, up to its first line feed.
std::string ReadOutput(Process& p, bool untilNewline, int seconds = 10) {
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd fd{p.out, POLLIN, 0};
    if (poll(&fd, 1, 100) <= 0) continue;
    char buffer[256];
    const ssize_t got = read(p.out, buffer, sizeof buffer);
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    if (untilNewline && text.find('\n') != std::string::npos) break;
  }
  return text;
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
    Kill(display);
    fs::remove_all(root);
  }

  // A simulator behind the link COM1 names; each one keeps its own transcript.
  void StartModem(const std::string& transcriptName = "transcript.txt") {
    transcript = root + "/" + transcriptName;
    fs::remove(root + "/modem");
    modem = Spawn({VANTU_MODEM_SIM, "--link", root + "/modem", "--transcript", transcript}, {});
    ASSERT_TRUE(WaitFor([&] { return fs::exists(root + "/modem"); })) << "no simulator";
  }
  // Offscreen, or on the display of StartDisplay when there is one.
  void StartVantu(const std::string& logFile = "") {
    std::ofstream(root + "/config/vantu/VANTU.INI") << ini;
    std::vector<std::string> args{VANTU_PROGRAM};
    if (!logFile.empty()) args.push_back(logFile);
    std::vector<std::string> env = {"XDG_CONFIG_HOME=" + root + "/config",
                                    "XDG_DATA_HOME=" + root + "/data", "QT_QPA_PLATFORM=offscreen"};
    if (!displayName.empty()) env.back() = "QT_QPA_PLATFORM=xcb";
    if (!displayName.empty()) env.push_back("DISPLAY=" + displayName);
    app = Spawn(args, env, ErrorFile());
    // The modem hears the init string once the port is open.
    ASSERT_TRUE(WaitFor([&] { return Received().find("AT X4 V1 #cid=2\\r") != std::string::npos; }))
        << Received();
  }
  // An X server of the test's own, on a display number it picks itself.
  void StartDisplay() {
    display = Spawn({"Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"}, {});
    const std::string number = ReadOutput(display, true);
    ASSERT_FALSE(number.empty()) << "no Xvfb display";
    displayName = ":" + number.substr(0, number.find('\n'));
  }
  // xdotool on the test's display; its output ("" from a search that found nothing).
  std::string XDo(const std::vector<std::string>& args) {
    std::vector<std::string> command = {"xdotool"};
    command.insert(command.end(), args.begin(), args.end());
    Process tool = Spawn(command, {"DISPLAY=" + displayName});
    const std::string output = ReadOutput(tool, false);
    WaitForExit(tool);
    Kill(tool);
    return output;
  }
  // The id of the one shown window whose title matches the pattern, once
  // there is one; "" when none appeared.
  std::string ShownWindow(const std::string& titlePattern) {
    std::string id;
    WaitFor([&] {
      id = XDo({"search", "--onlyvisible", "--name", titlePattern});
      return !id.empty();
    });
    return id.substr(0, id.find('\n'));
  }
  // Clicks the window at a point given as fractions of its width and height.
  void ClickInside(const std::string& window, double x, double y, int clicks) {
    std::istringstream shell(XDo({"getwindowgeometry", "--shell", window}));
    int width = 0, height = 0;
    for (std::string line; std::getline(shell, line);) {
      if (line.rfind("WIDTH=", 0) == 0) width = std::stoi(line.substr(6));
      if (line.rfind("HEIGHT=", 0) == 0) height = std::stoi(line.substr(7));
    }
    ASSERT_GT(width, 0);
    XDo({"mousemove", "--window", window, std::to_string(static_cast<int>(width * x)),
         std::to_string(static_cast<int>(height * y)), "click", "--repeat", std::to_string(clicks),
         "--delay", "100", "1"});
  }
  void TellModem(const std::string& command) {
    const std::string line = command + "\n";
    ASSERT_EQ(write(modem.in, line.data(), line.size()), static_cast<ssize_t>(line.size()));
  }
  // What the simulator received from vantu (" < ") or sent (" > "), as its
  // transcript escapes it.
  std::string Transcribed(const char* direction = " < ") const {
    std::istringstream lines(ReadFile(transcript));
    std::string line, text;
    while (std::getline(lines, line)) {
      if (line.size() > 26 && line.compare(23, 3, direction) == 0) text += line.substr(26);
    }
    return text;
  }
  std::string Received() const { return Transcribed(" < "); }
  // Tells the simulator to send a call and waits until its bytes are out.
  void SendCall(const std::string& call) {
    const std::size_t before = Transcribed(" > ").size();
    TellModem("call " + call);
    ASSERT_TRUE(WaitFor([&] { return Transcribed(" > ").size() > before; })) << "the call was not sent";
  }
  std::string ErrorFile() const { return root + "/vantu-stderr.txt"; }
  std::string DataFile(const char* name) const { return root + "/data/vantu/" + name; }

  std::string root, ini, transcript;
  std::string displayName;  // empty: offscreen
  Process modem, app, display;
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

// A double-click on a logged call opens the Dial box; its first button dials
// the caller back, and 15 seconds later the line is hung up.
TEST_F(EndToEndTest, DoubleClickedCallIsDialedBackThenHungUp) {
  StartDisplay();
  fs::create_directories(root + "/data/vantu");
  std::ofstream log(DataFile("DEFAULT.LOG"));
  for (int i = 0; i < 30; ++i) log << "04/18/26\t 7:26 pm\t555-123-4567\tSMITH JOHN\n";
  log.close();
  StartModem();
  StartVantu();
  const std::string mainWindow = ShownWindow("^Vantu - DEFAULT.LOG$");
  ASSERT_FALSE(mainWindow.empty());
  // Below the menu bar the list fills the window, and the rows fill the list.
  ClickInside(mainWindow, 0.5, 0.45, 2);
  const std::string dialBox = ShownWindow("^Dial$");
  ASSERT_FALSE(dialBox.empty()) << "no Dial box";
  ClickInside(dialBox, 0.5, 0.3, 1);  // the first dialing button: exchange and line
  ASSERT_TRUE(WaitFor([&] { return Received().find("ATDT 1234567;\\r") != std::string::npos; }))
      << Received();
  EXPECT_TRUE(WaitFor([&] { return Received().find("ATDT 1234567;\\rATH0\\r") != std::string::npos; },
                      40))
      << Received();
  EXPECT_TRUE(WaitFor([&] { return XDo({"search", "--onlyvisible", "--name", "^Dial$"}).empty(); }, 10));
  kill(app.pid, SIGTERM);
  EXPECT_EQ(WaitForExit(app), 0);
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

// A stop signal while the box about an unreadable log sits unanswered at
// start-up: the box ends, the call that reached the port meanwhile is read
// and logged, and as the log may not be overwritten the rows go to a new file.
TEST_F(EndToEndTest, StopSignalAtAStartUpBoxKeepsTheCallThatCameMeanwhile) {
  fs::create_directories(root + "/calls.log");  // a folder: "cannot be read"
  StartModem();
  StartVantu(root + "/calls.log");
  SendCall("0418 1926 5551234 JONES");
  kill(app.pid, SIGTERM);
  ASSERT_EQ(WaitForExit(app), 0);
  const std::string errors = ReadFile(ErrorFile());
  const std::size_t at = errors.find("saved to ");
  ASSERT_NE(at, std::string::npos) << errors;
  const std::string saved = errors.substr(at + 9, errors.find('\n', at) - at - 9);
  EXPECT_EQ(fs::path(saved).parent_path(), fs::path(root + "/data/vantu"));
  EXPECT_NE(ReadFile(saved).find("555-1234\tJONES\n"), std::string::npos) << ReadFile(saved);
  EXPECT_TRUE(fs::is_empty(root + "/calls.log"));
}

// The Incoming Call box would stay for minutes; the stop ends it, and the
// call, not saved after each event, is saved to the current log on the way out.
TEST_F(EndToEndTest, StopSignalWhileTheIncomingCallBoxIsOpenSavesTheCall) {
  ini += "[General Settings]\nAutoSaveLog=0\nDisplayDelay=600\n";
  StartModem();
  StartVantu();
  SendCall("0418 1926 5551234 JONES");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // lets the box open; not needed to pass
  kill(app.pid, SIGTERM);
  ASSERT_EQ(WaitForExit(app), 0);
  EXPECT_NE(ReadFile(DataFile("DEFAULT.LOG")).find("555-1234\tJONES\n"), std::string::npos)
      << ReadFile(DataFile("DEFAULT.LOG"));
}

// Unplugging: the simulator dies, closing its side of the pseudo-terminal; a
// new one links a new pseudo-terminal at the same path. Vantu opens it by
// itself, initialises the modem, and calls arrive again.
TEST_F(EndToEndTest, ModemUnpluggedAndPluggedInAgainKeepsGettingCalls) {
  ini += "[General Settings]\nAutoSaveLog=1\nIncomingBoxOn=0\n";
  StartModem();
  StartVantu();
  Kill(modem);
  StartModem("transcript-after.txt");
  ASSERT_TRUE(WaitFor([&] { return Received().find("AT X4 V1 #cid=2\\r") != std::string::npos; }))
      << "the modem was not set up again: " << Received();
  SendCall("0418 1926 5551234 JONES");
  EXPECT_TRUE(WaitFor([&] {
    return ReadFile(DataFile("DEFAULT.LOG")).find("555-1234\tJONES\n") != std::string::npos;
  })) << ReadFile(DataFile("DEFAULT.LOG"));
  kill(app.pid, SIGTERM);
  EXPECT_EQ(WaitForExit(app), 0);
}

}  // namespace
