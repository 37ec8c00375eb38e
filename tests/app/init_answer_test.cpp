// The modem's answer to the init string, read by the main loop without
// waiting, and the default init string falling back to the caller-ID
// commands the modem knows; against the in-process test modem on the virtual
// clock.
#include "app/modem_link.h"

#include "resources/resource_ids.h"
#include "serial/modem_control.h"
#include "settings/settings.h"
#include "tests/app/modem_fixture.h"

#include <gtest/gtest.h>

namespace td = testing_driver;
using modemsim::CommandSet;

namespace {

class InitAnswerTest : public ModemMonitorTest {
 protected:
  std::string Status() const { return td::Text(GetDlgItem(main, IDC_STATUS)); }
};

struct AnswerCase {
  const char* what;
  CommandSet commands;
  std::string initString;  // "" for the default
  std::string written;     // every init string the modem got, in order
  std::string status;
  int callerIdMode;  // what the modem was left set to
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.what; }

class InitAnswerOrderTest : public InitAnswerTest, public testing::WithParamInterface<AnswerCase> {};

TEST_P(InitAnswerOrderTest, TheStatusLineSaysWhatTheModemTook) {
  const AnswerCase& c = GetParam();
  modem->commandSet(c.commands);
  if (!c.initString.empty()) AddIni("[Modem Settings]\nInitString=" + c.initString);
  Start();
  td::RunFor(6000);
  EXPECT_EQ(modem->written(), c.written);
  EXPECT_EQ(Status(), c.status);
  EXPECT_EQ(modem->callerIdMode(), c.callerIdMode);
  EXPECT_TRUE(BoxTexts().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Modems, InitAnswerOrderTest,
    testing::Values(AnswerCase{"a modem of old takes the default", CommandSet::Any, "", "AT X4 V1 #cid=2\r",
                               "Waiting for Call", 2},
                    AnswerCase{"a #CID modem takes the default", CommandSet::Cid, "", "AT X4 V1 #cid=2\r",
                               "Waiting for Call", 2},
                    AnswerCase{"a +VCID modem takes the first fallback", CommandSet::Vcid, "",
                               "AT X4 V1 #cid=2\rAT X4 V1 +VCID=2\r", "Waiting for Call (AT X4 V1 +VCID=2)",
                               2},
                    AnswerCase{"a typed string is never replaced", CommandSet::Vcid, "ATZ #CID=1",
                               "ATZ #CID=1\r", "The modem on COM1 refused the init string", 0},
                    AnswerCase{"a typed fallback the modem takes", CommandSet::Vcid, "AT +VCID=1",
                               "AT +VCID=1\r", "Waiting for Call", 1},
                    AnswerCase{"a modem that answers nothing", CommandSet::Silent, "", "AT X4 V1 #cid=2\r",
                               "The modem on COM1 does not answer", 0}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Each ERROR moves on to the next string, in order, until one is taken.
TEST_F(InitAnswerTest, RefusalsWalkTheFallbacksInOrderAndTheOneTakenStaysForTheRun) {
  // A modem that refuses "=2" of both commands: only labelled reports.
  modem->commandSet(CommandSet::Both);
  Start();
  td::RunFor(6000);
  ASSERT_EQ(modem->written(), "AT X4 V1 #cid=2\r") << "both commands known: the default is taken";

  // The same run with a modem that takes only +VCID: after a replug the
  // string it took is sent at once.
  app::ClosePortsForMainWindow(main);
  modem->commandSet(CommandSet::Vcid);
  const std::size_t before = modem->written().size();
  app::OpenPortsForMainWindow(main);
  td::RunFor(6000);
  EXPECT_EQ(modem->written().substr(before), "AT X4 V1 #cid=2\rAT X4 V1 +VCID=2\r");
  serial::DropLostPrimaryPort();
  const std::size_t afterFallback = modem->written().size();
  ASSERT_TRUE(serial::ReopenPrimaryPort(main));
  td::RunFor(6000);
  EXPECT_EQ(modem->written().substr(afterFallback), "AT X4 V1 +VCID=2\r");
  EXPECT_EQ(Status(), "Waiting for Call (AT X4 V1 +VCID=2)");
}

TEST_F(InitAnswerTest, NoAnswerIsSaidOnlyAfterAFewSeconds) {
  modem->commandSet(CommandSet::Silent);
  Start();
  td::RunFor(4000);
  EXPECT_EQ(Status(), "Waiting for Call");
  td::RunFor(1500);
  EXPECT_EQ(Status(), "The modem on COM1 does not answer");
}

// The dialog shows the last answer, offers the known strings beside its
// field, and reads the answer to "Reinitialize Modem" while it is open.
TEST_F(InitAnswerTest, ModemDialogShowsTheLastAnswerAndOffersTheKnownStrings) {
  modem->commandSet(CommandSet::Vcid);
  Start();
  td::RunFor(6000);
  std::string shownAtOpen, afterChoice, afterReinit;
  td::OnDialog("ModemSettingsBox", [&](HWND dialog) {
    shownAtOpen = td::Text(GetDlgItem(dialog, IDC_MODEM_ANSWER));
    td::SelectComboEntry(GetDlgItem(dialog, IDC_INIT_CHOICES), 3);
    afterChoice = td::Text(GetDlgItem(dialog, IDC_INIT_STRING));
    td::TypeText(GetDlgItem(dialog, IDC_INIT_STRING), "AT#CID=2");
    td::Click(GetDlgItem(dialog, IDC_REINIT_MODEM));
    td::RunFor(1000);
    afterReinit = td::Text(GetDlgItem(dialog, IDC_MODEM_ANSWER));
    td::Click(GetDlgItem(dialog, IDCANCEL));
  });
  td::ClickMenu(main, IDM_MODEM_SETTINGS);
  td::RunPending();
  EXPECT_EQ(shownAtOpen, "Last answer:\nOK to AT X4 V1 +VCID=2");
  EXPECT_EQ(afterChoice, "AT X4 V1 +VCID=1");
  EXPECT_EQ(afterReinit, "Last answer:\nERROR to AT#CID=2");
  EXPECT_EQ(Settings.InitString, std::string("AT X4 V1 #cid=2")) << "Cancel keeps the setting";
}

}  // namespace
