// OnRing's texts, and when a call's program runs under each choice as the
// call's rings come.
#include "programs/ring_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(RingChoiceTest, TextsNcidsRingOptionTakesAndThoseAModemCannotKeep) {
  struct Case {
    const char* text;
    programs::RingWhen when;
    int ring;
    bool refused;
  };
  for (const Case& c :
       {Case{"", programs::RingWhen::kAtCallerId, 0, false},
        Case{" 4 ", programs::RingWhen::kAtRing, 4, false}, Case{"1", programs::RingWhen::kAtRing, 1, false},
        Case{"0", programs::RingWhen::kRingingStopped, 0, false},
        Case{"-9", programs::RingWhen::kEveryRing, 0, false},
        Case{"-1", programs::RingWhen::kAtCallerId, 0, true},
        Case{"-2", programs::RingWhen::kAtCallerId, 0, true},
        Case{"10", programs::RingWhen::kAtCallerId, 0, true},
        Case{"two", programs::RingWhen::kAtCallerId, 0, true}}) {
    const programs::RingChoice choice = programs::ParseRingChoice(c.text);
    EXPECT_EQ(choice.when, c.when) << c.text;
    EXPECT_EQ(choice.ring, c.ring) << c.text;
    EXPECT_EQ(!choice.error.empty(), c.refused) << c.text << ": " << choice.error;
  }
}

programs::ModuleEntry Entry(const char* type, const char* name) {
  programs::ModuleEntry entry;
  entry.type = type;
  entry.name = name;
  return entry;
}

// One line's events in order: a call arriving after some rings ("call:NAME@n",
// "hup:NAME@n") or a ring ("ring:n"); the names whose program ran, in order.
std::vector<std::string> Runs(const char* onRing, const std::vector<std::string>& events) {
  programs::RingPlan plan(programs::ParseRingChoice(onRing));
  std::vector<std::string> ran;
  for (const std::string& event : events) {
    const std::size_t colon = event.find(':');
    const std::string kind = event.substr(0, colon);
    const std::string rest = event.substr(colon + 1);
    if (kind == "ring") {
      if (const auto due = plan.OnRing(std::stoi(rest))) ran.push_back(due->name);
      continue;
    }
    const std::size_t at = rest.find('@');
    const programs::ModuleEntry entry = Entry(kind == "hup" ? "HUP" : "CID", rest.substr(0, at).c_str());
    if (plan.OnCall(entry, std::stoi(rest.substr(at + 1)))) ran.push_back(entry.name);
  }
  return ran;
}

using Names = std::vector<std::string>;

TEST(RingPlanTest, EachChoiceRunsTheProgramAtItsRing) {
  // Caller ID after the first ring, as in North America; the call rings on.
  const std::vector<std::string> call = {"ring:1", "call:A@1", "ring:2", "ring:3", "ring:4", "ring:0"};
  EXPECT_EQ(Runs("", call), Names{"A"});
  EXPECT_EQ(Runs("3", call), Names{"A"});
  EXPECT_EQ(Runs("0", call), Names{"A"});
  EXPECT_EQ(Runs("-9", call), (Names{"A", "A", "A", "A"}));
  // Ring 1 was heard before the caller ID came: the call is due at once.
  EXPECT_EQ(Runs("1", call), Names{"A"});
}

TEST(RingPlanTest, ACallAnsweredBeforeItsRingNeverRunsTheProgram) {
  EXPECT_EQ(Runs("4", {"ring:1", "call:A@1", "ring:2", "ring:0"}), Names{});
  // Its held place is not taken over by the next call's rings.
  EXPECT_EQ(Runs("3", {"call:A@1", "ring:2", "ring:0", "ring:1", "ring:2", "ring:3"}), Names{});
  // A new call takes the place of one still held.
  EXPECT_EQ(Runs("3", {"call:A@1", "ring:2", "call:B@1", "ring:2", "ring:3"}), Names{"B"});
  // A call of a line whose rings are never heard (no ringing to stop) waits.
  EXPECT_EQ(Runs("0", {"call:A@0"}), Names{});
}

TEST(RingPlanTest, CallsThatDoNotRingRunTheProgramAtOnceWhateverTheChoice) {
  for (const char* choice : {"", "3", "0", "-9"})
    EXPECT_EQ(Runs(choice, {"ring:1", "hup:SPAM@1", "ring:0"}), Names{"SPAM"}) << choice;
}

}  // namespace
