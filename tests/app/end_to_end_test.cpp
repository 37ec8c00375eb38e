// The real vantu on Qt's offscreen platform, with vantu-modem-sim on a
// pseudo-terminal mapped as COM1. Waits are generous; nothing is timed.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/child_process.h"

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

using childproc::Child;

// Waits for the process to end on its own; -1 when it did not within the time.
int WaitForExit(Child& p, int seconds = 30) { return childproc::WaitForExit(p, seconds); }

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
    childproc::Stop(app);
    childproc::Stop(modem);
    fs::remove_all(root);
  }

  void StartModem() {
    modem = childproc::Spawn({VANTU_MODEM_SIM, "--link", root + "/modem", "--transcript", Transcript()},
                             childproc::ScratchUserFolders(root));
    ASSERT_GT(modem.pid, 0);
    ASSERT_TRUE(WaitFor([&] { return fs::exists(root + "/modem"); })) << "no simulator";
  }
  void StartVantu() {
    std::ofstream(root + "/config/vantu/VANTU.INI") << ini;
    std::vector<std::string> settings = childproc::ScratchUserFolders(root);
    settings.push_back("QT_QPA_PLATFORM=offscreen");
    app = childproc::Spawn({VANTU_PROGRAM}, settings);
    ASSERT_GT(app.pid, 0);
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
  Child modem, app;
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

TEST_F(EndToEndTest, HelpAndVersionAnswerAndExitWithoutOpeningALog) {
  for (const char* option : {"--help", "--version"}) {
    Child child = childproc::Spawn({VANTU_PROGRAM, option}, childproc::ScratchUserFolders(root), false);
    ASSERT_GT(child.pid, 0);
    std::string out;
    char buffer[512];
    for (ssize_t n; (n = read(child.out, buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
    EXPECT_EQ(WaitForExit(child), 0) << option;
    childproc::Stop(child);
    EXPECT_EQ(out.rfind(option == std::string("--help") ? "usage: vantu" : "Vantu Version", 0), 0u) << out;
  }
  EXPECT_FALSE(fs::exists(root + "/data/vantu")) << "no log was made";
  EXPECT_FALSE(fs::exists("--help"));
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
