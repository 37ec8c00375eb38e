// A fresh Vantu with the pager's modem on COM2 (the in-process test modem)
// and settings made for paging: a pager number, no Incoming Call box.
#pragma once

#include "tests/app/monitor_fixture.h"
#include "tools/modem-sim/test_modem.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class PagingTest : public MonitorTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Sets a key of VANTU.INI before StartPaging; the defaults are set first.
  void Set(const std::string& section, const std::string& key, const std::string& value);
  void StartPaging();

  // A decoded call handed to the main window, as the decoders do it.
  void Call(const char* number = "555-0142", const char* timeCode = "1926");
  std::string Status() const;
  // The byte strings the pager's modem was sent, in order.
  std::vector<std::string> PagerCommands() const;
  // The tick (virtual milliseconds) now.
  static std::uint32_t Now();

  std::shared_ptr<modemsim::TestModem> pager;
  std::shared_ptr<modemsim::TestModem> callerIdModem;

 private:
  std::map<std::string, std::map<std::string, std::string>> settings_;
};
