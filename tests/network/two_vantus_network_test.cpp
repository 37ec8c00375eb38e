// Two real Vantus on one machine: the first has a modem (a pseudo-terminal
// this test writes calls to) and serves its calls; the second has no modem
// and takes its calls from the first. A call on the first shows in the
// second's log; a call made while the second was not running is logged when
// it comes back, once.
#include "tests/support/child_process.h"
#include "tests/support/pty_modem.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using test_support::WaitFor;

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
  socklen_t length = sizeof address;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    ADD_FAILURE() << "no free port: " << std::strerror(errno);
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
    ASSERT_TRUE(modem_.IsOpen());
  }
  void TearDown() override {
    test_support::Kill(serving_);
    test_support::Kill(taking_);
    fs::remove_all(root_);
  }

  test_support::Child StartVantu(const std::string& name, const std::string& ini) {
    const fs::path home = root_ / name;
    Write(home / "config/vantu/VANTU.INI", "[General Settings]\nAutoSaveLog=1\nIncomingBoxOn=0\n" + ini);
    std::vector<std::string> settings = test_support::ScratchUserFolders(home.string());
    settings.push_back("QT_QPA_PLATFORM=offscreen");
    return test_support::Spawn({VANTU_PROGRAM}, settings, false, (root_ / (name + ".err")).string());
  }

  void StartServingVantu() {
    serving_ = StartVantu(
        "serving", "[Serial Devices]\nCOM1=" + modem_.DevicePath() +
                       "\n[Network Settings]\nServeCalls=1\nServePort=" + std::to_string(port_) + "\n");
    ASSERT_GT(serving_.pid, 0);
    std::string heard;
    ASSERT_TRUE(modem_.WaitForInitString(heard)) << heard;
  }

  void StartTakingVantu() {
    taking_ = StartVantu("taking", "[Serial Devices]\nCOM1=" + (root_ / "no-modem").string() +
                                       "\n[Network Settings]\nServerHost=127.0.0.1\nServerPort=" +
                                       std::to_string(port_) + "\n");
    ASSERT_GT(taking_.pid, 0);
    ASSERT_TRUE(WaitFor([&] { return ConnectionsTo(port_) == 1; })) << Read(root_ / "taking.err");
  }

  void Ring(const char* callText, int servingRowsAfter) {
    ASSERT_TRUE(modem_.Ring(callText));
    ASSERT_TRUE(WaitFor([&] { return Rows(ServingLog()) == servingRowsAfter; })) << ServingLog();
  }

  std::string ServingLog() const { return Read(root_ / "serving/data/vantu/DEFAULT.LOG"); }
  std::string TakingLog() const { return Read(root_ / "taking/data/vantu/DEFAULT.LOG"); }

  fs::path root_;
  std::uint16_t port_ = 0;
  test_support::PtyModem modem_;
  test_support::Child serving_, taking_;
};

TEST_F(TwoVantusNetworkTest, ACallOnTheFirstIsLoggedByTheSecondAndNoneIsLostWhileItIsAway) {
  ASSERT_NO_FATAL_FAILURE(StartServingVantu());
  ASSERT_NO_FATAL_FAILURE(StartTakingVantu());
  ASSERT_NO_FATAL_FAILURE(Ring("0418 1926 5551234567 SMITH JOHN", 1));
  ASSERT_TRUE(WaitFor([&] { return Rows(TakingLog()) == 1; })) << TakingLog();
  EXPECT_EQ(TakingLog(), ServingLog());

  // The second Vantu is away while a call comes; back, it logs that call, once.
  kill(taking_.pid, SIGTERM);
  ASSERT_EQ(test_support::WaitForExit(taking_, 30), 0);
  ASSERT_NO_FATAL_FAILURE(Ring("0418 1930 5559876543 JONES MARY", 2));
  ASSERT_NO_FATAL_FAILURE(StartTakingVantu());
  ASSERT_TRUE(WaitFor([&] { return Rows(TakingLog()) == 2; })) << TakingLog();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_EQ(TakingLog(), ServingLog());
}

}  // namespace
