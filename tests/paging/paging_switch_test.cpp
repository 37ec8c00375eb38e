// The paging switch: the button, Alt+P, the question about pending pages,
// the flags in VANTU.INI, and Tab from the button to the call log.
#include "paging/paging_switch.h"

#include "paging/page_queue.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"
#include "tests/paging/paging_fixture.h"

#include <gtest/gtest.h>

namespace td = testing_driver;
using Lines = std::vector<std::string>;

namespace {

class PagingSwitchTest : public PagingTest {
 protected:
  HWND Button() const { return GetDlgItem(main, IDC_PAGING_BUTTON); }
  // The three flags in the order local, out, private: "010" means that only FrwdOut is on.
  std::string Flags() const {
    return IniValue("Paging Settings", "FrwdLocal") + IniValue("Paging Settings", "FrwdOut") +
           IniValue("Paging Settings", "FrwdPrivate");
  }
  void Press() {
    td::Click(Button());
    // Runs what the click left in the queue, so a test can check the outcome right after Press.
    td::RunPending();
  }
};

TEST_F(PagingSwitchTest, OffThenOnBringsBackExactlyTheKindsThatWereOn) {
  Set("Paging Settings", "FrwdLocal", "0");
  // FrwdOut is left at its default, which is on, so it alone must come back: "000" after the first
  // press, "010" after the second.
  Set("Paging Settings", "FrwdPrivate", "0");
  StartPaging();
  Press();
  EXPECT_EQ(td::Text(Button()), "OFF");
  EXPECT_EQ(Flags(), "000");
  EXPECT_EQ(Settings.FrwdOutTemp, 1);
  Press();
  EXPECT_EQ(td::Text(Button()), "ON");
  EXPECT_EQ(Flags(), "010");
  EXPECT_TRUE(BoxTexts().empty());  // nothing pending: nothing asked
  // The remembered copies are written when Vantu ends, not here.
  EXPECT_EQ(IniValue("Paging Settings", "FrwdOutTemp"), "");
}

TEST_F(PagingSwitchTest, NothingRememberedSwitchesOnToNothing) {
  for (const char* key :
       {"FrwdLocal", "FrwdOut", "FrwdPrivate", "FrwdLocalTemp", "FrwdOutTemp", "FrwdPrivateTemp"})
    Set("Paging Settings", key, "0");
  StartPaging();
  EXPECT_EQ(td::Text(Button()), "OFF");
  Press();
  EXPECT_EQ(td::Text(Button()), "ON");
  // The first press brought no flag back, and the second leaves the button at ON instead of
  // turning it to OFF.
  Press();
  EXPECT_EQ(td::Text(Button()), "ON");
  EXPECT_EQ(Flags(), "000");
  Call();
  // With all three kinds off, a call adds no page.
  EXPECT_EQ(pendingPages, 0);
}

TEST_F(PagingSwitchTest, YesDropsThePendingPages) {
  StartPaging();
  Call();
  Call();
  // Scripted before the press, because the box opens and is answered inside Press.
  td::AnswerMessageBox(IDYES);
  Press();
  // An assertion that ends the test, since back() below needs at least one box.
  ASSERT_EQ(BoxTexts(), (Lines{"There are pages pending. Cancel them?"}));
  EXPECT_EQ(td::MessageBoxesShown().back().caption, "Warning");
  EXPECT_EQ(td::MessageBoxesShown().back().flags, MB_YESNO | MB_ICONINFORMATION);
  EXPECT_EQ(pendingPages, 0);
  EXPECT_EQ(Status(), "Waiting for Call");
  // Ten virtual minutes, so that a page merely delayed, not dropped, would show up.
  td::RunFor(10 * 60000);
  EXPECT_TRUE(td::DialogsOpened().empty());
  EXPECT_TRUE(pager->writes().empty());
  Press();  // switching on never asks
  EXPECT_EQ(BoxTexts().size(), 1u);
}

TEST_F(PagingSwitchTest, NoKeepsThePagesAndTheyAreStillSent) {
  Set("Paging Settings", "ForwardingDelay", "1");
  StartPaging();
  Call();
  td::AnswerMessageBox(IDNO);
  Press();
  EXPECT_EQ(pendingPages, 1);
  EXPECT_EQ(Status(), "1 page(s) pending.");
  td::RunFor(2 * 60000);
  EXPECT_EQ(PagerCommands().size(), 3u);
  // 555-0142 is logged with a group of zeros in front and stars as separators.
  EXPECT_EQ(Rows().back(), "     Paged 5550100 with 000*555*0142.");
}

TEST_F(PagingSwitchTest, AltPShowsThePressForAnEighthOfASecondThenSwitches) {
  StartPaging();
  const std::uint32_t before = Now();
  td::PressKey(main, 'P', td::Alt);
  td::RunPending();
  // An exact match is possible because the clock is virtual: RunPending itself moves it by the 125
  // ms.
  EXPECT_EQ(Now() - before, 125u);
  EXPECT_EQ(td::Text(Button()), "OFF");
  EXPECT_EQ(Flags(), "000");
}

TEST_F(PagingSwitchTest, TabOnTheButtonMovesToTheCallLog) {
  StartPaging();
  SetFocus(Button());
  td::PressKey(Button(), VK_TAB);
  td::RunPending();
  EXPECT_EQ(GetFocus(), GetDlgItem(main, IDC_LOG_LIST));
  // Tab in the list leads back, so the two controls form a ring.
  td::PressKey(GetDlgItem(main, IDC_LOG_LIST), VK_TAB);
  td::RunPending();
  EXPECT_EQ(GetFocus(), Button());
}

}  // namespace
