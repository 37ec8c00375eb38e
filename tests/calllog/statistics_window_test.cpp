// The Call Statistics window as a person, or a screen reader, meets it:
// opened from the View menu, its counts read through the accessibility
// interface, and counted afresh when a call arrives.
#include "statistics/statistics_window.h"
#include "calllog/call_log.h"
#include "resources/resource_ids.h"
#include "tests/app/monitor_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace td = testing_driver;

namespace {

// The search goes by visibility and title, so the main window is passed over, and the result is
// null while no such window is open.
QWidget* StatisticsWindow() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && window->windowTitle() == QStringLiteral("Call Statistics")) return window;
  return nullptr;
}

// Every name, description and value the window's accessible objects give.
std::string AccessibleText(QAccessibleInterface* object) {
  // A null object gives empty text, which covers both a missing child and a window without an
  // accessible interface.
  if (object == nullptr) return {};
  std::string text;
  for (const QAccessible::Text kind : {QAccessible::Name, QAccessible::Description, QAccessible::Value}) {
    const QString piece = object->text(kind);
    // Each piece ends its own line and empty ones are skipped, so a search text can span
    // neighbouring pieces without blank lines between them.
    if (!piece.isEmpty()) text += piece.toStdString() + "\n";
  }
  // Children follow their parent in index order; the top caller check depends on that order.
  for (int i = 0; i < object->childCount(); ++i) text += AccessibleText(object->child(i));
  return text;
}

class StatisticsWindowTest : public MonitorTest {};

TEST_F(StatisticsWindowTest, OpensFromTheMenuAndGivesItsCountsAsText) {
  const std::string path = TempFile("calls.log");
  WriteBytes(path,
             "04/18/26\t 7:26 pm\t555-123-4567\tSMITH JOHN\n"
             "04/19/26\t 7:40 pm\t555-123-4567\tSMITH JOHN\n"
             "     Paged 555-123-4567\n"  // no call: counted nowhere
             "04/20/26\t 9:10 am\t555-765-4321\tJONES\n"
             "04/21/26\t12:05 am\tPRIVATE\tPRIVATE\n");
  Start(path);
  td::ClickMenu(main, IDM_STATISTICS);
  td::RunPending();
  ASSERT_TRUE(statistics::StatisticsWindowShown());
  QWidget* window = StatisticsWindow();
  ASSERT_NE(window, nullptr);
  const std::string text = AccessibleText(QAccessible::queryAccessibleInterface(window));
  // One withheld call of four is 25%; the paged row would make it five.
  EXPECT_NE(text.find("4 calls, 1 withheld (25%)"), std::string::npos) << text;
  EXPECT_NE(text.find("0:00: 1 call. 1:00: 0 calls."), std::string::npos) << "12:05 am is hour 0\n" << text;
  // This text would also match inside "19:00: 1 call.", but hour 19 has two calls, so it can come
  // from hour 9 alone.
  EXPECT_NE(text.find("9:00: 1 call."), std::string::npos) << text;
  EXPECT_NE(text.find("19:00: 2 calls."), std::string::npos) << text;
  // Smith's number is in the log twice and Jones's once, so Smith leads with 2 calls.
  EXPECT_NE(text.find("2 calls\n555-123-4567\nSMITH JOHN\n"), std::string::npos) << "the top caller\n"
                                                                                 << text;

  // The window stays open, and the same pointer is read again below. OUT OF AREA counts as
  // withheld, giving 2 of 5 or 40%, and 7:55 pm raises hour 19 from 2 to 3.
  AppendLogRow(main, "04/22/26\t 7:55 pm\tOUT OF AREA\tOUT OF AREA");
  td::RunPending();
  const std::string later = AccessibleText(QAccessible::queryAccessibleInterface(window));
  EXPECT_NE(later.find("5 calls, 2 withheld (40%)"), std::string::npos) << later;
  EXPECT_NE(later.find("19:00: 3 calls."), std::string::npos) << later;
}

}  // namespace
