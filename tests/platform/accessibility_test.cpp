// What assistive technology sees, asked through Qt's accessibility interface:
// each control's name and role, and the list's rows.
#include "tests/platform/test_window.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QWidget>

namespace td = testing_driver;

namespace {

// Looks for the widget whose vantu_hwnd property holds the handle, which links a window handle to
// its Qt widget. The result is null when no widget carries that handle.
QWidget* WidgetOf(HWND hwnd) {
  for (QWidget* w : QApplication::allWidgets())
    if (w->property("vantu_hwnd").value<void*>() == hwnd) return w;
  return nullptr;
}

QAccessibleInterface* Accessible(HWND hwnd) { return QAccessible::queryAccessibleInterface(WidgetOf(hwnd)); }

// Ends the dialog on whatever command arrives first, so the Escape pressed at the end of the
// checks is enough to let DialogBox return.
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
  // DialogBox returns only when the dialog has ended, so the checks are registered beforehand and
  // run while it is open.
  td::OnDialog("SampleBox", [&](HWND d) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      QAccessibleInterface* a = Accessible(GetDlgItem(d, c.id));
      ASSERT_NE(a, nullptr);
      EXPECT_EQ(a->role(), c.role);
      EXPECT_EQ(a->text(QAccessible::Name).toStdString(), c.name);
    }
    // The dialog itself is queried too: its accessible name is its caption.
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(WidgetOf(d));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->role(), QAccessible::Dialog);
    EXPECT_EQ(box->text(QAccessible::Name).toStdString(), "Sample Settings");
    td::PressKey(d, VK_ESCAPE);
  });
  DialogBox("SampleBox", main, EndOnAnyCommand);
}

TEST(AccessibilityTest, ListShowsItsRowsAndTheSelectedOne) {
  HWND main = MakeSampleWindow();
  HWND list = GetDlgItem(main, IDC_SAMPLE_LIST);
  ListBox_ResetContent(list);
  // Tabs separate the columns of a row, and the time is padded with a space in front.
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
  // Each tab is read out as a comma and a space. The padding of " 9:02 am" stays, hence the two
  // spaces after the first comma.
  EXPECT_EQ(row->text(QAccessible::Name).toStdString(), "04/19/26,  9:02 am, PRIVATE, PRIVATE");
  EXPECT_TRUE(row->state().selected);
  EXPECT_FALSE(a->child(0)->state().selected);
  EXPECT_EQ(a->indexOfChild(row), 1);
  // The interface was obtained before this row was added, so the count of 3 shows that it reads
  // the list live and keeps no copy of the rows.
  ListBox_AddString(list, "04/20/26\t 1:15 pm\t555-9876\tSMITH");
  EXPECT_EQ(a->childCount(), 3);
}

}  // namespace
