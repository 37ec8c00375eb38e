// One Vantu per log with the real program: a start that finds the log's
// socket held by something that does not answer, or something else on its
// path, never pushes it aside; it says another Vantu seems busy and ends
// with status 1, leaving what was there.
#include "desktop/single_instance.h"
#include "tests/support/child_process.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

class OneVantuPerLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/vantu-one-per-log-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    root_ = folder;
    settings_ = test_support::ScratchUserFolders(root_);
    // This process names the socket as the child will.
    for (const std::string& s : settings_)
      if (s.rfind("XDG_RUNTIME_DIR=", 0) == 0) setenv("XDG_RUNTIME_DIR", s.c_str() + 16, 1);
    log_ = root_ + "/calls.log";
    std::ofstream(log_) << "";
    path_ = desktop::InstanceSocketPath(desktop::LogIdentity(log_));
    ASSERT_FALSE(path_.empty());
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // Runs vantu on the log; its exit status, and its standard error in *said.
  int RunVantu(std::string* said) {
    const std::string errors = root_ + "/vantu.err";
    test_support::Child child = test_support::Spawn({VANTU_PROGRAM, log_}, settings_, false, errors);
    const int status = test_support::WaitForExit(child, 60);
    if (status < 0) test_support::Kill(child);
    std::stringstream text;
    text << std::ifstream(errors).rdbuf();
    *said = text.str();
    return status;
  }

  std::string root_, log_, path_;
  std::vector<std::string> settings_;
};

TEST_F(OneVantuPerLogTest, ASocketThatDoesNotAnswerIsLeftAlone) {
  // A squatter: it listens and never accepts.
  const int squatter = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path_.c_str(), path_.size());
  ASSERT_EQ(bind(squatter, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(squatter, 4), 0);
  std::string said;
  EXPECT_EQ(RunVantu(&said), 1);
  EXPECT_NE(said.find("another Vantu seems busy with"), std::string::npos) << said;
  EXPECT_TRUE(std::filesystem::is_socket(path_)) << "the socket was taken";
  close(squatter);
}

TEST_F(OneVantuPerLogTest, AFolderOnTheSocketsPathIsLeftAlone) {
  std::filesystem::create_directories(path_ + "/inside");
  std::string said;
  EXPECT_EQ(RunVantu(&said), 1);
  EXPECT_NE(said.find("is in the way"), std::string::npos) << said;
  EXPECT_TRUE(std::filesystem::is_directory(path_ + "/inside"));
}

// Without a runtime folder the check still runs, in a private folder of the
// user's own.
TEST(InstanceFolderTest, WithoutARuntimeFolderUsesAPrivateOneOfTheUsers) {
  char folder[] = "/tmp/vantu-instance-folder-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  setenv("XDG_CACHE_HOME", folder, 1);
  for (const char* runtime : {"", "/nonexistent", "/tmp"}) {
    if (*runtime)
      setenv("XDG_RUNTIME_DIR", runtime, 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
    std::string error;
    EXPECT_EQ(desktop::InstanceFolder(&error), std::string(folder) + "/vantu/runtime") << runtime << error;
  }
  EXPECT_EQ(std::filesystem::status(std::string(folder) + "/vantu/runtime").permissions(),
            std::filesystem::perms::owner_all);
  std::filesystem::remove_all(folder);
}

}  // namespace
