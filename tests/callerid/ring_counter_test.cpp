#include "callerid/ring_counter.h"

#include <gtest/gtest.h>

#include <vector>

namespace callerid {
namespace {

// The rings that feeding bytes at nowMs completes.
std::vector<int> Rang(RingCounter& rings, std::string_view bytes, std::uint32_t nowMs) {
  std::vector<int> rang;
  rings.Feed(bytes, nowMs, [&rang](int ring) { rang.push_back(ring); });
  return rang;
}
using Rings = std::vector<int>;

// A call as a modem sends it: rings about six seconds apart with the
// caller-ID report between the first two, cut into reads of any size.
TEST(RingCounterTest, CountsEachRingOfACallThenTheStop) {
  RingCounter rings;
  EXPECT_EQ(Rang(rings, "\r\nRI", 0), Rings{});
  EXPECT_EQ(Rang(rings, "NG\r\n", 10), Rings{1});
  EXPECT_EQ(Rang(rings, "\r\nDATE = 0418\r\nTIME = 1926\r\nNMBR = RING\r\nNAME = RINGO\r\n", 1000), Rings{});
  EXPECT_EQ(Rang(rings, "\r\nRING\r\n", 6010), Rings{2});
  EXPECT_FALSE(rings.Stopped(6010 + kRingStopGapMs - 1));
  EXPECT_EQ(rings.StopDueAt(), 6010 + kRingStopGapMs);
  EXPECT_TRUE(rings.Stopped(6010 + kRingStopGapMs));
  EXPECT_FALSE(rings.Stopped(6010 + kRingStopGapMs + 1)) << "told once";
  EXPECT_FALSE(rings.Ringing());
  EXPECT_EQ(Rang(rings, "RING\n", 60000), Rings{1}) << "the next call counts from one";
}

TEST(RingCounterTest, OnlyARingLineIsARing) {
  for (const char* text : {"RINGING\r\n", "ring\r\n", "NMBR = RING\r\n", "RING RING RING RING RING\r\n", "OK\r\n",
                           "\r\n\r\n", "RING"}) {
    RingCounter rings;
    EXPECT_EQ(Rang(rings, text, 0), Rings{}) << text;
    EXPECT_FALSE(rings.Ringing()) << text;
  }
  RingCounter padded;
  EXPECT_EQ(Rang(padded, "  RING \r", 0), Rings{1});
}

// A stop nobody looked for in time still ends the call's count.
TEST(RingCounterTest, ARingLongAfterTheLastStartsACallEvenUnasked) {
  RingCounter rings;
  EXPECT_EQ(Rang(rings, "RING\r\nRING\r\n", 0), (Rings{1, 2})) << "each ring of one read";
  EXPECT_EQ(Rang(rings, "RING\r\n", kRingStopGapMs), Rings{1});
  EXPECT_EQ(Rang(rings, "RING\r\n", 0xFFFFFFF0u), Rings{1});
  EXPECT_EQ(Rang(rings, "RING\r\n", 100), Rings{2}) << "across the clock's wrap";
}

}  // namespace
}  // namespace callerid
