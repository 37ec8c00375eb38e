// A fresh Vantu for each test: its own settings and data folders, the main
// window built by the real start-up, and a few ways to look at what it did.
#pragma once

#include "platform/test_driver.h"
#include "platform/window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class MonitorTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Lines added to VANTU.INI before Start; COM1 already names a device that
  // does not exist, so the primary port stays closed.
  void AddIni(const std::string& lines);
  // Runs start-up up to the loop; from then on the driver's loops outside
  // dialogs run the main loop's accelerators and idle turns. The boxes shown
  // on the way stay recorded.
  HWND Start(const std::string& commandLine = "", int showState = SW_SHOWNORMAL);

  std::string DataFile(const char* name) const;                      // in the per-user data folder
  std::string TempFile(const char* name) const;                      // in the test's own folder
  std::string IniValue(const char* section, const char* key) const;  // "" when missing

  std::vector<std::string> Rows() const;  // the call log list, top to bottom
  // Puts rows (UTF-8) below the log's rows as a file read would, unsaved.
  void AddLogRows(const std::vector<std::string>& rows) const;
  int SelectedRow() const;
  std::string Caption() const;
  // Texts of the message boxes shown, in order, leaving out the closed
  // port's complaints.
  std::vector<std::string> BoxTexts() const;

  static std::string ReadBytes(const std::string& path);  // "" for a missing file
  static void WriteBytes(const std::string& path, const std::string& bytes);
  static bool FileExists(const std::string& path);
  // A log file of exactly size bytes: rows of 39 characters and a line feed,
  // the last row shortened to fit.
  static std::string LogOfSize(long size);

  HWND main = nullptr;
  std::string root;  // the test's temporary folder

 private:
  std::string ini_;
};
