// The queue file of calls not yet acknowledged, and the password file.
#include "mqtt/call_queue.h"
#include "mqtt/password_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// The fixture gives each test an empty folder of its own for the files that the MQTT code keeps on
// disk. The queue tests add and forget calls, then open a second CallQueue on the same path to see
// what was really written, which is how they tell memory from file. The password test rewrites the
// permissions of a single file and reads it again after each change.
class MqttFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time apart. Ids are reused, so a
    // folder left by an earlier run is removed first.
    folder_ = fs::temp_directory_path() / ("vantu-mqtt-files-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string Path(const char* name) const { return (folder_ / name).string(); }
  fs::path folder_;
};

TEST_F(MqttFilesTest, QueuedCallsOutliveTheQueueInOrderUntilForgotten) {
  const std::string path = Path("mqtt-queue");
  {
    mqtt::CallQueue queue(path);
    EXPECT_TRUE(queue.Calls().empty());
    EXPECT_TRUE(queue.Add({"a", R"({"id":"a"})"}));
    EXPECT_TRUE(queue.Add({"b", R"({"id":"b"})"}));
    EXPECT_TRUE(queue.Add({"c", R"({"id":"c"})"}));
    EXPECT_TRUE(queue.Forget("b"));
    // The id is already gone, so a second Forget returns false.
    EXPECT_FALSE(queue.Forget("b"));
    // Forgetting touches memory only: the file still has b until saved.
    EXPECT_EQ(mqtt::CallQueue(path).Calls().size(), 3u);
    EXPECT_TRUE(queue.Save());
  }
  const mqtt::CallQueue reread(path);
  ASSERT_EQ(reread.Calls().size(), 2u);
  EXPECT_EQ(reread.Calls()[0].id, "a");
  EXPECT_EQ(reread.Calls()[1].json, R"({"id":"c"})");
}

TEST_F(MqttFilesTest, DamagedLinesAreSkippedAndAFullQueueGivesUpItsOldest) {
  const std::string path = Path("mqtt-queue");
  // Each line is an id, a tab and the JSON. Here "garbage" has no tab, the third line has an empty
  // id and the last is cut off before its closing quote and newline, so only a and b are loaded.
  std::ofstream(path) << "a\t{\"id\":\"a\"}\ngarbage\n\t{}\nb\t{\"id\":\"b\"}\nc\t{\"id\":\"c";
  mqtt::CallQueue queue(path);
  ASSERT_EQ(queue.Calls().size(), 2u);
  EXPECT_EQ(queue.Calls()[1].id, "b");

  // Filling starts from the two calls already loaded and stops at exactly kMaxCalls, so the next
  // Add is the first that has to push one out. That one is a, which leaves b at the front.
  for (std::size_t i = queue.Calls().size(); i < mqtt::CallQueue::kMaxCalls; ++i)
    ASSERT_TRUE(queue.Add({"n" + std::to_string(i), "{}"}));
  bool dropped = true;
  ASSERT_TRUE(queue.Add({"n-last-but-one", "{}"}, &dropped));
  EXPECT_TRUE(dropped);
  EXPECT_EQ(queue.Calls().front().id, "b");
  EXPECT_EQ(queue.Calls().size(), mqtt::CallQueue::kMaxCalls);
  // A fresh queue reads the file, which shows that Add itself saved the call without a separate
  // Save.
  EXPECT_EQ(mqtt::CallQueue(path).Calls().back().id, "n-last-but-one");
}

TEST_F(MqttFilesTest, AnUnwritableFolderIsReportedAndTheCallKeptInMemory) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  fs::create_directories(folder_ / "locked");
  mqtt::CallQueue queue(Path("locked/mqtt-queue"));
  chmod(Path("locked").c_str(), 0500);
  // Add returns false because the save failed, not because the call was turned away: it still
  // counts in Calls.
  EXPECT_FALSE(queue.Add({"a", "{}"}));
  EXPECT_EQ(queue.Calls().size(), 1u);
  chmod(Path("locked").c_str(), 0700);
}

TEST_F(MqttFilesTest, APasswordFileOthersMayReadIsRefused) {
  const std::string path = Path("password");
  std::ofstream(path) << "s3cret pass\nsecond line\n";
  std::string error;
  chmod(path.c_str(), 0644);
  EXPECT_FALSE(mqtt::ReadPasswordFile(path, error));
  EXPECT_NE(error.find("may be read by others"), std::string::npos) << error;
  // Mode 0620 lets the group write but not read, and is refused as well, so being unreadable to
  // others is not enough.
  chmod(path.c_str(), 0620);
  error.clear();
  EXPECT_FALSE(mqtt::ReadPasswordFile(path, error));
  chmod(path.c_str(), 0600);
  error.clear();
  // Only the first line is the password: its inner space is kept, while the newline and the second
  // line are not part of it.
  EXPECT_EQ(mqtt::ReadPasswordFile(path, error).value_or("none"), "s3cret pass") << error;
  error.clear();
  EXPECT_FALSE(mqtt::ReadPasswordFile(Path("missing"), error));
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

}  // namespace
