/*
 * Checks that the tray menu takes its contents from callbacks each time it is about to open, and
 * that triggering an entry runs the matching callback. The helpers send the menu's opening signal
 * themselves and then look at the visible entries, so no test has to pop the menu up. The tests
 * change the variables their callbacks capture between two openings, which proves that the menu
 * reads them afresh.
 */
#include "desktop/tray.h"

#include <gtest/gtest.h>

#include <QAction>

#include <string>
#include <vector>

namespace {

// What the menu shows once opened.
std::vector<QAction*> Items(QMenu* menu) {
  emit menu->aboutToShow();
  std::vector<QAction*> items;
  for (QAction* action : menu->actions())
    if (!action->isSeparator() && action->isVisible()) items.push_back(action);
  return items;
}

QAction* Item(QMenu* menu, const QString& text) {
  for (QAction* action : Items(menu))
    if (action->text() == text) return action;
  return nullptr;
}

TEST(TrayTest, MenuListsTheLastCallsNewestFirstAndDialsTheOneChosen) {
  std::vector<std::string> dialed;
  std::vector<std::string> calls;  // newest first
  desktop::TrayActions actions;
  actions.recentCalls = [&](int count) {
    EXPECT_EQ(count, desktop::kTrayRecentCalls);
    return calls;
  };
  actions.dialRow = [&](const std::string& row) { dialed.push_back(row); };
  desktop::Tray tray(actions);
  EXPECT_NE(Item(tray.menu(), "No calls yet"), nullptr);

  // More than it asked for: the menu keeps to its own number.
  for (int i = desktop::kTrayRecentCalls + 2; i >= 1; --i)
    calls.push_back("12/23/26\t11:4" + std::to_string(i) + " pm\t555-014" + std::to_string(i) + "\tCALLER " +
                    std::to_string(i));
  // With a limit of 5 the loop above pushes calls 7 down to 1, newest first. The menu must keep 7
  // to 3 and drop the last two.
  const std::vector<QAction*> items = Items(tray.menu());
  // "Show or Hide Vantu", the calls, Paging, the screening pause, Exit.
  ASSERT_EQ(items.size(), static_cast<std::size_t>(desktop::kTrayRecentCalls) + 4);
  EXPECT_EQ(items[1]->text(), "12/23/26  11:47 pm  555-0147  CALLER 7");
  EXPECT_EQ(items[desktop::kTrayRecentCalls]->text(), "12/23/26  11:43 pm  555-0143  CALLER 3");
  EXPECT_EQ(Item(tray.menu(), "No calls yet"), nullptr);

  // The second call, CALLER 6. The callback must receive the row with its tabs, not the label with
  // spaces that the menu shows.
  items[2]->trigger();
  EXPECT_EQ(dialed, std::vector<std::string>{"12/23/26\t11:46 pm\t555-0146\tCALLER 6"});

  // Another log opened: its calls as the menu opens again, none of the old ones.
  calls = {"01/02/27\t9:00 am\t555-0200\tOTHER LOG"};
  ASSERT_EQ(Items(tray.menu()).size(), 5u);
  EXPECT_EQ(Items(tray.menu())[1]->text(), "01/02/27  9:00 am  555-0200  OTHER LOG");
  calls.clear();
  EXPECT_NE(Item(tray.menu(), "No calls yet"), nullptr);
}

TEST(TrayTest, PagingShowsTheSwitchAsTheMenuOpensAndExitAndWindowReachTheirActions) {
  bool pagingOn = true;
  bool paused = false;
  int toggles = 0, exits = 0, windows = 0, pauses = 0;
  desktop::TrayActions actions;
  actions.screeningPaused = [&] { return paused; };
  actions.toggleScreeningPause = [&] { ++pauses; };
  actions.pagingOn = [&] { return pagingOn; };
  actions.togglePaging = [&] { ++toggles; };
  actions.exit = [&] { ++exits; };
  actions.toggleWindow = [&] { ++windows; };
  desktop::Tray tray(actions);
  // This pointer is used again after later openings, so a refresh must update the Paging action in
  // place and not replace it.
  QAction* paging = Item(tray.menu(), "Paging");
  ASSERT_NE(paging, nullptr);
  Items(tray.menu());
  EXPECT_TRUE(paging->isChecked());
  pagingOn = false;
  Items(tray.menu());
  EXPECT_FALSE(paging->isChecked());
  paging->trigger();
  Item(tray.menu(), "Exit")->trigger();
  Item(tray.menu(), "Show or Hide Vantu")->trigger();
  EXPECT_EQ(toggles, 1);
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(windows, 1);

  QAction* pause = Item(tray.menu(), "Pause Screening for 1 Hour");
  ASSERT_NE(pause, nullptr);
  EXPECT_FALSE(pause->isChecked());
  paused = true;
  Items(tray.menu());
  EXPECT_TRUE(pause->isChecked());
  pause->trigger();
  EXPECT_EQ(pauses, 1);
}

TEST(TrayCallLabelTest, AmpersandsShowInsteadOfMarkingAMnemonic) {
  // Qt takes a single ampersand in an action's text as a mnemonic mark and shows a doubled one as
  // one. Each inner tab becomes two spaces, and the tabs at the end leave nothing behind.
  EXPECT_EQ(desktop::TrayCallLabel("01/02/26\t1:00 am\t555-0100\tAT&T\t\t"),
            "01/02/26  1:00 am  555-0100  AT&&T");
}

}  // namespace
