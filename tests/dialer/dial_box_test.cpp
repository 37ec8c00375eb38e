// Dialing a logged call back: the Dial command's refusals, the Dial box's
// captions, and the bytes the in-process test modem receives, under the
// virtual clock.
#include "dialer/dial_box.h"

#include "resources/resource_ids.h"
#include "serial/modem_control.h"
#include "serial/shared_line.h"
#include "settings/settings.h"
#include "tests/app/modem_fixture.h"
#include "tests/support/test_device.h"
#include "tools/modem-sim/cid_message.h"
#include "tools/modem-sim/test_modem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace td = testing_driver;
using std::chrono::milliseconds;

namespace {

// Rows as the list holds them: date, time, number and name, parted by tabs. The number's shape
// decides the box: 555-1234 gets one button, 555-123-4567 gets three.
constexpr const char* kSevenDigitRow = "04/18/26\t 7:26 pm\t555-1234\tJONES";
constexpr const char* kTenDigitRow = "04/18/26\t 7:26 pm\t555-123-4567\tSMITH JOHN";
constexpr const char* kWriteError = "Error writing to Secondary COM port.";
constexpr const char* kNotAvailable = "Could not dial - line not available.";

// The test modem on COM1 is also the second port.
class DialTest : public ModemMonitorTest {
 protected:
  // Starts Vantu with these rows in its list.
  void StartWithRows(const std::vector<std::string>& rows) {
    // A test that needs another device or ini setting must put it in place before this call, since
    // the ports are chosen during the start.
    Start();
    AddLogRows(rows);
  }
  HWND List() const { return GetDlgItem(main, IDC_LOG_LIST); }

  // Selects the row, chooses Dial and runs action inside the Dial box; false
  // when no box opened.
  bool DialRow(int row, const std::function<void(HWND)>& action) {
    // The handler is registered before the menu click because the box is modal: the click returns
    // only after the box has closed, and by then opened is final.
    bool opened = false;
    td::OnDialog("DialBox", [&](HWND box) {
      opened = true;
      action(box);
    });
    // A negative row leaves the selection as it is. It does not clear it.
    if (row >= 0) td::SelectListRow(List(), row);
    // Marks where the modem's input stands just before the command, so bytes from the start and
    // from earlier dials stay out of the comparison.
    written = modem->written().size();
    td::ClickMenu(main, IDM_DIAL);
    return opened;
  }
  // Inside the box: clicks a dialing button; returns once the 5-second wait
  // and the read of the reply are over.
  static void ClickDial(HWND box, int button) { td::Click(GetDlgItem(box, button)); }
  // A destroyed window and a hidden one both count as closed. IsWindow comes first so that a box
  // already gone is not asked whether it is visible. The limit is in virtual milliseconds.
  static bool RunUntilClosed(HWND box, std::uint32_t maxMs) {
    return td::RunUntil([&] { return !IsWindow(box) || !td::Visible(box); }, maxMs);
  }
  // What the modem received since the Dial command.
  std::string WrittenSinceDial() const { return modem->written().substr(written); }

  // Offset into the first modem's input, set anew by each DialRow. A second device's input has to
  // be read from that device.
  std::size_t written = 0;
};

// ---- Rows: what is refused, what each button shows and dials ---------------

struct RowCase {
  const char* name;
  std::string row;
  // When false, the test passes -1 to DialRow and so runs the command with no row picked.
  bool selected;
  int beeps;                          // for a refused row
  std::vector<std::string> captions;  // 901 to 903, "" for hidden; none: no box
  // Control id of the button to click. Refused rows hold 0 here, which is not used because no box
  // opens.
  int button;
  // The exact bytes of the dial alone; the test adds the hang-up itself.
  std::string command;
};

// GoogleTest finds this overload through the argument's type and prints the case's name in
// failures instead of the struct's raw bytes.
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class DialRowTest : public DialTest, public testing::WithParamInterface<RowCase> {};

// Runs a case from the menu command to the end. A refused row must open no box and write nothing.
// An accepted one must show its captions, dial, count down and hang up without help.
TEST_P(DialRowTest, RefusesOrShowsTheFormsAndDialsThenHangsUp) {
  const RowCase& c = GetParam();
  // The case's row goes second, behind a decoy with a number of its own, so dialing the first row
  // by mistake would show in the captions and the bytes.
  StartWithRows({"04/18/26\t 7:00 pm\t555-000-0000\tOTHER", c.row});
  bool wasInProgress = false;
  bool closedByItself = false;
  const bool opened = DialRow(c.selected ? 1 : -1, [&](HWND box) {
    // A box that opens for a refused row must still be closed, or its modal loop would not end.
    // Returning here also keeps the empty captions list from being indexed below.
    if (c.captions.empty()) {
      ADD_FAILURE() << "the row was not refused";
      td::PressKey(box, VK_ESCAPE);
      return;
    }
    EXPECT_EQ(GetWindowText(box), "Dial");
    const int ids[] = {IDC_DIAL_LOCAL, IDC_DIAL_AREA, IDC_DIAL_ONE_AREA};
    // Caption i belongs to ids[i], so an accepted case must give three captions, with an empty
    // string for each hidden button.
    for (int i = 0; i < 3; ++i) {
      HWND button = GetDlgItem(box, ids[i]);
      EXPECT_EQ(td::Visible(button), !c.captions[i].empty()) << ids[i];
      if (!c.captions[i].empty()) {
        EXPECT_EQ(td::Text(button), c.captions[i]) << ids[i];
      }
    }
    EXPECT_EQ(GetFocus(), GetDlgItem(box, IDC_DIAL_LOCAL));
    EXPECT_FALSE(dialInProgress);
    ClickDial(box, c.button);
    EXPECT_EQ(WrittenSinceDial(), c.command);
    // Sampled while the box is open, because the flag is false again by the time DialRow returns.
    wasInProgress = dialInProgress;
    // All three buttons go dead after one dial, so a second command cannot follow while the line
    // is held. The focus therefore has to move on to Cancel.
    for (int id : ids) EXPECT_FALSE(td::Enabled(GetDlgItem(box, id))) << id;
    EXPECT_EQ(GetFocus(), GetDlgItem(box, IDCANCEL));
    const auto prompt = [&] { return td::Text(GetDlgItem(box, IDC_DIAL_PROMPT)); };
    EXPECT_EQ(prompt(), "Lift the handset now.\nHanging up in 15 seconds.");
    // The 15 seconds count from the end of the wait for the reply, which ClickDial has already
    // used up. After 5 of them the prompt says 10; after 9 more, 14 in all, it says 1, in the
    // singular.
    td::RunFor(5000);  // counted down as the seconds go
    EXPECT_EQ(prompt(), "Lift the handset now.\nHanging up in 10 seconds.");
    td::RunFor(9000);
    EXPECT_EQ(prompt(), "Lift the handset now.\nHanging up in 1 second.");
    EXPECT_TRUE(td::Visible(box));
    EXPECT_EQ(WrittenSinceDial(), c.command);  // no hang-up before 15 seconds
    // The countdown stands at 14 seconds, so the hang-up is due in one; two leave a margin.
    closedByItself = RunUntilClosed(box, 2000);
  });
  EXPECT_EQ(opened, !c.captions.empty());
  if (!opened) {
    EXPECT_EQ(td::BeepsHeard(), c.beeps);
    EXPECT_EQ(WrittenSinceDial(), "");
    // The beep is not all: many desktops sound no bell.
    const std::string status = GetDlgItemText(main, IDC_STATUS);
    // Empty rows and rows of tabs alone are refused without a beep, and for them the status line
    // is left unchecked.
    if (c.beeps > 0) {
      EXPECT_TRUE(status.rfind("Nothing to dial: ", 0) == 0 || status.rfind("Cannot dial: ", 0) == 0)
          << status;
    }
    return;
  }
  EXPECT_TRUE(wasInProgress);
  EXPECT_TRUE(closedByItself);
  EXPECT_FALSE(dialInProgress);
  // Comparing everything written shows that the hang-up went out exactly once and that nothing
  // else did.
  EXPECT_EQ(WrittenSinceDial(), c.command + "ATH0\r");
  EXPECT_EQ(td::BeepsHeard(), 0);
  EXPECT_TRUE(BoxTexts().empty());
}

// For ten digits the first button drops the area code, the second shows the whole number and the
// third puts 1- before it. Seven digits fill only the first.
const std::vector<std::string> kSevenDigitCaptions = {"555-1234", "", ""};
const std::vector<std::string> kTenDigitCaptions = {"123-4567", "555-123-4567", "1-555-123-4567"};

// Accepted rows come first, then refused ones. In 555x123/4567 the separators may be anything, but
// digits are needed elsewhere: 555-1234;ATH also has twelve characters and fails on its last four.
// The eleven characters of +1 555-1234 fit neither form, so the last eight, 555-1234, are used.
// The control byte's string is split in two because the 3 after \x1b would otherwise be read as
// part of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Rows, DialRowTest,
    testing::Values(
        RowCase{"SevenDigits", kSevenDigitRow, true, 0, kSevenDigitCaptions, IDC_DIAL_LOCAL,
                "ATDT 5551234;\r"},
        RowCase{"TenDigitsLocal", kTenDigitRow, true, 0, kTenDigitCaptions, IDC_DIAL_LOCAL,
                "ATDT 1234567;\r"},
        RowCase{"TenDigitsWithArea", kTenDigitRow, true, 0, kTenDigitCaptions, IDC_DIAL_AREA,
                "ATDT 5551234567;\r"},
        RowCase{"TenDigitsWithOneAndArea", kTenDigitRow, true, 0, kTenDigitCaptions, IDC_DIAL_ONE_AREA,
                "ATDT 15551234567;\r"},
        RowCase{"Characters4And8NotChecked", "04/18/26\t 7:26 pm\t555x123/4567\tX", true, 0,
                kTenDigitCaptions, IDC_DIAL_AREA, "ATDT 5551234567;\r"},
        RowCase{"RunsOfTabsAreOneSeparator", "\t\t04/18/26\t\t\t 7:26 pm\t\t555-1234", true, 0,
                kSevenDigitCaptions, IDC_DIAL_LOCAL, "ATDT 5551234;\r"},
        RowCase{"LongerNumberDialsItsLastEight", "04/18/26\t 7:26 pm\t+1 555-1234\tX", true, 0,
                kSevenDigitCaptions, IDC_DIAL_LOCAL, "ATDT 5551234;\r"},
        RowCase{"NumberPastTheSeventyNinthCharacter",
                "04/18/26" + std::string(80, '.') + "\t 7:26 pm\t555-123-4567\tFAR", true, 0,
                kTenDigitCaptions, IDC_DIAL_ONE_AREA, "ATDT 15551234567;\r"},
        RowCase{"NoSelection", kTenDigitRow, false, 1, {}, 0, ""},
        RowCase{"PagingRow", "     04/18/26\t 7:30 pm\t555-1234\tPAGE SENT", true, 1, {}, 0, ""},
        RowCase{"Private", "04/18/26\t 7:26 pm\tPRIVATE\t", true, 1, {}, 0, ""},
        RowCase{"OutOfArea", "04/18/26\t 7:26 pm\tOUT OF AREA\tNAME UNAVAILABLE", true, 1, {}, 0, ""},
        RowCase{"FewerThanThreeFields", "04/18/26\t 7:26 pm", true, 1, {}, 0, ""},
        RowCase{"ShorterThanEightCharacters", "04/18/26\t 7:26 pm\t555-123\tX", true, 1, {}, 0, ""},
        RowCase{"DialModifierInTheNumber", "04/18/26\t 7:26 pm\t555-12;4\tX", true, 1, {}, 0, ""},
        RowCase{"CommandInTheNumber", "04/18/26\t 7:26 pm\t555-1234;ATH\tX", true, 1, {}, 0, ""},
        RowCase{"ControlByteInTheNumber",
                "04/18/26\t 7:26 pm\t555-1\x1b"
                "3-4567\tX",
                true,
                1,
                {},
                0,
                ""},
        RowCase{"OnlyTabsIsRefusedSilently", "\t\t\t", true, 0, {}, 0, ""},
        RowCase{"EmptyRowIsRefusedSilently", "", true, 0, {}, 0, ""}),
    [](const testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

// A line outside North America dials a number as its country does: one
// button, the number as the row shows it, only digits to the modem.
TEST_F(DialTest, OtherCountriesDialWhatMustBeDialedFromTheLinesCountry) {
  struct Case {
    const char* country;
    const char* number;
    const char* command;  // empty: refused
  };
  // The cases keep a bare pointer into this string, so it must be declared before them and outlive
  // them.
  const std::string tooLong(40, '1');
  // A leading plus turns into the prefix for calls abroad from the line's country: +49 30 12345678
  // becomes 0049... from GB, and +44 20 7946 0123 becomes 001144... from AU. Text without digits,
  // a number of two digits and one of forty are refused.
  const std::vector<Case> cases = {
      {"GB", "020 7946 0123", "ATDT 02079460123;\r"},
      {"GB", "+49 30 12345678", "ATDT 00493012345678;\r"},
      {"AU", "+44 20 7946 0123", "ATDT 0011442079460123;\r"},
      {"AU", "(02) 9876 5432", "ATDT 0298765432;\r"},
      {"GB", "555-1234", "ATDT 5551234;\r"},           // a row logged before the country was set
      {"GB", "020 7946;0123", "ATDT 02079460123;\r"},  // a hand-edited modifier never reaches the modem
      {"GB", "NO CALLER ID", ""},
      {"GB", "12", ""},
      {"GB", tooLong.c_str(), ""},
  };
  std::vector<std::string> rows;
  // One row per case in the same order, so a case's index is also its row in the list.
  for (const Case& c : cases) rows.push_back(std::string("01/03/27\t 7:26 pm\t") + c.number + "\tA CALLER");
  StartWithRows(rows);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(std::string(c.country) + " " + c.number);
    // The country changes while the program runs and the rows are already listed, so it must be
    // looked up at each Dial command and not kept from the start.
    std::snprintf(Settings.Country, sizeof Settings.Country, "%s", c.country);
    const bool opened = DialRow(static_cast<int>(i), [&](HWND box) {
      // The button keeps the spaces, brackets and plus of the row, while the command compared
      // below holds the converted digits.
      EXPECT_EQ(td::Text(GetDlgItem(box, IDC_DIAL_LOCAL)), c.number);
      EXPECT_FALSE(td::Visible(GetDlgItem(box, IDC_DIAL_AREA)));
      EXPECT_FALSE(td::Visible(GetDlgItem(box, IDC_DIAL_ONE_AREA)));
      ClickDial(box, IDC_DIAL_LOCAL);
      EXPECT_EQ(WrittenSinceDial(), c.command);
      // Closing after the dial also hangs up, so the next case starts with the line free.
      td::PressKey(box, VK_ESCAPE);
    });
    EXPECT_EQ(opened, c.command[0] != '\0');
  }
}

TEST_F(DialTest, RefusedRowsSayWhyOnTheStatusLine) {
  // Each row is paired with a piece of the status text that its refusal must contain.
  const std::pair<const char*, const char*> rows[] = {
      {"04/18/26\t 7:26 pm\tPRIVATE\t", "private or out of area"},
      {"     04/18/26\t 7:30 pm\t555-1234\tPAGE SENT", "paging row"},
      {"04/18/26\t 7:26 pm", "no telephone number"},
      {"04/18/26\t 7:26 pm\t555-12;4\tX", "NNN-NNNN"},
  };
  StartWithRows({rows[0].first, rows[1].first, rows[2].first, rows[3].first});
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(rows[i].first);
    // The handler only matters if a box opens by mistake: it closes the box, so the test fails
    // instead of hanging.
    EXPECT_FALSE(DialRow(i, [](HWND box) { td::PressKey(box, VK_ESCAPE); }));
    EXPECT_NE(GetDlgItemText(main, IDC_STATUS).find(rows[i].second), std::string::npos)
        << GetDlgItemText(main, IDC_STATUS);
  }
  // The loop leaves the last row selected and DialRow(-1) does not touch the selection, so it is
  // cleared here to reach the refusal for no row.
  ListBox_SetCurSel(List(), -1);
  EXPECT_FALSE(DialRow(-1, [](HWND box) { td::PressKey(box, VK_ESCAPE); }));
  EXPECT_NE(GetDlgItemText(main, IDC_STATUS).find("pick a call"), std::string::npos);
}

// The box for a seven-digit number closes up over the two buttons it hides;
// once the modem has dialed, it says to lift the handset.
TEST_F(DialTest, BoxFitsItsButtonsAndSaysWhatTheDialIsDoing) {
  StartWithRows({kSevenDigitRow, kTenDigitRow});
  // cancelBottom is a distance to the box's lower edge. lastDialBottom and cancelTop are screen
  // positions, so only their difference can be compared between two boxes.
  struct Look {
    int height = 0, cancelBottom = 0, lastDialBottom = 0, cancelTop = 0;
  };
  // The caller names the lowest dialing button that is visible: the first for seven digits, the
  // third for ten.
  auto look = [](HWND box, int lastButton) {
    Rect window, cancel, dial;
    GetWindowRect(box, &window);
    GetWindowRect(GetDlgItem(box, IDCANCEL), &cancel);
    GetWindowRect(GetDlgItem(box, lastButton), &dial);
    return Look{window.bottom - window.top, window.bottom - cancel.bottom, dial.bottom, cancel.top};
  };
  Look seven, ten;
  std::string prompt, dialing;
  ASSERT_TRUE(DialRow(0, [&](HWND box) {
    seven = look(box, IDC_DIAL_LOCAL);
    EXPECT_EQ(td::Text(GetDlgItem(box, IDC_DIAL_PROMPT)), "Dial which number?");
    ClickDial(box, IDC_DIAL_LOCAL);
    // Read after the click, so this is the prompt of a running dial and not the question checked
    // before it.
    prompt = td::Text(GetDlgItem(box, IDC_DIAL_PROMPT));
    td::PressKey(box, VK_ESCAPE);
  }));
  ASSERT_TRUE(DialRow(1, [&](HWND box) {
    ten = look(box, IDC_DIAL_ONE_AREA);
    td::PressKey(box, VK_ESCAPE);
  }));
  // The hidden buttons must give back more than a quarter of the height: against a full box of
  // 200, the short one has to stay under 150.
  EXPECT_LT(seven.height, ten.height * 3 / 4);
  EXPECT_EQ(seven.cancelBottom, ten.cancelBottom) << "the same margin below Cancel";
  EXPECT_EQ(seven.cancelTop - seven.lastDialBottom, ten.cancelTop - ten.lastDialBottom)
      << "Cancel as far below the last dialing button";
  EXPECT_NE(prompt.find("Lift the handset"), std::string::npos) << prompt;
}

TEST_F(DialTest, DoubleClickAndEnterOpenTheBoxAsTheMenuDoes) {
  StartWithRows({kSevenDigitRow});
  int opened = 0;
  const auto closeAtOnce = [&](HWND box) {
    ++opened;
    EXPECT_EQ(td::Text(GetDlgItem(box, IDC_DIAL_LOCAL)), "555-1234");
    td::PressKey(box, VK_ESCAPE);
  };
  td::OnDialog("DialBox", closeAtOnce);
  td::DoubleClickListRow(List(), 0);
  // Registered anew before the second opening; the final count of 2 shows that the double click
  // and Enter each opened a box.
  td::OnDialog("DialBox", closeAtOnce);
  td::SelectListRow(List(), 0);
  td::PressKey(List(), VK_RETURN);
  EXPECT_EQ(opened, 2);
  // Opening and leaving the box must not dial, whichever way it was opened.
  EXPECT_EQ(modem->written().find("ATDT"), std::string::npos);
}

// ---- The modem's reply ------------------------------------------------------

TEST_F(DialTest, ReplyOfNoOrBusyWithinFiveSecondsClosesTheBoxWithoutHangingUp) {
  StartWithRows({kTenDigitRow});
  for (const char* reply : {"BUSY", "NO CARRIER", "NO DIALTONE"}) {
    // 4900 ms falls just inside the five-second wait; the test of the late reply uses 5100 to fall
    // just outside it.
    modem->replyToDial(reply, milliseconds(4900));
    bool closed = false;
    DialRow(0, [&](HWND box) {
      ClickDial(box, IDC_DIAL_AREA);
      // No time is run after the click, so the box must have closed by the end of the wait itself.
      closed = !IsWindow(box) || !td::Visible(box);
      EXPECT_FALSE(dialInProgress);
    });
    EXPECT_TRUE(closed) << reply;
    // No ATH0 follows: a dial the modem reports as failed leaves no line to hang up.
    EXPECT_EQ(WrittenSinceDial(), "ATDT 5551234567;\r") << reply;
    ASSERT_FALSE(td::MessageBoxesShown().empty());
    const auto& box = td::MessageBoxesShown().back();
    EXPECT_EQ(box.text, kNotAvailable);
    EXPECT_EQ(box.caption, "Warning");
    EXPECT_EQ(box.flags, MB_OK | MB_ICONEXCLAMATION);
    // Without this, the message from one reply would satisfy the checks for the next.
    td::ClearMessageBoxesShown();
  }
  // Runs past the 15 seconds of a hang-up, so a timer left behind by any of the three dials would
  // show as an ATH0.
  td::RunFor(20000);
  EXPECT_EQ(modem->written().find("ATH0"), std::string::npos);
}

TEST_F(DialTest, ReplyAfterFiveSecondsIsNotSeenAndTheDialGoesOn) {
  StartWithRows({kSevenDigitRow});
  modem->replyToDial("BUSY", milliseconds(5100));
  bool closedByItself = false;
  DialRow(0, [&](HWND box) {
    ClickDial(box, IDC_DIAL_LOCAL);
    // The wait ended 100 ms before the reply came, so silence counts as a dial under way, and the
    // timed hang-up must follow as usual.
    EXPECT_TRUE(dialInProgress);
    closedByItself = RunUntilClosed(box, 16000);
  });
  EXPECT_TRUE(closedByItself);
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(WrittenSinceDial(),
            "ATDT 5551234;\r"
            "ATH0\r");
}

TEST_F(DialTest, HelpShowsTheDialBackTopicAndTheBoxStaysOpen) {
  StartWithRows({kSevenDigitRow});
  DialRow(0, [&](HWND box) {
    td::Click(GetDlgItem(box, IDHELP));
    EXPECT_EQ(td::HelpTopicShown(), 500);
    EXPECT_NE(td::HelpText().find("Lift the handset"), std::string::npos) << td::HelpText();
    // Help must leave the Dial box as the active modal dialog, so that the user can still dial or
    // cancel after reading it.
    EXPECT_EQ(td::ActiveModalDialog(), box);
    td::Click(GetDlgItem(box, IDCANCEL));
  });
  EXPECT_EQ(WrittenSinceDial(), "");
}

// ---- Cancel -------------------------------------------------------------------

const std::function<void(HWND)> kCancels[] = {
    [](HWND box) { td::Click(GetDlgItem(box, IDCANCEL)); },
    [](HWND box) { td::PressKey(box, VK_ESCAPE); },
    [](HWND box) { td::CloseWindow(box); },
};

TEST_F(DialTest, CancelBeforeADialWritesNothing) {
  StartWithRows({kTenDigitRow});
  for (const auto& cancel : kCancels) {
    DialRow(0, [&](HWND box) {
      cancel(box);
      // Lets events already queued run before the check, without letting the clock reach any later
      // timer.
      td::RunPending();
      EXPECT_FALSE(IsWindow(box) && td::Visible(box));
    });
    EXPECT_EQ(WrittenSinceDial(), "");
  }
  // One box for each way to cancel, so none of the rounds passed merely because no box opened.
  EXPECT_EQ(td::DialogsOpened().size(), 3u);
}

TEST_F(DialTest, CancelAfterADialHangsUpAtOnceAndOnlyOnce) {
  StartWithRows({kTenDigitRow});
  for (const auto& cancel : kCancels) {
    DialRow(0, [&](HWND box) {
      ClickDial(box, IDC_DIAL_LOCAL);
      // Three seconds into a countdown of 15, so the ATH0 found below can only come from the
      // cancel.
      td::RunFor(3000);
      cancel(box);
      td::RunPending();
      EXPECT_FALSE(IsWindow(box) && td::Visible(box));
      EXPECT_FALSE(dialInProgress);
    });
    EXPECT_EQ(WrittenSinceDial(),
              "ATDT 1234567;\r"
              "ATH0\r");
    td::RunFor(20000);  // the hang-up timer went with the box
    EXPECT_EQ(WrittenSinceDial(),
              "ATDT 1234567;\r"
              "ATH0\r");
  }
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(DialTest, StopWhileTheLineIsHeldStillHangsUp) {
  StartWithRows({kSevenDigitRow});
  DialRow(0, [&](HWND box) {
    ClickDial(box, IDC_DIAL_LOCAL);
    RequestStop();  // a stop signal: every modal loop ends as cancelled
  });
  // Neither Cancel nor the timer was used here: leaving the modal loop through the stop must
  // itself send the hang-up, or the modem would keep the line.
  EXPECT_EQ(WrittenSinceDial(),
            "ATDT 5551234;\r"
            "ATH0\r");
  EXPECT_FALSE(dialInProgress);
}

// ---- No timer for the hang-up -----------------------------------------------

TEST_F(DialTest, NoTimerRetryWaitsForTheHangUpAndCancelHangsUpAtOnce) {
  StartWithRows({kSevenDigitRow});
  // Failures and answers are queued before the dial. The first timer start fails, Retry is taken
  // from the queue, and the second start succeeds.
  td::FailNextTimerStarts(1);
  td::AnswerMessageBox(IDRETRY);
  bool closedByItself = false;
  DialRow(0, [&](HWND box) {
    ClickDial(box, IDC_DIAL_LOCAL);
    EXPECT_TRUE(td::Visible(box));
    closedByItself = RunUntilClosed(box, 16000);
  });
  EXPECT_TRUE(closedByItself);
  EXPECT_EQ(WrittenSinceDial(),
            "ATDT 5551234;\r"
            "ATH0\r");
  ASSERT_EQ(td::MessageBoxesShown().size(), 1u);
  const auto& box = td::MessageBoxesShown()[0];
  EXPECT_EQ(box.text, "No Timers Available.  Close another application that is using a timer and Retry.");
  EXPECT_EQ(box.caption, "Warning");
  EXPECT_EQ(box.flags, MB_RETRYCANCEL | MB_ICONSTOP);

  // The modem already holds the line: giving up still hangs it up.
  td::FailNextTimerStarts(2);
  // Two failed starts need two answers, used in this order: Retry after the first, Cancel after
  // the second.
  td::AnswerMessageBox(IDRETRY);
  td::AnswerMessageBox(IDCANCEL);
  bool closedAtOnce = false;
  DialRow(0, [&](HWND dial) {
    ClickDial(dial, IDC_DIAL_LOCAL);
    // Looked at straight after the click, so a box that closes only after a countdown would fail.
    closedAtOnce = !IsWindow(dial) || !td::Visible(dial);
  });
  EXPECT_TRUE(closedAtOnce);
  EXPECT_FALSE(dialInProgress);
  EXPECT_EQ(WrittenSinceDial(),
            "ATDT 5551234;\r"
            "ATH0\r");
  // One message from the first dial and two from this one; the list was not cleared in between.
  EXPECT_EQ(td::MessageBoxesShown().size(), 3u);
}

// ---- Write errors -----------------------------------------------------------

TEST_F(DialTest, FailedDialWriteIsReportedAndClosesTheBox) {
  StartWithRows({kSevenDigitRow});
  // Switched on after the start, so the dial command is the write that meets the failure.
  modem->failWrites(true);
  bool closed = false;
  DialRow(0, [&](HWND box) {
    ClickDial(box, IDC_DIAL_LOCAL);
    closed = !IsWindow(box) || !td::Visible(box);
  });
  EXPECT_TRUE(closed);
  EXPECT_FALSE(dialInProgress);
  ASSERT_EQ(td::MessageBoxesShown().size(), 1u);
  EXPECT_EQ(td::MessageBoxesShown()[0].text, kWriteError);
  EXPECT_EQ(td::MessageBoxesShown()[0].caption, "Error");
  EXPECT_EQ(td::MessageBoxesShown()[0].flags, MB_OK | MB_ICONEXCLAMATION);
}

TEST_F(DialTest, FailedHangUpIsReportedByTheTimerAndByCancel) {
  StartWithRows({kSevenDigitRow});
  // The same failed hang-up is reached in two ways: by letting the countdown run out and by
  // clicking Cancel.
  const std::function<void(HWND)> hangUps[] = {
      [](HWND box) { EXPECT_TRUE(RunUntilClosed(box, 16000)); },
      [](HWND box) { td::Click(GetDlgItem(box, IDCANCEL)); },
  };
  for (const auto& hangUp : hangUps) {
    // Undoes the failure the round before left switched on; otherwise this round's dial would fail
    // before there was anything to hang up.
    modem->failWrites(false);
    td::ClearMessageBoxesShown();
    DialRow(0, [&](HWND box) {
      ClickDial(box, IDC_DIAL_LOCAL);
      // Must come after the dial and before the hang-up, so that only the ATH0 fails.
      modem->failWrites(true);
      hangUp(box);
      EXPECT_FALSE(IsWindow(box) && td::Visible(box));
    });
    EXPECT_FALSE(dialInProgress);
    // Exactly one message: closing the box after the failed hang-up must not try again and report
    // twice.
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kWriteError});
    EXPECT_EQ(WrittenSinceDial(), "ATDT 5551234;\r");
  }
}

// A modem that takes only the first half of each write.
class HalfWritingModem final : public test_support::TestDevice {
 public:
  std::string written;
  bool open() override { return true; }
  int read(char*, int) override { return 0; }
  // Reports a short count and not an error, so the caller notices the loss only by comparing the
  // count with what it asked for.
  int write(const char* data, int count) override {
    written.append(data, static_cast<std::size_t>(count / 2));
    return count / 2;
  }
  void flush(int) override {}
  bool setDtr(bool) override { return true; }
  bool apply(const DCB&) override { return true; }
  void close() override {}
  void queueSizes(CommStatus&) const override {}
};

TEST_F(DialTest, DialCommandTakenOnlyInPartIsAWriteError) {
  // The test keeps its own share of the device, so it can read what was written after the program
  // has used it.
  auto second = std::make_shared<HalfWritingModem>();
  test_support::InstallTestDevice(root + "/second", second);
  // Gives the second port a device of its own. Both the device and the ini lines must be there
  // before the start.
  AddIni("COM2=" + root + "/second\n[Modem Settings]\n2ndComPort=COM2");
  StartWithRows({kSevenDigitRow});
  DialRow(0, [&](HWND box) { ClickDial(box, IDC_DIAL_LOCAL); });
  // The command ATDT 5551234; with its carriage return is 14 bytes, and half of that is the 7
  // shown. Sending the rest or a hang-up would have added more.
  EXPECT_EQ(second->written, "ATDT 55");
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{kWriteError});
  EXPECT_FALSE(dialInProgress);
}

TEST_F(DialTest, WithoutAModemTheDialIsAWriteError) {
  test_support::RemoveTestDevices();
  StartWithRows({kSevenDigitRow});
  // A negative port means none is open. The dial must still end in the usual write error and not
  // be dropped silently.
  ASSERT_LT(SecondaryPort, 0);
  DialRow(0, [&](HWND box) { ClickDial(box, IDC_DIAL_LOCAL); });
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{kWriteError});
  EXPECT_FALSE(dialInProgress);
}

// ---- The line shared with caller ID -------------------------------------------

std::string MdmfLine(const char* callText) {
  // Turns a short call text, such as "0418 1931 5559876 GREEN", into the hexadecimal text of its
  // MDMF message. If the text does not parse, why holds the reason for the failure message.
  std::string why;
  const auto call = modemsim::ParseCall(callText, &why);
  EXPECT_TRUE(call.has_value()) << why;
  return modemsim::HexText(modemsim::BuildMdmf(*call));
}

TEST_F(DialTest, ACallReadWithTheDialReplyIsLoggedAfterTheBoxCloses) {
  Settings.IncomingBoxOn = 0;
  StartWithRows({kSevenDigitRow});
  // The case depends on one port serving both uses; with two ports the dial's read would not meet
  // the call.
  ASSERT_EQ(SecondaryPort, PrimaryPort);
  DialRow(0, [&](HWND box) {
    // Sent before the click, so the call's text is waiting when the dial reads for its reply. What
    // that read takes must be handed on to caller ID and not lost.
    modem->sendText(modemsim::CallOutput(MdmfLine("0418 1931 5559876 GREEN")));
    ClickDial(box, IDC_DIAL_LOCAL);
    EXPECT_TRUE(RunUntilClosed(box, 16000));
    EXPECT_EQ(Rows().size(), 1u);  // not read by caller ID while the box is open
  });
  EXPECT_EQ(WrittenSinceDial(),
            "ATDT 5551234;\r"
            "ATH0\r");
  // The row from the start plus the new call make 2. The call may take a moment to be logged once
  // the box has closed.
  EXPECT_TRUE(td::RunUntil([&] { return Rows().size() == 2; }, 10000));
  EXPECT_NE(Rows().back().find("555-9876\tGREEN"), std::string::npos) << Rows().back();
}

// A caller's name in the modem's labelled report ("NAME = NORTON") that the
// read takes with the reply is not the modem saying NO.
TEST_F(DialTest, CallerIdTextHoldingNoDoesNotFailTheDial) {
  StartWithRows({kSevenDigitRow});
  bool dialed = false;
  DialRow(0, [&](HWND box) {
    // NORTON begins with the letters NO, so looking for NO anywhere in what was read would take
    // this report for a refusal.
    modem->sendText("\r\nRING\r\n\r\nDATE = 0418\r\nTIME = 1926\r\nNMBR = 5551234567\r\nNAME = NORTON\r\n");
    ClickDial(box, IDC_DIAL_LOCAL);
    dialed = dialInProgress;
    EXPECT_TRUE(RunUntilClosed(box, 16000));
  });
  EXPECT_TRUE(dialed);
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(WrittenSinceDial(),
            "ATDT 5551234;\r"
            "ATH0\r");
}

TEST_F(DialTest, StaleOutputOnAPortOfItsOwnIsNotTakenForTheReply) {
  auto second = std::make_shared<modemsim::TestModem>();
  test_support::InstallTestDevice(root + "/second", second);
  AddIni("COM2=" + root + "/second\n[Modem Settings]\n2ndComPort=COM2");
  StartWithRows({kSevenDigitRow});
  // With a shared port the waiting text could be a call, so this case needs the second port to be
  // separate.
  ASSERT_NE(SecondaryPort, PrimaryPort);
  second->sendText("BUSY\r\n");  // left over from an earlier command
  // Gives the old BUSY time to arrive, so that it is already waiting before the dial command is
  // sent.
  td::RunFor(100);
  bool dialed = false;
  DialRow(0, [&](HWND box) {
    ClickDial(box, IDC_DIAL_LOCAL);
    dialed = dialInProgress;
    EXPECT_TRUE(RunUntilClosed(box, 16000));
  });
  EXPECT_TRUE(dialed);
  EXPECT_TRUE(BoxTexts().empty());
  // Taken from the second device, since WrittenSinceDial sees only the first. It covers everything
  // since the start, so nothing but the dial and the hang-up may go to this port.
  EXPECT_EQ(second->written(),
            "ATDT 5551234;\r"
            "ATH0\r");
  EXPECT_EQ(modem->written().find("ATDT"), std::string::npos);
}

}  // namespace
