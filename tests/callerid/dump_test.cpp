/*
 * Checks the text of a dump record and the file that DumpCallerIdError adds it to. The dump takes
 * its two texts from the global buffers cInBuf and szCallerData, so the tests fill these first and
 * then compare the file with what FormatDumpRecord gives for the same strings. The file path is
 * shared state too, so a test that changes it has to put it back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "callerid/buffers.h"
#include "callerid/dump.h"
#include "replay.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// std::string::copy writes no zero byte, so each terminator is set by hand. Each text must leave
// room for it in its buffer.
void SetBuffers(const std::string& in, const std::string& caller) {
  in.copy(cInBuf, in.size());
  cInBuf[in.size()] = '\0';
  caller.copy(szCallerData, caller.size());
  szCallerData[caller.size()] = '\0';
}

TEST(DumpRecord, LayoutByteForByte) {
  const std::string expected =
      "****************************** Vantu v1.071 ******************************"
      "\nError 02 in Caller ID Data\n\n\ncInBuf contents\n-------------------------\n"
      "\r\nRING\r\n"
      "\n-------------------------"
      "\n\n\nszCallerData contents\n-------------------------\n"
      "\n800000"
      "\n-------------------------"
      "\n\n\n\n";
  EXPECT_EQ(callerid::FormatDumpRecord("Error 02 in Caller ID Data", "\r\nRING\r\n", "\n800000"), expected);
  // find counts from 0, so the position of the first line feed equals the number of characters
  // before it.
  EXPECT_EQ(expected.find('\n'), 74u) << "the banner is 74 characters";
}

TEST(DumpCallerIdError, CreatesThenAppendsRecordsInOrder) {
  test_support::Replay replay;  // a fresh dump file of this test's own
  SetBuffers("\r\nRI", "\n8020");
  EXPECT_EQ(DumpCallerIdError("Error 02 in Caller ID Data"), 1);
  SetBuffers("", "\n8000\r\n");
  EXPECT_EQ(DumpCallerIdError("Error 99 in Caller ID Data"), 1);
  EXPECT_EQ(replay.DumpText(),
            callerid::FormatDumpRecord("Error 02 in Caller ID Data", "\r\nRI", "\n8020") +
                callerid::FormatDumpRecord("Error 99 in Caller ID Data", "", "\n8000\r\n"));
}

TEST(DumpCallerIdError, ReturnsZeroWhenTheFileCannotBeMade) {
  callerid::SetDumpFilePath("/nonexistent-folder-for-vantu/VANTUERR.TXT");
  EXPECT_EQ(DumpCallerIdError("Input buffer overflow"), 0);
  callerid::SetDumpFilePath("");
}

TEST(DumpCallerIdError, DefaultsToTheDataDirectory) {
  // A writable array, because mkdtemp puts the real name in place of the X's.
  char folder[] = "/tmp/vantu-dump-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied at once, since setenv may invalidate what getenv returned. After that, old only tells
  // whether the variable was set.
  std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", folder, 1);
  callerid::SetDumpFilePath("");
  SetBuffers("", "");

  std::string path = std::string(folder) + "/vantu/VANTUERR.TXT";
  EXPECT_EQ(callerid::DumpFilePath(), path);
  EXPECT_EQ(DumpCallerIdError("Input buffer overflow"), 1);
  EXPECT_EQ(ReadFile(path), callerid::FormatDumpRecord("Input buffer overflow", "", ""));

  // From the inside out, because rmdir removes only empty folders.
  std::remove(path.c_str());
  rmdir((std::string(folder) + "/vantu").c_str());
  rmdir(folder);
  if (old) {
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}

}  // namespace
