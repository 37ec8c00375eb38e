/*
 * Holds the settings table, the VANTU.INI text and the global Settings to one another, mostly by
 * going through the table's rows instead of naming fields. Each row gives a section, a key, a
 * type, a default and a pointer to the field it fills, so a row added to the table is covered by
 * the loops at once. LoadSettings brings the file into Settings and the writers take it back out,
 * and the tests compare either the fields or the exact text. Settings is shared by the whole
 * process, so tests that must prove a load happened overwrite it first.
 */
#include "settings/settings.h"

#include "scratch_home.h"
#include "settings/profile.h"
#include "settings/setting_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Only an empty piece falls back to its default; a piece with no digits counts as 0, so "a,b,c"
// gives three zeros. Numbers are read up to the first character that does not fit (" 5x" gives 5),
// a fourth piece is ignored, and the result keeps 16 bits: 70000 - 65536 = 4464.
TEST(TabStops, PiecesAndFallbacks) {
  struct Case {
    const char* text;
    std::array<std::int16_t, 3> expected;
  } const cases[] = {
      {"47,92,156", {47, 92, 156}},  {"100", {100, 92, 156}},       {",,80", {80, 92, 156}},
      {"a,b,c", {0, 0, 0}},          {"", {47, 92, 156}},           {",,,", {47, 92, 156}},
      {"1,,2,", {1, 2, 156}},        {"10,20,30,40", {10, 20, 30}}, {" 5x, -3,+7", {5, -3, 7}},
      {"70000,-1", {4464, -1, 156}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // No case expects -99, so an entry the parser leaves unwritten shows up as a mismatch.
    std::int16_t out[3] = {-99, -99, -99};
    settings::ParseTabStops(c.text, out);
    EXPECT_EQ((std::array<std::int16_t, 3>{out[0], out[1], out[2]}), c.expected);
  }
}

using SettingTableTest = ScratchHome;

// Section names in the order the table first names them.
std::vector<std::string> Sections() {
  std::vector<std::string> sections;
  // The search keeps first-seen order, which a sorted set would lose; the known file and the
  // expected values below both depend on it.
  for (const settings::Setting& row : settings::SettingTable())
    if (std::find(sections.begin(), sections.end(), row.section) == sections.end())
      sections.push_back(row.section);
  return sections;
}

// Gives number rows an empty text, so that row.text is read only where the row's type says it is
// in use.
std::string TextOf(const settings::Setting& row) {
  return row.type == settings::SettingType::kText ? row.text : "";
}

TEST_F(SettingTableTest, WithoutAFileEveryFieldHoldsItsDefault) {
  // Fills the fields with a recognisable pattern (a 16-bit field becomes 0x5a5a, 23130), so one
  // that LoadSettings does not set cannot pass by already holding its default.
  std::memset(&Settings, 0x5a, sizeof Settings);
  LoadSettings();
  for (const settings::Setting& row : settings::SettingTable()) {
    SCOPED_TRACE(row.key);
    // A field of width characters holds width - 1 and the terminating null, so a longer default is
    // expected cut to that length.
    if (row.type == settings::SettingType::kText)
      EXPECT_EQ(TextOf(row), std::string(row.defaultText).substr(0, row.width - 1));
    else
      EXPECT_EQ(*row.number, static_cast<std::int16_t>(row.defaultNumber));
  }
  // The parsed tab stops are numbers apart from the text in the table's TabStops row, so the loop
  // above does not cover them.
  EXPECT_EQ((std::array<std::int16_t, 3>{Settings.TabStopValues[0], Settings.TabStopValues[1],
                                         Settings.TabStopValues[2]}),
            (std::array<std::int16_t, 3>{47, 92, 156}));
}

// The file as the writers leave it with every default: each section, key,
// default and written form of VANTU.INI, which other versions of the program
// read and write too.
TEST_F(SettingTableTest, DefaultsWrittenSectionBySectionMakeTheKnownFile) {
  // With no file to read, this puts the defaults into Settings, from which the sections are then
  // written.
  LoadSettings();
  for (const std::string& section : Sections()) EXPECT_TRUE(settings::WriteSection(section.c_str()));
  EXPECT_EQ(
      readIni(),
      "[General Settings]\nLogPagingEvents=1\nAutoSaveLog=0\nIncomingBoxOn=1\nDisplayDelay=20\n"
      "BoxSize=1\nBoxIncludes=0\nNotifications=1\nKeepInTray=0\nCountry=\n\n"
      "[Modem Settings]\nComPort=COM1\n2ndComPort=Same as Primary\nInitString=AT X4 V1 #cid=2\n"
      "BaudRate=1200\nParity=0\nDataBits=8\nStopBits=1\n\n"
      "[Paging Settings]\nPreOrPost=0\nAreaCodeOn=0\nDashesOn=1\nFrwdLocal=1\nFrwdOut=1\n"
      "FrwdPrivate=1\nPagingDelay=4\nForwardingDelay=3\nNumberOfRedials=3\nRedialDelay=3\n"
      "PagerNo=\nForwardCode=000\nOutCode=111\nPrivateCode=999\nFrwdLocalTemp=1\n"
      "FrwdOutTemp=1\nFrwdPrivateTemp=1\n\n"
      "[Private]\nTabStops=47,92,156\nModemResetOnExit=1\nHangUpDelay=3000\nUseCommas=0\n"
      "IncludeTime=0\n\n"
      "[Network Settings]\nServeCalls=0\nServeAddress=127.0.0.1\nServePort=3333\nServerHost=\n"
      "ServerPort=3333\nClientJobs=0\nClientDial=0\n\n"
      "[Screening]\nRegex=0\nOnlyKnown=0\nBlockWithheld=0\nHangUp=1\nHangUpDelay=2\n\n"
      "[MQTT]\nBroker=\nTopic=vantu\nClientId=\nUser=\nPasswordFile=\nCAFile=\nDiscovery=1\nRetain=1\n\n"
      "[Programs]\nOnCall=\nOnRing=\nTimeLimit=30\n");
}

// Every key set away from its default, texts longer than their fields: what
// is read is cut to the field, and what the writers write reads back the same.
TEST_F(SettingTableTest, EveryKeyReadsFromItsSectionAndWritesBackTheSame) {
  std::string file;
  std::vector<std::string> expected;
  int n = 0;
  for (const std::string& section : Sections()) {
    file += "[" + section + "]\n";
    for (const settings::Setting& row : settings::SettingTable()) {
      if (row.section != section) continue;
      // Counting from 1 gives neighbouring rows different values, so a key read into the wrong
      // field is noticed. Row 3 gets a run of "d", 65533 or 1003, depending on its type.
      ++n;
      // Unsigned keys hold values past 32767 as the same 16 bits.
      const std::string value = row.type == settings::SettingType::kText
                                    ? std::string(row.width + 2, 'a' + n % 26)
                                : row.type == settings::SettingType::kUnsigned ? std::to_string(65536 - n)
                                                                               : std::to_string(1000 + n);
      file += std::string(row.key) + "=" + value + "\n";
      // Texts were made three characters too long for their field and lose those. An unsigned
      // 65536 - n comes back through the signed 16-bit field as -n, so 65533 is expected as -3.
      expected.push_back(row.type == settings::SettingType::kText       ? value.substr(0, row.width - 1)
                         : row.type == settings::SettingType::kUnsigned ? std::to_string(-n)
                                                                        : value);
    }
  }
  // Reads the fields through the table's pointers each time it is called, so the same lambda
  // serves both loads.
  const auto loaded = [] {
    std::vector<std::string> values;
    for (const settings::Setting& row : settings::SettingTable())
      values.push_back(row.type == settings::SettingType::kText ? TextOf(row) : std::to_string(*row.number));
    return values;
  };
  writeIni(file);
  LoadSettings();
  // The rows in file order are the table's order: sections stand together.
  EXPECT_EQ(loaded(), expected);

  // With the input file gone, the second load can see only what the writers produced. They must
  // run before Settings is zeroed, since they take their values from it.
  std::filesystem::remove(iniPath());
  for (const std::string& section : Sections()) EXPECT_TRUE(settings::WriteSection(section.c_str()));
  // Clears what the first load left, so that the comparison below rests on the second load alone.
  std::memset(&Settings, 0, sizeof Settings);
  LoadSettings();
  EXPECT_EQ(loaded(), expected);
}

TEST_F(SettingTableTest, NamedKeysAreWrittenInTheOrderGivenAndAnUnknownKeyFails) {
  LoadSettings();
  // The unknown key makes the result false but does not stop the writing: FrwdOut before it and
  // FrwdLocal after it both reach the file.
  EXPECT_FALSE(settings::WriteSettings(settings::kPagingSection, {"FrwdOut", "NoSuchKey", "FrwdLocal"}));
  // FrwdOut is a key of the paging section, so here it counts as unknown, and not even the
  // section's heading is written.
  EXPECT_FALSE(settings::WriteSettings(settings::kGeneralSection, {"FrwdOut"}));
  EXPECT_EQ(readIni(), "[Paging Settings]\nFrwdOut=1\nFrwdLocal=1\n");
}

using WriteHelpersTest = ScratchHome;

TEST_F(WriteHelpersTest, SignedAndUnsignedFormsReadBackAsTheSame16Bits) {
  settings::WriteProfileInt(settings::kPositionsSection, "MainLeft", -200);
  // As 16 unsigned bits, -1 is 65535, and that is the form expected in the file.
  settings::WriteProfileUInt(settings::kGeneralSection, "DisplayDelay", static_cast<std::uint16_t>(-1));
  EXPECT_EQ(readIni(), "[Positions]\nMainLeft=-200\n\n[General Settings]\nDisplayDelay=65535\n");
  // The fallbacks 366 and 20 differ from the expected values, so a key that was not found cannot
  // pass. 65535 reads back as -1 because the result is a signed 16-bit number.
  EXPECT_EQ(GetPrivateProfileInt(settings::kPositionsSection, "MainLeft", 366, settings::kIniFile), -200);
  EXPECT_EQ(GetPrivateProfileInt(settings::kGeneralSection, "DisplayDelay", 20, settings::kIniFile), -1);
}

}  // namespace
