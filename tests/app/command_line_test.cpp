// The command line read as a table of cases.
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace {

using Action = app::CommandLine::Action;
using Args = std::vector<std::string>;

// Each row gives ParseCommandLine a list of arguments, without the program's name, and the action,
// log file and Qt options expected of it. One test walks the table; the other checks that the
// message for a mistake quotes the offending arguments.
struct Case {
  const char* what;
  Args args;
  Action action;
  std::string logFile;
  Args qtArgs;
};

TEST(CommandLineTest, OptionsFilesAndMistakes) {
  const Case cases[] = {
      {"nothing: the default log", {}, Action::Run, "", {}},
      {"one log", {"calls.log"}, Action::Run, "calls.log", {}},
      {"a lone dash is a file name", {"-"}, Action::Run, "-", {}},
      {"after --, a name with a dash", {"--", "--odd.log"}, Action::Run, "--odd.log", {}},
      {"--help wins over a log", {"calls.log", "--help"}, Action::Help, "", {}},
      {"-h", {"-h"}, Action::Help, "", {}},
      {"--version", {"--version"}, Action::Version, "", {}},
      {"Qt's options with their values",
       {"-platform", "xcb", "--display", ":1", "-reverse", "calls.log"},
       Action::Run,
       "calls.log",
       {"-platform", "xcb", "--display", ":1", "-reverse"}},
      {"an unknown option", {"--bogus"}, Action::Mistake, "", {}},
      {"an unknown short option", {"-x", "calls.log"}, Action::Mistake, "", {}},
      {"a second file", {"a.log", "b.log"}, Action::Mistake, "", {}},
      {"a Qt option without its value", {"-platform"}, Action::Mistake, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const app::CommandLine line = app::ParseCommandLine(c.args);
    EXPECT_EQ(line.action, c.action);
    // A mistake needs only some message; its log file and Qt options are not compared, so those
    // columns stay empty in such rows.
    if (c.action == Action::Mistake) {
      EXPECT_FALSE(line.mistake.empty());
      continue;
    }
    // This covers help too: {"calls.log", "--help"} must give an empty name although a log was
    // named first.
    EXPECT_EQ(line.logFile, c.logFile);
    EXPECT_EQ(line.qtArgs, c.qtArgs);
  }
}

TEST(CommandLineTest, MistakesNameWhatWasWrong) {
  EXPECT_NE(app::ParseCommandLine({"--bogus"}).mistake.find("--bogus"), std::string::npos);
  // Both files must be named, not just the surplus one.
  const std::string two = app::ParseCommandLine({"a.log", "b.log"}).mistake;
  EXPECT_NE(two.find("a.log"), std::string::npos);
  EXPECT_NE(two.find("b.log"), std::string::npos);
}

}  // namespace
