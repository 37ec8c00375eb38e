// The real vantu on Qt's offscreen platform (or on an Xvfb display, where
// xdotool plays the user's mouse), with vantu-modem-sim on a pseudo-terminal
// mapped as COM1. Waits are generous; nothing is timed.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/child_process.h"
#include "version/vantu_version.h"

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

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

using test_support::Child;
using test_support::Kill;
using test_support::ReadOutput;

// What a helper program (Xvfb, xdotool) prints: it comes within a second on an
// idle machine, but a loaded one can starve Xvfb's start-up past ten.
constexpr int kHelperOutputSeconds = 60;

// Waits for the process to end on its own; -1 when it did not within the time.
int WaitForExit(Child& p, int seconds = 30) { return test_support::WaitForExit(p, seconds); }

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
    Kill(windowManager);
    Kill(display);
    fs::remove_all(root);
  }

  // A simulator behind the link COM1 names; each one keeps its own transcript.
  void StartModem(const std::string& transcriptName = "transcript.txt") {
    transcript = root + "/" + transcriptName;
    fs::remove(root + "/modem");
    std::vector<std::string> args = {VANTU_MODEM_SIM, "--link", root + "/modem", "--transcript", transcript};
    args.insert(args.end(), modemOptions.begin(), modemOptions.end());
    modem = test_support::Spawn(args, test_support::ScratchUserFolders(root));
    ASSERT_GT(modem.pid, 0);
    ASSERT_TRUE(WaitFor([&] { return fs::exists(root + "/modem"); })) << "no simulator";
  }
  // A second simulator, the pager's line, mapped as COM2.
  void StartPager(const std::vector<std::string>& options) {
    std::vector<std::string> args = {VANTU_MODEM_SIM, "--link", root + "/pager", "--transcript",
                                     PagerTranscript()};
    args.insert(args.end(), options.begin(), options.end());
    pager = test_support::Spawn(args, test_support::ScratchUserFolders(root));
    ASSERT_GT(pager.pid, 0);
    ASSERT_TRUE(WaitFor([&] { return fs::exists(root + "/pager"); })) << "no pager simulator";
  }
  // Offscreen, or on the display of StartDisplay when there is one.
  void StartVantu(const std::string& logFile = "", bool modemThere = true) {
    std::ofstream(root + "/config/vantu/VANTU.INI") << ini;
    std::vector<std::string> args{VANTU_PROGRAM};
    if (!logFile.empty()) args.push_back(logFile);
    // The folders of a user of its own: never the real user's files.
    std::vector<std::string> env = test_support::ScratchUserFolders(root);
    env.push_back(displayName.empty() ? "QT_QPA_PLATFORM=offscreen" : "QT_QPA_PLATFORM=xcb");
    if (!displayName.empty()) env.push_back("DISPLAY=" + displayName);
    const std::size_t inits = Count(Received(), "AT X4 V1 #cid=2\\r");
    app = test_support::Spawn(args, env, true, ErrorFile());
    ASSERT_GT(app.pid, 0);
    if (!modemThere) return;
    // The modem hears the init string once the port is open.
    ASSERT_TRUE(WaitFor([&] { return Count(Received(), "AT X4 V1 #cid=2\\r") > inits; })) << Received();
  }
  // An X server of the test's own, on a display number it picks itself.
  // -noreset: by default the server resets when its last client leaves and
  // drops any client still half-way through connecting, so a vantu starting
  // while a polling xdotool exits would find "could not connect to display".
  void StartDisplay() {
    display = test_support::Spawn(
        {"Xvfb", "-displayfd", "1", "-noreset", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"},
        test_support::ScratchUserFolders(root));
    const std::string number = ReadOutput(display, true, kHelperOutputSeconds);
    ASSERT_FALSE(number.empty()) << "no Xvfb display";
    displayName = ":" + number.substr(0, number.find('\n'));
  }
  // The display with openbox on it, as a user's desktop.
  void StartDesktop() {
    ASSERT_NO_FATAL_FAILURE(StartDisplay());
    std::vector<std::string> env = test_support::ScratchUserFolders(root);
    env.push_back("DISPLAY=" + displayName);
    windowManager = test_support::Spawn({"openbox"}, env, false);
    ASSERT_GT(windowManager.pid, 0);
    ASSERT_TRUE(WaitFor([&] {
      Child probe = test_support::Spawn({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, env, false);
      const std::string out = ReadOutput(probe, false);
      WaitForExit(probe);
      Kill(probe);
      return out.find("window id") != std::string::npos;
    })) << "openbox did not start";
  }
  // Opens the Settings menu's entry of the given key, as a user does with
  // the keyboard. A slow machine may take the keys before the menu is up: it
  // is tried again, each time waiting longer for the menu. Whether the
  // dialog of that title came.
  bool OpenSettingsDialog(const std::string& window, const char* key, const std::string& title) {
    for (int attempt = 1; attempt <= 3; ++attempt) {
      XDo({"windowactivate", "--sync", window});
      XDo({"key", "--clearmodifiers", "alt+f"});
      std::this_thread::sleep_for(std::chrono::milliseconds(300 * attempt));
      XDo({"key", "Right"});  // from File to Settings
      std::this_thread::sleep_for(std::chrono::milliseconds(300 * attempt));
      XDo({"key", key});
      if (WaitFor([&] { return !XDo({"search", "--onlyvisible", "--name", title}).empty(); }, 10))
        return true;
      XDo({"key", "Escape", "Escape"});
    }
    return false;
  }
  // xdotool on the test's display; its output ("" from a search that found nothing).
  std::string XDo(const std::vector<std::string>& args) {
    std::vector<std::string> command = {"xdotool"};
    command.insert(command.end(), args.begin(), args.end());
    Child tool = test_support::Spawn(command, {"DISPLAY=" + displayName});
    std::string output = ReadOutput(tool, false, kHelperOutputSeconds);
    WaitForExit(tool);
    Kill(tool);
    return output;
  }
  // The id of the one shown window whose title matches the pattern, once
  // there is one; "" when none appeared.
  // The window program loads only after the modem has its init string, which
  // on a loaded machine (a sanitizer build beside other tests) takes long.
  std::string ShownWindow(const std::string& titlePattern) {
    std::string id;
    WaitFor(
        [&] {
          id = XDo({"search", "--onlyvisible", "--name", titlePattern});
          return !id.empty();
        },
        90);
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
         std::to_string(static_cast<int>(height * y)), "click", "--repeat", std::to_string(clicks), "--delay",
         "100", "1"});
  }
  void TellModem(const std::string& command) {
    const std::string line = command + "\n";
    ASSERT_EQ(write(modem.in, line.data(), line.size()), static_cast<ssize_t>(line.size()));
  }
  // What a simulator received from vantu (" < ") or sent (" > "), as its
  // transcript escapes it.
  std::string TranscribedIn(const std::string& file, const char* direction) const {
    std::istringstream lines(ReadFile(file));
    std::string line, text;
    while (std::getline(lines, line)) {
      if (line.size() > 26 && line.compare(23, 3, direction) == 0) text += line.substr(26);
    }
    return text;
  }
  std::string Transcribed(const char* direction = " < ") const {
    return TranscribedIn(transcript, direction);
  }
  std::string Received() const { return Transcribed(" < "); }
  std::string PagerTranscript() const { return root + "/pager.txt"; }
  std::string PagerReceived() const { return TranscribedIn(PagerTranscript(), " < "); }
  // Tells the simulator to send a call and waits until its bytes are out.
  void SendCall(const std::string& call) {
    const std::size_t before = Transcribed(" > ").size();
    TellModem("call " + call);
    ASSERT_TRUE(WaitFor([&] { return Transcribed(" > ").size() > before; })) << "the call was not sent";
  }
  std::string ErrorFile() const { return root + "/vantu-stderr.txt"; }
  std::string DataFile(const char* name) const { return root + "/data/vantu/" + name; }

  std::string root, ini, transcript;
  std::vector<std::string> modemOptions;  // for StartModem
  std::string displayName;                // empty: offscreen
  Child modem, pager, app, display, windowManager;
};

TEST_F(EndToEndTest, SimulatedCallShowsTheBoxAndIsSavedToTheDefaultLog) {
  ini += "[General Settings]\nAutoSaveLog=1\nDisplayDelay=1\n";
  StartModem();
  StartVantu();
  TellModem("call 0418 1926 5551234567 SMITH JOHN");
  ASSERT_TRUE(WaitFor([&] { return ReadFile(DataFile("DEFAULT.LOG")).find("04/18/") != std::string::npos; }))
      << ReadFile(DataFile("DEFAULT.LOG"));
  const std::string log = ReadFile(DataFile("DEFAULT.LOG"));
  EXPECT_NE(log.find("\t  7:26 pm\t555-123-4567\tSMITH JOHN\n"), std::string::npos) << log;
  // The box writes its place as it closes.
  EXPECT_NE(ReadFile(root + "/config/vantu/VANTU.INI").find("IncomingLeft=208"), std::string::npos);

  kill(app.pid, SIGTERM);
  EXPECT_EQ(WaitForExit(app), 0);
}

// A British line: every format's number as Britain writes it, a foreign
// number in its international form, a call that only rings as such.
TEST_F(EndToEndTest, BritishLineLogsNumbersAsBritainWritesThem) {
  ini += "[General Settings]\nAutoSaveLog=1\nDisplayDelay=1\nCountry=GB\n";
  StartModem();
  StartVantu();
  const auto logged = [&](const char* part) {
    return WaitFor([&] { return ReadFile(DataFile("DEFAULT.LOG")).find(part) != std::string::npos; });
  };
  TellModem("call 0103 0905 02079460123 A CALLER");
  EXPECT_TRUE(logged("\t  9:05 am\t020 7946 0123\tA CALLER\n")) << ReadFile(DataFile("DEFAULT.LOG"));
  TellModem("labelled 0103 0910 00493012345678 EIN ANRUFER");
  EXPECT_TRUE(logged("\t  9:10 am\t+49 30 12345678\tEIN ANRUFER\n")) << ReadFile(DataFile("DEFAULT.LOG"));
  TellModem("sdmf 0103 0915 0161496000012345678");
  EXPECT_TRUE(logged("\t  9:15 am\t0161496000012345678\tNAME UNAVAILABLE\n"))
      << ReadFile(DataFile("DEFAULT.LOG"));
  // Rings this soon after the last call's would be its own: the next call
  // begins after a quiet of some seconds.
  std::this_thread::sleep_for(std::chrono::seconds(9));
  TellModem("call 0103 0920 N");
  EXPECT_TRUE(logged("\tNO CALLER ID\t\n")) << ReadFile(DataFile("DEFAULT.LOG"));
  kill(app.pid, SIGTERM);
  EXPECT_EQ(WaitForExit(app), 0);
}

// Most modems sold today know only +VCID: the default init string falls back
// to it by itself, and the labelled report the modem sends is logged.
TEST_F(EndToEndTest, ModemThatKnowsOnlyVcidIsSetUpAndItsLabelledCallLogged) {
  ini += "[General Settings]\nAutoSaveLog=1\nDisplayDelay=1\n";
  modemOptions = {"--commands", "vcid", "--format", "labelled"};
  StartModem();
  StartVantu();
  ASSERT_TRUE(WaitFor([&] { return Received().find("AT X4 V1 +VCID=2\\r") != std::string::npos; }))
      << Received();
  ASSERT_TRUE(WaitFor([&] { return Transcribed(" > ").find("OK") != std::string::npos; }))
      << Transcribed(" > ");
  TellModem("call 0321 1405 5045551234 A N OTHER");
  ASSERT_TRUE(WaitFor([&] { return ReadFile(DataFile("DEFAULT.LOG")).find("03/21/") != std::string::npos; }))
      << ReadFile(DataFile("DEFAULT.LOG")) << Transcribed(" > ");
  EXPECT_NE(ReadFile(DataFile("DEFAULT.LOG")).find("\t  2:05 pm\t504-555-1234\tA N OTHER\n"),
            std::string::npos);
  EXPECT_EQ(Received().find("AT X4 V1 #CID=1"), std::string::npos) << "the first fallback was taken";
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
  ASSERT_NO_FATAL_FAILURE(StartDisplay());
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
  EXPECT_TRUE(WaitFor([&] { return Received().find("ATDT 1234567;\\rATH0\\r") != std::string::npos; }, 40))
      << Received();
  EXPECT_TRUE(WaitFor([&] { return XDo({"search", "--onlyvisible", "--name", "^Dial$"}).empty(); }, 10));
  kill(app.pid, SIGTERM);
  EXPECT_EQ(WaitForExit(app), 0);
}

// A blocked caller is taken off hook as soon as its caller ID is in, held,
// and put back; the call is logged with its event row. A caller the allow
// list names rings through to its box with the line left alone.
TEST_F(EndToEndTest, BlockedCallIsTakenOffHookAndLoggedWhileAnAllowedOneRingsThrough) {
  ini += "[General Settings]\nAutoSaveLog=1\nDisplayDelay=1\n[Screening]\nHangUpDelay=1\n";
  fs::create_directories(root + "/data/vantu");
  std::ofstream(DataFile("blocked.txt")) << "# robocalls\n^555\n";
  std::ofstream(DataFile("allowed.txt")) << "\"SMITH JOHN\"\n";
  modemOptions = {"--rings", "1"};
  StartModem();
  StartVantu();
  const auto line = [&] { return Transcribed(" * "); };
  SendCall("0418 1926 5551234567 SPAM LINE");
  ASSERT_TRUE(WaitFor([&] { return line().find("on hook (ATH0) after") != std::string::npos; })) << line();
  EXPECT_EQ(line().rfind("off hook (ATH1)", 0), 0u) << line();
  const std::size_t rings = Count(Transcribed(" > "), "RING");
  ASSERT_TRUE(WaitFor([&] {
    return ReadFile(DataFile("DEFAULT.LOG")).find("(hung up)") != std::string::npos;
  })) << ReadFile(DataFile("DEFAULT.LOG"));
  EXPECT_NE(ReadFile(DataFile("DEFAULT.LOG"))
                .find("\t555-123-4567\tSPAM LINE\n     Blocked 555-123-4567 (hung up).\n"),
            std::string::npos)
      << ReadFile(DataFile("DEFAULT.LOG"));
  // The ring due 6 seconds after the caller ID never comes: the line was taken.
  std::this_thread::sleep_for(std::chrono::seconds(7));
  EXPECT_EQ(Count(Transcribed(" > "), "RING"), rings) << Transcribed(" > ");

  const std::size_t takenBefore = Count(line(), "off hook");
  SendCall("0418 1930 5559876543 SMITH JOHN");
  ASSERT_TRUE(WaitFor([&] {
    return ReadFile(DataFile("DEFAULT.LOG")).find("SMITH JOHN") != std::string::npos;
  })) << ReadFile(DataFile("DEFAULT.LOG"));
  EXPECT_EQ(Count(ReadFile(DataFile("DEFAULT.LOG")), "Blocked"), 1u);
  EXPECT_EQ(Count(line(), "off hook"), takenBefore) << line();
  EXPECT_EQ(Count(Received(), "ATH1"), 1u) << Received();
  // The allowed call rings on: its two rings around the caller ID, then one more.
  EXPECT_TRUE(WaitFor([&] { return Count(Transcribed(" > "), "RING") == rings + 3; })) << Transcribed(" > ");
  kill(app.pid, SIGTERM);
  EXPECT_EQ(WaitForExit(app), 0);
}

// The same caller coming from an NCID server: Vantu has no modem on that
// line, so the call is marked only and its own modem is left alone.
TEST_F(EndToEndTest, BlockedCallFromAnNcidServerIsMarkedOnly) {
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size), 0);
  ini += "[General Settings]\nAutoSaveLog=1\n[Network Settings]\nServerHost=127.0.0.1\nServerPort=" +
         std::to_string(ntohs(address.sin_port)) + "\n";
  fs::create_directories(root + "/data/vantu");
  std::ofstream(DataFile("blocked.txt")) << "5551234567\n";
  StartModem();
  StartVantu();
  pollfd incoming{listener, POLLIN, 0};
  ASSERT_EQ(poll(&incoming, 1, 60000), 1) << "vantu did not connect";
  const int peer = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  ASSERT_GE(peer, 0);
  const std::string lines =
      "200 Server: ncidd (NCID) 1.0\r\n300 End of connection startup\r\n"
      "CID: *DATE*04182027*TIME*1926*LINE*-*NMBR*5551234567*MESG*NONE*NAME*SPAM LINE*\r\n";
  ASSERT_EQ(write(peer, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
  EXPECT_TRUE(WaitFor([&] { return ReadFile(DataFile("DEFAULT.LOG")).find("Blocked") != std::string::npos; }))
      << ReadFile(DataFile("DEFAULT.LOG"));
  EXPECT_NE(ReadFile(DataFile("DEFAULT.LOG")).find("\n     Blocked 555-123-4567 (marked only).\n"),
            std::string::npos)
      << ReadFile(DataFile("DEFAULT.LOG"));
  EXPECT_EQ(Received().find("ATH1"), std::string::npos) << Received();
  kill(app.pid, SIGTERM);
  EXPECT_EQ(WaitForExit(app), 0);
  close(peer);
  close(listener);
}

// The real program under a window manager, driven from the keyboard: Left
// and Right move along the open menus; the window's size and place survive a
// restart; a second start brings a minimized window back.
TEST_F(EndToEndTest, UnderAWindowManagerMenusAnswerArrowsAndSizeAndPlaceSurviveARestart) {
  if (!fs::exists("/usr/bin/openbox")) GTEST_SKIP() << "no openbox (scripts/setup-deps test installs it)";
  ASSERT_NO_FATAL_FAILURE(StartDesktop());
  std::vector<std::string> env = test_support::ScratchUserFolders(root);
  env.push_back("DISPLAY=" + displayName);
  StartModem();
  StartVantu();
  std::string window = ShownWindow("^Vantu - DEFAULT.LOG$");
  ASSERT_FALSE(window.empty());

  ASSERT_TRUE(OpenSettingsDialog(window, "g", "^General Settings$"))
      << "Right did not open the Settings menu";
  XDo({"key", "Escape"});
  ASSERT_TRUE(WaitFor([&] {
    return XDo({"search", "--onlyvisible", "--name", "^General Settings$"}).empty();
  }));

  XDo({"windowsize", "--sync", window, "700", "450"});
  XDo({"windowmove", "--sync", window, "120", "90"});
  std::string geometry;
  ASSERT_TRUE(WaitFor([&] {
    geometry = XDo({"getwindowgeometry", window});
    return geometry.find("Geometry: 700x450") != std::string::npos;
  })) << geometry;
  geometry = geometry.substr(geometry.find('\n') + 1);  // the place and the size, not the id
  kill(app.pid, SIGTERM);
  ASSERT_EQ(WaitForExit(app), 0);

  ini = ReadFile(root + "/config/vantu/VANTU.INI");  // with the place and size it wrote
  StartVantu();
  window = ShownWindow("^Vantu - DEFAULT.LOG$");
  ASSERT_FALSE(window.empty());
  std::string again;
  EXPECT_TRUE(WaitFor(
      [&] {
        again = XDo({"getwindowgeometry", window});
        again = again.substr(again.find('\n') + 1);
        return again == geometry;
      },
      10))
      << "before: " << geometry << "after: " << again;

  XDo({"windowminimize", "--sync", window});
  ASSERT_TRUE(WaitFor([&] { return XDo({"search", "--onlyvisible", "--name", "^Vantu - "}).empty(); }));
  Child second = test_support::Spawn({VANTU_PROGRAM}, env, false);
  EXPECT_EQ(WaitForExit(second), 0);
  Kill(second);
  EXPECT_FALSE(ShownWindow("^Vantu - DEFAULT.LOG$").empty()) << "the minimized window came back";
  kill(app.pid, SIGTERM);
  EXPECT_EQ(WaitForExit(app), 0);
}

// On a high-density screen the window is as large as its layout asks, in
// device pixels.
TEST_F(EndToEndTest, ScaleFactorsScaleTheWholeWindow) {
  ASSERT_NO_FATAL_FAILURE(StartDisplay());
  StartModem();
  auto widthAt = [&](const char* factor) {
    std::vector<std::string> env = test_support::ScratchUserFolders(root);
    env.push_back("DISPLAY=" + displayName);
    env.push_back("QT_QPA_PLATFORM=xcb");
    env.push_back(std::string("QT_SCALE_FACTOR=") + factor);
    std::ofstream(root + "/config/vantu/VANTU.INI") << ini;
    Child shown = test_support::Spawn({VANTU_PROGRAM, "--", root + "/scale.log"}, env, true, ErrorFile());
    int width = 0;
    const std::string window = ShownWindow("^Vantu - scale.log$|^Vantu$");
    if (window.empty()) {
      // Seen only rarely, on a loaded machine: say what there was instead.
      int status = 0;
      const bool ended = waitpid(shown.pid, &status, WNOHANG) == shown.pid;
      if (ended) shown.pid = -1;
      ADD_FAILURE() << "no window at scale factor " << factor << "; vantu "
                    << (ended ? "ended with status " + std::to_string(status) : std::string("still runs"))
                    << "; windows shown: "
                    << XDo({"search", "--onlyvisible", "--name", ".", "getwindowname", "%@"})
                    << "; its standard error: " << ReadFile(ErrorFile());
    } else {
      std::istringstream shell(XDo({"getwindowgeometry", "--shell", window}));
      for (std::string line; std::getline(shell, line);)
        if (line.rfind("WIDTH=", 0) == 0) width = std::stoi(line.substr(6));
    }
    Kill(shown);
    TellModem("release");  // as the device's last close would
    return width;
  };
  const int one = widthAt("1");
  ASSERT_GT(one, 0);
  EXPECT_NEAR(widthAt("1.5"), one * 1.5, 3);
  EXPECT_NEAR(widthAt("2"), one * 2, 3);
}

TEST_F(EndToEndTest, HelpAndVersionAnswerAndExitWithoutOpeningALog) {
  for (const char* option : {"--help", "--version"}) {
    Child child = test_support::Spawn({VANTU_PROGRAM, option}, test_support::ScratchUserFolders(root), false);
    ASSERT_GT(child.pid, 0);
    const std::string out = ReadOutput(child, false);
    EXPECT_EQ(WaitForExit(child), 0) << option;
    Kill(child);
    if (option == std::string("--help")) {
      EXPECT_EQ(out.rfind("usage: vantu", 0), 0u) << out;
    } else {
      EXPECT_EQ(out, "vantu " VANTU_VERSION "\n");
    }
  }
  EXPECT_FALSE(fs::exists(root + "/data/vantu")) << "no log was made";
  EXPECT_FALSE(fs::exists("--help"));
}

// Neither modem is there: each failed open is reported at start-up, and
// File > Exit then ends Vantu without a box about closing ports that never
// opened (one waiting for OK would keep it running).
TEST_F(EndToEndTest, ExitWithoutTheModemsEndsWithoutACloseError) {
  ini += "[Modem Settings]\n2ndComPort=COM2\n";
  ASSERT_NO_FATAL_FAILURE(StartDisplay());
  StartVantu("", false);
  for (int box = 0; box < 2; ++box) {
    const std::string id = ShownWindow("^Vantu$");
    ASSERT_FALSE(id.empty()) << "no box about the missing modem";
    XDo({"windowfocus", "--sync", id, "key", "Return"});
    ASSERT_TRUE(WaitFor([&] { return XDo({"search", "--onlyvisible", "--name", "^Vantu$"}) != id + "\n"; }));
  }
  const std::string mainWindow = ShownWindow("^Vantu - DEFAULT.LOG$");
  ASSERT_FALSE(mainWindow.empty());
  XDo({"windowfocus", "--sync", mainWindow, "key", "alt+f"});
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the menu opens
  XDo({"key", "x"});
  EXPECT_EQ(test_support::WaitForExit(app, 20), 0) << XDo({"search", "--onlyvisible", "--name", "."});
}

TEST_F(EndToEndTest, HelpSaysWhereSettingsLiveAndHowComNamesMapToDevices) {
  Child child = test_support::Spawn({VANTU_PROGRAM, "--help"}, test_support::ScratchUserFolders(root), false);
  const std::string out = ReadOutput(child, false);
  EXPECT_EQ(WaitForExit(child), 0);
  Kill(child);
  EXPECT_NE(out.find(root + "/config/vantu/VANTU.INI"), std::string::npos) << out;
  EXPECT_NE(out.find("[Serial Devices]"), std::string::npos) << out;
  EXPECT_NE(out.find("/dev/ttyS0"), std::string::npos) << out;
}

TEST_F(EndToEndTest, CommandLineMistakesPrintTheUsageOnStandardErrorAndExit2) {
  const std::vector<std::vector<std::string>> mistakes = {{"--bogus"}, {"a.log", "b.log"}, {"-x", "a.log"}};
  for (const auto& args : mistakes) {
    SCOPED_TRACE(args.front());
    std::vector<std::string> command = {VANTU_PROGRAM};
    command.insert(command.end(), args.begin(), args.end());
    std::vector<std::string> env = test_support::ScratchUserFolders(root);
    env.push_back("QT_QPA_PLATFORM=offscreen");
    Child child = test_support::Spawn(command, env, false, ErrorFile());
    ASSERT_GT(child.pid, 0);
    const std::string out = ReadOutput(child, false);
    EXPECT_EQ(WaitForExit(child), 2);
    Kill(child);
    EXPECT_EQ(out, "");
    EXPECT_NE(ReadFile(ErrorFile()).find("usage: vantu"), std::string::npos) << ReadFile(ErrorFile());
    for (const std::string& a : args) EXPECT_FALSE(fs::exists(a));
  }
  EXPECT_FALSE(fs::exists(root + "/data/vantu/DEFAULT.LOG")) << "no log was opened";
}

// Without a display Vantu says so in one line and ends with status 1, where
// Qt alone would abort; the port it opened first is let go of.
TEST_F(EndToEndTest, WithoutADisplayOneLineSaysSoAndTheStatusIs1) {
  std::ofstream(root + "/config/vantu/VANTU.INI") << ini;
  StartModem();
  for (const char* display : {"", ":4242"}) {
    SCOPED_TRACE(std::string("DISPLAY=") + display);
    std::vector<std::string> env = test_support::ScratchUserFolders(root);
    env.push_back("QT_QPA_PLATFORM=xcb");
    env.push_back(std::string("DISPLAY=") + display);
    env.push_back("WAYLAND_DISPLAY=");
    const std::size_t inits = Count(Received(), "AT X4 V1 #cid=2\\r");
    Child child = test_support::Spawn({VANTU_PROGRAM}, env, false, ErrorFile());
    ASSERT_GT(child.pid, 0);
    EXPECT_EQ(WaitForExit(child), 1);
    Kill(child);
    const std::string errors = ReadFile(ErrorFile());
    EXPECT_EQ(errors.rfind("vantu: no display could be opened (", 0), 0u) << errors;
    EXPECT_EQ(Count(errors, "\n"), 1u) << errors;
    EXPECT_TRUE(WaitFor([&] { return Count(Received(), "AT X4 V1 #cid=2\\r") > inits; })) << Received();
  }
  EXPECT_FALSE(fs::exists(root + "/data/vantu/DEFAULT.LOG")) << "no log was opened";
}

// Qt's warning that XDG_RUNTIME_DIR is not set, repeated at every look at
// the runtime folder, is said no more than once in a run.
TEST_F(EndToEndTest, MissingRuntimeFolderIsMentionedAtMostOnce) {
  std::ofstream(root + "/config/vantu/VANTU.INI") << ini;
  StartModem();  // no port box holds the window back
  std::vector<std::string> env = test_support::ScratchUserFolders(root);
  for (std::string& setting : env)
    if (setting.rfind("XDG_RUNTIME_DIR=", 0) == 0) setting = "XDG_RUNTIME_DIR=";
  env.push_back("TMPDIR=" + root);  // where Qt's fallback folder goes
  env.push_back("QT_QPA_PLATFORM=offscreen");
  env.push_back("VANTU_ANNOUNCE_SHOWN=1");
  app = test_support::Spawn({VANTU_PROGRAM}, env, false, ErrorFile());
  ASSERT_GT(app.pid, 0);
  EXPECT_EQ(ReadOutput(app, true, 60), "vantu: main window shown\n");
  test_support::Stop(app);
  const std::string errors = ReadFile(ErrorFile());
  EXPECT_LE(Count(errors, "XDG_RUNTIME_DIR not set"), 1u) << errors;
}

// A second start on the log a running Vantu has brings that one forward and
// ends; a Vantu killed outright leaves nothing that keeps the next one out.
TEST_F(EndToEndTest, SecondStartOnTheSameLogEndsAndAKilledOneLeavesNothingBehind) {
  StartModem();
  StartVantu();
  std::vector<std::string> env = test_support::ScratchUserFolders(root);
  env.push_back("QT_QPA_PLATFORM=offscreen");
  for (const std::vector<std::string>& again :
       {std::vector<std::string>{VANTU_PROGRAM},
        std::vector<std::string>{VANTU_PROGRAM, root + "/data/vantu/DEFAULT.LOG"}}) {
    Child second = test_support::Spawn(again, env, false);
    ASSERT_GT(second.pid, 0);
    const std::string out = ReadOutput(second, false, 30);
    EXPECT_EQ(WaitForExit(second), 0);
    Kill(second);
    EXPECT_NE(out.find("brought to the front"), std::string::npos) << out;
  }
  EXPECT_EQ(kill(app.pid, 0), 0) << "the first one runs on";

  // Another log is another Vantu: it stays (its port box waits for an answer).
  Child other = test_support::Spawn({VANTU_PROGRAM, root + "/other.log"}, env, false);
  EXPECT_EQ(test_support::WaitForExit(other, 3), -1);
  Kill(other);

  Kill(app);
  TellModem("release");  // as the device's last close would
  const std::size_t heard = Received().size();
  StartVantu();
  EXPECT_TRUE(WaitFor([&] { return Received().find("AT X4 V1 #cid=2\\r", heard) != std::string::npos; }))
      << "the next Vantu opened the port: " << Received();
  kill(app.pid, SIGTERM);
  EXPECT_EQ(WaitForExit(app), 0);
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
                         testing::Values(ResetCase{0, false}, ResetCase{2, true}), [](const auto& info) {
                           return "ModemResetOnExit" + std::to_string(info.param.mode);
                         });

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

// Calls not saved after each event, and Vantu killed at a random moment, some
// calls after it last started, maybe in the middle of one: every call it had
// logged comes back at the next start, and after the last stop the log holds
// each call once, in the order they came.
TEST_F(EndToEndTest, CallsOfAVantuKilledAtRandomComeBackAtTheNextStart) {
  ini += "[General Settings]\nAutoSaveLog=0\nIncomingBoxOn=0\n";
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  const auto Row = [](int call) { return "\t555-123-" + std::to_string(4000 + call) + "\tCALLER\n"; };
  const auto Kept = [&] { return Count(ReadFile(DataFile("DEFAULT.LOG.recover")), "\tCALLER\n"); };
  StartModem();
  int sent = 0;
  std::size_t surely = 0;  // calls that were kept before the kill
  for (int round = 0; round < 3; ++round) {
    StartVantu();
    ASSERT_TRUE(WaitFor([&] { return Kept() >= surely; })) << "round " << round;
    // The last call of the round before may have been lost with the kill:
    // this round's calls are counted from what was kept then.
    const std::size_t before = surely;
    const int calls = std::uniform_int_distribution<int>(1, 4)(random);
    for (int i = 0; i < calls; ++i) {
      ++sent;
      SendCall("0418 1926 555123" + std::to_string(4000 + sent) + " CALLER");
      if (i + 1 < calls) {
        const std::size_t kept = before + static_cast<std::size_t>(i) + 1;
        ASSERT_TRUE(WaitFor([&] { return Kept() >= kept; })) << "call " << sent << ", kept " << Kept();
        surely = kept;
      }
    }
    // The last call may be read, decoded or kept when the kill comes.
    std::this_thread::sleep_for(
        std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 300)(random)));
    Kill(app);
    TellModem("release");  // as the device's last close would
    surely = std::max(surely, Kept());
  }
  StartVantu();
  kill(app.pid, SIGTERM);
  ASSERT_EQ(WaitForExit(app), 0);
  const std::string log = ReadFile(DataFile("DEFAULT.LOG"));
  std::size_t at = 0;
  int logged = 0;
  for (int call = 1; call <= sent; ++call) {
    const std::size_t found = log.find(Row(call));
    EXPECT_EQ(Count(log, Row(call)), found == std::string::npos ? 0u : 1u) << log;
    if (found == std::string::npos) continue;
    EXPECT_GT(found, at) << "call " << call << " out of order: " << log;
    at = found;
    ++logged;
  }
  EXPECT_GE(static_cast<std::size_t>(logged), surely) << log;
  EXPECT_EQ(Count(log, "\n"), static_cast<std::size_t>(logged)) << log;
  EXPECT_FALSE(fs::exists(DataFile("DEFAULT.LOG.recover"))) << "nothing is left unsaved";
}

// Unplugging: the simulator dies, closing its side of the pseudo-terminal; a
// new one links a new pseudo-terminal at the same path. Vantu opens it by
// itself, initialises the modem, and calls arrive again.
// The simulator is a pseudo-terminal: once it has gone, its number may be
// given to any program's terminal, so a new one behind the same name is not
// opened by itself; Settings > Modem... and OK open it.
TEST_F(EndToEndTest, ARestartedSimulatorIsOpenedOnlyWithTheUsersOk) {
  if (!fs::exists("/usr/bin/openbox")) GTEST_SKIP() << "no openbox (scripts/setup-deps test installs it)";
  ini += "[General Settings]\nAutoSaveLog=1\nIncomingBoxOn=0\n";
  ASSERT_NO_FATAL_FAILURE(StartDesktop());
  StartModem();
  StartVantu();
  const std::string window = ShownWindow("^Vantu - DEFAULT.LOG$");
  ASSERT_FALSE(window.empty());
  Kill(modem);
  StartModem("transcript-after.txt");
  std::this_thread::sleep_for(std::chrono::seconds(10));  // three looks for the modem
  EXPECT_EQ(Received(), "") << "the new terminal was opened by itself";

  ASSERT_TRUE(OpenSettingsDialog(window, "m", "^Modem Settings$"));
  XDo({"key", "Return"});
  ASSERT_TRUE(WaitFor([&] { return Received().find("AT X4 V1 #cid=2\\r") != std::string::npos; }))
      << "the modem was not set up again: " << Received();
  SendCall("0418 1926 5551234 JONES");
  EXPECT_TRUE(WaitFor([&] {
    return ReadFile(DataFile("DEFAULT.LOG")).find("555-1234\tJONES\n") != std::string::npos;
  })) << ReadFile(DataFile("DEFAULT.LOG"));
  kill(app.pid, SIGTERM);
  EXPECT_EQ(WaitForExit(app), 0);
}

// Paging with short delays: the page falls due on the tick after the call,
// its countdown box runs its ten seconds, then the dial takes about 5.5 s.
constexpr const char* kQuickPaging =
    "[General Settings]\nAutoSaveLog=1\nIncomingBoxOn=0\n"
    "[Paging Settings]\nPagerNo=5550100\nForwardingDelay=0\nRedialDelay=0\nPagingDelay=0\n"
    "[Private]\nHangUpDelay=500\n";
constexpr int kPageSeconds = 90;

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
  // The hang-up is written just before the row; the simulator may not have
  // read it yet.
  EXPECT_TRUE(WaitFor([&] { return PagerReceived().find("ATH0") != std::string::npos; })) << PagerReceived();
  EXPECT_EQ(PagerReceived(), "ATDT 5550100;\\rATDT 000*123*4567#;\\rATH0\\r");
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
  ASSERT_TRUE(WaitFor(
      [&] {
        return ReadFile(DataFile("DEFAULT.LOG")).find("     Could not Page 5550100.\n") != std::string::npos;
      },
      2 * kPageSeconds))
      << ReadFile(DataFile("DEFAULT.LOG"));
  const std::string dialed = PagerReceived();
  EXPECT_EQ(Count(dialed, "ATDT 5550100;"), 2u) << dialed;
  EXPECT_EQ(Count(dialed, "ATH0"), 0u) << dialed;
  EXPECT_EQ(ReadFile(DataFile("DEFAULT.LOG")).find("Paged"), std::string::npos);
  kill(app.pid, SIGTERM);
  EXPECT_EQ(WaitForExit(app), 0);
}

// A stop signal while a page's countdown box is shown: Vantu ends without
// dialing the pager, and the log holds the call but no paging row.
TEST_F(EndToEndTest, StopSignalDuringAPageCountdownDialsNothing) {
  ASSERT_NO_FATAL_FAILURE(StartDisplay());
  ini += kQuickPaging;
  ini += "[Modem Settings]\n2ndComPort=COM2\n";
  StartModem();
  StartPager({"--dial-delay", "500"});
  StartVantu();
  TellModem("call 0418 1926 5551234567 SMITH JOHN");
  ASSERT_FALSE(ShownWindow("^Vantu$").empty()) << "no countdown box";
  kill(app.pid, SIGTERM);
  ASSERT_EQ(WaitForExit(app), 0);
  EXPECT_EQ(PagerReceived(), "");
  const std::string log = ReadFile(DataFile("DEFAULT.LOG"));
  EXPECT_NE(log.find("\t555-123-4567\tSMITH JOHN\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("Page"), std::string::npos) << log;
}

// The simulator as pager, answering just before Vantu reads its answer, with
// a redial due at once: a stop signal after the answer hangs up, dials
// nothing more (no redial), and writes no "Could not Page".
TEST_F(EndToEndTest, StopSignalDuringAPagerDialHangsUpWithoutARedial) {
  // First, as the first of a key's lines is the one read: PagingDelay=30
  // holds the digits back long after the answer, so the stop comes before them.
  ini += "[Paging Settings]\nNumberOfRedials=1\nPagingDelay=30\n";
  ini += kQuickPaging;
  ini += "[Modem Settings]\n2ndComPort=COM2\n";
  StartModem();
  StartPager({"--dial-delay", "4900"});
  StartVantu();
  TellModem("call 0418 1926 5551234567 SMITH JOHN");
  ASSERT_TRUE(WaitFor([&] { return TranscribedIn(PagerTranscript(), " > ").find("OK") != std::string::npos; },
                      kPageSeconds))
      << PagerReceived();
  kill(app.pid, SIGTERM);
  ASSERT_EQ(WaitForExit(app), 0);
  // Written on the way out; the simulator may not have read it yet.
  EXPECT_TRUE(WaitFor([&] { return PagerReceived().find("ATH0") != std::string::npos; })) << PagerReceived();
  EXPECT_EQ(PagerReceived(), "ATDT 5550100;\\rATH0\\r");
  const std::string log = ReadFile(DataFile("DEFAULT.LOG"));
  EXPECT_NE(log.find("\t555-123-4567\tSMITH JOHN\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("Page"), std::string::npos) << log;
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
  ASSERT_TRUE(WaitFor(
      [&] {
        const std::string log = ReadFile(DataFile("DEFAULT.LOG"));
        return log.find("JONES ANN") != std::string::npos &&
               log.find("     Paged 5550100") != std::string::npos;
      },
      kPageSeconds))
      << ReadFile(DataFile("DEFAULT.LOG"));
  // The digits go out before the row is written, but the simulator may not
  // have read them yet.
  EXPECT_TRUE(WaitFor([&] { return Received().find("ATDT 000*123*4567#;\\r") != std::string::npos; }))
      << Received();
  kill(app.pid, SIGTERM);
  EXPECT_EQ(WaitForExit(app), 0);
}

}  // namespace

// The OnCall program: each test writes its own small script into its folder.
class OnCallTest : public EndToEndTest {
 protected:
  // An executable shell script of the given body in the test's folder.
  std::string Script(const std::string& name, const std::string& body) {
    const std::string path = root + "/" + name;
    std::ofstream(path) << "#!/bin/sh\n" << body;
    fs::permissions(path, fs::perms::owner_all);
    return path;
  }
  std::string Input() const { return ReadFile(InputFile()); }
  std::string InputFile() const { return root + "/module input.txt"; }
  std::string ProgramsFile() const { return ReadFile(DataFile("programs.txt")); }
  bool Logged(const char* part) {
    return WaitFor([&] { return ReadFile(DataFile("DEFAULT.LOG")).find(part) != std::string::npos; });
  }
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// NCID's modules read their call as eight lines (and the later five); the
// arguments reach the program as typed, quotes and blanks and all.
TEST_F(OnCallTest, ProgramReadsTheCallOnItsStandardInputAsNcidsModulesDo) {
  const std::string script = Script("a module.sh", "cat >> \"$1\"\necho \"said: $2\"\n");
  ini += "[General Settings]\nAutoSaveLog=1\nDisplayDelay=1\n[Programs]\nOnCall=\"" + script + "\" '" +
         InputFile() + "' \"a b\"\n";
  StartModem();
  StartVantu();
  TellModem("call 0418 1926 5551234567 SMITH JOHN");
  ASSERT_TRUE(WaitFor([&] { return Lines(Input()).size() >= 13; })) << Input();
  const std::vector<std::string> lines = Lines(Input());
  ASSERT_EQ(lines.size(), 13u) << Input();
  EXPECT_EQ(lines[0].substr(0, 8), "04/18/20") << lines[0];
  EXPECT_EQ(lines[0].size(), 10u) << lines[0];
  const std::vector<std::string> expected = {"19:26", "555-123-4567", "SMITH JOHN", " ", "CID", "",
                                             "",      "555-123-4567"};
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 9), expected) << Input();
  EXPECT_TRUE(Logged("\t  7:26 pm\t555-123-4567\tSMITH JOHN\n"));
  // Its output is kept, with what it ran for.
  ASSERT_TRUE(WaitFor([&] { return ProgramsFile().find("said: a b") != std::string::npos; }))
      << ProgramsFile();
  EXPECT_NE(
      ProgramsFile().find("OnCall program " + script + " for the call of 19:26 from 555-123-4567 ended"),
      std::string::npos)
      << ProgramsFile();
  kill(app.pid, SIGTERM);
  EXPECT_EQ(WaitForExit(app), 0);
}

// OnRing=3: not at the caller ID (which the simulator sends between the
// first two rings) but at the call's third ring, once; the script counts
// the rings the simulator had sent when it ran.
TEST_F(OnCallTest, OnRingRunsTheProgramAtThatRingOfTheCall) {
  const std::string script = Script("at-ring.sh", "cat > /dev/null\ngrep -o RING \"$2\" | wc -l >> \"$1\"\n");
  modemOptions = {"--rings", "3"};
  ini += "[General Settings]\nIncomingBoxOn=0\n[Programs]\nOnRing=3\nOnCall=" + script + " '" + InputFile() +
         "' " + root + "/transcript.txt\n";
  StartModem();
  StartVantu();
  TellModem("call 0418 1926 5551234567 SMITH JOHN");
  ASSERT_TRUE(WaitFor([&] { return !Input().empty(); }, 60)) << Transcribed(" > ");
  EXPECT_EQ(std::stoi(Input()), 3) << "ran at another ring";
  // The later rings and the end of the ringing run nothing more.
  ASSERT_TRUE(WaitFor([&] { return Count(Transcribed(" > "), "RING") >= 5; }, 60));
  std::this_thread::sleep_for(std::chrono::seconds(10));
  EXPECT_EQ(Lines(Input()).size(), 1u) << Input();
  kill(app.pid, SIGTERM);
  EXPECT_EQ(WaitForExit(app), 0);
}

// A program that ignores the request to stop is killed after its time
// limit and the grace after it; the next call's program runs meanwhile, and
// both calls are logged.
TEST_F(OnCallTest, HangingProgramIsKilledAfterItsLimitWithoutHoldingUpTheNextCall) {
  const std::string script =
      Script("hangs.sh",
             "input=$(cat)\nprintf '%s\\n' \"$input\" >> \"$1\"\n"
             "case \"$input\" in *HANGS*) trap '' TERM; while :; do sleep 1; done;; esac\n");
  modemOptions = {"--rings", "0"};
  ini += "[General Settings]\nAutoSaveLog=1\nIncomingBoxOn=0\n[Programs]\nTimeLimit=10\nOnCall=" + script +
         " '" + InputFile() + "'\n";
  StartModem();
  StartVantu();
  TellModem("call 0418 1926 5551234567 IT HANGS");
  ASSERT_TRUE(WaitFor([&] { return Input().find("IT HANGS") != std::string::npos; })) << Input();
  TellModem("call 0418 1927 5559876543 NEXT CALLER");
  ASSERT_TRUE(WaitFor([&] { return Input().find("NEXT CALLER") != std::string::npos; })) << Input();
  EXPECT_EQ(ProgramsFile().find("was stopped"), std::string::npos) << "the next call waited for the first";
  EXPECT_TRUE(Logged("\tIT HANGS\n"));
  EXPECT_TRUE(Logged("\tNEXT CALLER\n"));
  ASSERT_TRUE(WaitFor([&] { return ProgramsFile().find("was stopped") != std::string::npos; }, 60))
      << ProgramsFile();
  EXPECT_NE(
      ProgramsFile().find("OnCall program " + script +
                          " for the call of 19:26 from 555-123-4567 did not end within 10 s and was stopped"),
      std::string::npos)
      << ProgramsFile();
  kill(app.pid, SIGTERM);
  EXPECT_EQ(WaitForExit(app), 0);
}
