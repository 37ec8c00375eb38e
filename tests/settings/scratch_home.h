// A fresh folder per test that stands in for the user's home: XDG_CONFIG_HOME
// and XDG_DATA_HOME point into it while the test runs.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class ScratchHome : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "vantu-test-XXXXXX").string();
    // mkdtemp fills in the X's inside the string itself, so pattern is a writable buffer and root_
    // is taken only after the call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    // Only the variables are set. The folders they name do not exist yet, which the tests for
    // missing files rely on.
    setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
  }
  void TearDown() override {
    // With an error code remove_all reports a failure there instead of throwing out of TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  std::filesystem::path root() const { return root_; }
  std::filesystem::path configDir() const { return root_ / "config" / "vantu"; }
  std::filesystem::path iniPath() const { return configDir() / "VANTU.INI"; }

  void writeIni(const std::string& text) const {
    std::filesystem::create_directories(configDir());
    WriteFile(iniPath(), text);
  }
  std::string readIni() const { return ReadFile(iniPath()); }

  static void WriteFile(const std::filesystem::path& path, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on file before the
    // next call reads it.
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // A missing file gives "" just as an empty one does.
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::filesystem::path root_;
};
