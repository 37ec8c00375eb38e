// Calls that ring without caller ID, on the virtual clock: logged once, at
// the second ring, unless caller ID came; three in a row after caller ID
// was seen name the modem and send it its init string again.
#include "app/modem_link.h"

#include "callerid/ring_watch.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"
#include "tests/app/modem_fixture.h"
#include "tools/modem-sim/cid_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace td = testing_driver;

namespace {

constexpr const char* kRing = "\r\nRING\r\n";
constexpr const char* kWarning = "COM1 rings but no longer reports caller ID";

std::string Mdmf(const char* callText) {
  std::string why;
  const auto call = modemsim::ParseCall(callText, &why);
  EXPECT_TRUE(call.has_value()) << why;
  return "\r\n" + modemsim::HexText(modemsim::BuildMdmf(*call)) + "\r\n";
}

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class RingsTest : public ModemMonitorTest {
 protected:
  void SetUp() override {
    ModemMonitorTest::SetUp();
    AddIni("[General Settings]\nIncomingBoxOn=0\n[Paging Settings]\nFrwdLocal=0\nFrwdOut=0\nFrwdPrivate=0");
    Start();
  }
  // One call from now: each piece of text at its time (ms from now), then
  // quiet until the call is over.
  void Call(const std::vector<std::pair<std::uint32_t, std::string>>& pieces) {
    for (const auto& [at, text] : pieces) modem->sendTextAfter(text, at);
    td::RunFor(pieces.back().first + callerid::kCallOverMs + 1000);
  }
  void RingsOnly(int rings) {
    std::vector<std::pair<std::uint32_t, std::string>> pieces;
    for (int i = 0; i < rings; ++i) pieces.push_back({static_cast<std::uint32_t>(6000 * i), kRing});
    Call(pieces);
  }
  std::vector<std::string> Numbers() {
    std::vector<std::string> numbers;
    for (const std::string& row : Rows()) {
      const std::size_t second = row.find('\t', row.find('\t') + 1);
      numbers.push_back(row.substr(second + 1, row.find('\t', second + 1) - second - 1));
    }
    return numbers;
  }
  std::string Status() { return td::Text(GetDlgItem(main, IDC_STATUS)); }
};

TEST_F(RingsTest, ACallWithoutCallerIdIsLoggedOnceAtItsSecondRing) {
  modem->sendText(kRing);
  td::RunFor(1000);
  EXPECT_EQ(app::RingsThisCall(), 1);
  EXPECT_TRUE(Rows().empty()) << "one ring is no call yet";
  modem->sendTextAfter(kRing, 5000);
  td::RunFor(5500);
  EXPECT_EQ(app::RingsThisCall(), 2);
  ASSERT_EQ(Rows().size(), 1u) << "logged at the second ring, not when the ringing ends";
  EXPECT_NE(Rows()[0].find("\tNO CALLER ID\t"), std::string::npos) << Rows()[0];
  for (int i = 0; i < 4; ++i) {
    modem->sendText(kRing);
    td::RunFor(6000);
  }
  EXPECT_EQ(app::RingsThisCall(), 6);
  td::RunFor(callerid::kCallOverMs);
  EXPECT_EQ(app::RingsThisCall(), 0) << "the call is over";
  EXPECT_EQ(Rows().size(), 1u) << "never twice for one call";
  RingsOnly(2);
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"NO CALLER ID", "NO CALLER ID"}))
      << "the next call is one more";
}

TEST_F(RingsTest, CallerIdBeforeOrBetweenTheRingsMakesNoRowOfItsOwn) {
  // Between the first two rings, as in North America.
  Call({{0, kRing}, {500, Mdmf("0418 1926 5551234567 SMITH JOHN")}, {6000, kRing}, {12000, kRing}});
  // Before the first ring, as in Britain; in the same read as the ring.
  Call({{0, Mdmf("0418 1930 5559876543 JONES MARY") + kRing}, {3000, kRing}, {6000, kRing}});
  // Caller ID the decoder refuses is caller ID all the same.
  Call({{0, kRing}, {500, "\r\n80070205353535313270\r\n"}, {6000, kRing}});
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"555-123-4567", "555-987-6543"}));
  // A labelled report ended by the second ring itself.
  Call({{0, kRing}, {500, "\r\nDATE = 0418\r\nTIME = 1935\r\nNMBR = 5551112222\r\n"}, {6000, kRing}});
  EXPECT_EQ(Numbers().back(), "555-111-2222");
  EXPECT_EQ(Rows().size(), 3u);
}

TEST_F(RingsTest, ThreeCallsInARowWithoutCallerIdNameTheModemAndInitItAgain) {
  // Without caller ID ever seen on the line, rings alone are no fault.
  for (int i = 0; i < 3; ++i) RingsOnly(2);
  EXPECT_EQ(Status(), "Waiting for Call");
  EXPECT_EQ(Count(modem->written(), "AT X4 V1 #cid=2\r"), 1);

  Call({{0, kRing}, {500, Mdmf("0418 1926 5551234567 SMITH JOHN")}, {6000, kRing}});
  RingsOnly(2);
  RingsOnly(3);
  EXPECT_EQ(Count(modem->written(), "AT X4 V1 #cid=2\r"), 1) << "two calls are not yet three";
  RingsOnly(2);
  EXPECT_EQ(Status(), kWarning);
  EXPECT_EQ(Count(modem->written(), "AT X4 V1 #cid=2\r"), 2) << "the init string is sent again";
  RingsOnly(2);
  EXPECT_EQ(Count(modem->written(), "AT X4 V1 #cid=2\r"), 2) << "once for each run of such calls";
  EXPECT_EQ(Status(), kWarning) << "the warning stays until caller ID comes back";

  Call({{0, kRing}, {500, Mdmf("0418 1940 5551234567 SMITH JOHN")}, {6000, kRing}});
  EXPECT_EQ(Status(), "Waiting for Call");
  EXPECT_EQ(Rows().size(), 9u);
}

TEST(RingLines, WhatCountsAsARing) {
  for (const char* ring : {"RING", "ring", " RING ", "RING 2", "RING A", "\tRing\t"})
    EXPECT_TRUE(callerid::IsRingLine(ring)) << ring;
  for (const char* other : {"RINGING", "RING = 5", "NO CARRIER", "", "RIN", "DATE = 0418", "RING 12345"})
    EXPECT_FALSE(callerid::IsRingLine(other)) << other;
}

TEST(RingLines, ARingSplitAcrossReadsIsOneRing) {
  callerid::RingWatch watch;
  EXPECT_FALSE(watch.onText("\r\nRI", 0).secondRingWithoutCallerId);
  EXPECT_FALSE(watch.onText("NG\r\n\r\nR", 10).secondRingWithoutCallerId);
  EXPECT_EQ(watch.ringsThisCall(10), 1);
  EXPECT_TRUE(watch.onText("ING\r\n", 6000).secondRingWithoutCallerId);
  EXPECT_FALSE(watch.onText("\r\nRING\r\n", 12000).secondRingWithoutCallerId);
  EXPECT_EQ(watch.ringsThisCall(12000), 3);
}

}  // namespace
