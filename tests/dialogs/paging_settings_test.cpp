// The Paging Settings dialog: its live samples, the two checks, the ways out
// with the backup put back, and the paging button afterwards.
#include "resources/resource_ids.h"
#include "settings/settings.h"
#include "tests/dialogs/dialog_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace td = testing_driver;
using Lines = std::vector<std::string>;

namespace {

constexpr const char* kDigitsOnly = "You may only enter digits in the range 0-9.";
constexpr const char* kAtLeastOne = "You must enter at least 1.";

// Reads the three sample labels in the order normal, out, private; SampleCase::samples lists its
// texts in that same order, since the two are compared as whole vectors.
Lines Samples(HWND dialog) {
  return {td::Text(Item(dialog, IDC_SAMPLE_NORMAL)), td::Text(Item(dialog, IDC_SAMPLE_OUT)),
          td::Text(Item(dialog, IDC_SAMPLE_PRIVATE))};
}

struct SampleCase {
  const char* name;
  const char* ini;  // lines of [Paging Settings] and [Private]
  std::function<void(HWND)> change;
  Lines samples;
  // Whether Prefix and Postscript can be chosen; false only with an empty forward code, which
  // leaves nothing to place.
  bool placementEnabled;
};

// googletest finds this by argument-dependent lookup and prints the row's name in a failure
// instead of the bytes of the struct, so it has to stay in the namespace of SampleCase.
void PrintTo(const SampleCase& c, std::ostream* os) { *os << c.name; }

// With the defaults the forward code 000 stands before the number, joined by dashes: 000-123-4567,
// and 000-111 and 000-999 for the out and private codes. The other rows depart from there. An
// empty code takes its dash with it (123-4567), a postscript moves the code to the end
// (123-4567-000), and the time code comes last of all (000-111-1926).
const SampleCase kSampleCases[] = {
    {"Defaults", "", [](HWND) {}, {"000-123-4567", "000-111", "000-999"}, true},
    {"NoForwardCode",
     "",
     [](HWND d) { td::TypeText(Item(d, IDC_FORWARD_CODE), ""); },
     {"123-4567", "111", "999"},
     false},
    {"CodeTypedAgain",
     "[Paging Settings]\nForwardCode=",
     [](HWND d) { td::TypeText(Item(d, IDC_FORWARD_CODE), "42"); },
     {"42-123-4567", "42-111", "42-999"},
     true},
    {"Postscript",
     "",
     [](HWND d) { td::Click(Item(d, IDC_POSTSCRIPT)); },
     {"123-4567-000", "111-000", "999-000"},
     true},
    {"NoDashes",
     "",
     [](HWND d) { td::Click(Item(d, IDC_DASHES_ON)); },
     {"0001234567", "000111", "000999"},
     true},
    {"AreaCodeChangesOnlyTheNormalSample",
     "",
     [](HWND d) { td::Click(Item(d, IDC_AREA_CODE_ON)); },
     {"000-555-123-4567", "000-111", "000-999"},
     true},
    {"OwnCodes",
     "",
     [](HWND d) {
       td::TypeText(Item(d, IDC_OUT_CODE), "7");
       td::TypeText(Item(d, IDC_PRIVATE_CODE), "86");
     },
     {"000-123-4567", "000-7", "000-86"},
     true},
    {"TimeCodeFromThePrivateSection",
     "[Private]\nIncludeTime=1",
     [](HWND) {},
     {"000-123-4567-1926", "000-111-1926", "000-999-1926"},
     true},
    // Neither button checked; the digits are laid out as a postscript.
    {"PlacementOutOfRange",
     "[Paging Settings]\nPreOrPost=2",
     [](HWND) {},
     {"123-4567-000", "111-000", "999-000"},
     true},
};

// Joins the dialog fixture with googletest's parameter interface, so that a TEST_P has Start and
// RunDialog as well as GetParam; the other parameterized fixtures here do the same.
class PagingSampleTest : public SettingsDialogTest, public testing::WithParamInterface<SampleCase> {};

TEST_P(PagingSampleTest, SamplesFollowEveryChange) {
  const SampleCase& c = GetParam();
  AddIni(c.ini);
  Start();
  RunDialog("PagingSettingsBox", IDM_PAGING_SETTINGS, [&](HWND dialog) {
    c.change(dialog);
    EXPECT_EQ(Samples(dialog), c.samples);
    EXPECT_EQ(td::Enabled(Item(dialog, IDC_PREFIX)), c.placementEnabled);
    EXPECT_EQ(td::Enabled(Item(dialog, IDC_POSTSCRIPT)), c.placementEnabled);
    td::Click(Item(dialog, IDCANCEL));
  });
  EXPECT_TRUE(BoxTexts().empty());
}

// googletest takes only letters, digits and underscores in these names and wants them unique, so a
// row's name may hold no space or dash.
INSTANTIATE_TEST_SUITE_P(Changes, PagingSampleTest, testing::ValuesIn(kSampleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsDialogTest, PagingOpensWithTheStoredValuesShownUnsigned) {
  // FrwdLocal, FrwdPrivate and ForwardCode are not in these lines, so the dialog has to show their
  // defaults: ticked, ticked and 000.
  AddIni(
      "[Paging Settings]\nPagerNo=555-0100,,#\nPreOrPost=1\nAreaCodeOn=1\nDashesOn=0\nFrwdOut=0\n"
      "PagingDelay=45\nForwardingDelay=65535\nNumberOfRedials=32768\nRedialDelay=9");
  Start();
  RunDialog("PagingSettingsBox", IDM_PAGING_SETTINGS, [&](HWND dialog) {
    EXPECT_EQ(td::Text(Item(dialog, IDC_PAGER_NUMBER)), "555-0100,,#");
    EXPECT_EQ(td::Text(Item(dialog, IDC_PAGING_DELAY)), "45");
    // The setting is a signed 16-bit field, so 65535 is held as -1 and 32768 below as -32768; the
    // text has to come from the unsigned reading of the same bits.
    EXPECT_EQ(td::Text(Item(dialog, IDC_FORWARDING_DELAY)), "65535");
    EXPECT_EQ(td::Text(Item(dialog, IDC_NUMBER_OF_REDIALS)), "32768");
    EXPECT_EQ(td::Text(Item(dialog, IDC_REDIAL_DELAY)), "9");
    EXPECT_EQ(td::Text(Item(dialog, IDC_FORWARD_CODE)), "000");
    EXPECT_FALSE(td::Checked(Item(dialog, IDC_PREFIX)));
    EXPECT_TRUE(td::Checked(Item(dialog, IDC_POSTSCRIPT)));
    EXPECT_TRUE(td::Checked(Item(dialog, IDC_AREA_CODE_ON)));
    EXPECT_FALSE(td::Checked(Item(dialog, IDC_DASHES_ON)));
    EXPECT_TRUE(td::Checked(Item(dialog, IDC_FRWD_LOCAL)));
    EXPECT_FALSE(td::Checked(Item(dialog, IDC_FRWD_OUT)));
    EXPECT_TRUE(td::Checked(Item(dialog, IDC_FRWD_PRIVATE)));
    td::Click(Item(dialog, IDOK));
  });
  // No check turned a value above 32767 into a warning or a smaller number.
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(Settings.PagingDelay, 45);
  EXPECT_EQ(static_cast<std::uint16_t>(Settings.ForwardingDelay), 65535);
  EXPECT_EQ(static_cast<std::uint16_t>(Settings.NumberOfRedials), 32768);
}

struct CheckCase {
  const char* name;
  int field;
  const char* typed;
  const char* message;  // nullptr: none
  const char* fieldAfter;
  // A function, because the fields differ in type (character arrays and numbers) and because the
  // value is read twice, once with the dialog open and once after it.
  std::function<std::string()> setting;
  const char* settingAfter;
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

// A character that is no digit empties the whole code, field and setting alike: "1x" leaves "",
// not "1". The length limit cuts without a message, 12345 to 123. An emptied Paging Delay stays
// empty on screen and counts as 0.
const CheckCase kChecks[] = {
    {"LetterInForwardCode", IDC_FORWARD_CODE, "1x", kDigitsOnly, "",
     [] { return std::string(Settings.ForwardCode); }, ""},
    {"LetterInOutCode", IDC_OUT_CODE, "a", kDigitsOnly, "", [] { return std::string(Settings.OutCode); }, ""},
    {"SpaceInPrivateCode", IDC_PRIVATE_CODE, "9 9", kDigitsOnly, "",
     [] { return std::string(Settings.PrivateCode); }, ""},
    {"CodeLongerThanThree", IDC_FORWARD_CODE, "12345", nullptr, "123",
     [] { return std::string(Settings.ForwardCode); }, "123"},
    {"PagingDelayMayBeZero", IDC_PAGING_DELAY, "", nullptr, "",
     [] { return std::to_string(Settings.PagingDelay); }, "0"},
    {"RedialsMayBeZero", IDC_NUMBER_OF_REDIALS, "0", nullptr, "0",
     [] { return std::to_string(Settings.NumberOfRedials); }, "0"},
    {"PagerNumber", IDC_PAGER_NUMBER, "9,555-0100", nullptr, "9,555-0100",
     [] { return std::string(Settings.PagerNo); }, "9,555-0100"},
};

class PagingCheckTest : public SettingsDialogTest, public testing::WithParamInterface<CheckCase> {};

TEST_P(PagingCheckTest, FieldsActAsTheyChange) {
  const CheckCase& c = GetParam();
  Start();
  std::string live;
  RunDialog("PagingSettingsBox", IDM_PAGING_SETTINGS, [&](HWND dialog) {
    td::TypeText(Item(dialog, c.field), c.typed);
    EXPECT_EQ(td::Text(Item(dialog, c.field)), c.fieldAfter);
    if (c.message != nullptr) {
      EXPECT_EQ(GetFocus(), Item(dialog, c.field));
    }
    live = c.setting();  // the rest of Vantu sees it at once
    td::Click(Item(dialog, IDOK));
  });
  // The first check is on the value while the dialog was open, the second on the value after OK;
  // together they show that typing applied it and that closing did not undo it.
  EXPECT_EQ(live, c.settingAfter);
  EXPECT_EQ(c.setting(), c.settingAfter);
  Lines expected;
  // At most one box is expected for the whole run, so a second warning on OK about the emptied
  // field would fail here.
  if (c.message != nullptr) expected.push_back(c.message);
  EXPECT_EQ(BoxTexts(), expected);
  for (const auto& box : td::MessageBoxesShown()) {
    if (c.message == nullptr || box.text != c.message) continue;
    EXPECT_EQ(box.caption, "Warning");
    EXPECT_EQ(box.flags, MB_OK | MB_ICONEXCLAMATION);
  }
}

INSTANTIATE_TEST_SUITE_P(Fields, PagingCheckTest, testing::ValuesIn(kChecks),
                         [](const auto& info) { return std::string(info.param.name); });

// The minute fields, one row per field: the setting behind it.
struct MinuteField {
  const char* name;
  int id;
  // A pointer to member, so that one test body reads whichever setting the row names through
  // Settings.*c.setting; it fits only std::int16_t fields.
  std::int16_t SettingsRecord::*setting;
};

void PrintTo(const MinuteField& c, std::ostream* os) { *os << c.name; }

class AtLeastOneTest : public SettingsDialogTest, public testing::WithParamInterface<MinuteField> {};

// Deleting digits to type others never brings a warning or a 1 into the
// text; the check comes when the field is left.
TEST_P(AtLeastOneTest, IsCheckedWhenTheFieldIsLeftNotAtEachKeystroke) {
  const MinuteField& c = GetParam();
  Start();
  RunDialog("PagingSettingsBox", IDM_PAGING_SETTINGS, [&](HWND dialog) {
    const HWND field = Item(dialog, c.id);
    // 40000 lies above the signed range but within 65535, so it is taken without a warning. Five
    // backspaces then remove its five digits: 4000, 400, 40, 4, empty. The setting follows down to
    // 4, and the empty text leaves it there.
    td::TypeText(field, "40000");
    for (int i = 0; i < 5; ++i) td::PressKey(field, VK_BACK);
    EXPECT_EQ(td::Text(field), "");
    EXPECT_TRUE(BoxTexts().empty());
    // A page falling due meanwhile uses the last minutes the field held.
    EXPECT_EQ(Settings.*c.setting, 4);
    td::PressKey(field, '5');
    EXPECT_EQ(td::Text(field), "5");
    EXPECT_EQ(Settings.*c.setting, 5);
    // The field is emptied again, but now Tab leaves it: the box comes, the text becomes 1 and the
    // focus returns to the field.
    td::PressKey(field, VK_BACK);
    td::PressKey(dialog, VK_TAB);
    EXPECT_EQ(BoxTexts(), Lines{kAtLeastOne});
    EXPECT_EQ(td::Text(field), "1");
    EXPECT_EQ(GetFocus(), field);
    td::Click(Item(dialog, IDOK));
  });
  EXPECT_EQ(Settings.*c.setting, 1);
  EXPECT_EQ(BoxTexts(), Lines{kAtLeastOne});
  const auto& box = td::MessageBoxesShown().back();
  EXPECT_EQ(box.flags, MB_OK | MB_ICONEXCLAMATION);
  EXPECT_EQ(box.caption, "Warning");
}

INSTANTIATE_TEST_SUITE_P(
    Fields, AtLeastOneTest,
    testing::Values(MinuteField{"RedialDelay", IDC_REDIAL_DELAY, &SettingsRecord::RedialDelay},
                    MinuteField{"ForwardingDelay", IDC_FORWARDING_DELAY, &SettingsRecord::ForwardingDelay}),
    [](const auto& info) { return std::string(info.param.name); });

struct TooLargeCase {
  const char* name;
  int id;
  std::int16_t SettingsRecord::*setting;
  const char* message;
  const char* corrected;
};

void PrintTo(const TooLargeCase& c, std::ostream* os) { *os << c.name; }

class TooLargeTest : public SettingsDialogTest, public testing::WithParamInterface<TooLargeCase> {};

// 99999 does not fit a 16-bit setting: it is refused, named range and all,
// rather than turned into 0; the text stays for correction.
TEST_P(TooLargeTest, IsRefusedWithTheRangeAndTheTextKept) {
  const TooLargeCase& c = GetParam();
  Start();
  // Read before the dialog opens, as the value the refused text must leave untouched. Cut to 16
  // bits, 99999 would become 99999 - 65536 = 34463.
  const std::int16_t before = Settings.*c.setting;
  RunDialog("PagingSettingsBox", IDM_PAGING_SETTINGS, [&](HWND dialog) {
    const HWND field = Item(dialog, c.id);
    td::TypeText(field, "99999");
    EXPECT_EQ(Settings.*c.setting, before);
    td::PressKey(dialog, VK_TAB);
    EXPECT_EQ(BoxTexts(), Lines{c.message});
    EXPECT_EQ(td::Text(field), "99999");
    EXPECT_EQ(GetFocus(), field);
    td::Click(Item(dialog, IDOK));  // refused again: the dialog stays
    EXPECT_EQ(td::ActiveModalDialog(), dialog);
    // One box from Tab and one from OK; the count of 2 after the dialog shows that the corrected
    // value brought no third.
    EXPECT_EQ(BoxTexts(), (Lines{c.message, c.message}));
    td::TypeText(field, c.corrected);
    td::Click(Item(dialog, IDOK));
  });
  EXPECT_EQ(std::to_string(static_cast<std::uint16_t>(Settings.*c.setting)), c.corrected);
  EXPECT_EQ(BoxTexts().size(), 2u);
}

// Zero is a valid number of redials and a valid Paging Delay, while the two minute fields start at
// 1; each field has the message with its own lower limit.
constexpr const char* kFromZero = "Enter a number from 0 to 65535.";
constexpr const char* kFromOne = "Enter a number from 1 to 65535.";

// Paging Delay is corrected to 30 and not to 65535, because a value above 60 brings the note of
// kBoundNote, which would be a third box.
INSTANTIATE_TEST_SUITE_P(Fields, TooLargeTest,
                         testing::Values(TooLargeCase{"RedialTimes", IDC_NUMBER_OF_REDIALS,
                                                      &SettingsRecord::NumberOfRedials, kFromZero, "65535"},
                                         TooLargeCase{"RedialDelay", IDC_REDIAL_DELAY,
                                                      &SettingsRecord::RedialDelay, kFromOne, "65535"},
                                         TooLargeCase{"ForwardingDelay", IDC_FORWARDING_DELAY,
                                                      &SettingsRecord::ForwardingDelay, kFromOne, "65535"},
                                         TooLargeCase{"PagingDelay", IDC_PAGING_DELAY,
                                                      &SettingsRecord::PagingDelay, kFromZero, "30"}),
                         [](const auto& info) { return std::string(info.param.name); });

constexpr const char* kBoundNote =
    "Vantu waits at most 60 seconds between dialing the pager and keying in the digits, so a Paging "
    "Delay of 3000 seconds will wait 60 seconds.";

// The value is kept as typed (the dial serves at most 60 s of it), and the
// dialog says so once; 60 and below pass without a word.
TEST_F(SettingsDialogTest, APagingDelayAboveTheBoundIsNotedOnce) {
  Start();
  RunDialog("PagingSettingsBox", IDM_PAGING_SETTINGS, [&](HWND dialog) {
    const HWND field = Item(dialog, IDC_PAGING_DELAY);
    td::TypeText(field, "60");
    td::PressKey(dialog, VK_TAB);
    EXPECT_TRUE(BoxTexts().empty());
    td::TypeText(field, "3000");
    td::PressKey(dialog, VK_TAB);
    EXPECT_EQ(BoxTexts(), Lines{kBoundNote});
    EXPECT_EQ(GetFocus(), field);
    // The note left the focus on the field, so a second Tab is needed to leave it; with the value
    // unchanged neither this Tab nor OK notes it again.
    td::PressKey(dialog, VK_TAB);
    td::Click(Item(dialog, IDOK));
  });
  EXPECT_EQ(Settings.PagingDelay, 3000);
  EXPECT_EQ(BoxTexts(), Lines{kBoundNote});
}

struct PagerNumberCase {
  const char* name;
  const char* typed;
  const char* warning;  // nullptr: none
};

void PrintTo(const PagerNumberCase& c, std::ostream* os) { *os << c.name; }

class PagerNumberTest : public SettingsDialogTest, public testing::WithParamInterface<PagerNumberCase> {};

// A number that dials nothing, or dials less than it shows, is warned about
// when the dialog is confirmed; confirming again keeps it as typed.
TEST_P(PagerNumberTest, IsWarnedAboutOnceWhenItWillNotDialAsShown) {
  const PagerNumberCase& c = GetParam();
  Start();
  RunDialog("PagingSettingsBox", IDM_PAGING_SETTINGS, [&](HWND dialog) {
    td::TypeText(Item(dialog, IDC_PAGER_NUMBER), c.typed);
    td::PressKey(dialog, VK_RETURN);
    // Without a warning the first Enter has already closed the dialog, so there is nothing more to
    // press.
    if (c.warning == nullptr) return;
    EXPECT_EQ(td::ActiveModalDialog(), dialog);
    EXPECT_EQ(GetFocus(), Item(dialog, IDC_PAGER_NUMBER));
    td::PressKey(dialog, VK_RETURN);
  });
  EXPECT_EQ(BoxTexts(), c.warning ? Lines{c.warning} : Lines{});
  EXPECT_STREQ(Settings.PagerNo, c.typed);
}

// abc gets the message about the missing digit alone, though its letters could not be dialed
// either. In 555-0100;x; the semicolon stands twice but is listed once, in order of first
// appearance: ;x. The dial string passes because each of its characters is on the list and it has
// digits; an empty number is accepted silently.
INSTANTIATE_TEST_SUITE_P(
    Numbers, PagerNumberTest,
    testing::Values(
        PagerNumberCase{"Letters", "abc",
                        "The pager number \"abc\" has no digit to dial, so no page can be sent."},
        PagerNumberCase{"PunctuationOnly", "--#",
                        "The pager number \"--#\" has no digit to dial, so no page can be sent."},
        PagerNumberCase{
            "DroppedCharacters", "555-0100;x;",
            "These characters of the pager number will not be dialed: ;x\nOnly digits, spaces, * # , ( ) "
            "- and the dial modifiers W P T @ ! are dialed."},
        PagerNumberCase{"DialString", "9W(555) 010-0,,#", nullptr}, PagerNumberCase{"Empty", "", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A hand-edited file with four bad values: the warnings come one at a time
// (never a box over a box), in the order of the fields.
TEST_F(SettingsDialogTest, BadStoredValuesAreWarnedAboutOneAtATimeInFieldOrder) {
  AddIni("[Paging Settings]\nForwardCode=ab\nOutCode=x1\nRedialDelay=0\nForwardingDelay=0");
  Start();
  // The four answers are set up before the dialog opens, as warnings can come without any click.
  // The stay gives a second box the chance to appear over the first, which modalLoopsBeneath would
  // show.
  for (int i = 0; i < 4; ++i) td::AnswerMessageBox(IDOK, 500);  // each box stays a while
  std::vector<int> focusAfterEach;
  HWND opened = nullptr;
  RunDialog("PagingSettingsBox", IDM_PAGING_SETTINGS, [&](HWND dialog) {
    opened = dialog;
    td::RunPending();
    focusAfterEach.push_back(GetDlgCtrlID(GetFocus()));
    // Two OKs are refused, one for each minute field, and leave the focus on it; the OK after the
    // loop closes the dialog.
    for (int i = 0; i < 2; ++i) {
      td::Click(Item(dialog, IDOK));
      focusAfterEach.push_back(GetDlgCtrlID(GetFocus()));
    }
    td::Click(Item(dialog, IDOK));
  });
  EXPECT_EQ(BoxTexts(), (Lines{kDigitsOnly, kDigitsOnly, kAtLeastOne, kAtLeastOne}));
  for (const auto& box : td::MessageBoxesShown()) {
    if (box.owner != opened) continue;
    // 1 is the dialog's own modal loop; a box opened over another box would have 2 beneath it.
    // Boxes of other owners are passed over, as the dialog need not be beneath them.
    EXPECT_EQ(box.modalLoopsBeneath, 1) << box.text;
  }
  EXPECT_EQ(Settings.RedialDelay, 1);
  EXPECT_EQ(Settings.ForwardingDelay, 1);
  EXPECT_STREQ(Settings.ForwardCode, "");
  EXPECT_STREQ(Settings.OutCode, "");
  EXPECT_EQ(focusAfterEach, (std::vector<int>{IDC_OUT_CODE, IDC_REDIAL_DELAY, IDC_FORWARDING_DELAY}));
}

// Every number field shows its widest value whole, every code field three digits.
TEST_F(SettingsDialogTest, PagingFieldsAreWideEnoughForTheirWidestValues) {
  Start();
  RunDialog("PagingSettingsBox", IDM_PAGING_SETTINGS, [&](HWND dialog) {
    for (int id : {IDC_NUMBER_OF_REDIALS, IDC_REDIAL_DELAY, IDC_FORWARDING_DELAY, IDC_PAGING_DELAY})
      EXPECT_TRUE(td::ShowsWhole(Item(dialog, id), "65535")) << "field " << id;
    for (int id : {IDC_FORWARD_CODE, IDC_OUT_CODE, IDC_PRIVATE_CODE})
      EXPECT_TRUE(td::ShowsWhole(Item(dialog, id), "888")) << "field " << id;
    td::Click(Item(dialog, IDCANCEL));
  });
}

class PagingCloseTest : public SettingsDialogTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(PagingCloseTest, ChangesAreKeptWrittenOrPutBackAsTheButtonSays) {
  const CloseCase& c = GetParam();
  AddIni("[Paging Settings]\nPagerNo=5550100");
  Start();
  RunDialog("PagingSettingsBox", IDM_PAGING_SETTINGS, [&](HWND dialog) {
    td::TypeText(Item(dialog, IDC_PAGER_NUMBER), "5559999");
    td::TypeText(Item(dialog, IDC_NUMBER_OF_REDIALS), "40000");
    td::TypeText(Item(dialog, IDC_REDIAL_DELAY), "7");
    td::TypeText(Item(dialog, IDC_FORWARDING_DELAY), "8");
    td::TypeText(Item(dialog, IDC_PAGING_DELAY), "2");
    td::TypeText(Item(dialog, IDC_FORWARD_CODE), "12");
    td::TypeText(Item(dialog, IDC_OUT_CODE), "3");
    td::TypeText(Item(dialog, IDC_PRIVATE_CODE), "4");
    td::Click(Item(dialog, IDC_POSTSCRIPT));
    td::Click(Item(dialog, IDC_AREA_CODE_ON));
    td::Click(Item(dialog, IDC_DASHES_ON));
    td::Click(Item(dialog, IDC_FRWD_OUT));
    EXPECT_EQ(Settings.FrwdOut, 1);  // the forward boxes wait for OK or Save
    CloseDialogBy(dialog, c.way, IDC_PAGING_SAVE);
  });
  // One string for the values, so that a failure shows them together. NumberOfRedials is cast
  // because its 40000 is held as -25536; the other numbers typed are small.
  const std::string values =
      std::string(Settings.PagerNo) + " " +
      std::to_string(static_cast<std::uint16_t>(Settings.NumberOfRedials)) + " " +
      std::to_string(Settings.RedialDelay) + " " + std::to_string(Settings.ForwardingDelay) + " " +
      std::to_string(Settings.PagingDelay) + " " + Settings.ForwardCode + " " + Settings.OutCode + " " +
      Settings.PrivateCode + " " + std::to_string(Settings.PreOrPost) + std::to_string(Settings.AreaCodeOn) +
      std::to_string(Settings.DashesOn) + std::to_string(Settings.FrwdOut);
  // The last group is PreOrPost, AreaCodeOn, DashesOn and FrwdOut: 1100 is postscript, area code
  // on, dashes off, out not forwarded, and 0011 is each of them put back.
  EXPECT_EQ(values, c.applied ? "5559999 40000 7 8 2 12 3 4 1100" : "5550100 3 3 3 4 000 111 999 0011");
  // Saving writes the whole section, also FrwdLocal and FrwdPrivate, which the test did not touch;
  // otherwise the file keeps its one line.
  const Lines stored = c.written ? Lines{"PagerNo=5559999",   "PreOrPost=1",
                                         "AreaCodeOn=1",      "DashesOn=0",
                                         "FrwdLocal=1",       "FrwdOut=0",
                                         "FrwdPrivate=1",     "PagingDelay=2",
                                         "ForwardingDelay=8", "NumberOfRedials=40000",
                                         "RedialDelay=7",     "ForwardCode=12",
                                         "OutCode=3",         "PrivateCode=4"}
                                 : Lines{"PagerNo=5550100"};
  EXPECT_EQ(SectionLines("Paging Settings"), stored);
  // ON both ways: only FrwdOut was cleared, and the other two flags are enough to keep the button
  // on.
  EXPECT_EQ(td::Text(GetDlgItem(main, IDC_PAGING_BUTTON)), "ON");
  EXPECT_TRUE(BoxTexts().empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, PagingCloseTest, testing::ValuesIn(kCloseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsDialogTest, ThePagingButtonShowsTheForwardFlagsAfterTheDialog) {
  Start();
  // Brings the three boxes to the wanted state and closes by the given button. A click toggles, so
  // a box that is already right is left alone.
  const auto setForwarding = [&](bool on, int button) {
    RunDialog("PagingSettingsBox", IDM_PAGING_SETTINGS, [&](HWND dialog) {
      for (int id : {IDC_FRWD_LOCAL, IDC_FRWD_OUT, IDC_FRWD_PRIVATE})
        if (td::Checked(Item(dialog, id)) != on) td::Click(Item(dialog, id));
      td::Click(Item(dialog, button));
    });
  };
  // The order matters: Cancel is tried from OFF, where a wrongly taken flag would turn the button
  // to ON, and Save then has a change to show.
  setForwarding(false, IDOK);
  EXPECT_EQ(td::Text(GetDlgItem(main, IDC_PAGING_BUTTON)), "OFF");
  setForwarding(true, IDCANCEL);  // cancelled: the flags were never taken
  EXPECT_EQ(td::Text(GetDlgItem(main, IDC_PAGING_BUTTON)), "OFF");
  setForwarding(true, IDC_PAGING_SAVE);
  EXPECT_EQ(td::Text(GetDlgItem(main, IDC_PAGING_BUTTON)), "ON");
}

// The tray's Paging item works while the dialog is open; Cancel puts back
// only what the dialog's own fields changed, not the switch.
TEST_F(SettingsDialogTest, CancelKeepsThePagingSwitchTurnedMeanwhile) {
  Start();
  RunDialog("PagingSettingsBox", IDM_PAGING_SETTINGS, [&](HWND dialog) {
    td::TypeText(Item(dialog, IDC_PAGER_NUMBER), "5559999");
    // Posted, so it waits in the queue until RunPending; a modal dialog disables its owner for
    // mouse and keys, but a posted command still reaches it.
    PostMessage(main, WM_COMMAND, IDC_PAGING_BUTTON, 0);  // as the tray's item does
    td::RunPending();
    ASSERT_EQ(Settings.FrwdLocal, 0);
    td::Click(Item(dialog, IDCANCEL));
  });
  EXPECT_STREQ(Settings.PagerNo, "");
  // A restore of the full backup would bring these back to 111, as the dialog was opened with all
  // three on.
  EXPECT_EQ(std::to_string(Settings.FrwdLocal) + std::to_string(Settings.FrwdOut) +
                std::to_string(Settings.FrwdPrivate),
            "000");
  // The dialog was cancelled, so this 0 was written by the switch itself.
  EXPECT_EQ(IniValue("Paging Settings", "FrwdLocal"), "0");
  EXPECT_EQ(td::Text(GetDlgItem(main, IDC_PAGING_BUTTON)), "OFF");
}

TEST_F(SettingsDialogTest, APagerNumberWithLineBreaksIsStoredWithoutThem) {
  Start();
  RunDialog("PagingSettingsBox", IDM_PAGING_SETTINGS, [&](HWND dialog) {
    // Sets the text in one go, past the key presses. CR, LF and the escape character are to be
    // dropped and the semicolon kept. The hex escape ends at the semicolon; a digit or a letter
    // from a to f there would be read as part of it.
    SetDlgItemText(dialog, IDC_PAGER_NUMBER, "555\r\n0100\x1b;");
    td::RunPending();
    td::Click(Item(dialog, IDC_PAGING_SAVE));
  });
  EXPECT_STREQ(Settings.PagerNo, "5550100;");
  EXPECT_EQ(IniValue("Paging Settings", "PagerNo"), "5550100;");
}

TEST_F(SettingsDialogTest, APagingSaveThatCannotWriteSaysSoAndStillApplies) {
  Start();
  BreakIniWrites();
  RunDialog("PagingSettingsBox", IDM_PAGING_SETTINGS, [&](HWND dialog) {
    td::TypeText(Item(dialog, IDC_PAGER_NUMBER), "5550100");
    td::Click(Item(dialog, IDC_PAGING_SAVE));
  });
  // The failed write costs only the file: the number stays in memory, and the single box names the
  // path.
  EXPECT_STREQ(Settings.PagerNo, "5550100");
  EXPECT_EQ(BoxTexts(),
            (Lines{"The settings could not be saved to " + IniPath() + ". They apply until Vantu ends."}));
}

TEST_F(SettingsDialogTest, PagingHelpShowsItsTopicAndTheDialogStaysOpen) {
  Start();
  RunDialog("PagingSettingsBox", IDM_PAGING_SETTINGS, [&](HWND dialog) {
    td::Click(Item(dialog, IDHELP));
    EXPECT_EQ(td::HelpTopicShown(), 200);
    EXPECT_NE(td::HelpText().find("Paging Samples"), std::string::npos);
    EXPECT_EQ(td::ActiveModalDialog(), dialog);
    td::Click(Item(dialog, IDCANCEL));
  });
}

}  // namespace
