// gtest main for tests of windows: Qt's offscreen platform unless a display
// is given, the virtual clock, strict checks, and a clean slate between tests.
#include "platform/internal.h"
#include "platform/test_driver.h"
#include "platform/window.h"

#include <gtest/gtest.h>

#include <QString>
#include <QtGlobal>

#include <cstdlib>

namespace {

// The offscreen platform reports each window feature it lacks; that is noise.
QtMessageHandler g_previousHandler = nullptr;

void QuietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.startsWith(QLatin1String("This plugin does not support"))) return;
  if (g_previousHandler) g_previousHandler(type, context, text);
}

class ResetBetweenTests : public testing::EmptyTestEventListener {
  void OnTestEnd(const testing::TestInfo&) override { testing_driver::Reset(); }
};

}  // namespace

int main(int argc, char** argv) {
  // gtest_discover_tests runs this binary at build time, without the test
  // environment.
  if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  testing::InitGoogleTest(&argc, argv);
  g_previousHandler = qInstallMessageHandler(QuietOffscreen);
  InitPlatform(argc, argv, ClockKind::Virtual);
  platform::internal::SetStrictChecks(true);  // a programmer's mistake ends the test run
  testing_driver::Reset();                    // the driver answers from the first test on
  testing::UnitTest::GetInstance()->listeners().Append(new ResetBetweenTests);
  const int result = RUN_ALL_TESTS();
  testing_driver::Reset();
  ShutdownPlatform();
  return result;
}
