// The simulator's command line: mistakes named as what they are, and calls
// whose name a format cannot carry said to lose it.
#include "tools/modem-sim/sim_options.h"

#include <gtest/gtest.h>

namespace {

using modemsim::Format;

// ParseOptions returns nothing for each of these rows, so the error text tells a mistake from a
// plain request: --help leaves it empty. An unknown option is reported as such whether or not a
// value follows it.
TEST(SimOptions, MistakesAreNamed) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  for (const Case& c : std::vector<Case>{
           {{"--bogus"}, "unknown option --bogus"},
           {{"--bogus", "x"}, "unknown option --bogus"},
           {{"--link"}, "--link needs a value"},
           {{"--link", "/tmp/m", "--every"}, "--every takes seconds"},
           {{"--dial-delay", "soon"}, "--dial-delay takes milliseconds"},
           {{"--help"}, ""},
       }) {
    // Starting from a text that no row expects shows that ParseOptions writes the error itself,
    // even when it has to be empty.
    std::string error = "unset";
    EXPECT_FALSE(modemsim::ParseOptions(c.args, &error)) << c.args[0];
    EXPECT_EQ(error, c.error) << c.args[0];
  }
  std::string error;
  const auto options = modemsim::ParseOptions({"--link", "/tmp/m", "--every", "20"}, &error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->link, "/tmp/m");
  EXPECT_EQ(options->everySeconds, 20u);
}

TEST(SimOptions, FormatsWithoutANameSayTheyDropIt) {
  std::string error;
  const auto named = modemsim::ParseCall("0418 1926 5551234567 JOHN SMITH", &error);
  const auto nameless = modemsim::ParseCall("0418 1926 5551234567", &error);
  ASSERT_TRUE(named && nameless);
  // A note appears only when there is a name and the format has no place for it, so MDMF and the
  // nameless call both give an empty one.
  EXPECT_EQ(modemsim::DroppedNameNote(*named, Format::Mdmf), "");
  EXPECT_EQ(modemsim::DroppedNameNote(*named, Format::Sdmf),
            "an SDMF message carries no name, so \"JOHN SMITH\" is not sent");
  EXPECT_EQ(modemsim::DroppedNameNote(*named, Format::Formatted),
            "the formatted line carries no name, so \"JOHN SMITH\" is not sent");
  EXPECT_EQ(modemsim::DroppedNameNote(*nameless, Format::Sdmf), "");

  const auto options =
      modemsim::ParseOptions({"--format", "sdmf", "--call", "0418 1926 5551234567 JOHN SMITH"}, &error);
  ASSERT_TRUE(options) << error;
  // Parsing --call together with --format fills callNote with the same text.
  EXPECT_EQ(options->callNote, modemsim::DroppedNameNote(*named, Format::Sdmf));
}

}  // namespace
