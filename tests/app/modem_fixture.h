// A fresh Vantu whose primary port (COM1) is the in-process test modem on the
// virtual clock, for the tests of what the main window does with a modem.
#pragma once

#include "tests/app/monitor_fixture.h"
#include "tests/support/test_device.h"
#include "tools/modem-sim/test_modem.h"

#include <memory>

class ModemMonitorTest : public MonitorTest {
 protected:
  void SetUp() override {
    MonitorTest::SetUp();
    modem = std::make_shared<modemsim::TestModem>();
    test_support::InstallTestDevice(root + "/no-such-modem", modem);  // COM1
  }
  void TearDown() override {
    MonitorTest::TearDown();
    test_support::RemoveTestDevices();
  }

  std::shared_ptr<modemsim::TestModem> modem;
};
