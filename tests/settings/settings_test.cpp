#include "settings/settings.h"

#include "settings/profile.h"
#include "scratch_home.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace {

TEST(TabStops, PiecesAndFallbacks) {
  struct Case {
    const char* text;
    std::array<std::int16_t, 3> expected;
  } const cases[] = {
      {"47,92,156", {47, 92, 156}},
      {"100", {100, 92, 156}},
      {",,80", {80, 92, 156}},
      {"a,b,c", {0, 0, 0}},
      {"", {47, 92, 156}},
      {",,,", {47, 92, 156}},
      {"1,,2,", {1, 2, 156}},
      {"10,20,30,40", {10, 20, 30}},
      {" 5x, -3,+7", {5, -3, 7}},
      {"70000,-1", {4464, -1, 156}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::int16_t out[3] = {-99, -99, -99};
    ParseTabStops(c.text, out);
    EXPECT_EQ((std::array<std::int16_t, 3>{out[0], out[1], out[2]}), c.expected);
  }
}

using LoadSettingsTest = ScratchHome;

TEST_F(LoadSettingsTest, WithoutAFileEveryFieldHoldsItsDefault) {
  std::memset(&Settings, 0x5a, sizeof Settings);
  LoadSettings();
  const SettingsRecord& s = Settings;
  EXPECT_EQ(s.BoxSize, 1);
  EXPECT_EQ(s.BoxIncludes, 0);
  EXPECT_EQ(s.LogPagingEvents, 1);
  EXPECT_EQ(s.AutoSaveLog, 0);
  EXPECT_EQ(s.IncomingBoxOn, 1);
  EXPECT_EQ(s.DisplayDelay, 20);
  EXPECT_STREQ(s.ComPort, "COM1");
  EXPECT_STREQ(s.SecondComPort, "Same as Primary");
  EXPECT_STREQ(s.InitString, "AT X4 V1 #cid=2");
  EXPECT_STREQ(s.BaudRate, "1200");
  EXPECT_EQ(s.Parity, 0);
  EXPECT_EQ(s.DataBits, 8);
  EXPECT_EQ(s.StopBits, 1);
  EXPECT_STREQ(s.PagerNo, "");
  EXPECT_STREQ(s.ForwardCode, "000");
  EXPECT_STREQ(s.OutCode, "111");
  EXPECT_STREQ(s.PrivateCode, "999");
  EXPECT_EQ(s.PreOrPost, 0);
  EXPECT_EQ(s.AreaCodeOn, 0);
  EXPECT_EQ(s.FrwdLocal, 1);
  EXPECT_EQ(s.FrwdOut, 1);
  EXPECT_EQ(s.FrwdPrivate, 1);
  EXPECT_EQ(s.PagingDelay, 4);
  EXPECT_EQ(s.ForwardingDelay, 3);
  EXPECT_EQ(s.DashesOn, 1);
  EXPECT_EQ(s.NumberOfRedials, 3);
  EXPECT_EQ(s.RedialDelay, 3);
  EXPECT_EQ(s.FrwdLocalTemp, 1);
  EXPECT_EQ(s.FrwdOutTemp, 1);
  EXPECT_EQ(s.FrwdPrivateTemp, 1);
  EXPECT_STREQ(s.TabStops, "47,92,156");
  EXPECT_EQ(s.ModemResetOnExit, 1);
  EXPECT_EQ(s.HangUpDelay, 3000);
  EXPECT_EQ(s.UseCommas, 0);
  EXPECT_EQ(s.IncludeTime, 0);
  EXPECT_EQ(s.TabStopValues[0], 47);
  EXPECT_EQ(s.TabStopValues[1], 92);
  EXPECT_EQ(s.TabStopValues[2], 156);
}

// Every key set away from its default, in its own section, so a misspelt key
// or a key looked up in the wrong section shows as a default.
TEST_F(LoadSettingsTest, ReadsEveryKeyFromItsSection) {
  writeIni(
      "[General Settings]\nBoxSize=2\nBoxIncludes=3\nLogPagingEvents=0\nAutoSaveLog=1\n"
      "IncomingBoxOn=0\nDisplayDelay=65535\n"
      "[Modem Settings]\nComPort=COM10\n2ndComPort=COM3\n"
      "InitString=ATZ ATZ ATZ ATZ ATZ ATZ ATZ ATZ ATZ ATZ\nBaudRate=115200\n"
      "Parity=2\nDataBits=7\nStopBits=2\n"
      "[Paging Settings]\nPagerNo=9,555-0100\nForwardCode=1234\nOutCode=2\nPrivateCode=3\n"
      "PreOrPost=1\nAreaCodeOn=1\nFrwdLocal=0\nFrwdOut=0\nFrwdPrivate=0\nPagingDelay=9\n"
      "ForwardingDelay=8\nDashesOn=0\nNumberOfRedials=7\nRedialDelay=6\nFrwdLocalTemp=0\n"
      "FrwdOutTemp=0\nFrwdPrivateTemp=0\n"
      "[Private]\nTabStops=100\nModemResetOnExit=2\nHangUpDelay=4500\nUseCommas=1\n"
      "IncludeTime=1\n");
  LoadSettings();
  const SettingsRecord& s = Settings;
  EXPECT_EQ(s.BoxSize, 2);
  EXPECT_EQ(s.BoxIncludes, 3);
  EXPECT_EQ(s.LogPagingEvents, 0);
  EXPECT_EQ(s.AutoSaveLog, 1);
  EXPECT_EQ(s.IncomingBoxOn, 0);
  EXPECT_EQ(s.DisplayDelay, -1);
  EXPECT_STREQ(s.ComPort, "COM1");
  EXPECT_STREQ(s.SecondComPort, "COM3");
  EXPECT_STREQ(s.InitString, "ATZ ATZ ATZ ATZ ATZ ATZ ATZ A");
  EXPECT_STREQ(s.BaudRate, "115200");
  EXPECT_EQ(s.Parity, 2);
  EXPECT_EQ(s.DataBits, 7);
  EXPECT_EQ(s.StopBits, 2);
  EXPECT_STREQ(s.PagerNo, "9,555-0100");
  EXPECT_STREQ(s.ForwardCode, "123");
  EXPECT_STREQ(s.OutCode, "2");
  EXPECT_STREQ(s.PrivateCode, "3");
  EXPECT_EQ(s.PreOrPost, 1);
  EXPECT_EQ(s.AreaCodeOn, 1);
  EXPECT_EQ(s.FrwdLocal, 0);
  EXPECT_EQ(s.FrwdOut, 0);
  EXPECT_EQ(s.FrwdPrivate, 0);
  EXPECT_EQ(s.PagingDelay, 9);
  EXPECT_EQ(s.ForwardingDelay, 8);
  EXPECT_EQ(s.DashesOn, 0);
  EXPECT_EQ(s.NumberOfRedials, 7);
  EXPECT_EQ(s.RedialDelay, 6);
  EXPECT_EQ(s.FrwdLocalTemp, 0);
  EXPECT_EQ(s.FrwdOutTemp, 0);
  EXPECT_EQ(s.FrwdPrivateTemp, 0);
  EXPECT_STREQ(s.TabStops, "100");
  EXPECT_EQ(s.ModemResetOnExit, 2);
  EXPECT_EQ(s.HangUpDelay, 4500);
  EXPECT_EQ(s.UseCommas, 1);
  EXPECT_EQ(s.IncludeTime, 1);
  EXPECT_EQ(s.TabStopValues[0], 100);
  EXPECT_EQ(s.TabStopValues[1], 92);
  EXPECT_EQ(s.TabStopValues[2], 156);
}

using WriteHelpersTest = ScratchHome;

TEST_F(WriteHelpersTest, SignedAndUnsignedFormsReadBackAsTheSame16Bits) {
  WriteProfileInt(kPositionsSection, "MainLeft", -200);
  WriteProfileUInt(kGeneralSection, "DisplayDelay", static_cast<std::uint16_t>(-1));
  EXPECT_EQ(readIni(), "[Positions]\nMainLeft=-200\n\n[General Settings]\nDisplayDelay=65535\n");
  EXPECT_EQ(GetPrivateProfileInt(kPositionsSection, "MainLeft", 366, kIniFile), -200);
  EXPECT_EQ(GetPrivateProfileInt(kGeneralSection, "DisplayDelay", 20, kIniFile), -1);
}

}  // namespace
