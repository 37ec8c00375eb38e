// The General Settings dialog: its opening state, each control's effect, the
// ways out, and what the next call sees.
#include "desktop/autostart.h"
#include "numbers/country_names.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"
#include "tests/dialogs/dialog_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace td = testing_driver;
using Lines = std::vector<std::string>;

namespace {

// The order matters twice: a button's index is the value stored for it (Large is BoxSize 2, Name
// is BoxIncludes 3), and it is also its place in the strings of marks below.
constexpr int kSizes[] = {IDC_SIZE_SMALL, IDC_SIZE_MEDIUM, IDC_SIZE_LARGE};
constexpr int kContents[] = {IDC_INCLUDE_ALL, IDC_INCLUDE_NUMBER_NAME, IDC_INCLUDE_NUMBER, IDC_INCLUDE_NAME};

// Which button of a group is checked ("-" for none), and which are enabled.
std::string Checked(HWND dialog, const int* ids, int count) {
  // One mark is added for each id in the order given, so ".x." means that just the second button
  // is checked. Comparing the whole string also catches a second button checked by mistake.
  std::string marks;
  for (int i = 0; i < count; ++i) marks += td::Checked(Item(dialog, ids[i])) ? "x" : ".";
  return marks;
}
std::string Enabled(HWND dialog, const int* ids, int count) {
  std::string marks;
  for (int i = 0; i < count; ++i) marks += td::Enabled(Item(dialog, ids[i])) ? "e" : "-";
  return marks;
}

// One stored section and the state the dialog must open in. The mark strings follow the order of
// the id arrays used in the test, so a change to either needs the other changed too.
struct OpeningCase {
  const char* name;
  const char* ini;     // lines of [General Settings]
  const char* checks;  // IncomingBoxOn, AutoSaveLog, LogPagingEvents
  const char* delay;
  const char* sizes;
  const char* contents;
  const char* contentsEnabled;
};

void PrintTo(const OpeningCase& c, std::ostream* os) { *os << c.name; }

// In OutOfRange, BoxSize 7 and BoxIncludes -1 match no button index, so the expected marks are
// "..." and "....", while the content buttons stay enabled because the size is not Small.
const OpeningCase kOpenings[] = {
    {"Defaults", "", "x.x", "20", ".x.", "x...", "eeee"},
    {"AllOff", "IncomingBoxOn=0\nLogPagingEvents=0\nAutoSaveLog=1\nBoxSize=2\nBoxIncludes=3", ".x.", "20",
     "..x", "...x", "eeee"},
    // Small shows everything; the stored content choice still shows and is kept.
    {"SmallWithStoredChoice", "BoxSize=0\nBoxIncludes=2", "x.x", "20", "x..", "..x.", "e---"},
    {"DelayAbove32767", "DisplayDelay=40000", "x.x", "40000", ".x.", "x...", "eeee"},
    {"OutOfRange", "BoxSize=7\nBoxIncludes=-1", "x.x", "20", "...", "....", "eeee"},
};

class GeneralOpeningTest : public SettingsDialogTest, public testing::WithParamInterface<OpeningCase> {};

TEST_P(GeneralOpeningTest, ShowsTheStoredSettings) {
  const OpeningCase& c = GetParam();
  // With an empty ini text the section has a header and no keys, which is how the Defaults case
  // gets the built-in values.
  AddIni(std::string("[General Settings]\n") + c.ini);
  Start();
  // A copy of what the program loaded, taken before the dialog can change it. Comparing with this
  // rather than the file's text also covers keys the case leaves out.
  const SettingsRecord before = Settings;
  RunDialog("GeneralSettingsBox", IDM_GENERAL_SETTINGS, [&](HWND dialog) {
    const int checks[] = {IDC_INCOMING_BOX_ON, IDC_AUTO_SAVE_LOG, IDC_LOG_PAGING_EVENTS};
    EXPECT_EQ(Checked(dialog, checks, 3), c.checks);
    EXPECT_EQ(td::Text(Item(dialog, IDC_DISPLAY_DELAY)), c.delay);
    EXPECT_EQ(Checked(dialog, kSizes, 3), c.sizes);
    EXPECT_EQ(Checked(dialog, kContents, 4), c.contents);
    EXPECT_EQ(Enabled(dialog, kContents, 4), c.contentsEnabled);
    EXPECT_EQ(GetFocus(), Item(dialog, IDC_INCOMING_BOX_ON));
    td::Click(Item(dialog, IDOK));
  });
  // OK without a change keeps every value, those out of range and above 32767 too.
  EXPECT_EQ(Settings.BoxSize, before.BoxSize);
  EXPECT_EQ(Settings.BoxIncludes, before.BoxIncludes);
  // Both sides are compared as unsigned 16-bit numbers. Held in a signed 16-bit field, 40000 would
  // read as 40000 - 65536 = -25536.
  EXPECT_EQ(static_cast<std::uint16_t>(Settings.DisplayDelay),
            static_cast<std::uint16_t>(before.DisplayDelay));
  EXPECT_EQ(Settings.IncomingBoxOn, before.IncomingBoxOn);
  EXPECT_TRUE(BoxTexts().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, GeneralOpeningTest, testing::ValuesIn(kOpenings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsDialogTest, SmallGreysTheOtherContentsAndALargerSizeBringsThemBack) {
  // The stored choice is the last content button, so the move to the first one after the click on
  // Small can be seen.
  AddIni("[General Settings]\nBoxIncludes=3");
  Start();
  RunDialog("GeneralSettingsBox", IDM_GENERAL_SETTINGS, [&](HWND dialog) {
    td::Click(Item(dialog, IDC_SIZE_SMALL));
    // Clicking Small moves the choice to the first button, unlike opening with Small stored, where
    // the stored choice still shows.
    EXPECT_EQ(Checked(dialog, kContents, 4), "x...");
    EXPECT_EQ(Enabled(dialog, kContents, 4), "e---");
    td::Click(Item(dialog, IDC_SIZE_LARGE));
    EXPECT_EQ(Checked(dialog, kSizes, 3), "..x");
    // The larger size enables the buttons again but does not restore the earlier choice:
    // BoxIncludes 3 is not brought back.
    EXPECT_EQ(Checked(dialog, kContents, 4), "x...");
    EXPECT_EQ(Enabled(dialog, kContents, 4), "eeee");
    // The arrow keys stay inside the size group and skip nothing enabled.
    td::PressKey(Item(dialog, IDC_SIZE_LARGE), VK_DOWN);
    // Large is the last button of its group, so Down wraps round to Small, and the contents stay
    // on the first button as after a click on Small.
    EXPECT_EQ(Checked(dialog, kSizes, 3), "x..");
    EXPECT_EQ(Checked(dialog, kContents, 4), "x...");
    td::Click(Item(dialog, IDC_SIZE_MEDIUM));
    td::Click(Item(dialog, IDC_INCLUDE_NUMBER));
    td::Click(Item(dialog, IDOK));
  });
  // Medium is index 1 and the number button index 2, and those are the values OK stores.
  EXPECT_EQ(Settings.BoxSize, 1);
  EXPECT_EQ(Settings.BoxIncludes, 2);
}

struct DelayCase {
  const char* typed;
  unsigned expected;
};

void PrintTo(const DelayCase& c, std::ostream* os) { *os << "typed \"" << c.typed << '"'; }

class DisplayDelayTest : public SettingsDialogTest, public testing::WithParamInterface<DelayCase> {};

TEST_P(DisplayDelayTest, TheFieldIsReadAsAnUnsignedNumber) {
  Start();
  RunDialog("GeneralSettingsBox", IDM_GENERAL_SETTINGS, [&](HWND dialog) {
    // The typed text replaces what the field showed: "7" over the default 20 must give 7, and the
    // empty text leaves the field empty.
    td::TypeText(Item(dialog, IDC_DISPLAY_DELAY), GetParam().typed);
    td::Click(Item(dialog, IDOK));
  });
  EXPECT_EQ(static_cast<std::uint16_t>(Settings.DisplayDelay), GetParam().expected);
}

// Text without a number and an empty field both count as 0. 65535 is the largest value accepted,
// and 40000 lies above the signed 16-bit range.
INSTANTIATE_TEST_SUITE_P(Texts, DisplayDelayTest,
                         testing::Values(DelayCase{"7", 7}, DelayCase{"", 0}, DelayCase{"abc", 0},
                                         DelayCase{"65535", 65535}, DelayCase{"40000", 40000}));

// 99999 seconds would turn the box off as 0: it is refused when the field is
// left and when the dialog is confirmed, the text kept for correction.
TEST_F(SettingsDialogTest, ADisplayDelayTooLargeForItsSettingIsRefused) {
  Start();
  const Lines refusal{"Enter a number from 0 to 65535."};
  RunDialog("GeneralSettingsBox", IDM_GENERAL_SETTINGS, [&](HWND dialog) {
    const HWND field = Item(dialog, IDC_DISPLAY_DELAY);
    td::TypeText(field, "99999");
    // Tab tries to leave the field, which triggers the first check. The refusal keeps both the
    // text and the focus where they were.
    td::PressKey(dialog, VK_TAB);
    EXPECT_EQ(BoxTexts(), refusal);
    EXPECT_EQ(td::Text(field), "99999");
    EXPECT_EQ(GetFocus(), field);
    // The first refusal is cleared so that the next comparison sees just the one caused by Save.
    td::ClearMessageBoxesShown();
    td::Click(Item(dialog, IDC_GENERAL_SAVE));
    EXPECT_EQ(BoxTexts(), refusal);
    EXPECT_EQ(td::ActiveModalDialog(), dialog);
    td::Click(Item(dialog, IDOK));
    EXPECT_EQ(td::ActiveModalDialog(), dialog);
    td::Click(Item(dialog, IDCANCEL));  // Cancel needs no valid value
  });
  // No setting was stored, so 20 is the default, untouched by the two refused attempts and the
  // Cancel.
  EXPECT_EQ(Settings.DisplayDelay, 20);
  EXPECT_TRUE(SectionLines("General Settings").empty());
}

TEST_F(SettingsDialogTest, DisplayForShowsItsWidestValueWhole) {
  Start();
  RunDialog("GeneralSettingsBox", IDM_GENERAL_SETTINGS, [&](HWND dialog) {
    EXPECT_TRUE(td::ShowsWhole(Item(dialog, IDC_DISPLAY_DELAY), "65535"));
    td::Click(Item(dialog, IDCANCEL));
  });
}

TEST_F(SettingsDialogTest, TheFieldTakesNoMoreDigitsThanTheSettingHolds) {
  Start();
  RunDialog("GeneralSettingsBox", IDM_GENERAL_SETTINGS, [&](HWND dialog) {
    td::TypeText(Item(dialog, IDC_DISPLAY_DELAY), "1234567");
    // The limit is five digits, the length of 65535. It does not replace the range check, since
    // 99999 also has five digits.
    EXPECT_EQ(td::Text(Item(dialog, IDC_DISPLAY_DELAY)), "12345");
    td::Click(Item(dialog, IDCANCEL));
  });
}

class GeneralCloseTest : public SettingsDialogTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(GeneralCloseTest, ChangesApplyAndReachTheFileOnlyAsTheButtonSays) {
  const CloseCase& c = GetParam();
  // BoxSize gives Save an existing line to change, and Unrelated stands for a key the dialog does
  // not handle, which must survive.
  AddIni("[General Settings]\nBoxSize=1\nUnrelated=kept");
  Start();
  RunDialog("GeneralSettingsBox", IDM_GENERAL_SETTINGS, [&](HWND dialog) {
    // The three check boxes start as on, off, on, so one click each turns them to off, on, off.
    // Each control thus ends up different from its starting value, and a change wrongly kept or
    // lost shows.
    td::Click(Item(dialog, IDC_INCOMING_BOX_ON));
    td::Click(Item(dialog, IDC_AUTO_SAVE_LOG));
    td::Click(Item(dialog, IDC_LOG_PAGING_EVENTS));
    td::TypeText(Item(dialog, IDC_DISPLAY_DELAY), "40000");
    td::Click(Item(dialog, IDC_SIZE_LARGE));
    td::Click(Item(dialog, IDC_INCLUDE_NAME));
    CloseDialogBy(dialog, c.way, IDC_GENERAL_SAVE);
  });
  if (c.applied) {
    EXPECT_EQ(Settings.IncomingBoxOn, 0);
    EXPECT_EQ(Settings.AutoSaveLog, 1);
    EXPECT_EQ(Settings.LogPagingEvents, 0);
    EXPECT_EQ(static_cast<std::uint16_t>(Settings.DisplayDelay), 40000);
    EXPECT_EQ(Settings.BoxSize, 2);
    EXPECT_EQ(Settings.BoxIncludes, 3);
  } else {
    // These are the values from before the dialog: BoxSize from the file, the others from the
    // defaults.
    EXPECT_EQ(Settings.IncomingBoxOn, 1);
    EXPECT_EQ(Settings.AutoSaveLog, 0);
    EXPECT_EQ(Settings.LogPagingEvents, 1);
    EXPECT_EQ(Settings.DisplayDelay, 20);
    EXPECT_EQ(Settings.BoxSize, 1);
    EXPECT_EQ(Settings.BoxIncludes, 0);
  }
  // Save changes BoxSize where it stands, leaves the unrelated line after it and appends the keys
  // new to the file in the order they are written. Without Save the two original lines remain,
  // even after Ok has applied the changes.
  const Lines stored = c.written ? Lines{"BoxSize=2",     "Unrelated=kept",  "LogPagingEvents=0",
                                         "AutoSaveLog=1", "IncomingBoxOn=0", "DisplayDelay=40000",
                                         "BoxIncludes=3", "Notifications=1", "KeepInTray=0",
                                         "Country="}
                                 : Lines{"BoxSize=1", "Unrelated=kept"};
  EXPECT_EQ(SectionLines("General Settings"), stored);
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(SettingsDialogTest, DesktopChoicesApplyAndStartAtLoginWritesAndRemovesTheAutostartEntry) {
  Start();
  // The later click toggles the box, so the test has to begin without an entry for that click to
  // mean switching it on.
  ASSERT_FALSE(desktop::AutostartEntryExists());
  RunDialog("GeneralSettingsBox", IDM_GENERAL_SETTINGS, [&](HWND dialog) {
    EXPECT_TRUE(td::Checked(Item(dialog, IDC_DESKTOP_NOTIFICATIONS)));
    EXPECT_FALSE(td::Checked(Item(dialog, IDC_KEEP_IN_TRAY)));
    td::Click(Item(dialog, IDC_DESKTOP_NOTIFICATIONS));
    td::Click(Item(dialog, IDC_KEEP_IN_TRAY));
    td::Click(Item(dialog, IDC_START_AT_LOGIN));
    td::Click(Item(dialog, IDOK));
  });
  // The tests run from the build folder: checking the box says so.
  const std::string program = desktop::RunningProgramPath();
  // The expected message is built from this folder, so the test stops here if the program is not
  // seen as running from a build.
  ASSERT_FALSE(desktop::BuildFolderOf(program).empty());
  EXPECT_EQ(BoxTexts(),
            Lines{"This Vantu is not installed: it runs from the build folder " +
                  desktop::BuildFolderOf(program) + ". At login the desktop would start " + program +
                  " as long as that build is there. Install Vantu and check this box in the "
                  "installed Vantu to start it at login."});
  EXPECT_EQ(Settings.Notifications, 0);
  EXPECT_EQ(Settings.KeepInTray, 1);
  EXPECT_TRUE(desktop::AutostartEntryExists()) << "the entry is the desktop's own file: OK writes it";
  EXPECT_EQ(SectionLines("General Settings"), Lines{}) << "OK writes no setting";

  RunDialog("GeneralSettingsBox", IDM_GENERAL_SETTINGS, [&](HWND dialog) {
    // The box now reflects the entry written by the first OK, so the click that follows unchecks
    // it.
    EXPECT_TRUE(td::Checked(Item(dialog, IDC_START_AT_LOGIN)));
    td::Click(Item(dialog, IDC_START_AT_LOGIN));
    td::Click(Item(dialog, IDCANCEL));
  });
  EXPECT_TRUE(desktop::AutostartEntryExists()) << "Cancel changes nothing";
  RunDialog("GeneralSettingsBox", IDM_GENERAL_SETTINGS, [&](HWND dialog) {
    // Cancel left the entry in place, so the box opens checked again, and this click followed by
    // Save removes the entry.
    td::Click(Item(dialog, IDC_START_AT_LOGIN));
    td::Click(Item(dialog, IDC_GENERAL_SAVE));
  });
  EXPECT_FALSE(desktop::AutostartEntryExists());
}

// The entry starts Vantu on the log it was started on, wherever the session
// starts it from.
TEST_F(SettingsDialogTest, TheAutostartEntryKeepsTheLogVantuWasStartedOn) {
  const std::string log = DataFile("calls.log");
  // The log exists as an empty file before Vantu is started on it.
  WriteBytes(log, "");
  Start(log);
  RunDialog("GeneralSettingsBox", IDM_GENERAL_SETTINGS, [&](HWND dialog) {
    td::Click(Item(dialog, IDC_START_AT_LOGIN));
    td::Click(Item(dialog, IDOK));
  });
  const std::string entry = ReadBytes(desktop::AutostartEntryPath());
  // The line breaks at both ends demand a whole line, so nothing may follow the log's path or come
  // before Exec.
  EXPECT_NE(entry.find("\nExec=" + desktop::RunningProgramPath() + " --autostart " + log + "\n"),
            std::string::npos)
      << entry;
}

// Runs the close test once for each way out in kCloseCases, naming each run after its case.
INSTANTIATE_TEST_SUITE_P(Ways, GeneralCloseTest, testing::ValuesIn(kCloseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsDialogTest, AGeneralSaveThatCannotWriteSaysSoAndStillApplies) {
  Start();
  // The break comes after Start, so the settings have been loaded by the time the file becomes a
  // folder and it is the Save that meets the failure.
  BreakIniWrites();
  RunDialog("GeneralSettingsBox", IDM_GENERAL_SETTINGS, [&](HWND dialog) {
    td::Click(Item(dialog, IDC_SIZE_LARGE));
    td::Click(Item(dialog, IDC_GENERAL_SAVE));
  });
  EXPECT_EQ(Settings.BoxSize, 2);
  // This has to stop the test when no box was shown, because back() on an empty list is undefined.
  ASSERT_EQ(BoxTexts().size(), 1u);
  const auto& box = td::MessageBoxesShown().back();
  EXPECT_EQ(box.text, "The settings could not be saved to " + IniPath() + ". They apply until Vantu ends.");
  EXPECT_EQ(box.caption, "Warning");
  EXPECT_EQ(box.flags, MB_OK | MB_ICONEXCLAMATION);
}

TEST_F(SettingsDialogTest, GeneralHelpShowsItsTopicAndTheDialogStaysOpen) {
  Start();
  RunDialog("GeneralSettingsBox", IDM_GENERAL_SETTINGS, [&](HWND dialog) {
    td::Click(Item(dialog, IDHELP));
    EXPECT_TRUE(td::HelpVisible());
    EXPECT_EQ(td::HelpTopicShown(), 400);
    EXPECT_NE(td::HelpText().find("Display For"), std::string::npos);
    // Showing help must leave the settings dialog as the active modal one, so it can still be
    // cancelled afterwards.
    EXPECT_EQ(td::ActiveModalDialog(), dialog);
    td::Click(Item(dialog, IDCANCEL));
  });
}

// After OK the test call is announced in the box style just chosen.
TEST_F(SettingsDialogTest, TheNextCallUsesTheStyleChosenWithOk) {
  Start();
  RunDialog("GeneralSettingsBox", IDM_GENERAL_SETTINGS, [&](HWND dialog) {
    td::Click(Item(dialog, IDC_SIZE_LARGE));
    td::Click(Item(dialog, IDC_INCLUDE_NUMBER_NAME));
    td::Click(Item(dialog, IDOK));
  });
  // The announcement box and the answer to the test call's question are both prepared before the
  // menu command sets the call off. The two digits in the template's name match the choices made:
  // BoxSize 2 for Large and BoxIncludes 1 for number and name.
  td::OnDialog("IncomingCallBox21", [](HWND box) { td::CloseWindow(box); });
  td::AnswerMessageBox(IDOK);
  td::ClickMenu(main, IDM_TEST_SETTINGS);
  td::RunFor(1000);
  EXPECT_EQ(td::DialogsOpened(), (Lines{"GeneralSettingsBox", "IncomingCallBox21"}));
  // The single row shows that the call also reached the log list, and did so once.
  EXPECT_EQ(Rows().size(), 1u);
}

}  // namespace

// The country list: the locale's entry first, then every country by name; a
// code the file holds selects its country, and OK or Save keep the pick.
TEST_F(SettingsDialogTest, TheCountryIsPickedByNameAndSavedAsItsCode) {
  // The code is in lower case on purpose: it must still select the entry for GB.
  AddIni("[General Settings]\nCountry=gb");
  Start();
  const auto& countries = numbers::CountryChoices();
  const auto indexOf = [&](const char* code) {
    for (std::size_t i = 0; i < countries.size(); ++i)
      if (countries[i].code == code) return static_cast<int>(i) + 1;
    return -1;
  };
  RunDialog("GeneralSettingsBox", IDM_GENERAL_SETTINGS, [&](HWND dialog) {
    HWND list = Item(dialog, IDC_COUNTRY);
    EXPECT_EQ(ComboBox_GetCount(list), static_cast<int>(countries.size()) + 1);
    EXPECT_EQ(ComboBox_GetLBText(list, 0), "As the Desktop Is Set (United States)");
    EXPECT_EQ(ComboBox_GetCurSel(list), indexOf("GB"));
    EXPECT_EQ(ComboBox_GetLBText(list, ComboBox_GetCurSel(list)), "United Kingdom");
    td::SelectComboEntry(list, indexOf("DE"));
    td::Click(Item(dialog, IDC_GENERAL_SAVE));
  });
  EXPECT_STREQ(Settings.Country, "DE");
  const Lines written = SectionLines("General Settings");
  // Country was the section's first line when the file was read, so it must still be in front
  // after Save has added the other keys.
  EXPECT_EQ(written.front(), "Country=DE") << "the key stays where the file had it";

  RunDialog("GeneralSettingsBox", IDM_GENERAL_SETTINGS, [&](HWND dialog) {
    // Entry 0 stands for no fixed country and is stored as an empty code, replacing the DE saved
    // before.
    td::SelectComboEntry(Item(dialog, IDC_COUNTRY), 0);
    td::Click(Item(dialog, IDOK));
  });
  EXPECT_STREQ(Settings.Country, "") << "the first entry leaves the country to the locale";
}

TEST_F(SettingsDialogTest, ACountryCodeOfNoCountrySelectsNothingAndIsKept) {
  AddIni("[General Settings]\nCountry=XX");
  Start();
  RunDialog("GeneralSettingsBox", IDM_GENERAL_SETTINGS, [&](HWND dialog) {
    // -1 means that no entry is selected. OK must then leave the stored code as it is rather than
    // take the missing selection for the locale's entry, which would empty it.
    EXPECT_EQ(ComboBox_GetCurSel(Item(dialog, IDC_COUNTRY)), -1);
    td::Click(Item(dialog, IDOK));
  });
  EXPECT_STREQ(Settings.Country, "XX");
}
