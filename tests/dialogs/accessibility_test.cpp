// What a screen reader is told of Vantu's own windows, asked through Qt's
// accessibility interface (what its AT-SPI bridge passes on): every part
// named as the person sees it labelled, and containers where the eye sees them.
#include "resources/resource_ids.h"
#include "tests/dialogs/dialog_test_support.h"
#include "tests/support/widget_of.h"

#include <gtest/gtest.h>

#include <QAccessible>

#include <functional>
#include <string>

namespace td = testing_driver;

namespace {

using test_support::Accessible;

// A missing interface gives "(none)" instead of a crash, so a part that was not found shows up as
// a readable mismatch in the expectation.
std::string Name(QAccessibleInterface* a) { return a ? a->text(QAccessible::Name).toStdString() : "(none)"; }

// Every part below a, the rows of a list and the menus' entries left out.
void Walk(QAccessibleInterface* a, const std::function<void(QAccessibleInterface*)>& visit) {
  visit(a);
  // The list or menu entry has been visited by now, so it is itself counted and checked; the
  // return just keeps the walk from going below it.
  if (a->role() == QAccessible::List || a->role() == QAccessible::MenuItem) return;
  // An interface may report a child and still give null for it, so such a place is skipped and
  // visit is not called with null.
  for (int i = 0; i < a->childCount(); ++i)
    if (QAccessibleInterface* child = a->child(i)) Walk(child, visit);
}

using AccessibilityTest = SettingsDialogTest;

TEST_F(AccessibilityTest, TheMainWindowIsAFrameOfNamedParts) {
  Start();
  QAccessibleInterface* frame = Accessible(main);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->role(), QAccessible::Window);
  EXPECT_EQ(Name(frame), Caption());
  int parts = 0;
  Walk(frame, [&](QAccessibleInterface* a) {
    ++parts;
    SCOPED_TRACE(Name(a) + " of role " + std::to_string(a->role()));
    EXPECT_NE(a->role(), QAccessible::Border);  // the panels drawn for looks
    // The plain area and the menu bar hold other parts and may go without a name; the rest must
    // have one.
    const bool container = a->role() == QAccessible::Client || a->role() == QAccessible::MenuBar;
    if (!container) {
      EXPECT_FALSE(Name(a).empty());
    }
  });
  // The checks above sit inside the walk and would pass if it reached nothing, so this lower bound
  // proves that it went down into the window.
  EXPECT_GE(parts, 8);  // frame, menu bar and its four menus, the area, list, status, label, button
  EXPECT_EQ(Name(Accessible(GetDlgItem(main, IDC_LOG_LIST))), "Calls");

  QAccessibleInterface* paging = Accessible(GetDlgItem(main, IDC_PAGING_BUTTON));
  EXPECT_EQ(Name(paging), "Paging is ON");
  // Each relation is a pair whose first member is the related interface, here the text label
  // beside the button. The size is asserted before front() because an empty list has no front.
  const auto labels = paging->relations(QAccessible::Label);
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(Name(labels.front().first), "Paging is");
  td::Click(GetDlgItem(main, IDC_PAGING_BUTTON));
  // The interface fetched before the click is asked again, so the name must follow the button's
  // current text.
  EXPECT_EQ(Name(paging), "Paging is OFF");
}

TEST_F(AccessibilityTest, DropDownsAreNamedByTheirLabelAndTellTheirEntryAsValue) {
  Start();
  RunDialog("ModemSettingsBox", IDM_MODEM_SETTINGS, [&](HWND dialog) {
    const struct {
      int id;
      const char* name;
    } cases[] = {{IDC_PRIMARY_PORT, "Primary COM Port:"},
                 {IDC_SECONDARY_PORT, "Secondary COM Port:"},
                 {IDC_BAUD_RATE, "Baud Rate:"}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      QAccessibleInterface* a = Accessible(Item(dialog, c.id));
      ASSERT_NE(a, nullptr);
      EXPECT_EQ(a->role(), QAccessible::ComboBox);
      EXPECT_EQ(Name(a), c.name);
      // The value is compared with the control's own text rather than a fixed one, so the test
      // holds whichever entry the settings select.
      EXPECT_EQ(a->text(QAccessible::Value).toStdString(), td::Text(Item(dialog, c.id)));
      EXPECT_EQ(a->relations(QAccessible::Label).size(), 1);
    }
    // The action has to close the dialog itself, since RunDialog fails the test when one is still
    // open afterwards.
    td::Click(Item(dialog, IDCANCEL));
  });
}

TEST_F(AccessibilityTest, RadioButtonsAreNamedByTheirTextInsideTheirGroupBox) {
  Start();
  RunDialog("ModemSettingsBox", IDM_MODEM_SETTINGS, [&](HWND dialog) {
    const struct {
      int id;
      const char* name;
      const char* group;
    } cases[] = {{IDC_DATA_7, "7", "Data Bits"},
                 {IDC_DATA_8, "8", "Data Bits"},
                 {IDC_STOP_2, "2", "Stop Bits"},
                 {IDC_PARITY_ODD, "Odd", "Parity"}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      QAccessibleInterface* a = Accessible(Item(dialog, c.id));
      ASSERT_NE(a, nullptr);
      EXPECT_EQ(a->role(), QAccessible::RadioButton);
      EXPECT_EQ(Name(a), c.name);
      QAccessibleInterface* group = a->parent();
      ASSERT_NE(group, nullptr);
      EXPECT_EQ(group->role(), QAccessible::Grouping);
      EXPECT_EQ(Name(group), c.group);
      // indexOfChild gives -1 for a stranger, so this checks the link downwards too: the button
      // names the group as parent and the group knows the button.
      EXPECT_GE(group->indexOfChild(a), 0);
    }
    td::Click(Item(dialog, IDCANCEL));
  });
}

}  // namespace
