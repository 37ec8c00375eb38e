// The help viewer: topics by number, keyword search, help on help, quit.
#include "platform/help_file.h"
#include "tests/platform/test_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <cstdlib>

namespace td = testing_driver;

namespace {

TEST(HelpFile, TopicsKeywordsAndBodiesAreParsed) {
  // The text before the first @topic belongs to no topic, and the carriage returns are dropped.
  // Keywords are split at semicolons and trimmed: "b c" keeps its inner blank, and the empty piece
  // after the last semicolon vanishes. "@topic x" still ends the body of topic 1.
  auto topics = platform::internal::ParseHelpFile(
      "comment\n@topic 1 First One\r\n@keywords a;  b c ;\nline 1\nline 2\n@topic x\n@topic 2 Two\nbody\n");
  ASSERT_EQ(topics.size(), 2u);  // a topic without a number is skipped
  EXPECT_EQ(topics[0].context, 1);
  EXPECT_EQ(topics[0].title, "First One");
  EXPECT_EQ(topics[0].keywords, (std::vector<std::string>{"a", "b c"}));
  EXPECT_EQ(topics[0].body, "line 1\nline 2\n");
  EXPECT_EQ(topics[1].body, "body\n");
}

// Points the viewer at the test help files through the environment before each test and removes
// the variable afterwards, so it does not carry over into later tests of the process.
class HelpViewerTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("VANTU_HELP_DIR", VANTU_TEST_HELP_DIR, 1);
    main_ = MakeSampleWindow();
  }
  void TearDown() override { unsetenv("VANTU_HELP_DIR"); }
  HWND main_;
};

TEST_F(HelpViewerTest, ShowsTopicsSearchesKeywordsAndQuits) {
  EXPECT_TRUE(WinHelp(main_, "vantu.hlp", HELP_CONTEXT, 200));
  EXPECT_TRUE(td::HelpVisible());
  EXPECT_EQ(td::HelpTopicShown(), 200);
  EXPECT_NE(td::HelpText().find("Body of the second topic."), std::string::npos);
  EXPECT_FALSE(td::HelpSearchVisible());

  EXPECT_FALSE(WinHelp(main_, "vantu.hlp", HELP_CONTEXT, 999));  // no such topic
  // A failed lookup resets the shown topic to -1 instead of leaving 200 standing.
  EXPECT_EQ(td::HelpTopicShown(), -1);

  // This command takes a string, passed as an integer through WinHelp's data argument, hence the
  // cast.
  EXPECT_TRUE(WinHelp(main_, "vantu.hlp", HELP_PARTIALKEY, reinterpret_cast<std::uintptr_t>("")));
  EXPECT_TRUE(td::HelpSearchVisible());

  // Help on help is asked for without a file name.
  EXPECT_TRUE(WinHelp(main_, nullptr, HELP_HELPONHELP, 0));
  EXPECT_NE(td::HelpText().find("Using Help"), std::string::npos);

  EXPECT_TRUE(WinHelp(main_, "vantu.hlp", HELP_QUIT, 0));
  EXPECT_FALSE(td::HelpVisible());
}

TEST_F(HelpViewerTest, MissingFileIsReportedInTheViewer) {
  // The call returns false, yet the viewer still opens its text to say why.
  EXPECT_FALSE(WinHelp(main_, "nothere.hlp", HELP_CONTEXT, 1));
  EXPECT_NE(td::HelpText().find("cannot be found"), std::string::npos);
}

TEST_F(HelpViewerTest, ViewerLeftOpenGoesWithThePlatform) {
  // A program that ends without HELP_QUIT: the viewer must not outlive the
  // application its widgets belong to.
  ASSERT_TRUE(WinHelp(main_, nullptr, HELP_HELPONHELP, 0));
  ShutdownPlatform();
  int argc = 1;
  char name[] = "platform_test";
  char* argv[] = {name, nullptr};
  // The platform is started again for the checks below and for tests that run later in this
  // process.
  InitPlatform(argc, argv, ClockKind::Virtual);
  EXPECT_FALSE(td::HelpVisible());
  // main_ was made under the platform that has been shut down, so the new viewer gets no owner.
  EXPECT_TRUE(WinHelp(nullptr, nullptr, HELP_HELPONHELP, 0));  // and a new one opens
  EXPECT_TRUE(td::HelpVisible());
}

// Finds the viewer by its object name among the top-level widgets; null when there is none.
QWidget* HelpWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "vantu-help") return w;
  return nullptr;
}

TEST_F(HelpViewerTest, EscapeAndCtrlWCloseTheHelpWindow) {
  const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_Escape, Qt::NoModifier},
                                                            {Qt::Key_W, Qt::ControlModifier}};
  for (const auto& [key, mods] : keys) {
    // Two keys by two starting pages make four rounds. Each ends with the viewer closed, so the
    // next has to open it again.
    for (unsigned command : {HELP_CONTEXT, HELP_PARTIALKEY}) {
      SCOPED_TRACE(std::to_string(key) + (command == HELP_CONTEXT ? " on a topic" : " in the search"));
      ASSERT_TRUE(WinHelp(main_, "vantu.hlp", command,
                          command == HELP_CONTEXT ? 1 : reinterpret_cast<std::uintptr_t>("")));
      ASSERT_TRUE(td::HelpVisible());
      // The key goes to the widget that has the focus, as a typed one would. In the search that is
      // the text field, which must not swallow it.
      QWidget* focus = HelpWindow()->focusWidget();
      ASSERT_NE(focus, nullptr);
      QTest::keyClick(focus, key, mods);
      EXPECT_FALSE(td::HelpVisible());
    }
  }
}

// The search opens with the keyboard in its field, lists the keywords as a
// person reads them, and Enter opens the topic of the first match.
TEST_F(HelpViewerTest, SearchTakesTypingSortsAsReadAndOpensOnEnter) {
  ASSERT_TRUE(WinHelp(main_, "vantu.hlp", HELP_PARTIALKEY, reinterpret_cast<std::uintptr_t>("")));
  auto* field = qobject_cast<QLineEdit*>(HelpWindow()->focusWidget());
  ASSERT_NE(field, nullptr);
  auto* list = HelpWindow()->findChild<QListWidget*>();
  ASSERT_NE(list, nullptr);
  std::vector<std::string> shown;
  for (int i = 0; i < list->count(); ++i) shown.push_back(list->item(i)->text().toStdString());
  // Case is ignored in the order: by character codes "Settings again" would come before all the
  // others, as capitals sort before small letters.
  EXPECT_EQ(shown,
            (std::vector<std::string>{"contents", "overview", "serial port", "settings", "Settings again"}));

  QTest::keyClicks(field, "set");
  // "settings" and "Settings again" remain; "serial port" shares only "se".
  EXPECT_EQ(list->count(), 2);
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(td::HelpTopicShown(), 200);  // "settings", the first match
  // Moves from the first match to the second, "Settings again", which belongs to topic 300.
  QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(td::HelpTopicShown(), 300);
}

TEST_F(HelpViewerTest, WindowOpensWholeOnTheScreen) {
  const std::vector<Rect> screens = {{0, 0, 800, 600}, {0, 0, 500, 400}};
  for (const Rect& screen : screens) {
    SCOPED_TRACE(screen.right);
    td::SetScreens({screen});
    // On the 800 by 600 screen the owner goes to 740,560, so a viewer placed simply beside or
    // below it would run off the edge.
    MoveWindowTo(main_, screen.right - 60, screen.bottom - 40);  // the owner in a corner
    ASSERT_TRUE(WinHelp(main_, "vantu.hlp", HELP_CONTEXT, 1));
    const QRect frame = HelpWindow()->frameGeometry();
    EXPECT_GE(frame.left(), screen.left);
    EXPECT_GE(frame.top(), screen.top);
    // QRect::right() is the last pixel inside, while Rect holds the edge just past it. A frame
    // filling 0 to 800 gives 799, and the 1 makes the two comparable.
    EXPECT_LE(frame.right() + 1, screen.right);
    EXPECT_LE(frame.bottom() + 1, screen.bottom);
    EXPECT_GE(frame.width(), std::min(400, screen.right - screen.left));
    // Closed so that the next screen gets a newly placed window.
    WinHelp(main_, "vantu.hlp", HELP_QUIT, 0);
  }
}

}  // namespace
