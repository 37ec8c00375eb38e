// Requests from the tray and the notifications that come while a box is in
// their way: the call's Incoming Call box, a page's countdown box.
#include "app/held_requests.h"

#include "callerid/call_record.h"
#include "callerid/messages.h"
#include "calllog/call_log.h"
#include "calls/complete_call.h"
#include "paging/page_abort_box.h"
#include "resources/resource_ids.h"
#include "tests/app/monitor_fixture.h"
#include "tests/support/test_device.h"
#include "tools/modem-sim/test_modem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace td = testing_driver;
using Lines = std::vector<std::string>;

namespace {

class HeldRequestsTest : public MonitorTest {
 protected:
  // The test call, its Incoming Call box handed to during.
  void RunTestCall(std::function<void(HWND box)> during) {
    // The box's handler and the OK to the question that the test command asks are both set before
    // the click, because the command brings up the question and then the box.
    td::OnDialog("IncomingCallBox10", std::move(during));
    td::AnswerMessageBox(IDOK);
    td::ClickMenu(main, IDM_TEST_SETTINGS);
  }
  std::string Status() const { return GetDlgItemText(main, IDC_STATUS); }
};

// Date, time, number and name, parted by tabs as the log keeps them. One test asks for it while it
// is missing from the list, the others put it there first.
constexpr const char* kOldRow = "12/23/26\t11:45 pm\t212-555-0142\tSMITH JOHN";

TEST_F(HeldRequestsTest, DialBackOfTheCallInItsBoxLogsTheCallThenDialsIt) {
  Start();
  std::string completing;
  std::uint32_t boxOpenedAt = 0;
  // Stays empty until the Dial box opens, which is what the wait below looks for.
  std::optional<std::string> dialed;
  td::OnDialog("DialBox", [&](HWND box) {
    const Lines rows = Rows();
    // at() throws on a bad index: a negative SelectedRow() turns into a huge one in the cast
    // instead of reading outside the list.
    dialed = rows.at(static_cast<std::size_t>(SelectedRow()));
    td::PressKey(box, VK_ESCAPE);
  });
  // The handler never closes the Incoming Call box itself. The request has to do that, let the
  // call be logged, and then open the Dial box on the new row, which is why the Dial box handler
  // is set up beforehand.
  RunTestCall([&](HWND) {
    boxOpenedAt = GetTickCount();
    ASSERT_NE(calls::RowBeingCompleted(), nullptr);
    completing = *calls::RowBeingCompleted();
    EXPECT_EQ(app::RecentCallRows(main, 5), Lines{completing});  // the tray offers it already
    app::RequestDialBack(main, completing);
  });
  ASSERT_TRUE(td::RunUntil([&] { return dialed.has_value(); }, 5000)) << "no Dial box within 5 s";
  EXPECT_EQ(*dialed, completing);
  EXPECT_LT(GetTickCount() - boxOpenedAt, 2000u) << "the Incoming Call box was not closed";
  EXPECT_EQ(Rows(), Lines{completing});
  EXPECT_EQ(td::BeepsHeard(), 0);
}

TEST_F(HeldRequestsTest, DialBackOfARowNoLongerInTheListSaysSo) {
  Start();
  // With no such row, the request must end in one beep and a status text, and no dialog may open.
  app::RequestDialBack(main, kOldRow);
  td::RunFor(100);
  EXPECT_TRUE(td::DialogsOpened().empty());
  EXPECT_EQ(td::BeepsHeard(), 1);
  EXPECT_EQ(Status(), "Dial back: that call is no longer in the list");
}

// A dial-back from the tray or a notification must not open the Dial box over
// a page's countdown: the page goes out first, then the dial.
TEST_F(HeldRequestsTest, DialBackDuringAPagesCountdownWaitsForThePage) {
  // The test and the installed device share this modem, so the test can read what was sent to the
  // pager. IncomingBoxOn=0 keeps the Incoming Call box out of the way, leaving the countdown and
  // the Dial box as the only dialogs expected.
  auto pager = std::make_shared<modemsim::TestModem>();
  test_support::InstallTestDevice(root + "/pager", pager);
  AddIni("COM2=" + root +
         "/pager\n[Modem Settings]\n2ndComPort=COM2\n"
         "[General Settings]\nIncomingBoxOn=0\n"
         "[Paging Settings]\nPagerNo=5550100\nForwardingDelay=0");
  Start();
  AddLogRows({kOldRow});
  std::string statusInCountdown;
  bool dialBoxOverCountdown = false;
  bool pagedBeforeDial = false;
  td::OnDialog("PageAbortBox", [&](HWND box) {
    app::RequestDialBack(main, kOldRow);
    // Half a second in which a request that did not wait would open the Dial box over the
    // countdown; the status is read only after that.
    td::RunFor(500);
    statusInCountdown = Status();
    td::Click(GetDlgItem(box, IDOK));  // send the page now
  });
  td::OnDialog("DialBox", [&](HWND box) {
    // Both facts are noted at the moment the Dial box opens, since by the end of the test the page
    // is out and the countdown gone whatever the order was.
    dialBoxOverCountdown = paging::PageBoxOpen();
    pagedBeforeDial = pager->written().find("5550100") != std::string::npos;
    td::PressKey(box, VK_ESCAPE);
  });
  // No modem delivers this call: the record is filled in by hand and announced with the message
  // that says a call is ready.
  std::strcpy(CallRecord.number, "555-0142");
  std::strcpy(CallRecord.timeCode, "1926");
  SendMessage(main, UM_CALL_READY, 0, 0);
  // Waits for the page box to be gone as well as for both dialogs, so the checks see the finished
  // sequence.
  ASSERT_TRUE(td::RunUntil([&] { return td::DialogsOpened().size() == 2 && !paging::PageBoxOpen(); }, 60000));
  EXPECT_EQ(td::DialogsOpened(), (Lines{"PageAbortBox", "DialBox"}));
  EXPECT_EQ(statusInCountdown, "Dial back waits for the page being sent");
  EXPECT_FALSE(dialBoxOverCountdown);
  EXPECT_TRUE(pagedBeforeDial) << pager->written();
}

TEST_F(HeldRequestsTest, ExitWhileTheCallIsInItsBoxAsksToSaveIt) {
  AddIni("[General Settings]\nAutoSaveLog=0");
  Start();
  RunTestCall([&](HWND) {
    // Set before the exit is requested, so the save question finds its answer waiting. Cancel is
    // what keeps the window alive for the checks at the end.
    td::AnswerMessageBox(IDCANCEL);  // the save question: stay
    app::RequestExit(main);
  });
  // The first message box is the test call's own question, so the save question is the second.
  ASSERT_TRUE(td::RunUntil([&] { return td::MessageBoxesShown().size() >= 2; }, 5000));
  // rfind with position 0 can match only at the start, so this checks the beginning of the text
  // and leaves the log's name open.
  EXPECT_EQ(td::MessageBoxesShown().back().text.rfind("Save current changes in ", 0), 0u)
      << td::MessageBoxesShown().back().text;
  EXPECT_TRUE(IsWindow(main));
  EXPECT_EQ(Rows().size(), 1u);
}

TEST_F(HeldRequestsTest, TheTrayListsTheCurrentLogsCallsNewestFirstWithoutPagingRows) {
  // The file runs oldest first with a paging row in between. The expected list turns the order
  // round and drops that row, and a limit of 1 leaves just the 12/24 call.
  WriteBytes(DataFile("DEFAULT.LOG"), std::string(kOldRow) +
                                          "\n     Paged 555-0100.\n"
                                          "12/24/26\t8:00 am\t555-0143\tDOE JANE\n");
  Start();
  EXPECT_EQ(app::RecentCallRows(main, 5), (Lines{"12/24/26\t8:00 am\t555-0143\tDOE JANE", kOldRow}));
  EXPECT_EQ(app::RecentCallRows(main, 1), Lines{"12/24/26\t8:00 am\t555-0143\tDOE JANE"});
  // Another log: only its calls.
  td::AnswerMessageBox(IDNO);
  calllog::NewLog(main);
  EXPECT_TRUE(app::RecentCallRows(main, 5).empty());
}

}  // namespace
