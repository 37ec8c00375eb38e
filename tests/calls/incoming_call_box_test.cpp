/*
 * Checks the box that announces a call: which template the settings choose, which fields and size
 * it has, where it opens, how it closes and whether it takes the keyboard. Most tests go through
 * ShowBox, which hands an action to the test driver and then opens the box; the action looks at
 * the live window and either closes it or lets its timer do so. What must outlive the box is
 * copied into locals or read back from the Positions section of the ini file. The box takes its
 * content from the global CallRecord, which SetUp fills anew.
 */
#include "calls/incoming_call_box.h"

#include "callerid/call_record.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"
#include "tests/app/monitor_fixture.h"

#include <cstring>
#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace td = testing_driver;

namespace {

// Size 0 has a single template and ignores the fields. Size 1 gives the 1x names and other sizes,
// 7 and -1 among them, the 2x names. The second digit is 0, 1 or 2 as given, and 3 for other
// values: size 1 with includes 9 or -1 gives IncomingCallBox13.
TEST(IncomingCallTemplateName, SizeAndFieldsChooseOneOfNine) {
  struct Case {
    int size, includes;
    const char* name;
  };
  const Case cases[] = {
      {0, 0, "IncomingCallBox00"},  {0, 2, "IncomingCallBox00"}, {0, 3, "IncomingCallBox00"},
      {0, -5, "IncomingCallBox00"}, {1, 0, "IncomingCallBox10"}, {1, 1, "IncomingCallBox11"},
      {1, 2, "IncomingCallBox12"},  {1, 3, "IncomingCallBox13"}, {1, 9, "IncomingCallBox13"},
      {1, -1, "IncomingCallBox13"}, {2, 0, "IncomingCallBox20"}, {2, 1, "IncomingCallBox21"},
      {2, 2, "IncomingCallBox22"},  {2, 3, "IncomingCallBox23"}, {7, 0, "IncomingCallBox20"},
      {-1, 3, "IncomingCallBox23"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(calls::IncomingCallTemplateName(c.size, c.includes), c.name)
        << "BoxSize " << c.size << ", BoxIncludes " << c.includes;
  }
}

class IncomingCallBoxTest : public MonitorTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first, then the record gets its call. The name stays empty until
    // a test needs one.
    MonitorTest::SetUp();
    std::strcpy(CallRecord.date, "04/18/26");
    std::strcpy(CallRecord.time, "  7:26 pm");
    std::strcpy(CallRecord.number, "555-123-4567");
    std::strcpy(CallRecord.name, "");
  }
  // Shows the box and runs action inside its loop.
  void ShowBox(const char* templateName, const std::function<void(HWND)>& action) {
    // The action must be registered before the box opens, because ShowIncomingCallBox comes back
    // after the box has closed. An action that leaves the box open therefore relies on its timer.
    td::OnDialog(templateName, action);
    ShowIncomingCallBox(main, templateName);
  }
};

struct FieldsCase {
  const char* templateName;
  bool date, time, number, name;
};

void PrintTo(const FieldsCase& c, std::ostream* os) { *os << c.templateName; }

class IncomingCallFieldsTest : public IncomingCallBoxTest, public testing::WithParamInterface<FieldsCase> {};

TEST_P(IncomingCallFieldsTest, ShowsJustTheFieldsOfItsTemplate) {
  const FieldsCase c = GetParam();
  Start();
  // The record holds one byte per character, so the U with umlaut is DC here and the two bytes C3
  // 9C in the UTF-8 text read back from the control. The hex escape ends at the L; a letter from A
  // to F after it would be read as part of the number.
  std::strcpy(CallRecord.name, "M\xDCLLER ANNA");
  // The checks sit inside the action, so without this flag a box that never opened would pass.
  bool ran = false;
  ShowBox(c.templateName, [&](HWND box) {
    ran = true;
    EXPECT_EQ(GetWindowText(box), "Incoming Call...");
    const struct {
      int id;
      bool present;
      const char* text;
    } fields[] = {{IDC_CALL_DATE, c.date, "04/18/26"},
                  {IDC_CALL_TIME, c.time, "  7:26 pm"},
                  {IDC_CALL_NUMBER, c.number, "555-123-4567"},
                  {IDC_CALL_NAME, c.name, "M\xC3\x9CLLER ANNA"}};
    for (const auto& field : fields) {
      HWND control = GetDlgItem(box, field.id);
      // Checked in both directions: a field the template should lack must not exist as a control,
      // not merely be empty.
      EXPECT_EQ(control != nullptr, field.present) << field.id;
      if (control != nullptr) {
        EXPECT_EQ(td::Text(control), field.text);
      }
    }
    td::PressKey(box, VK_ESCAPE);
  });
  EXPECT_TRUE(ran);
  EXPECT_EQ(td::ActiveModalDialog(), nullptr);
}

// The last digit sets the fields in both larger sizes: 0 shows all four, 1 number and name, 2 the
// number, 3 the name. The small box has all four.
INSTANTIATE_TEST_SUITE_P(Templates, IncomingCallFieldsTest,
                         testing::Values(FieldsCase{"IncomingCallBox00", true, true, true, true},
                                         FieldsCase{"IncomingCallBox10", true, true, true, true},
                                         FieldsCase{"IncomingCallBox11", false, false, true, true},
                                         FieldsCase{"IncomingCallBox12", false, false, true, false},
                                         FieldsCase{"IncomingCallBox13", false, false, false, true},
                                         FieldsCase{"IncomingCallBox20", true, true, true, true},
                                         FieldsCase{"IncomingCallBox21", false, false, true, true},
                                         FieldsCase{"IncomingCallBox22", false, false, true, false},
                                         FieldsCase{"IncomingCallBox23", false, false, false, true}),
                         [](const testing::TestParamInfo<FieldsCase>& info) {
                           // Template names are letters and digits, which googletest accepts as
                           // test names.
                           return std::string(info.param.templateName);
                         });

// The font size scales the whole box: large boxes (36 point) are about three
// times their medium twins (12 point), the small box (10 point) is below the
// medium one, and the fewer the fields, the lower the box.
TEST_F(IncomingCallBoxTest, FontSizeAndFieldsSetTheBoxSize) {
  Start();
  // Opens the box, measures it and closes it again, giving width and height as a pair, so two
  // sizes can be compared in one check.
  const auto sizeOf = [&](const char* templateName) {
    Rect rect{};
    ShowBox(templateName, [&](HWND box) {
      GetWindowRect(box, &rect);
      td::PressKey(box, VK_ESCAPE);
    });
    return std::pair{rect.right - rect.left, rect.bottom - rect.top};
  };
  const char* const medium[] = {"IncomingCallBox10", "IncomingCallBox11", "IncomingCallBox12",
                                "IncomingCallBox13"};
  const char* const large[] = {"IncomingCallBox20", "IncomingCallBox21", "IncomingCallBox22",
                               "IncomingCallBox23"};
  for (int i = 0; i < 4; ++i) {
    const auto [mw, mh] = sizeOf(medium[i]);
    const auto [lw, lh] = sizeOf(large[i]);
    // More than twice the medium size is asked, which leaves room below the rough factor of three
    // for borders and rounding.
    EXPECT_GT(lw, 2 * mw) << large[i];
    EXPECT_GT(lh, 2 * mh) << large[i];
  }
  const auto [sw, sh] = sizeOf("IncomingCallBox00");
  const auto [mw, mh] = sizeOf("IncomingCallBox10");
  EXPECT_LT(sw, mw);
  EXPECT_LT(sh, mh);
  EXPECT_GT(sizeOf("IncomingCallBox10").second, sizeOf("IncomingCallBox11").second);
  EXPECT_GT(sizeOf("IncomingCallBox21").second, sizeOf("IncomingCallBox22").second);
  // Both templates hold a single field, so number and name take the same space.
  EXPECT_EQ(sizeOf("IncomingCallBox22"), sizeOf("IncomingCallBox23"));
}

TEST_F(IncomingCallBoxTest, ClosesItselfAfterDisplayDelaySecondsAndRemembersWhereItWas) {
  AddIni("[General Settings]\nDisplayDelay=3");
  Start();
  HWND seen = nullptr;
  Rect first{};
  ShowBox("IncomingCallBox10", [&](HWND box) {
    seen = box;
    GetWindowRect(box, &first);
    td::MoveWindowByUser(box, 300, 220);
    // After 2.9 seconds two of the three have been counted off, so the countdown stands at 1 and
    // the box is still up. The next wait allows 1.5 seconds more, enough for the last tick.
    td::RunFor(2900);
    EXPECT_TRUE(td::Visible(box));
    EXPECT_EQ(DisplayCountdown, 1);
    EXPECT_TRUE(td::RunUntil([&] { return !td::Visible(box); }, 1500));
  });
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(first.left, 208);  // the default place
  EXPECT_EQ(first.top, 175);
  // The box was closed by its timer, so this shows that the place is saved without any act of the
  // user.
  EXPECT_EQ(IniValue("Positions", "IncomingLeft"), "300");
  EXPECT_EQ(IniValue("Positions", "IncomingTop"), "220");

  Rect next{};
  // A different template is opened on purpose: the place is shared by the templates, not kept for
  // each.
  ShowBox("IncomingCallBox12", [&](HWND box) {
    GetWindowRect(box, &next);
    td::CloseWindow(box);
  });
  EXPECT_EQ(next.left, 300);
  EXPECT_EQ(next.top, 220);
}

TEST_F(IncomingCallBoxTest, EveryWayOfClosingSavesThePlace) {
  Start();
  const std::function<void(HWND)> closers[] = {
      [](HWND box) { td::PressKey(box, VK_ESCAPE); },
      [](HWND box) { td::PressKey(box, VK_RETURN); },
      [](HWND box) { td::CloseWindow(box); },
      [](HWND box) { td::PressKey(box, VK_F4, td::Alt); },
  };
  // The place moves on by 10 for each closer: 10, 20, 30, 40. A closer that saved nothing would
  // leave the number of the one before and fail.
  int left = 10;
  for (const auto& close : closers) {
    ShowBox("IncomingCallBox11", [&](HWND box) {
      td::MoveWindowByUser(box, left, 40);
      close(box);
      td::RunPending();
      EXPECT_FALSE(td::Visible(box));
    });
    EXPECT_EQ(IniValue("Positions", "IncomingLeft"), std::to_string(left));
    left += 10;
  }
}

TEST_F(IncomingCallBoxTest, MissingTimerOffersRetryAndCancelClosesAtOnce) {
  Start();
  // One timer start fails and the answer is Retry, so the second start succeeds and the box opens.
  // No DisplayDelay is set here, and the wait of 25 seconds covers the default.
  td::FailNextTimerStarts(1);
  td::AnswerMessageBox(IDRETRY);
  bool opened = false;
  ShowBox("IncomingCallBox12", [&](HWND box) {
    opened = true;
    td::MoveWindowByUser(box, 50, 60);
    EXPECT_TRUE(td::RunUntil([&] { return !td::Visible(box); }, 25000));
  });
  EXPECT_TRUE(opened);
  const auto& box = td::MessageBoxesShown().back();
  EXPECT_EQ(box.text, "No Timers Available.  Close another application that is using a timer and Retry.");
  EXPECT_EQ(box.caption, "Warning");
  EXPECT_EQ(box.flags, MB_RETRYCANCEL | MB_ICONSTOP);
  EXPECT_EQ(IniValue("Positions", "IncomingLeft"), "50");

  // Cancel: the box closes without writing its place.
  td::FailNextTimerStarts(1);
  td::AnswerMessageBox(IDCANCEL);
  bool shown = false;
  // Registered by hand so that the flag tells whether the box ever got as far as running an
  // action; after Cancel it must not.
  td::OnDialog("IncomingCallBox12", [&](HWND dlg) {
    shown = true;
    td::CloseWindow(dlg);
  });
  ShowIncomingCallBox(main, "IncomingCallBox12");
  EXPECT_FALSE(shown);
  EXPECT_EQ(IniValue("Positions", "IncomingLeft"), "50");
}

}  // namespace

namespace {

TEST_F(IncomingCallBoxTest, PlaceOnAScreenThatIsGoneComesOntoTheScreenAndIsSavedAsShown) {
  td::SetScreens({{0, 0, 1024, 768}});
  // The saved place lies right of and above the one screen of 1024 by 768. The box is moved just
  // far enough to fit: its right edge comes to 1024, so a box 400 wide would start at 624, and its
  // top to 0.
  AddIni("[Positions]\nIncomingLeft=3000\nIncomingTop=-900");
  Start();
  Rect shown{};
  ShowBox("IncomingCallBox10", [&](HWND box) {
    GetWindowRect(box, &shown);
    td::CloseWindow(box);
  });
  EXPECT_GE(shown.left, 0);
  EXPECT_EQ(shown.right, 1024);
  EXPECT_EQ(shown.top, 0);
  // The left edge depends on the width of the box, so the saved value is compared with the
  // measured one instead of a fixed number.
  EXPECT_EQ(IniValue("Positions", "IncomingLeft"), std::to_string(shown.left));
  EXPECT_EQ(IniValue("Positions", "IncomingTop"), "0");
}

TEST_F(IncomingCallBoxTest, BoxLeavesTheKeyboardWithAnotherProgram) {
  Start();
  td::ActivateOtherProgram();
  // Both flags start at the failing value, so a box that never opened cannot pass.
  bool visible = false, tookKeyboard = true;
  ShowBox("IncomingCallBox12", [&](HWND box) {
    td::RunFor(100);
    visible = td::Visible(box);
    // Two ways of losing the keyboard count: the box is the active window, or the other program is
    // no longer the active one.
    tookKeyboard = GetActiveWindow() == box || !td::OtherProgramActive();
    EXPECT_TRUE(td::RunUntil([&] { return !td::Visible(box); }, 25000));  // it closes by itself
  });
  EXPECT_TRUE(visible);
  EXPECT_FALSE(tookKeyboard);
  // Gives a late activation time to show itself after the box has gone.
  td::RunFor(100);
  EXPECT_TRUE(td::OtherProgramActive());  // and Vantu does not take it afterwards
}

TEST_F(IncomingCallBoxTest, BoxTakesTheKeyboardWhenVantuIsActive) {
  Start();
  td::RunFor(100);
  // The test means something only if Vantu is the active program before the box opens.
  ASSERT_EQ(GetActiveWindow(), main);
  bool active = false;
  ShowBox("IncomingCallBox12", [&](HWND box) {
    td::RunFor(100);
    active = GetActiveWindow() == box;
    td::PressKey(box, VK_RETURN);  // Enter closes it
  });
  EXPECT_TRUE(active);
  EXPECT_EQ(td::ActiveModalDialog(), nullptr);
}

}  // namespace

namespace {

// Outside North America a box that shows the number also shows its kind and
// place, in a band of its own; where nothing is known the box is as ever.
TEST_F(IncomingCallBoxTest, KindAndPlaceOfTheNumberWhereKnown) {
  Start();
  const auto open = [&](const char* templateName, const char* number) {
    std::strcpy(CallRecord.number, number);
    // The placeholder stays when the details control is missing or hidden, which keeps both apart
    // from a control that shows an empty text.
    std::pair<std::string, int> seen{"(no details)", 0};
    ShowBox(templateName, [&](HWND box) {
      HWND details = GetDlgItem(box, IDC_CALL_DETAILS);
      if (details && td::Visible(details)) seen.first = td::Text(details);
      Rect rect{};
      GetWindowRect(box, &rect);
      seen.second = rect.bottom - rect.top;
      td::PressKey(box, VK_ESCAPE);
    });
    return seen;
  };
  // Measured before the country changes, because this height is the yardstick for the checks
  // below.
  const auto [usText, usHeight] = open("IncomingCallBox10", "312-555-0199");
  EXPECT_EQ(usText, "(no details)") << "North American lines see no change";
  std::strcpy(Settings.Country, "GB");
  for (const char* templateName : {"IncomingCallBox10", "IncomingCallBox11", "IncomingCallBox12"}) {
    const auto [text, height] = open(templateName, "020 7946 0123");
    EXPECT_EQ(text, "fixed line, London") << templateName;
  }
  // The details line makes the same template taller than it was without one.
  EXPECT_GT(open("IncomingCallBox10", "020 7946 0123").second, usHeight);
  // A number with a country code is placed by that code and not by the GB setting, and the place
  // given is then the country.
  EXPECT_EQ(open("IncomingCallBox20", "+49 30 12345678").first, "fixed line, Germany");
  const std::pair<std::string, int> asEver{"(no details)", usHeight};
  // Text and height are compared together: a call without a number gets neither the line nor an
  // empty band for it.
  EXPECT_EQ(open("IncomingCallBox10", "NO CALLER ID"), asEver);
  EXPECT_EQ(open("IncomingCallBox13", "020 7946 0123").first, "(no details)") << "a box without the number";
}

}  // namespace
