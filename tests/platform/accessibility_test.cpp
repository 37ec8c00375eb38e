// What assistive technology sees, asked through Qt's accessibility interface:
// each control's name and role, and the list's rows.
#include "tests/platform/test_window.h"
#include "tests/support/widget_of.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QWidget>

#include <string>
#include <vector>

namespace td = testing_driver;

namespace {

using test_support::Accessible;
using test_support::WidgetOf;

// Lets the tests close the box with Escape, which reaches a dialog procedure as WM_COMMAND with
// IDCANCEL. Without the EndDialog here the modal loop in DialogBox would not return.
LRESULT EndOnAnyCommand(HWND dlg, UINT msg, WPARAM, LPARAM) {
  if (msg == WM_INITDIALOG) return 1;
  if (msg == WM_COMMAND) EndDialog(dlg, 0);
  return msg == WM_COMMAND;
}

TEST(AccessibilityTest, ControlsTellTheirNameAndRole) {
  HWND main = MakeSampleWindow();
  struct Case {
    int id;
    QAccessible::Role role;
    const char* name;
  };
  const Case cases[] = {
      {IDOK, QAccessible::Button, "OK"},
      {IDC_SAMPLE_CHECK, QAccessible::CheckBox, "Include Area Code"},
      {IDC_SAMPLE_MEDIUM, QAccessible::RadioButton, "Medium"},
      {IDC_SAMPLE_EDIT, QAccessible::EditableText, "Display For"},  // by its label
  };
  // Registered before DialogBox, which blocks until the box is closed; the action runs while it is
  // open, so capturing locals by reference works.
  td::OnDialog("SampleBox", [&](HWND d) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      QAccessibleInterface* a = Accessible(GetDlgItem(d, c.id));
      ASSERT_NE(a, nullptr);
      EXPECT_EQ(a->role(), c.role);
      EXPECT_EQ(a->text(QAccessible::Name).toStdString(), c.name);
    }
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(WidgetOf(d));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->role(), QAccessible::Dialog);
    EXPECT_EQ(box->text(QAccessible::Name).toStdString(), "Sample Settings");
    td::PressKey(d, VK_ESCAPE);
  });
  DialogBox("SampleBox", main, EndOnAnyCommand);
}

// Keeps the order of the children, so comparing the result checks their sequence as well as their
// names.
std::vector<std::string> ChildNames(QAccessibleInterface* a) {
  std::vector<std::string> names;
  for (int i = 0; i < a->childCount(); ++i)
    names.push_back(a->child(i)->text(QAccessible::Name).toStdString());
  return names;
}

// The group box holds its radio buttons, which stay where the template put
// them and still take clicks; the panel and the line drawn for looks are not read.
TEST(AccessibilityTest, GroupBoxesContainTheirControlsWhereTheyWereDrawn) {
  HWND main = MakeSampleWindow();
  td::OnDialog("SampleBox", [&](HWND d) {
    const HWND medium = GetDlgItem(d, IDC_SAMPLE_MEDIUM);
    QAccessibleInterface* radio = Accessible(medium);
    ASSERT_NE(radio, nullptr);
    QAccessibleInterface* group = radio->parent();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->role(), QAccessible::Grouping);
    EXPECT_EQ(group->text(QAccessible::Name).toStdString(), "Size");
    EXPECT_EQ(ChildNames(group), (std::vector<std::string>{"Small", "Medium", "Large"}));
    // Medium is the second of the three names above, hence index 1; parent and child must agree
    // about each other.
    EXPECT_EQ(group->indexOfChild(radio), 1);

    // One level above the group box, where the panel and the line would turn up as siblings of the
    // group if they were exposed.
    QAccessibleInterface* client = group->parent();
    ASSERT_NE(client, nullptr);
    for (int i = 0; i < client->childCount(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NE(client->child(i)->role(), QAccessible::Border);  // the shaded panel
      EXPECT_NE(client->child(i)->role(), QAccessible::Separator);
    }

    // Its place against controls outside any group: the check box at 10,8,
    // OK at 10,106 and Save at 140,106 in dialog units.
    Rect place, check, ok, save;
    ASSERT_TRUE(GetWindowRect(medium, &place));
    ASSERT_TRUE(GetWindowRect(GetDlgItem(d, IDC_SAMPLE_CHECK), &check));
    ASSERT_TRUE(GetWindowRect(GetDlgItem(d, IDOK), &ok));
    ASSERT_TRUE(GetWindowRect(GetDlgItem(d, IDC_SAMPLE_SAVE), &save));
    // Pixels per dialog unit, measured from controls whose template places are known: Save and OK
    // are 140 - 10 = 130 units apart across, OK and the check box 106 - 8 = 98 down. If the first
    // gap is 260 pixels, unitX is 2.0.
    const double unitX = (save.left - ok.left) / 130.0, unitY = (ok.top - check.top) / 98.0;
    // The template puts Medium at 14,66, so it lies 4 units right of the check box and 58 below
    // it. At 2 pixels per unit that is 8 and 116 pixels; the tolerance of one pixel absorbs
    // rounding.
    EXPECT_NEAR(place.left - check.left, (14 - 10) * unitX, 1.0);
    EXPECT_NEAR(place.top - check.top, (66 - 8) * unitY, 1.0);
    const QPoint centre((place.left + place.right) / 2, (place.top + place.bottom) / 2);
    QWidget* frame = WidgetOf(d);
    // childAt takes coordinates of the frame, so the screen point is converted first. A group box
    // lying over its radio button would be returned here in its place.
    EXPECT_EQ(frame->childAt(frame->mapFromGlobal(centre)), WidgetOf(medium));  // where a click goes
    td::PressKey(d, VK_ESCAPE);
  });
  DialogBox("SampleBox", main, EndOnAnyCommand);
}

// "Paging is" names the button with the button's own text, and is linked to it.
TEST(AccessibilityTest, AButtonAfterALabelIsNamedByBothAndLinkedToIt) {
  HWND main = MakeSampleWindow();
  const HWND button = GetDlgItem(main, IDC_SAMPLE_BUTTON);
  QAccessibleInterface* a = Accessible(button);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->text(QAccessible::Name).toStdString(), "Paging is ON");
  SetWindowText(button, "OFF");
  // The interface fetched before the change is asked again, so the name has to follow the button's
  // current text and not a copy taken earlier.
  EXPECT_EQ(a->text(QAccessible::Name).toStdString(), "Paging is OFF");
  const auto labels = a->relations(QAccessible::Label);
  ASSERT_EQ(labels.size(), 1);
  // Each relation is a pair whose first part is the related object. The label keeps its own short
  // name; only the button's name joins the two texts.
  EXPECT_EQ(labels.front().first->text(QAccessible::Name).toStdString(), "Paging is");

  QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(WidgetOf(main));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->role(), QAccessible::Window);
  EXPECT_EQ(frame->text(QAccessible::Name).toStdString(), "Sample");
}

TEST(AccessibilityTest, ListShowsItsRowsAndTheSelectedOne) {
  HWND main = MakeSampleWindow();
  HWND list = GetDlgItem(main, IDC_SAMPLE_LIST);
  // Removes any rows the sample window came with, so the counts below depend on this test alone.
  ListBox_ResetContent(list);
  ListBox_AddString(list, "04/18/26\t 7:26 pm\t555-1234\tJONES");
  ListBox_AddString(list, "04/19/26\t 9:02 am\tPRIVATE\tPRIVATE");
  ListBox_SetCurSel(list, 1);
  SetAccessibleName(list, "Calls");
  QAccessibleInterface* a = Accessible(list);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->role(), QAccessible::List);
  EXPECT_EQ(a->text(QAccessible::Name).toStdString(), "Calls");
  ASSERT_EQ(a->childCount(), 2);
  QAccessibleInterface* row = a->child(1);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->role(), QAccessible::ListItem);
  // Tabs between columns are read as a comma and a space. The time's own leading blank stays,
  // which makes two spaces before 9:02.
  EXPECT_EQ(row->text(QAccessible::Name).toStdString(), "04/19/26,  9:02 am, PRIVATE, PRIVATE");
  EXPECT_TRUE(row->state().selected);
  EXPECT_FALSE(a->child(0)->state().selected);
  EXPECT_EQ(a->indexOfChild(row), 1);
  ListBox_AddString(list, "04/20/26\t 1:15 pm\t555-9876\tSMITH");
  // The row was added after the interface was obtained, so the count must be taken from the live
  // list.
  EXPECT_EQ(a->childCount(), 3);
}

}  // namespace
