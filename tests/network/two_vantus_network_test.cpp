// Two real Vantus on one machine: the first has a modem (a pseudo-terminal
// this test writes calls to) and serves its calls; the second has no modem
// and takes its calls from the first. A call on the first shows in the
// second's log; a call made while the second was not running is logged when
// it comes back, once.
#include "tests/support/child_process.h"
#include "tools/modem-sim/cid_message.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

bool WaitFor(const std::function<bool()>& condition, int seconds = 60) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return condition();
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A port nobody listens on now, chosen by the system.
std::uint16_t FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

// Established TCP connections whose local end is the port: the clients a
// server on it has.
int ConnectionsTo(std::uint16_t port) {
  std::ifstream tcp("/proc/net/tcp");
  std::string line;
  char local[16];
  std::snprintf(local, sizeof local, ":%04X", port);
  int count = 0;
  std::getline(tcp, line);
  while (std::getline(tcp, line)) {
    std::istringstream fields(line);
    std::string slot, from, to, state;
    fields >> slot >> from >> to >> state;
    if (from.size() > 5 && from.substr(from.size() - 5) == local && state == "01") ++count;
  }
  return count;
}

int Rows(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

class TwoVantusNetworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("vantu-ncid-" + std::to_string(getpid()));
    fs::remove_all(root_);
    port_ = FreePort();
    modem_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(modem_, 0);
    ASSERT_EQ(grantpt(modem_), 0);
    ASSERT_EQ(unlockpt(modem_), 0);
  }
  void TearDown() override {
    childproc::Kill(serving_);
    childproc::Kill(taking_);
    if (modem_ >= 0) close(modem_);
    fs::remove_all(root_);
  }

  childproc::Child StartVantu(const std::string& name, const std::string& ini) {
    const fs::path home = root_ / name;
    Write(home / "config/vantu/VANTU.INI",
          "[General Settings]\nAutoSaveLog=1\nIncomingBoxOn=0\n" + ini);
    std::vector<std::string> settings = childproc::ScratchUserFolders(home.string());
    settings.push_back("QT_QPA_PLATFORM=offscreen");
    return childproc::Spawn({VANTU_PROGRAM}, settings, false, (root_ / (name + ".err")).string());
  }

  void StartServingVantu() {
    serving_ = StartVantu("serving", std::string("[Serial Devices]\nCOM1=") + ptsname(modem_) +
                                         "\n[Network Settings]\nServeCalls=1\nServePort=" +
                                         std::to_string(port_) + "\n");
    ASSERT_GT(serving_.pid, 0);
    std::string heard;
    ASSERT_TRUE(WaitFor([&] {
      pollfd p{modem_, POLLIN, 0};
      char chunk[256];
      if (poll(&p, 1, 0) == 1 && (p.revents & POLLIN)) {
        const ssize_t got = read(modem_, chunk, sizeof chunk);
        if (got > 0) heard.append(chunk, static_cast<std::size_t>(got));
      }
      return heard.find("#cid=2\r") != std::string::npos;
    })) << heard;
  }

  void StartTakingVantu() {
    taking_ = StartVantu("taking", "[Serial Devices]\nCOM1=" + (root_ / "no-modem").string() +
                                       "\n[Network Settings]\nServerHost=127.0.0.1\nServerPort=" +
                                       std::to_string(port_) + "\n");
    ASSERT_GT(taking_.pid, 0);
    ASSERT_TRUE(WaitFor([&] { return ConnectionsTo(port_) == 1; })) << Read(root_ / "taking.err");
  }

  void Ring(const char* callText, int servingRowsAfter) {
    const auto call = modemsim::ParseCall(callText, nullptr);
    ASSERT_TRUE(call.has_value());
    const std::string text = modemsim::CallOutput(modemsim::HexText(modemsim::BuildMdmf(*call)));
    ASSERT_EQ(write(modem_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ASSERT_TRUE(WaitFor([&] { return Rows(ServingLog()) == servingRowsAfter; })) << ServingLog();
  }

  std::string ServingLog() const { return Read(root_ / "serving/data/vantu/DEFAULT.LOG"); }
  std::string TakingLog() const { return Read(root_ / "taking/data/vantu/DEFAULT.LOG"); }

  fs::path root_;
  std::uint16_t port_ = 0;
  int modem_ = -1;
  childproc::Child serving_, taking_;
};

TEST_F(TwoVantusNetworkTest, ACallOnTheFirstIsLoggedByTheSecondAndNoneIsLostWhileItIsAway) {
  ASSERT_NO_FATAL_FAILURE(StartServingVantu());
  ASSERT_NO_FATAL_FAILURE(StartTakingVantu());
  ASSERT_NO_FATAL_FAILURE(Ring("0418 1926 5551234567 SMITH JOHN", 1));
  ASSERT_TRUE(WaitFor([&] { return Rows(TakingLog()) == 1; })) << TakingLog();
  EXPECT_EQ(TakingLog(), ServingLog());

  // The second Vantu is away while a call comes; back, it logs that call, once.
  kill(taking_.pid, SIGTERM);
  ASSERT_EQ(childproc::WaitForExit(taking_, 30), 0);
  ASSERT_NO_FATAL_FAILURE(Ring("0418 1930 5559876543 JONES MARY", 2));
  ASSERT_NO_FATAL_FAILURE(StartTakingVantu());
  ASSERT_TRUE(WaitFor([&] { return Rows(TakingLog()) == 2; })) << TakingLog();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_EQ(TakingLog(), ServingLog());
}

}  // namespace
