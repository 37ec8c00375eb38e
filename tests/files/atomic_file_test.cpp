#include "files/atomic_file.h"

#include "scratch_home.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
    return info.st_mode & 07777;
  }

  fs::path dir_;
  std::string path_;
};

TEST_F(AtomicFileTest, ReplacesContentsAndKeepsPermissions) {
  WriteFile(path_, "old contents that are longer than the new ones\n");
  chmod(path_.c_str(), 0640);
  EXPECT_TRUE(files::ReplaceFileAtomically(path_, "new\n"));
  EXPECT_EQ(ReadFile(path_), "new\n");
  EXPECT_EQ(ModeOf(path_), 0640u);
  EXPECT_EQ(filesInDir(), 1);
}

TEST_F(AtomicFileTest, NewFileFollowsTheUmask) {
  const mode_t old = umask(022);
  EXPECT_TRUE(files::ReplaceFileAtomically(path_, "x"));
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
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
  const bool replaced = files::ReplaceFileAtomically(path_, std::string(4096, 'x'));
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(replaced);
  EXPECT_EQ(ReadFile(path_), old);
  EXPECT_EQ(filesInDir(), 1);
}

TEST_F(AtomicFileTest, FailsWithoutTouchingAnything) {
  EXPECT_FALSE(files::ReplaceFileAtomically((dir_ / "missing" / "f").string(), "x"));
  // rename cannot put a file over a folder
  fs::create_directories(path_);
  EXPECT_FALSE(files::ReplaceFileAtomically(path_, "x"));
  EXPECT_TRUE(fs::is_directory(path_));
  EXPECT_EQ(filesInDir(), 1);
}

TEST_F(AtomicFileTest, ALinkedFileStaysLinked) {
  const fs::path target = root() / "dotfiles.ini";
  WriteFile(target, "old");
  fs::create_symlink(target, path_);
  EXPECT_TRUE(files::ReplaceFileAtomically(path_, "new"));
  EXPECT_TRUE(fs::is_symlink(path_));
  EXPECT_EQ(ReadFile(target), "new");
}

// The rename needs only the folder to be writable; a file its owner made
// read-only must still not be replaced or added to (also when run as root).
TEST_F(AtomicFileTest, ReadOnlyFileIsNeitherReplacedNorAppendedTo) {
  WriteFile(path_, "kept\n");
  chmod(path_.c_str(), 0444);
  EXPECT_FALSE(files::FileMayBeWritten(path_));
  EXPECT_FALSE(files::ReplaceFileAtomically(path_, "new\n"));
  EXPECT_EQ(files::AppendToFile(path_, "more\n"), files::AppendOutcome::kFileAsBefore);
  EXPECT_EQ(ReadFile(path_), "kept\n");
  EXPECT_EQ(ModeOf(path_), 0444u);
  EXPECT_EQ(filesInDir(), 1);
}

// Under a file-size limit the write fails and is reported; with SIGXFSZ at
// its default the process would be killed instead. Run in a child process,
// which the signal would end.
TEST_F(AtomicFileTest, FileSizeLimitFailsTheWriteInsteadOfEndingTheProcess) {
  WriteFile(path_, "old\n");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit tiny{64, 64};
    setrlimit(RLIMIT_FSIZE, &tiny);
    const bool replaced = files::ReplaceFileAtomically(path_, std::string(4096, 'x'));
    const bool appended =
        files::AppendToFile(path_, std::string(4096, 'y')) == files::AppendOutcome::kAppended;
    _exit(!replaced && !appended ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadFile(path_), "old\n");  // the append was cut back
  EXPECT_EQ(filesInDir(), 1);
}

TEST_F(AtomicFileTest, LeftoverTemporariesOfEndedProcessesAreRemoved) {
  const pid_t ended = fork();
  ASSERT_GE(ended, 0);
  if (ended == 0) _exit(0);
  ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
  const std::string dead = path_ + ".tmp-" + std::to_string(ended) + "-3";
  const std::string running = path_ + ".tmp-" + std::to_string(getppid()) + "-1";
  const std::string notOurs = (dir_ / "OTHER.INI.tmp-").string() + std::to_string(ended) + "-1";
  const std::string oddName = path_ + ".tmp-" + std::to_string(ended) + "-x";
  for (const std::string& file : {path_, dead, running, notOurs, oddName}) WriteFile(file, "x");

  files::RemoveLeftoverTemporaries(path_);
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_TRUE(fs::exists(running)) << "a save that may still be going on";
  EXPECT_TRUE(fs::exists(notOurs));
  EXPECT_TRUE(fs::exists(oddName));
  EXPECT_TRUE(fs::exists(path_));
}

}  // namespace
