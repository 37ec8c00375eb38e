/*
 * Drives the handling of a finished call from end to end: a test writes ini settings and perhaps a
 * log file, starts the monitor, fills the global CallRecord and sends UM_CALL_READY to the main
 * window. It then reads what the call left behind in the dialogs opened, the log rows, the log
 * file, LogDirty and the page queue. Settings have to be in place before Start, and the record
 * before the message, which carries no data of its own.
 */
#include "calls/complete_call.h"

#include "callerid/call_record.h"
#include "callerid/messages.h"
#include "calllog/call_log.h"
#include "paging/page_queue.h"
#include "resources/resource_ids.h"
#include "tests/app/monitor_fixture.h"

#include <cstring>

#include <gtest/gtest.h>

namespace td = testing_driver;
using Lines = std::vector<std::string>;

namespace {

// The texts must fit the record's fields, since strcpy checks no length. The time code repeats the
// time on a 24-hour clock: 7:26 pm is 1926.
void FillCall(const char* number, const char* name) {
  std::strcpy(CallRecord.date, "04/18/26");
  std::strcpy(CallRecord.time, "  7:26 pm");
  std::strcpy(CallRecord.number, number);
  std::strcpy(CallRecord.name, name);
  std::strcpy(CallRecord.timeCode, "1926");
}

class CompleteCallTest : public MonitorTest {
 protected:
  void Call(const char* number = "555-123-4567", const char* name = "SMITH JOHN") {
    FillCall(number, name);
    // SendMessage returns after the window has handled the message, so a test can check the
    // results on its next line. A dialog action has to be registered before this call.
    SendMessage(main, UM_CALL_READY, 0, 0);
  }
};

TEST_F(CompleteCallTest, BoxFirstThenDefaultLogThenRowThenPage) {
  AddIni("[General Settings]\nAutoSaveLog=1\nDisplayDelay=2\n[Paging Settings]\nPagerNo=5550100");
  WriteBytes(DataFile("DEFAULT.LOG"), "old row\n");
  Start();
  calllog::NewLog(main);  // no file named: the call adopts DEFAULT.LOG again
  Lines rowsWhileBoxOpen;
  // 99 stands for "not looked": the rows start out empty and would pass even if the action never
  // ran, but 99 fails the check against 0.
  int pagesWhileBoxOpen = 99;
  td::OnDialog("IncomingCallBox10", [&](HWND) {
    rowsWhileBoxOpen = Rows();
    pagesWhileBoxOpen = pendingPages;
  });
  Call();
  EXPECT_EQ(td::DialogsOpened(), (Lines{"IncomingCallBox10"}));
  EXPECT_TRUE(rowsWhileBoxOpen.empty());
  EXPECT_EQ(pagesWhileBoxOpen, 0);
  // The four fields are joined by tabs and the time keeps its two leading spaces.
  const std::string row = "04/18/26\t  7:26 pm\t555-123-4567\tSMITH JOHN";
  EXPECT_EQ(Rows(), (Lines{"old row", row}));
  EXPECT_EQ(ReadBytes(DataFile("DEFAULT.LOG")), "old row\n" + row + "\n");
  EXPECT_EQ(Caption(), "Vantu - DEFAULT.LOG");
  // Asserted, not expected, because the next lines read the first queue entry.
  ASSERT_EQ(pendingPages, 1);
  EXPECT_STREQ(PageQueue[0].numberText, "555-123-4567");
  EXPECT_STREQ(PageQueue[0].timeCode, "1926");
}

class NoBoxTest : public CompleteCallTest, public testing::WithParamInterface<const char*> {};

TEST_P(NoBoxTest, RowFollowsAtOnce) {
  // The parameter goes last so that its lines fall under General Settings.
  AddIni(std::string("[Paging Settings]\nPagerNo=5550100\n[General Settings]\n") + GetParam());
  Start();
  Call();
  EXPECT_TRUE(td::DialogsOpened().empty());
  EXPECT_EQ(Rows().size(), 1u);
  EXPECT_EQ(pendingPages, 1);
}

// Either setting alone keeps the box away: the switch off with a delay of 20, or the switch on
// with a delay of 0.
INSTANTIATE_TEST_SUITE_P(BoxSettings, NoBoxTest,
                         testing::Values("IncomingBoxOn=0\nDisplayDelay=20",
                                         "IncomingBoxOn=1\nDisplayDelay=0"));

TEST_F(CompleteCallTest, AutoSaveTwoAdoptsTheDefaultLogButOnlyMarksTheRow) {
  AddIni("[General Settings]\nAutoSaveLog=2\nIncomingBoxOn=0");
  WriteBytes(DataFile("DEFAULT.LOG"), "old row\n");
  Start();
  calllog::NewLog(main);
  Call("PRIVATE", "PRIVATE");
  EXPECT_EQ(LogTitle, "DEFAULT.LOG");
  EXPECT_EQ(Rows(), (Lines{"old row", "04/18/26\t  7:26 pm\tPRIVATE\tPRIVATE"}));
  EXPECT_EQ(LogDirty, 1);
  // With AutoSaveLog=2 the new row stays in memory and LogDirty tells of it; with 1, as in the
  // first test, it reaches the file at once.
  EXPECT_EQ(ReadBytes(DataFile("DEFAULT.LOG")), "old row\n");
}

TEST_F(CompleteCallTest, AutoSaveZeroWithoutAFileOnlyAddsTheRow) {
  AddIni("[General Settings]\nIncomingBoxOn=0");
  Start();
  calllog::NewLog(main);
  Call("555-1234", "");
  EXPECT_EQ(Rows(), (Lines{"04/18/26\t  7:26 pm\t555-1234\t"}));  // empty name: ends with a tab
  EXPECT_TRUE(LogPath.empty());
  EXPECT_EQ(LogDirty, 1);
  EXPECT_TRUE(td::FileDialogsShown().empty());
}

struct ForwardCase {
  const char* number;
  int local, out, priv;
  bool paged;
};

// Googletest finds this by argument type and prints the case in readable form when it fails.
void PrintTo(const ForwardCase& c, std::ostream* os) {
  *os << '"' << c.number << "\" FrwdLocal=" << c.local << " FrwdOut=" << c.out << " FrwdPrivate=" << c.priv;
}

class ForwardingTest : public CompleteCallTest, public testing::WithParamInterface<ForwardCase> {};

TEST_P(ForwardingTest, SwitchesDecideWhichCallsArePaged) {
  const ForwardCase c = GetParam();
  AddIni("[General Settings]\nIncomingBoxOn=0\n[Paging Settings]\nFrwdLocal=" + std::to_string(c.local) +
         "\nFrwdOut=" + std::to_string(c.out) + "\nFrwdPrivate=" + std::to_string(c.priv) +
         "\nPagerNo=5550100");
  Start();
  Call(c.number, "X");
  EXPECT_EQ(Rows().size(), 1u);  // the row is added whatever the decision
  ASSERT_EQ(pendingPages, c.paged ? 1 : 0);
  if (c.paged) {
    EXPECT_STREQ(PageQueue[0].numberText, c.number);
  }
}

// The cases set the switch that decides against the other two: OUT OF AREA with 1, 0, 1 is not
// paged because FrwdOut is 0, and with 0, 1, 0 it is.
INSTANTIATE_TEST_SUITE_P(
    Rules, ForwardingTest,
    testing::Values(ForwardCase{"OUT OF AREA", 1, 0, 1, false}, ForwardCase{"OUT OF AREA", 0, 1, 0, true},
                    ForwardCase{"PRIVATE", 1, 1, 0, false}, ForwardCase{"PRIVATE", 0, 0, 1, true},
                    ForwardCase{"555-1234", 1, 0, 0, true}, ForwardCase{"555-1234", 0, 1, 1, false},
                    ForwardCase{"", 1, 0, 0, true},         // no number counts as local
                    ForwardCase{"private", 1, 0, 0, true},  // compared exactly, case and all
                    ForwardCase{"OUT OF AREA", 0, 0, 0, false},
                    // A call without caller ID is paged only as a withheld one.
                    ForwardCase{"NO CALLER ID", 1, 1, 0, false}, ForwardCase{"NO CALLER ID", 0, 0, 1, true},
                    // A number of another country is queued whole.
                    ForwardCase{"+49 30 1234567890123", 1, 0, 0, true}));

}  // namespace
