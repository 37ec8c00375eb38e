/*
 * Checks that ReplaceFileAtomically either gives a file its new contents entirely or leaves things
 * as they were. The tests work in a folder of their own under the scratch home and look at the
 * contents, the mode or the number of entries afterwards, so a stray temporary is noticed too.
 * Umask, file size limit and signal handler are process-wide, so the test that changes one puts it
 * back.
 */
#include "settings/atomic_file.h"

#include "scratch_home.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

class AtomicFileTest : public ScratchHome {
 protected:
  void SetUp() override {
    ScratchHome::SetUp();
    dir_ = root() / "dir";
    fs::create_directories(dir_);
    path_ = (dir_ / "VANTU.INI").string();
  }
  // Only the file itself: a leftover temporary shows up here.
  int filesInDir() const {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_)) ++count;
    return count;
  }
  static mode_t ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0);
    // The mask keeps setuid, setgid and sticky along with the permission bits and drops the file
    // type.
    return info.st_mode & 07777;
  }

  fs::path dir_;
  std::string path_;
};

TEST_F(AtomicFileTest, ReplacesContentsAndKeepsPermissions) {
  WriteFile(path_, "old contents that are longer than the new ones\n");
  chmod(path_.c_str(), 0640);
  EXPECT_TRUE(vantu::ReplaceFileAtomically(path_, "new\n"));
  EXPECT_EQ(ReadFile(path_), "new\n");
  EXPECT_EQ(ModeOf(path_), 0640u);
  EXPECT_EQ(filesInDir(), 1);
}

TEST_F(AtomicFileTest, NewFileFollowsTheUmask) {
  // With a mask of 022 a new file made as 0666 ends up 0644, whatever umask the suite was started
  // with.
  const mode_t old = umask(022);
  EXPECT_TRUE(vantu::ReplaceFileAtomically(path_, "x"));
  umask(old);
  EXPECT_EQ(ModeOf(path_), 0644u);
}

// A disk that fills up halfway through the write: the old file must stay
// whole and no temporary may be left behind.
TEST_F(AtomicFileTest, FullDiskLeavesTheOldFileWhole) {
  const std::string old = "[Positions]\nMainLeft=1\n";
  WriteFile(path_, old);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit tiny = saved;
  tiny.rlim_cur = 8;
  // Going over the limit raises SIGXFSZ, which by default ends the process; once it is ignored,
  // the write fails with EFBIG instead.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
  const bool replaced = vantu::ReplaceFileAtomically(path_, std::string(4096, 'x'));
  // The limit is lifted before the checks, since it would also hold for test output going to a
  // file.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(replaced);
  EXPECT_EQ(ReadFile(path_), old);
  EXPECT_EQ(filesInDir(), 1);
}

TEST_F(AtomicFileTest, FailsWithoutTouchingAnything) {
  EXPECT_FALSE(vantu::ReplaceFileAtomically((dir_ / "missing" / "f").string(), "x"));
  // rename cannot put a file over a folder
  fs::create_directories(path_);
  EXPECT_FALSE(vantu::ReplaceFileAtomically(path_, "x"));
  EXPECT_TRUE(fs::is_directory(path_));
  EXPECT_EQ(filesInDir(), 1);
}

TEST_F(AtomicFileTest, ALinkedFileStaysLinked) {
  // The real file lies outside dir_. A rename onto path_ itself would swap the link for a plain
  // file and leave this one old.
  const fs::path target = root() / "dotfiles.ini";
  WriteFile(target, "old");
  fs::create_symlink(target, path_);
  EXPECT_TRUE(vantu::ReplaceFileAtomically(path_, "new"));
  EXPECT_TRUE(fs::is_symlink(path_));
  EXPECT_EQ(ReadFile(target), "new");
}

}  // namespace
