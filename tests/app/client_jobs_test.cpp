// NCID clients' jobs against the real program over loopback sockets, with a
// test client written from NCID's API document: refused while the Network
// dialog does not allow them, list edits that keep the user's lines, what
// INFO says, a pause, and a dial through the test modem.
#include "resources/resource_ids.h"
#include "serial/shared_line.h"
#include "tests/app/loopback_peer.h"
#include "tests/app/modem_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace td = testing_driver;
using Lines = std::vector<std::string>;

namespace {

// Runs the whole program with a test modem, connects a loopback peer as an NCID client and
// compares the lines each job brings back. StartServing writes the settings, starts the program
// and returns once the client has the end of the startup lines; files and modem replies a test
// needs from the start are set up before it. Ask then sends one job and cuts its answer out of the
// peer's growing transcript, which Heard and Count read afresh at each call. Effects beyond the
// answer are checked in the data files, the status line and the modem's writes.
class ClientJobsTest : public ModemMonitorTest {
 protected:
  // networkIni is appended while [Network Settings] is the open section, so a test passes bare
  // keys such as "ClientJobs=1\n" without a section header.
  void StartServing(const std::string& networkIni) {
    port = test_support::FreeLoopbackPort();
    AddIni("[General Settings]\nIncomingBoxOn=0\n[Network Settings]\nServeCalls=1\nServePort=" +
           std::to_string(port) + "\n" + networkIni);
    Start();
    ASSERT_TRUE(peer.Connect(port));
    // After this wait the startup lines are complete, which lets tests index them from either end
    // of Heard().
    ASSERT_TRUE(test_support::RunUntilOnRealTime([&] { return Count("300 End of connection startup") == 1; }))
        << peer.Heard();
  }
  // Only lines ended by CRLF are returned: "A\r\nB" gives just A, so a line still arriving is not
  // seen until it is whole.
  Lines Heard() {
    Lines lines;
    const std::string& text = peer.Heard();
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
      lines.push_back(text.substr(start, end - start));
    return lines;
  }
  // Compares whole lines, so a longer line that merely contains the text does not count.
  std::size_t Count(const std::string& line) {
    const Lines lines = Heard();
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
  }
  // Sends job and returns the lines it brought, up to the closing line.
  Lines Ask(const std::string& job, const std::string& closing = "411 End of response") {
    // Both marks are taken before the send because the transcript keeps earlier answers with the
    // same closing line: the wait is for one more closing line than before.
    const std::size_t before = Heard().size();
    const std::size_t closed = Count(closing);
    EXPECT_TRUE(peer.Send(job + "\n"));
    // A timeout is recorded as a failure but the lines so far are still returned, since gtest's
    // ASSERT macros cannot be used in a function that returns a value.
    EXPECT_TRUE(test_support::RunUntilOnRealTime([&] { return Count(closing) > closed; })) << peer.Heard();
    const Lines lines = Heard();
    // Index 0 is the opening line of the answer, so callers find the first RESP or INFO line at
    // [1].
    return {lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end()};
  }
  std::string Status() const { return GetDlgItemText(main, IDC_STATUS); }
  // The commands stay in the order written and keep their closing \r, which comparisons must
  // include.
  Lines ModemCommands() const {
    Lines commands;
    for (const auto& write : modem->writes()) commands.push_back(write.bytes);
    return commands;
  }

  std::uint16_t port = 0;
  test_support::LoopbackPeer peer;
};

TEST_F(ClientJobsTest, JobsAreRefusedUntilTheUserAllowsThemAndChangeNothing) {
  StartServing("");
  EXPECT_EQ(Heard()[1], "210 API 1.5 Feature Set 1");
  const std::string why = "Vantu does not take jobs from NCID clients (Settings > Network).";
  // The refusal keeps the form of the job's usual answer: an edit gets RESP lines closed by 411,
  // while RELOAD gets INFO lines closed by 410, so Ask needs the other closing line there.
  EXPECT_EQ(
      Ask("REQ: black add \"4075551212\" \"\""),
      (Lines{"402 Start of data showing status of handled request", "RESP: " + why, "411 End of response"}));
  EXPECT_EQ(Ask("REQ: RELOAD", "410 End of data"),
            (Lines{"400 Start of data requiring OK", "INFO: " + why, "410 End of data"}));
  // A refused add must not even create an empty list.
  EXPECT_FALSE(FileExists(DataFile("blocked.txt")));
}

TEST_F(ClientJobsTest, ListEditsKeepTheUsersLinesAndAreInForceAtOnce) {
  const std::string mine = "# robocalls, by hand\n\"5550000\" # the old one\n\n";
  WriteBytes(DataFile("blocked.txt"), mine);
  StartServing("ClientJobs=1\n");
  EXPECT_EQ(Heard()[1], "210 API 1.5 Feature Set 1 3");
  // The last startup line is the 300 line, so the option is the one before it.
  EXPECT_EQ(Heard()[Heard().size() - 2], "OPT: hangup-1");

  EXPECT_EQ(Ask("REQ: black add \"4075551212\" \"imposter!\""),
            (Lines{"402 Start of data showing status of handled request", "RESP: Modified: blocked.txt",
                   "RESP:    added: \"4075551212\" # imposter!", "RESP: Done.", "411 End of response"}));
  EXPECT_EQ(ReadBytes(DataFile("blocked.txt")), mine + "\"4075551212\" # imposter!\n");
  EXPECT_NE(Status().find("An NCID client changed blocked.txt"), std::string::npos) << Status();
  // Nothing is reloaded between the add and this question, so the answer shows that the edit is
  // already in force.
  EXPECT_EQ(Ask("REQ: INFO 4075551212&&WIRELESS"),
            (Lines{"403 Start of data defining permitted requests", "INFO: alias NOALIAS \"\" NOALIAS \"\"",
                   "INFO: black number \"4075551212\"", "INFO: dial NODIAL", "411 End of response"}));
  // Twice is refused, and so is a remove of what is not there.
  EXPECT_EQ(Ask("REQ: black add \"4075551212\" \"\"")[1],
            "RESP: blocked.txt already lists 4075551212 (line 4).");
  EXPECT_EQ(Ask("REQ: white remove \"4075551212\" \"\"")[1], "RESP: allowed.txt does not list 4075551212.");
  EXPECT_FALSE(FileExists(DataFile("allowed.txt")));

  // A note starting with "=" is written straight after the #, where "imposter!" above got a blank
  // between.
  EXPECT_EQ(Ask("REQ: white add \"4075551212\" \"=Lottery Commission\"")[2],
            "RESP:    added: \"4075551212\" #=Lottery Commission");
  EXPECT_EQ(Ask("REQ: INFO 4075551212&&WIRELESS")[2], "INFO: both number \"4075551212\" \"4075551212\"");
  // The job gives the number and an empty note, yet the whole line goes, note included, and the
  // file is byte for byte the user's again.
  EXPECT_EQ(Ask("REQ: black remove \"4075551212\" \"\"")[2], "RESP:  removed: \"4075551212\" # imposter!");
  EXPECT_EQ(ReadBytes(DataFile("blocked.txt")), mine);
}

TEST_F(ClientJobsTest, AliasesAreAddedChangedAndRemovedInThePhoneBook) {
  WriteBytes(DataFile("phonebook.txt"), "# family\nalias NAME * = \"Mum\" if \"5551111\"\n");
  StartServing("ClientJobs=1\n");
  // The first value holds the number and the new alias, the second the kind of alias and the
  // current name. The answer is not looked at here; the file is the check.
  Ask("REQ: alias add \"4075551212&&John on Cell\" \"NAMEDEP&&WIRELESS\"");
  EXPECT_EQ(
      ReadBytes(DataFile("phonebook.txt")),
      "# family\nalias NAME * = \"Mum\" if \"5551111\"\nalias NAME * = \"John on Cell\" if \"4075551212\"\n");
  EXPECT_EQ(Ask("REQ: INFO 4075551212&&WIRELESS")[1], "INFO: alias NAMEDEP \"John on Cell\" NOALIAS \"\"");
  EXPECT_EQ(Ask("REQ: alias modify \"4075551212&&John's iPhone\" \"NAMEDEP&&John on Cell\""),
            (Lines{"402 Start of data showing status of handled request", "RESP: Modified: phonebook.txt",
                   "RESP:     from: alias NAME * = \"John on Cell\" if \"4075551212\"",
                   "RESP:       to: alias NAME * = \"John's iPhone\" if \"4075551212\"", "RESP: Done.",
                   "411 End of response"}));
  Ask("REQ: alias remove \"4075551212&&\" \"NAMEDEP&&John's iPhone\"");
  EXPECT_EQ(ReadBytes(DataFile("phonebook.txt")), "# family\nalias NAME * = \"Mum\" if \"5551111\"\n");
}

TEST_F(ClientJobsTest, AMalformedJobChangesNothing) {
  const std::string mine = "\"5550000\"\n";
  WriteBytes(DataFile("blocked.txt"), mine);
  StartServing("ClientJobs=1\n");
  const Lines answer = Ask("REQ: black add \"/home/user/.bashrc\" \"\"");
  EXPECT_EQ(answer[1], "RESP: black: a value looks like a path");
  // The number is one the list holds, with a control character added. Were the character dropped
  // instead of refused, the entry would be removed and the last check would fail.
  EXPECT_EQ(Ask(std::string("REQ: black remove \"5550000\x01\" \"\""))[1],
            "RESP: black: a value holds a control character");
  EXPECT_EQ(ReadBytes(DataFile("blocked.txt")), mine);
}

TEST_F(ClientJobsTest, PauseIsBoundedAndEndsOnRequest) {
  StartServing("ClientJobs=1\n");
  EXPECT_EQ(Ask("REQ: PAUSE -1")[1], "RESP: Hangup not paused");
  // 210 minutes are 3 * 60 + 30, hence 3 hours 30 minutes. PAUSE -1 only asks, so it can be used
  // before and after without altering the pause.
  EXPECT_EQ(Ask("REQ: PAUSE 210")[1], "RESP: Pausing hangups for 3 hours 30 minutes");
  // Some of the program's time passed meanwhile.
  EXPECT_EQ(Ask("REQ: PAUSE -1")[1].substr(0, 40), "RESP: Remaining Time: 3 hours 29 minutes");
  // One more than the longest pause accepted, 600 minutes.
  EXPECT_EQ(Ask("REQ: PAUSE 601")[1], "RESP: PAUSE: expected PAUSE -1, 0 or up to 600 minutes");
  EXPECT_EQ(Ask("REQ: PAUSE 0")[1], "RESP: Hangup enabled");
  EXPECT_EQ(Ask("REQ: PAUSE -1")[1], "RESP: Hangup not paused");
}

TEST_F(ClientJobsTest, DialIsRefusedWithoutClientDialAndNothingReachesTheModem) {
  StartServing("ClientJobs=1\n");
  // With the port open, the refusal below comes from the setting and not from a missing modem.
  ASSERT_TRUE(modem->isOpen());
  EXPECT_EQ(Ask("REQ: INFO 4075551212&&WIRELESS")[3], "INFO: dial NODIAL");
  EXPECT_EQ(Ask("REQ: DIAL 4075551212&&WIRELESS&&POTS")[1],
            "RESP: Vantu does not dial for NCID clients (Settings > Network).");
  const Lines commands = ModemCommands();
  // Set-up commands may have been written, so only dialing commands are ruled out.
  EXPECT_TRUE(std::none_of(commands.begin(), commands.end(),
                           [](const std::string& c) { return c.starts_with("ATD"); }));
}

TEST_F(ClientJobsTest, DialGoesThroughTheModemHangsUpAndTellsTheClients) {
  StartServing("ClientJobs=1\nClientDial=1\n");
  ASSERT_TRUE(modem->isOpen());
  EXPECT_EQ(Ask("REQ: INFO 4075551212&&WIRELESS")[3], "INFO: dial 4075551212&&WIRELESS");
  EXPECT_EQ(Ask("REQ: DIAL 14075551212&&WIRELESS&&POTS"),
            (Lines{"402 Start of data showing status of handled request",
                   "RESP: Dialed number 14075551212 on line \"POTS\"", "RESP: Pickup phone within 15 seconds",
                   "411 End of response"}));
  // The answer comes while the dial still runs; its end is told later by a separate RPLY line.
  EXPECT_TRUE(dialInProgress);
  // A second dial is turned away, not queued, while the first holds the line.
  EXPECT_EQ(Ask("REQ: DIAL 5551234&&X&&POTS")[1], "RESP: The modem is busy; try again later.");
  ASSERT_TRUE(test_support::RunUntilOnRealTime(
      [&] { return Count("RPLY: dial - hungup 14075551212 on line \"POTS\"") == 1; }, 20000))
      << peer.Heard();
  EXPECT_FALSE(dialInProgress);
  const Lines commands = ModemCommands();
  const auto dialed = std::find(commands.begin(), commands.end(), "ATDT 14075551212;\r");
  ASSERT_NE(dialed, commands.end());
  // The search starts at the dial command, so an ATH0 written before it would not pass for the
  // hang-up.
  EXPECT_NE(std::find(dialed, commands.end(), "ATH0\r"), commands.end());
  ASSERT_TRUE(test_support::RunUntilOnRealTime([&] { return Heard().back().starts_with("OUT: "); }));
  EXPECT_NE(Heard().back().find("*LINE*POTS*NMBR*14075551212*MESG*NONE*NAME*WIRELESS*"), std::string::npos)
      << Heard().back();
}

// The Dial box cannot take the line a client's dial holds, and closing it
// leaves that dial alone: the client's hang-up comes when it is due.
TEST_F(ClientJobsTest, TheDialBoxLeavesAClientsDialAlone) {
  StartServing("ClientJobs=1\nClientDial=1\n");
  AddLogRows({"04/18/26\t 7:26 pm\t555-1234\tJONES"});
  Ask("REQ: DIAL 4075551212&&WIRELESS&&POTS");
  ASSERT_TRUE(dialInProgress);
  // Counted with the client's dial already written; an equal count later means the Dial box wrote
  // nothing of its own.
  const std::size_t writes = modem->writes().size();
  td::OnDialog("DialBox", [&](HWND box) {
    // Set before the click, because the click brings up the message box that needs the answer.
    td::AnswerMessageBox(IDOK);
    td::Click(GetDlgItem(box, IDC_DIAL_LOCAL));
    if (IsWindow(box) && td::Visible(box)) td::Click(GetDlgItem(box, IDCANCEL));
  });
  td::SelectListRow(GetDlgItem(main, IDC_LOG_LIST), 0);
  td::ClickMenu(main, IDM_DIAL);
  EXPECT_EQ(BoxTexts(), Lines{"Could not dial - line not available."});
  EXPECT_EQ(modem->writes().size(), writes) << "nothing written: no dial, no hang-up";
  EXPECT_TRUE(dialInProgress);
  ASSERT_TRUE(test_support::RunUntilOnRealTime(
      [&] { return Count("RPLY: dial - hungup 4075551212 on line \"POTS\"") == 1; }, 20000));
  // The client's hang-up is the last write, so it still came after the Dial box was closed.
  EXPECT_EQ(modem->writes().back().bytes, "ATH0\r");
}

TEST_F(ClientJobsTest, ADialTheModemRefusesIsReportedAndFreesTheLine) {
  modem->replyToDial("NO DIALTONE", std::chrono::milliseconds(100));
  StartServing("ClientJobs=1\nClientDial=1\n");
  Ask("REQ: DIAL 4075551212&&WIRELESS&&POTS");
  // The failure is reported after the job's own answer has closed, so it is awaited as the newest
  // line.
  ASSERT_TRUE(test_support::RunUntilOnRealTime([&] { return Heard().back().starts_with("RPLY: "); }));
  EXPECT_EQ(Heard().back(), "RPLY: dial - dial failed, modem returned NO DIALTONE");
  EXPECT_FALSE(dialInProgress);
}

}  // namespace
