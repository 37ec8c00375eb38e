// The life of a page: queued by a call, counted down by the page timer, the
// countdown box, the dial, redials and giving up, and the timer's own end.
#include "paging/page_queue.h"
#include "paging/page_abort_box.h"
#include "paging/schedule_page.h"

#include "calllog/call_log.h"
#include "resources/resource_ids.h"
#include "serial/shared_line.h"
#include "settings/settings.h"
#include "tests/paging/paging_fixture.h"

#include <gtest/gtest.h>

namespace td = testing_driver;
using Lines = std::vector<std::string>;

namespace {

constexpr std::uint32_t kMinute = 60000;
const std::string kCouldNotPage = "     Could not Page 5550100.";
const std::string kPaged = "     Paged 5550100 with 000*555*0142.";

// Counts the ticks of the page timer that reach the main window.
WindowProc MainProc = nullptr;
int PageTicks = 0;
LRESULT CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == IDT_PAGE_QUEUE) ++PageTicks;
  return CallWindowProc(MainProc, window, message, wParam, lParam);
}

struct BoxSeen {
  std::uint32_t at;  // tick of the page timer count when it opened
  std::uint32_t time;
  std::string target, digits, seconds;
  bool digitsWhole;  // the digits' label shows them on its one line
};

class PageQueueTest : public PagingTest {
 protected:
  void StartCounting() {
    StartPaging();
    MainProc = SetWindowProc(main, CountingProc);
    PageTicks = 0;
  }
  // Records every countdown box as it opens; action (if any) then runs in it.
  void WatchBoxes(const std::function<void(HWND)>& action = nullptr, int count = 8) {
    for (int i = 0; i < count; ++i)
      td::OnDialog("PageAbortBox", [this, action](HWND box) {
        boxes.push_back(
            {static_cast<std::uint32_t>(PageTicks), Now(), td::Text(GetDlgItem(box, IDC_PAGE_TARGET)),
             td::Text(GetDlgItem(box, IDC_PAGE_DIGITS)), td::Text(GetDlgItem(box, IDC_PAGE_SECONDS)),
             td::ShowsWhole(GetDlgItem(box, IDC_PAGE_DIGITS), td::Text(GetDlgItem(box, IDC_PAGE_DIGITS)))});
        if (action) action(box);
      });
  }
  std::vector<BoxSeen> boxes;
};

TEST_F(PageQueueTest, PageWaitsForwardingDelayCountsDownTenSecondsAndIsDialed) {
  StartCounting();
  Lines secondsShown;
  WatchBoxes([&](HWND box) {
    for (int i = 0; i < 10 && IsWindow(box) && td::Visible(box); ++i) {
      td::RunFor(1000);
      if (IsWindow(box) && td::Visible(box))
        secondsShown.push_back(td::Text(GetDlgItem(box, IDC_PAGE_SECONDS)));
    }
  });
  const std::uint32_t t0 = Now();
  Call();
  EXPECT_EQ(Status(), "1 page(s) pending.");
  ASSERT_TRUE(td::RunUntil([&] { return !pager->writes().empty(); }, 4 * kMinute));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].time - t0, 3 * kMinute);  // the 180th tick
  EXPECT_EQ(boxes[0].at, 180u);
  EXPECT_EQ(boxes[0].target, "Vantu will page 5550100");
  EXPECT_EQ(boxes[0].digits, "with 000*555*0142");
  EXPECT_EQ(boxes[0].seconds, "in 10 seconds.");
  EXPECT_EQ(secondsShown,
            (Lines{"in 9 seconds.", "in 8 seconds.", "in 7 seconds.", "in 6 seconds.", "in 5 seconds.",
                   "in 4 seconds.", "in 3 seconds.", "in 2 seconds.", "in 1 seconds."}));
  EXPECT_EQ(pager->writes()[0].tick, boxes[0].time + 10000);  // closed on its tenth tick
  td::RunFor(kMinute);
  EXPECT_EQ(PagerCommands(), (Lines{"ATDT 5550100;\r", "ATDT 000*555*0142#;\r", "ATH0\r"}));
  EXPECT_EQ(Rows().back(), kPaged);
  EXPECT_EQ(Status(), "Waiting for Call");
  EXPECT_EQ(pendingPages, 0);
  // The page timer stopped with the last page: an idle Vantu has no ticks.
  const int ticks = PageTicks;
  td::RunFor(10 * kMinute);
  EXPECT_EQ(PageTicks, ticks);
}

struct BoxAnswer {
  const char* name;
  std::function<void(HWND)> act;
  bool dialed;
};

void PrintTo(const BoxAnswer& c, std::ostream* os) { *os << c.name; }

class BoxAnswerTest : public PageQueueTest, public testing::WithParamInterface<BoxAnswer> {};

TEST_P(BoxAnswerTest, OkSendsAtOnceCancelAndTheCloseBoxDropThePage) {
  Set("Paging Settings", "ForwardingDelay", "1");
  StartCounting();
  WatchBoxes(GetParam().act);
  Call();
  td::RunFor(kMinute + 30000);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(!pager->writes().empty(), GetParam().dialed);
  if (GetParam().dialed) {
    EXPECT_EQ(pager->writes()[0].tick, boxes[0].time);  // no countdown left to run
  }
  EXPECT_EQ(pendingPages, 0);
  EXPECT_EQ(Status(), "Waiting for Call");
}

INSTANTIATE_TEST_SUITE_P(
    Answers, BoxAnswerTest,
    testing::Values(BoxAnswer{"Ok", [](HWND box) { td::Click(GetDlgItem(box, IDOK)); }, true},
                    BoxAnswer{"Cancel", [](HWND box) { td::Click(GetDlgItem(box, IDCANCEL)); }, false},
                    BoxAnswer{"Escape", [](HWND box) { td::PressKey(box, VK_ESCAPE); }, false},
                    BoxAnswer{"CloseBox", [](HWND box) { td::CloseWindow(box); }, false}),
    [](const testing::TestParamInfo<BoxAnswer>& info) { return info.param.name; });

struct RedialCase {
  const char* name;
  const char* redials;
  const char* replies;
  const char* logEvents;
  std::size_t attempts;
  Lines rows;
};

void PrintTo(const RedialCase& c, std::ostream* os) { *os << c.name; }

class RedialTest : public PageQueueTest, public testing::WithParamInterface<RedialCase> {};

TEST_P(RedialTest, FailedAttemptsAreRetriedRedialDelayApartThenGivenUp) {
  const RedialCase& c = GetParam();
  Set("Paging Settings", "ForwardingDelay", "1");
  Set("Paging Settings", "RedialDelay", "2");
  Set("Paging Settings", "NumberOfRedials", c.redials);
  Set("General Settings", "LogPagingEvents", c.logEvents);
  StartCounting();
  pager->replyToDial(c.replies, std::chrono::milliseconds(1000));
  WatchBoxes();
  Call();
  ASSERT_TRUE(td::RunUntil([&] { return pendingPages == 0; }, 60 * kMinute));
  ASSERT_EQ(boxes.size(), c.attempts);
  EXPECT_EQ(boxes[0].at, 60u);
  for (std::size_t i = 1; i < boxes.size(); ++i) {
    EXPECT_EQ(boxes[i].at - boxes[i - 1].at, 120u);  // RedialDelay x 60 ticks
    EXPECT_EQ(boxes[i].seconds, "in 10 seconds.");   // every attempt has its own full box
  }
  std::size_t dials = 0;
  for (const std::string& command : PagerCommands()) dials += command == "ATDT 5550100;\r";
  EXPECT_EQ(dials, c.attempts);
  Lines pagingRows;
  for (const std::string& row : Rows())
    if (row.rfind("     ", 0) == 0) pagingRows.push_back(row);
  EXPECT_EQ(pagingRows, c.rows);
  EXPECT_EQ(Status(), "Waiting for Call");
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, RedialTest,
    testing::Values(RedialCase{"NoRedialsGivesUpAtOnce", "0", "BUSY", "1", 1, {kCouldNotPage}},
                    RedialCase{"ThreeRedialsTryFourTimes", "3", "BUSY", "1", 4, {kCouldNotPage}},
                    RedialCase{"GivingUpUnloggedWritesNoRow", "1", "NO CARRIER", "0", 2, {}},
                    RedialCase{"BusyThenSent", "3", "BUSY,OK", "1", 2, {kPaged}},
                    RedialCase{"NegativeRedialsCountAsNone", "-2", "BUSY", "1", 1, {kCouldNotPage}}),
    [](const testing::TestParamInfo<RedialCase>& info) { return info.param.name; });

class RefusedHangUpTest : public PageQueueTest, public testing::WithParamInterface<int> {};

// The digits went out, so the page is sent: the refused hang-up is reported
// on its own, the page is logged as sent and never dialed a second time.
TEST_P(RefusedHangUpTest, PageWhoseHangUpIsRefusedIsSentOnce) {
  Set("Paging Settings", "ForwardingDelay", "1");
  Set("Paging Settings", "NumberOfRedials", "3");
  Set("Private", "UseCommas", std::to_string(GetParam()));
  StartCounting();
  pager->onWrite([](const std::string& bytes) { return bytes != "ATH0\r"; });
  td::AnswerMessageBox(IDOK);
  WatchBoxes();
  Call();
  td::RunFor(30 * kMinute);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(BoxTexts(), (Lines{"Error writing to Secondary COM port."}));
  EXPECT_EQ(PagerCommands().size(), GetParam() == 0 ? 2u : 1u);  // the refused ATH0 never reached it
  EXPECT_EQ(Rows().back(), kPaged);
  EXPECT_EQ(pendingPages, 0);
}

INSTANTIATE_TEST_SUITE_P(Dialings, RefusedHangUpTest, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) {
                           return info.param == 0 ? std::string("TwoStep") : std::string("Commas");
                         });

struct StopCase {
  const char* name;
  bool okInTheBox;  // else the stop comes while the box counts down
  Lines commands;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class StopDuringAPageTest : public PageQueueTest, public testing::WithParamInterface<StopCase> {};

// A stop (SIGTERM at logout) in the countdown box, or after OK while the
// pager is dialed, ends Vantu without dialing further, and the attempt cut
// short is not counted: no "Could not Page" although no redial is left.
TEST_P(StopDuringAPageTest, NothingMoreIsDialedAndNoPagingRowWritten) {
  Set("Paging Settings", "ForwardingDelay", "1");
  Set("Paging Settings", "NumberOfRedials", "0");
  StartCounting();
  pager->replyToDial("OK", std::chrono::milliseconds(1000));
  pager->onWrite([](const std::string& bytes) {
    if (bytes == "ATDT 5550100;\r") RequestStop();
    return true;
  });
  const bool ok = GetParam().okInTheBox;
  WatchBoxes([ok](HWND box) {
    td::RunFor(1000);
    if (ok)
      td::Click(GetDlgItem(box, IDOK));
    else
      RequestStop();
  });
  Call();
  ASSERT_TRUE(td::RunUntil([] { return td::QuitCode().has_value(); }, 10 * kMinute));
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(PagerCommands(), GetParam().commands);
  EXPECT_EQ(ReadBytes(DataFile("DEFAULT.LOG")), "04/18/26\t  7:26 pm\t555-0142\tSMITH JOHN\n");
}

INSTANTIATE_TEST_SUITE_P(Moments, StopDuringAPageTest,
                         testing::Values(StopCase{"InTheCountdownBox", false, {}},
                                         StopCase{
                                             "WhileDialingAfterOk", true, {"ATDT 5550100;\r", "ATH0\r"}}),
                         [](const testing::TestParamInfo<StopCase>& info) { return info.param.name; });

TEST_F(PageQueueTest, EleventhPageIsLostWithAWarning) {
  StartPaging();
  for (int i = 0; i < 10; ++i) Call();
  EXPECT_EQ(Status(), "10 page(s) pending.");
  td::ClearMessageBoxesShown();
  Call("555-0199");
  EXPECT_EQ(BoxTexts(), (Lines{"Paging queue full - this page will be lost."}));
  EXPECT_EQ(td::MessageBoxesShown().back().caption, "Warning");
  EXPECT_EQ(td::MessageBoxesShown().back().flags, MB_OK | MB_ICONEXCLAMATION);
  EXPECT_EQ(pendingPages, 10);
  EXPECT_EQ(Status(), "10 page(s) pending.");
  for (const PageSlot& slot : PageQueue) EXPECT_STREQ(slot.numberText, "555-0142");
  EXPECT_EQ(Rows().size(), 11u);  // the call is logged all the same
}

TEST_F(PageQueueTest, FreedSlotIsTakenFirstAndLongNumbersAreKeptWhole) {
  StartPaging();
  ASSERT_TRUE(EnqueuePage("555-0001", "0101"));
  ASSERT_TRUE(EnqueuePage("555-0002", "0101"));
  ASSERT_TRUE(EnqueuePage("555-0003", "0101"));
  paging::FreePageSlot(1);
  ASSERT_TRUE(EnqueuePage("+44 (20) 7946-0123 9", "0101"));  // as long as a call's number
  EXPECT_STREQ(PageQueue[1].numberText, "+44 (20) 7946-0123 9");
  EXPECT_FALSE(PageQueue[3].inUse);
  EXPECT_EQ(pendingPages, 3);
}

// A number of another form reaches the pager with every digit, in the box,
// the dial and the log row alike.
TEST_F(PageQueueTest, ANumberOfAnotherFormIsPagedWithAllItsDigits) {
  Set("Paging Settings", "ForwardingDelay", "1");
  StartCounting();
  WatchBoxes();
  Call("+44 20 7946 0123");
  ASSERT_TRUE(td::RunUntil([&] { return pendingPages == 0; }, 5 * kMinute));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].digits, "with 000*442079460123");
  EXPECT_EQ(PagerCommands(), (Lines{"ATDT 5550100;\r", "ATDT 000*442079460123#;\r", "ATH0\r"}));
  EXPECT_EQ(Rows().back(), "     Paged 5550100 with 000*442079460123.");
}

// The longest digits a page can have show whole in the countdown box: a
// number as long as a call's, with the forward code and the time code.
TEST_F(PageQueueTest, TheLongestDigitsShowWholeInTheCountdownBox) {
  Set("Paging Settings", "ForwardingDelay", "1");
  Set("Paging Settings", "ForwardCode", "123");
  Set("Private", "IncludeTime", "1");
  StartCounting();
  WatchBoxes([](HWND box) { td::Click(GetDlgItem(box, IDCANCEL)); });
  // The longest a network sends in practice: a four-digit international
  // prefix and the 15 digits of E.164, and one more. (A call's number may
  // hold up to 255 characters, all of which are paged, but so many cannot
  // show whole in the box.)
  const std::string widest(20, '8');
  Call(widest.c_str());
  ASSERT_TRUE(td::RunUntil([&] { return !boxes.empty(); }, 2 * kMinute));
  EXPECT_EQ(boxes[0].digits, "with 123*" + widest + "*1926");
  EXPECT_TRUE(boxes[0].digitsWhole);
}

TEST_F(PageQueueTest, TwoPagesDueOnOneTickGetTwoBoxesLowerSlotFirst) {
  Set("Paging Settings", "ForwardingDelay", "1");
  StartCounting();
  WatchBoxes([](HWND box) { td::Click(GetDlgItem(box, IDCANCEL)); });
  Call("555-0142");
  Call("555-0199");
  EXPECT_EQ(Status(), "2 page(s) pending.");
  td::RunFor(kMinute + 1000);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].digits, "with 000*555*0142");
  EXPECT_EQ(boxes[1].digits, "with 000*555*0199");
  EXPECT_EQ(boxes[0].at, boxes[1].at);
  EXPECT_EQ(Status(), "Waiting for Call");
}

TEST_F(PageQueueTest, CancellingOneOfTwoLeavesTheOtherCounted) {
  Set("Paging Settings", "ForwardingDelay", "1");
  StartCounting();
  WatchBoxes([](HWND box) { td::Click(GetDlgItem(box, IDCANCEL)); }, 1);
  Call("555-0142");
  td::RunFor(30000);
  Call("555-0199");
  td::RunFor(31000);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(Status(), "1 page(s) pending.");
  EXPECT_STREQ(PageQueue[1].numberText, "555-0199");
}

struct DelayCase {
  const char* forwardingDelay;
  std::uint32_t ticks;
};

void PrintTo(const DelayCase& c, std::ostream* os) { *os << "ForwardingDelay=" << c.forwardingDelay; }

class DelayTest : public PageQueueTest, public testing::WithParamInterface<DelayCase> {};

// 1100 minutes would wrap to under 8 at 16 bits; 0 means the next tick.
TEST_P(DelayTest, EveryDelayIsServedInFull) {
  Set("Paging Settings", "ForwardingDelay", GetParam().forwardingDelay);
  StartCounting();
  WatchBoxes([](HWND box) { td::Click(GetDlgItem(box, IDCANCEL)); }, 1);
  Call();
  ASSERT_TRUE(td::RunUntil([&] { return !boxes.empty(); }, 1200 * kMinute));
  EXPECT_EQ(boxes[0].at, GetParam().ticks);
}

INSTANTIATE_TEST_SUITE_P(Delays, DelayTest,
                         testing::Values(DelayCase{"1100", 66000}, DelayCase{"0", 1}, DelayCase{"-5", 1}));

class NoPagerTest : public PageQueueTest, public testing::WithParamInterface<const char*> {};

const std::string kNoPagerNumber = "Page dropped - no pager number set.";

TEST_P(NoPagerTest, NoPagerNumberQueuesNothingAndSaysSo) {
  Set("Paging Settings", "PagerNo", GetParam());
  StartCounting();
  Call();
  td::RunFor(10 * kMinute);
  EXPECT_EQ(pendingPages, 0);
  EXPECT_EQ(PageTicks, 0);  // not even the timer was started
  EXPECT_TRUE(td::DialogsOpened().empty());
  EXPECT_EQ(Status(), kNoPagerNumber);
  EXPECT_TRUE(pager->writes().empty());
  // Said once a run: the next call leaves the status line to the rest.
  SetDlgItemText(main, IDC_STATUS, "Waiting for Call");
  Call("555-0199");
  td::RunFor(10 * kMinute);
  EXPECT_EQ(Status(), "Waiting for Call");
  EXPECT_EQ(pendingPages, 0);
}

INSTANTIATE_TEST_SUITE_P(Blank, NoPagerTest, testing::Values("", "   ", "--"));

// Pages queued before the number was cleared are dropped as they fall due,
// and the status line says so rather than "Waiting for Call".
TEST_F(PageQueueTest, PagesQueuedBeforeThePagerNumberWasClearedAreDroppedAloud) {
  Set("Paging Settings", "ForwardingDelay", "1");
  StartCounting();
  Call();
  td::RunFor(30000);
  Call("555-0199");
  Settings.PagerNo[0] = '\0';
  td::RunFor(30000);
  EXPECT_EQ(pendingPages, 1);
  EXPECT_EQ(Status(), kNoPagerNumber);
  td::RunFor(30000);
  EXPECT_EQ(pendingPages, 0);
  EXPECT_EQ(Status(), kNoPagerNumber);
  EXPECT_TRUE(td::DialogsOpened().empty());
  EXPECT_TRUE(pager->writes().empty());
}

TEST_F(PageQueueTest, CallWithoutANumberPagesTheForwardCode) {
  Set("Paging Settings", "ForwardingDelay", "1");
  StartCounting();
  WatchBoxes([](HWND box) { td::Click(GetDlgItem(box, IDOK)); });
  Call("");
  td::RunFor(kMinute + 30000);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].digits, "with 000");
  EXPECT_EQ(PagerCommands()[1], "ATDT 000#;\r");
}

// The boxes a tick shows run loops that deliver the page timer again; those
// ticks return at once, so each page is tried once per tick.
TEST_F(PageQueueTest, TickArrivingDuringATickIsIgnored) {
  Set("Paging Settings", "ForwardingDelay", "1");
  Set("Paging Settings", "NumberOfRedials", "0");
  StartCounting();
  pager->failWrites(true);
  td::AnswerMessageBox(IDOK, 5000);
  td::AnswerMessageBox(IDOK, 5000);
  WatchBoxes([](HWND box) { td::Click(GetDlgItem(box, IDOK)); });
  Call("555-0142");
  Call("555-0199");
  td::ClearMessageBoxesShown();
  const int ticksBefore = PageTicks;
  td::RunFor(kMinute + 30000);
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_EQ(BoxTexts(),
            (Lines{"Error writing to Secondary COM port.", "Error writing to Secondary COM port."}));
  EXPECT_EQ(Rows().back(), kCouldNotPage);
  EXPECT_EQ(pendingPages, 0);
  EXPECT_GT(PageTicks - ticksBefore, 61);  // ticks did come while the error boxes were open
}

TEST_F(PageQueueTest, PageWaitsWhileADialBackHoldsTheLine) {
  Set("Paging Settings", "ForwardingDelay", "1");
  StartCounting();
  WatchBoxes([](HWND box) { td::Click(GetDlgItem(box, IDCANCEL)); }, 1);
  Call();
  td::RunFor(kMinute - 10000);
  // The caller is dialed back from the call's row just before its page falls
  // due: the line is held from the modem taking the dial until the Dial box
  // hangs up 15 seconds later.
  bool held = false;
  int hungUpAt = 0;
  td::OnDialog("DialBox", [&](HWND box) {
    td::Click(GetDlgItem(box, IDC_DIAL_LOCAL));
    held = dialInProgress;
    EXPECT_TRUE(td::RunUntil([&] { return !IsWindow(box) || !td::Visible(box); }, 20000));
    hungUpAt = PageTicks;
  });
  td::SelectListRow(GetDlgItem(main, IDC_LOG_LIST), 0);
  td::ClickMenu(main, IDM_DIAL);
  ASSERT_TRUE(held);
  EXPECT_GT(hungUpAt, 61);  // past the tick the page fell due on
  EXPECT_TRUE(boxes.empty());
  td::RunFor(1000);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].at, static_cast<std::uint32_t>(hungUpAt) + 1);
  EXPECT_EQ(pager->written(),
            "ATDT 5550142;\r"
            "ATH0\r");  // the dial-back, and no page
}

const std::string kNoTimers =
    "No Timers Available.  Close another application that is using a timer and Retry.";

TEST_F(PageQueueTest, NoTimerForTheQueueAsksRetryOrCancel) {
  StartPaging();
  td::FailNextTimerStarts(1);
  td::AnswerMessageBox(IDRETRY);
  Call();
  ASSERT_EQ(BoxTexts(), (Lines{kNoTimers}));
  EXPECT_EQ(td::MessageBoxesShown().back().caption, "Warning");
  EXPECT_EQ(td::MessageBoxesShown().back().flags, MB_RETRYCANCEL | MB_ICONSTOP);
  EXPECT_EQ(Status(), "1 page(s) pending.");

  // Cancel still queues the page, and closes Vantu as the user would: the
  // unsaved call log is asked about first (kept open here).
  td::FailNextTimerStarts(1);
  td::AnswerMessageBox(IDCANCEL);
  td::AnswerMessageBox(IDCANCEL);
  Call();
  EXPECT_EQ(pendingPages, 2);
  td::RunPending();
  ASSERT_EQ(BoxTexts(), (Lines{kNoTimers, kNoTimers, "Save current changes in DEFAULT.LOG?"}));
  EXPECT_TRUE(IsWindow(main));
}

// The box's own timer: Cancel in its question sends the page at once, and
// the page timer still runs afterwards.
TEST_F(PageQueueTest, CountdownWithoutATimerSendsThePageAtOnce) {
  Set("Paging Settings", "ForwardingDelay", "1");
  StartCounting();
  WatchBoxes();
  Call("555-0142");
  Call("555-0199");
  td::RunFor(kMinute - 1000);
  td::FailNextTimerStarts(1);
  td::AnswerMessageBox(IDCANCEL);
  const std::uint32_t due = Now() + 1000;
  td::RunFor(1000);
  EXPECT_EQ(BoxTexts(), (Lines{kNoTimers}));
  ASSERT_FALSE(pager->writes().empty());
  EXPECT_EQ(pager->writes()[0].tick, due);
  td::RunFor(kMinute);
  // The first box ended before it was shown; the second page is counted
  // and shown as usual.
  EXPECT_EQ(td::DialogsOpened(), (Lines{"PageAbortBox", "PageAbortBox"}));
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(PagerCommands().size(), 6u);
  EXPECT_EQ(pendingPages, 0);
}

// Giving up restarting the page timer as the box closes: the page is still
// dialed, the others wait until the next call starts the timer again.
TEST_F(PageQueueTest, PageTimerNotRestartedLeavesTheRestWaiting) {
  Set("Paging Settings", "ForwardingDelay", "1");
  StartCounting();
  WatchBoxes(
      [](HWND box) {
        td::FailNextTimerStarts(1);
        td::AnswerMessageBox(IDCANCEL);
        td::Click(GetDlgItem(box, IDOK));
      },
      1);
  Call("555-0142");
  td::RunFor(30000);
  Call("555-0199");
  td::RunFor(31000);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(PagerCommands().size(), 3u);
  EXPECT_EQ(Status(), "1 page(s) pending.");
  const int ticks = PageTicks;
  td::RunFor(5 * kMinute);
  EXPECT_EQ(PageTicks, ticks);
  Call("555-0100");  // starts the timer again
  td::RunFor(1000);
  EXPECT_EQ(PageTicks, ticks + 1);
}

}  // namespace
