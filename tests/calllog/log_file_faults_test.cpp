// Saves of the log file on a file system that fails: writes cut short, fsync
// and ftruncate refused. Whatever fails, the file never holds a row twice or
// a part of a row once the next save has succeeded.
#include "calllog/log_file.h"
#include "files/file_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The failing file system: a disk that takes only so many more bytes, then
// refuses with ENOSPC; fsyncs refused as a failing disk would; ftruncate refused.
struct Faults {
  long bytesLeft = -1;  // -1: no limit
  int fsyncFailures = 0;
  bool ftruncateFails = false;
};
Faults Now;

ssize_t FillingWrite(int fd, const void* data, std::size_t count) {
  if (Now.bytesLeft < 0) return ::write(fd, data, count);
  if (Now.bytesLeft == 0) {
    errno = ENOSPC;
    return -1;
  }
  const ssize_t written = ::write(fd, data, std::min(count, static_cast<std::size_t>(Now.bytesLeft)));
  if (written > 0) Now.bytesLeft -= written;
  return written;
}
int FailingFsync(int fd) {
  if (Now.fsyncFailures > 0) {
    --Now.fsyncFailures;
    errno = EIO;
    return -1;
  }
  return ::fsync(fd);
}
int FailingFtruncate(int fd, off_t length) {
  if (!Now.ftruncateFails) return ::ftruncate(fd, length);
  errno = EIO;
  return -1;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class LogFileFaultsTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vantu-log-faults-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    path = dir + "/calls.log";
    std::ofstream(path) << "a\n";
    calllog::ResetLogFile();
    ASSERT_TRUE(calllog::ClaimLogFile(path));
    const int fd = open(path.c_str(), O_RDONLY);
    calllog::NoteLogFileRead(fd, 0, 1, true);
    close(fd);
    files::SetFileCalls({FillingWrite, FailingFsync, FailingFtruncate});
  }
  void TearDown() override {
    files::SetFileCalls(files::SystemFileCalls());
    Now = {};
    calllog::ResetLogFile();
    std::filesystem::remove_all(dir);
  }
  calllog::SaveRefusal Save(int rowCount) {
    long length = 0;
    return calllog::SaveLogFile(
        rowCount, [this](int i) { return rows.at(static_cast<std::size_t>(i)); }, false, length);
  }

  std::string dir, path;
  std::vector<std::string> rows = {"a", "b", "c"};
};

struct FaultCase {
  const char* what;
  Faults faults;
  bool firstSaveSucceeds;  // the file replaced whole, as the append could not be undone
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.what; }

class FailedCutBackTest : public LogFileFaultsTest, public testing::WithParamInterface<FaultCase> {};

TEST_P(FailedCutBackTest, EachRowEndsUpInTheFileOnceAndWhole) {
  Now = GetParam().faults;
  const calllog::SaveRefusal first = Save(2);
  EXPECT_EQ(first == calllog::SaveRefusal::kNone, GetParam().firstSaveSucceeds);
  if (first == calllog::SaveRefusal::kNone) {
    EXPECT_EQ(ReadAll(path), "a\nb\n");
  }
  Now = {};
  ASSERT_EQ(Save(3), calllog::SaveRefusal::kNone);
  EXPECT_EQ(ReadAll(path), "a\nb\nc\n");
}

INSTANTIATE_TEST_SUITE_P(Faults, FailedCutBackTest,
                         testing::Values(FaultCase{"FsyncRefusedOnce", {-1, 1, true}, true},
                                         FaultCase{"FsyncRefusedAlways", {-1, 100, true}, false},
                                         FaultCase{"HalfARowOnAFullDisk", {1, 0, true}, false}),
                         [](const auto& info) { return std::string(info.param.what); });

// A cut-back that works leaves the file as it was, and the rows are appended
// by the next save.
TEST_F(LogFileFaultsTest, AFailedAppendThatIsCutBackIsAppendedAgainLater) {
  Now = {-1, 1, false};
  EXPECT_EQ(Save(2), calllog::SaveRefusal::kWriteFailed);
  EXPECT_EQ(ReadAll(path), "a\n");
  ASSERT_EQ(Save(3), calllog::SaveRefusal::kNone);
  EXPECT_EQ(ReadAll(path), "a\nb\nc\n");
}

}  // namespace
