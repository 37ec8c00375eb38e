/*
 * Prepares paging tests: SetUp installs two in-process modems and the default settings, which a
 * test may replace with Set. StartPaging hands the collected settings to AddIni and then calls
 * Start, so a Set made later has no effect on that run. Call then fills the global CallRecord and
 * notifies the main window.
 */
#include "tests/paging/paging_fixture.h"

#include "callerid/call_record.h"
#include "callerid/messages.h"
#include "resources/resource_ids.h"
#include "tests/support/test_device.h"

#include <cstring>

void PagingTest::SetUp() {
  MonitorTest::SetUp();
  pager = std::make_shared<modemsim::TestModem>();
  test_support::InstallTestDevice("/dev/ttyS1", pager);  // COM2 with no mapping of its own
  callerIdModem = std::make_shared<modemsim::TestModem>();
  test_support::InstallTestDevice(root + "/no-such-modem", callerIdModem);  // COM1
  Set("Modem Settings", "2ndComPort", "COM2");
  Set("Paging Settings", "PagerNo", "5550100");
  Set("General Settings", "IncomingBoxOn", "0");
}

void PagingTest::TearDown() {
  // The base teardown goes first, so both modems are still installed while it runs.
  MonitorTest::TearDown();
  test_support::RemoveTestDevices();
}

void PagingTest::Set(const std::string& section, const std::string& key, const std::string& value) {
  settings_[section][key] = value;
}

void PagingTest::StartPaging() {
  // Nested maps give each section one header and each key one line, so a test's Set replaces a
  // default instead of adding a second line.
  for (const auto& [section, keys] : settings_) {
    std::string lines = "[" + section + "]\n";
    for (const auto& [key, value] : keys) lines.append(key).append("=").append(value).append("\n");
    AddIni(lines);
  }
  Start();
}

void PagingTest::Call(const char* number, const char* timeCode) {
  std::strcpy(CallRecord.date, "04/18/26");
  std::strcpy(CallRecord.time, "  7:26 pm");
  std::strcpy(CallRecord.number, number);
  std::strcpy(CallRecord.name, "SMITH JOHN");
  std::strcpy(CallRecord.timeCode, timeCode);
  // Sent, not posted: the handler has finished when Call returns.
  SendMessage(main, UM_CALL_READY, 0, 0);
}

std::string PagingTest::Status() const { return testing_driver::Text(GetDlgItem(main, IDC_STATUS)); }

std::vector<std::string> PagingTest::PagerCommands() const {
  std::vector<std::string> commands;
  for (const auto& write : pager->writes()) commands.push_back(write.bytes);
  return commands;
}

std::uint32_t PagingTest::Now() { return GetTickCount(); }
