// One Vantu per log, in this process: the running one's side answers on the
// event loop while the later start asks from a thread of its own, as it
// would from another process. What else comes on the socket brings nothing
// to the front, and the socket is the user's alone.
#include "desktop/single_instance.h"
#include "tests/support/qt_loop_wait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <future>
#include <string>

namespace desktop {
namespace {

// A peer that is no later start: it connects and sends what it is given.
int ConnectAndSend(const std::string& path, const std::string& bytes) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size());
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return -1;
  (void)!write(fd, bytes.data(), bytes.size());
  return fd;
}

// Reads until the running Vantu closes; what it answered.
std::string AnswerTo(int fd) {
  std::string answer;
  char buffer[256];
  for (ssize_t count; (count = read(fd, buffer, sizeof buffer)) > 0;)
    answer.append(buffer, static_cast<std::size_t>(count));
  close(fd);
  return answer;
}

class SingleInstanceTest : public ::testing::Test {
 protected:
  void TearDown() override { StopListening(); }
  // The running Vantu's side: it holds the log and listens.
  void Listen() {
    ASSERT_EQ(ClaimLog(identity_).claim, Claim::kMine);
    std::string error;
    ASSERT_TRUE(ListenForLaterStarts(
        identity_, [this] { ++shown_; }, &error))
        << error;
  }
  // A later start, from a thread of its own as from another process.
  Claim AskFromAnotherThread(int timeoutMs = 5000) {
    std::future<Claim> asked =
        std::async(std::launch::async, [this, timeoutMs] { return ClaimLog(identity_, timeoutMs).claim; });
    EXPECT_TRUE(test_support::RunQtLoopUntil(
        [&] { return asked.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    return asked.get();
  }
  const std::string identity_ = "/single-instance-test/" + std::to_string(getpid()) + "/DEFAULT.LOG";
  const std::string path_ = InstanceSocketPath(identity_);
  int shown_ = 0;
};

TEST_F(SingleInstanceTest, ALaterStartIsAnsweredOnceTheWindowIsInFront) {
  ASSERT_NO_FATAL_FAILURE(Listen());
  struct stat info {};
  ASSERT_EQ(stat(path_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u) << "the socket is the user's alone";

  EXPECT_EQ(AskFromAnotherThread(), Claim::kShown);
  EXPECT_EQ(shown_, 1);

  StopListening();
  EXPECT_FALSE(std::filesystem::exists(path_)) << "the socket goes with the Vantu";
  EXPECT_EQ(ClaimLog(identity_, 1000).claim, Claim::kMine);
}

TEST_F(SingleInstanceTest, WhatIsNoRequestBringsNothingForward) {
  ASSERT_NO_FATAL_FAILURE(Listen());
  for (const std::string& bytes : {std::string("hello\n"), std::string("show"), std::string(100, 's'),
                                   std::string("show\0\n", 6), std::string("SHOW\n")}) {
    const int fd = ConnectAndSend(path_, bytes);
    ASSERT_GE(fd, 0);
    if (bytes.size() < 64 && bytes.back() != '\n') shutdown(fd, SHUT_WR);  // a request cut short
    std::future<std::string> answer = std::async(std::launch::async, [fd] { return AnswerTo(fd); });
    ASSERT_TRUE(test_support::RunQtLoopUntil([&] {
      return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    })) << bytes;
    EXPECT_EQ(answer.get(), "") << bytes;
  }
  EXPECT_EQ(shown_, 0);
}

// A Vantu that crashed left its socket file and let go of the log's lock;
// the socket refuses, so the next one takes it over.
TEST_F(SingleInstanceTest, ASocketLeftByACrashIsTakenOver) {
  const int left = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path_.c_str(), path_.size());
  ASSERT_EQ(bind(left, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(left);
  ASSERT_TRUE(std::filesystem::exists(path_));

  ASSERT_NO_FATAL_FAILURE(Listen());
  EXPECT_EQ(AskFromAnotherThread(), Claim::kShown);
}

}  // namespace
}  // namespace desktop

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
