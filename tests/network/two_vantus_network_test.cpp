// Two real Vantus on one machine: the first has a modem (a pseudo-terminal
// this test writes calls to) and serves its calls; the second has no modem
// and takes its calls from the first. A call on the first shows in the
// second's log; a call made while the second was not running is logged when
// it comes back, once.
#include "tests/support/child_process.h"
#include "tests/support/loopback_port.h"
#include "tests/support/pty_modem.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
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
using test_support::ReadFile;
using test_support::WaitFor;

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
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

// A listening socket on a loopback port the system picks.
int ListenOnLoopback(std::uint16_t& port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  listen(fd, 4);
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}

int ConnectToLoopback(std::uint16_t port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// What fd sends until text holds want or 30 s pass.
bool ReadUntil(int fd, std::string& text, const std::string& want) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (text.find(want) == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd wait{fd, POLLIN, 0};
    if (poll(&wait, 1, static_cast<int>(left.count())) <= 0) return false;
    char bytes[4096];
    const ssize_t count = read(fd, bytes, sizeof bytes);
    if (count <= 0) return false;
    text.append(bytes, static_cast<std::size_t>(count));
  }
  return true;
}

int Rows(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

class TwoVantusNetworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("vantu-ncid-" + std::to_string(getpid()));
    fs::remove_all(root_);
    port_ = test_support::FreeLoopbackPort();
    ASSERT_TRUE(modem_.IsOpen());
  }
  void TearDown() override {
    test_support::Kill(serving_);
    test_support::Kill(taking_);
    fs::remove_all(root_);
  }

  test_support::Child StartVantu(const std::string& name, const std::string& ini,
                                 const std::string& box = "IncomingBoxOn=0\n") {
    const fs::path home = root_ / name;
    Write(home / "config/vantu/VANTU.INI", "[General Settings]\nAutoSaveLog=1\n" + box + ini);
    std::vector<std::string> settings = test_support::ScratchUserFolders(home.string());
    settings.push_back("QT_QPA_PLATFORM=offscreen");
    return test_support::Spawn({VANTU_PROGRAM}, settings, false, (root_ / (name + ".err")).string());
  }

  void StartServingVantu(const std::string& box = "IncomingBoxOn=0\n") {
    serving_ = StartVantu("serving",
                          "[Serial Devices]\nCOM1=" + modem_.DevicePath() +
                              "\n[Network Settings]\nServeCalls=1\nServePort=" + std::to_string(port_) + "\n",
                          box);
    ASSERT_GT(serving_.pid, 0);
    std::string heard;
    ASSERT_TRUE(modem_.WaitForInitString(heard)) << heard;
  }

  void StartTakingVantu() {
    taking_ = StartVantu("taking", "[Serial Devices]\nCOM1=" + (root_ / "no-modem").string() +
                                       "\n[Network Settings]\nServerHost=127.0.0.1\nServerPort=" +
                                       std::to_string(port_) + "\n");
    ASSERT_GT(taking_.pid, 0);
    ASSERT_TRUE(WaitFor([&] { return ConnectionsTo(port_) == 1; })) << ReadFile(root_ / "taking.err");
  }

  void Ring(const char* callText, int servingRowsAfter) {
    ASSERT_TRUE(modem_.Ring(callText));
    ASSERT_TRUE(WaitFor([&] { return Rows(ServingLog()) == servingRowsAfter; })) << ServingLog();
  }

  std::string ServingLog() const { return ReadFile(root_ / "serving/data/vantu/DEFAULT.LOG"); }
  std::string TakingLog() const { return ReadFile(root_ / "taking/data/vantu/DEFAULT.LOG"); }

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

// NCID's clients hear each ring of the modem, and when it stops, and of a
// blocked call as of one hung up; a message one of them sends is logged.
TEST_F(TwoVantusNetworkTest, TheClientsHearEachRingAndTheEndOfTheRingingAndSendMessages) {
  ASSERT_NO_FATAL_FAILURE(StartServingVantu());
  int client = -1;
  ASSERT_TRUE(WaitFor([&] { return (client = ConnectToLoopback(port_)) >= 0; }));
  const std::string hello = "HELLO: IDENT: client ring test 1.0\nHELLO: CMD: no_log\n";
  ASSERT_EQ(write(client, hello.data(), hello.size()), static_cast<ssize_t>(hello.size()));
  std::string heard;
  ASSERT_TRUE(ReadUntil(client, heard, "300 End of connection startup\r\n")) << heard;
  EXPECT_NE(heard.find("251 Call log not sent\r\n"), std::string::npos) << heard;
  ASSERT_TRUE(modem_.Ring("0418 1926 5551234567 SMITH JOHN"));
  ASSERT_TRUE(ReadUntil(client, heard, "*RING*0*")) << heard;
  const std::size_t first = heard.find("CIDINFO: *LINE*-*RING*1*TIME*");
  const std::size_t call = heard.find("CID: *DATE*0418");
  const std::size_t second = heard.find("CIDINFO: *LINE*-*RING*2*TIME*");
  const std::size_t stop = heard.find("CIDINFO: *LINE*-*RING*0*TIME*");
  // The modem here sends the whole call in one write: still the call line
  // comes between the rings it came between, as NCID's clients look up the
  // line's last call at a ring.
  EXPECT_TRUE(first < call && call < second && second < stop) << heard;
  // "hh:mm:ss" after each ring.
  const std::string time = heard.substr(stop + 29, 9);
  EXPECT_TRUE(time.size() == 9 && time[2] == ':' && time[5] == ':' && time[8] == '*') << heard;

  // A call Vantu blocks goes to the clients as one NCID's server hung up.
  Write(root_ / "serving/data/vantu/blocked.txt", "\"JONES MARY\"\n");
  ASSERT_TRUE(modem_.Ring("0418 1930 5559876543 JONES MARY"));
  ASSERT_TRUE(ReadUntil(client, heard, "NAME*JONES MARY*\r\n")) << heard;
  EXPECT_NE(heard.find("HUP: *DATE*0418"), std::string::npos) << heard;
  EXPECT_EQ(heard.find("CID: *DATE*04182027*TIME*1930"), std::string::npos) << heard;
  ASSERT_TRUE(WaitFor([&] { return Rows(ServingLog()) == 3; })) << ServingLog();

  // A text message from the client is logged as an event row.
  const std::string message = "MSG: Food\tReady\n";
  ASSERT_EQ(write(client, message.data(), message.size()), static_cast<ssize_t>(message.size()));
  ASSERT_TRUE(ReadUntil(client, heard, "MSG: Food Ready ***")) << heard;
  ASSERT_TRUE(WaitFor([&] { return Rows(ServingLog()) == 4; })) << ServingLog();
  EXPECT_NE(ServingLog().find("\n     Message from client ring test 1.0: Food Ready\n"), std::string::npos)
      << ServingLog();
  close(client);
}

// A call is told to the clients while its Incoming Call box is still open
// and its row not yet logged: a client connecting then gets it in the history.
TEST_F(TwoVantusNetworkTest, AClientConnectingWhileACallsBoxIsOpenGetsThatCallInTheHistory) {
  ASSERT_NO_FATAL_FAILURE(StartServingVantu("IncomingBoxOn=1\nDisplayDelay=60\n"));
  int first = -1;
  ASSERT_TRUE(WaitFor([&] { return (first = ConnectToLoopback(port_)) >= 0; }));
  std::string heard;
  ASSERT_TRUE(ReadUntil(first, heard, "300 End of connection startup\r\n")) << heard;
  ASSERT_TRUE(modem_.Ring("0418 1926 5551234567 SMITH JOHN"));
  ASSERT_TRUE(ReadUntil(first, heard, "NAME*SMITH JOHN*\r\n")) << heard;
  const int second = ConnectToLoopback(port_);
  ASSERT_GE(second, 0);
  std::string history;
  ASSERT_TRUE(ReadUntil(second, history, "300 End of connection startup\r\n")) << history;
  EXPECT_EQ(Rows(ServingLog()), 0) << "the box had closed: " << ServingLog();
  EXPECT_NE(history.find("CIDLOG: *DATE*0418"), std::string::npos) << history;
  EXPECT_NE(history.find("NMBR*5551234567*"), std::string::npos) << history;
  close(first);
  close(second);
}

// A Vantu between an NCID server and its own clients passes a call on as
// the server sent it: its line, its message and its whole name, which its
// own log row keeps too.
TEST_F(TwoVantusNetworkTest, ACallTakenFromAServerIsPassedOnAsTheServerSentIt) {
  std::uint16_t upstreamPort = 0;
  const int upstream = ListenOnLoopback(upstreamPort);
  ASSERT_GE(upstream, 0);
  taking_ = StartVantu(
      "taking", "[Serial Devices]\nCOM1=" + (root_ / "no-modem").string() +
                    "\n[Network Settings]\nServerHost=127.0.0.1\nServerPort=" + std::to_string(upstreamPort) +
                    "\nServeCalls=1\nServePort=" + std::to_string(port_) + "\n");
  ASSERT_GT(taking_.pid, 0);
  pollfd wait{upstream, POLLIN, 0};
  ASSERT_EQ(poll(&wait, 1, 30000), 1) << ReadFile(root_ / "taking.err");
  const int server = accept(upstream, nullptr, nullptr);
  close(upstream);
  const std::string startup =
      "200 Server: ncidd (NCID) 1.16\r\n210 API 1.5 Feature Set 1 2 3 4 5\r\n"
      "252 Call log empty\r\n300 End of connection startup\r\n";
  ASSERT_EQ(write(server, startup.data(), startup.size()), static_cast<ssize_t>(startup.size()));
  std::string hello;
  ASSERT_TRUE(ReadUntil(server, hello, "HELLO: IDENT: client vantu ")) << hello;

  int client = -1;
  ASSERT_TRUE(WaitFor([&] { return (client = ConnectToLoopback(port_)) >= 0; }));
  std::string heard;
  ASSERT_TRUE(ReadUntil(client, heard, "300 End of connection startup\r\n")) << heard;
  const std::string call =
      "CID: *DATE*04182026*TIME*1926*LINE*POTS*NMBR*4075551234*MESG*7F*NAME*BARTHOLOMEW VANDERHOOVEN*\r\n";
  ASSERT_EQ(write(server, call.data(), call.size()), static_cast<ssize_t>(call.size()));
  ASSERT_TRUE(ReadUntil(client, heard, "CID: ")) << heard;
  ASSERT_TRUE(ReadUntil(client, heard, "\r\n")) << heard;
  EXPECT_NE(heard.find(call), std::string::npos) << heard;
  ASSERT_TRUE(WaitFor([&] { return Rows(TakingLog()) == 1; })) << TakingLog();
  EXPECT_NE(TakingLog().find("\t407-555-1234\tBARTHOLOMEW VANDERHOOVEN\n"), std::string::npos) << TakingLog();
  close(client);
  close(server);
}

}  // namespace
