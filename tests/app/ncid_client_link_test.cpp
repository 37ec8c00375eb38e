// Vantu taking calls from an NCID server written here from NCID's protocol,
// while serving its own calls to a client: a call the server hung up, the
// server's messages and rings, its log after a reconnect, and what Vantu says
// of itself at connect.
#include "network/ncid_lines.h"
#include "resources/resource_ids.h"
#include "tests/app/loopback_peer.h"
#include "tests/app/monitor_fixture.h"
#include "version/vantu_version.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace td = testing_driver;

namespace {

constexpr const char* kSpam =
    "HUP: *DATE*04182026*TIME*1926*LINE*POTS*NMBR*5551234567*MESG*NONE*NAME*SPAM LINE*";
constexpr const char* kSpamRow = "04/18/26\t  7:26 pm\t555-123-4567\tSPAM LINE";
constexpr const char* kSpamHungUpRow = "     Hung up by the server 555-123-4567.";

std::size_t Count(const std::vector<std::string>& rows, const std::string& row) {
  return static_cast<std::size_t>(std::count(rows.begin(), rows.end(), row));
}

class NcidClientLinkTest : public MonitorTest {
 protected:
  // Vantu serving on one loopback port, a client connected to it, and taking
  // calls from the test server on another, which has accepted it.
  void Start() {
    const std::uint16_t servePort = test_support::FreeLoopbackPort();
    serverPort_ = test_support::FreeLoopbackPort();
    ASSERT_TRUE(server.Listen(serverPort_));
    AddIni("[General Settings]\nDisplayDelay=10\n[Network Settings]\nServeCalls=1\nServePort=" +
           std::to_string(servePort) + "\nServerHost=127.0.0.1\nServerPort=" + std::to_string(serverPort_));
    MonitorTest::Start();
    ASSERT_TRUE(client.Connect(servePort));
    ASSERT_TRUE(test_support::RunUntilOnRealTime([&] {
      return client.Heard().find("300 ") != std::string::npos;
    })) << client.Heard();
    ASSERT_TRUE(test_support::RunUntilOnRealTime([&] { return server.Accept(); }));
    ASSERT_TRUE(
        test_support::RunUntilOnRealTime([&] { return server.Heard().find("\r\n") != std::string::npos; }));
  }

  // The server's startup as NCID's server sends it, with log (its lines).
  void Greet(const std::vector<std::string>& log) {
    std::string lines = "200 Server: ncidd (NCID) 1.6\r\n210 API 1.5 Feature Set 1 2 3 4\r\n";
    for (const std::string& line : log) lines += line + "\r\n";
    lines += log.empty() ? "252 Call log empty\r\n" : "250 End of call log\r\n";
    lines += "OPT: hangup-1\r\n300 End of connection startup\r\n";
    ASSERT_TRUE(server.Send(lines));
    td::RunFor(200);
  }

  // The server goes away and Vantu connects again.
  void Reconnect() {
    server.Close();
    const std::size_t heard = server.Heard().size();
    ASSERT_TRUE(test_support::RunUntilOnRealTime([&] { return server.Accept(); }, 10000));
    ASSERT_TRUE(test_support::RunUntilOnRealTime([&] { return server.Heard().size() > heard; }));
  }

  std::string Status() const { return GetDlgItemText(main, IDC_STATUS); }

  test_support::LoopbackPeer client;  // of Vantu's own server
  test_support::LoopbackPeer server;  // the NCID server Vantu takes calls from

 private:
  std::uint16_t serverPort_ = 0;
};

// Vantu names itself at once; with nothing in its log it could recover
// calls after, it asks for no log.
TEST_F(NcidClientLinkTest, AdvertisesItselfAndAsksForNoLogWithNothingToRecover) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(test_support::RunUntilOnRealTime(
      [&] { return server.Heard().find("HELLO: CMD: no_log\r\n") != std::string::npos; }));
  const std::string hello = server.Heard();
  EXPECT_TRUE(hello.starts_with("HELLO: IDENT: client vantu " VANTU_VERSION " ")) << hello;
  EXPECT_LT(hello.find("IDENT"), hello.find("no_log")) << hello;
}

// A call row in the log: the server's log may hold calls after it, so it is asked for.
TEST_F(NcidClientLinkTest, AsksForTheLogWhenACallCouldHaveBeenMissed) {
  WriteBytes(DataFile("DEFAULT.LOG"), "04/17/26\t  9:00 am\t555-765-4321\tYESTERDAY\n");
  AddIni("[General Settings]\nAutoSaveLog=1\n");
  ASSERT_NO_FATAL_FAILURE(Start());
  td::RunFor(300);
  const std::string hello = server.Heard();
  EXPECT_TRUE(hello.starts_with("HELLO: IDENT: client vantu " VANTU_VERSION " ")) << hello;
  EXPECT_EQ(hello.find("no_log"), std::string::npos) << hello;
}

// A call the server hung up is logged once with the row that says so, and
// shown, but never announced as ringing: no box; Vantu's clients hear it as
// a hung-up call. Its HUPLOG: copy at the next connect adds nothing.
TEST_F(NcidClientLinkTest, ACallTheServerHungUpIsLoggedOnceAndNeverRings) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(Greet({}));
  ASSERT_TRUE(server.Send(std::string(kSpam) + "\r\n"));
  ASSERT_TRUE(test_support::RunUntilOnRealTime([&] { return Rows().size() == 2; })) << Rows().size();
  EXPECT_EQ(Rows(), (std::vector<std::string>{kSpamRow, kSpamHungUpRow}));
  EXPECT_EQ(Status(), "Hung up by the server 555-123-4567.");
  EXPECT_TRUE(td::DialogsOpened().empty()) << td::DialogsOpened().front();
  ASSERT_TRUE(
      test_support::RunUntilOnRealTime([&] { return client.Heard().find("HUP: ") != std::string::npos; }));
  EXPECT_NE(client.Heard().find("*LINE*POTS*NMBR*5551234567*MESG*NONE*NAME*SPAM LINE*"), std::string::npos)
      << client.Heard();
  EXPECT_EQ(client.Heard().find("CID: "), std::string::npos) << client.Heard();

  ASSERT_NO_FATAL_FAILURE(Reconnect());
  std::string logged = kSpam;
  logged.replace(0, 4, "HUPLOG:");
  ASSERT_NO_FATAL_FAILURE(Greet({logged}));
  td::RunFor(500);
  EXPECT_EQ(Rows(), (std::vector<std::string>{kSpamRow, kSpamHungUpRow}));
}

// A server's call is logged with its whole name and the 1 it kept, and goes on
// to Vantu's clients as the server sent it, line and message too.
TEST_F(NcidClientLinkTest, AServersCallKeepsItsWholeNameAndNumberAndGoesOnUnchanged) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(Greet({}));
  const std::string fields =
      "*DATE*04182026*TIME*1930*LINE*HOME*NMBR*15551234567*MESG*4D455353414745*"
      "NAME*Dr. Maximilian Fitzgerald-Worthington*";
  std::string boxName;
  td::OnDialog("IncomingCallBox10", [&](HWND box) {
    boxName = GetDlgItemText(box, IDC_CALL_NAME);
    td::PressKey(box, VK_ESCAPE);
  });
  ASSERT_TRUE(server.Send("CID: " + fields + "\r\n"));
  ASSERT_TRUE(test_support::RunUntilOnRealTime([&] { return Rows().size() == 1; }));
  EXPECT_EQ(Rows()[0],
            "04/18/26	  7:30 pm	1-555-123-4567	Dr. Maximilian "
            "Fitzgerald-Worthington");
  EXPECT_EQ(boxName, "Dr. Maximilian Fitzgerald-Worthington");
  ASSERT_TRUE(
      test_support::RunUntilOnRealTime([&] { return client.Heard().find("CID: ") != std::string::npos; }));
  const std::string heard = client.Heard().substr(client.Heard().find("CID: "));
  EXPECT_EQ(heard.substr(0, heard.find("\r\n")), "CID: " + fields);
}

// Calls, hung-up calls and messages the server logged while Vantu was away
// come in at the reconnect, each once; the same log sent again adds nothing.
TEST_F(NcidClientLinkTest, TheServersLogAfterAReconnectAddsEachMissedRowOnce) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const std::string first = "CIDLOG: *DATE*04182026*TIME*0900*LINE*-*NMBR*5550001111*MESG*NONE*NAME*FIRST*";
  ASSERT_NO_FATAL_FAILURE(Greet({}));
  ASSERT_TRUE(server.Send("MSG: Food Ready ***DATE*04182026*TIME*0905*NAME*-*NMBR*-*LINE*-*MTYPE*-*\r\n"));
  ASSERT_TRUE(test_support::RunUntilOnRealTime([&] { return Rows().size() == 1; }));
  const std::string food = Rows()[0];
  EXPECT_TRUE(food.starts_with("     Message from 127.0.0.1:")) << food;
  EXPECT_TRUE(food.ends_with(": Food Ready")) << food;

  ASSERT_NO_FATAL_FAILURE(Reconnect());
  const std::vector<std::string> log = {
      first,
      "MSGLOG: Food Ready ***DATE*04182026*TIME*0905*NAME*NO NAME*NMBR*NO-NUMBER*LINE*NO-LINE*MTYPE*-*",
      "HUPLOG: *DATE*04182026*TIME*1000*LINE*-*NMBR*8005551212*MESG*NONE*NAME*ROBOT*",
      "MSGLOG: Door open ***DATE*04182026*TIME*1001*NAME*NO NAME*NMBR*NO-NUMBER*LINE*NO-LINE*MTYPE*-*",
      "CIDLOG: *DATE*04182026*TIME*1002*LINE*-*NMBR*5552223333*MESG*NONE*NAME*LAST*",
  };
  ASSERT_NO_FATAL_FAILURE(Greet(log));
  ASSERT_TRUE(test_support::RunUntilOnRealTime([&] { return Rows().size() == 5; })) << Rows().size();
  td::RunFor(300);
  std::vector<std::string> after = Rows();
  EXPECT_EQ(Count(after, food), 1u);
  EXPECT_EQ(Count(after, "04/18/26\t10:00 am\t800-555-1212\tROBOT"), 1u);
  EXPECT_EQ(Count(after, "     Hung up by the server 800-555-1212."), 1u);
  ASSERT_EQ(after.size(), 5u);
  EXPECT_TRUE(after[3].ends_with(": Door open")) << after[3];
  EXPECT_EQ(after[4], "04/18/26\t10:02 am\t555-222-3333\tLAST");
  EXPECT_EQ(Count(after, "04/18/26\t  9:00 am\t555-000-1111\tFIRST"), 0u) << "before the last known row";

  ASSERT_NO_FATAL_FAILURE(Reconnect());
  ASSERT_NO_FATAL_FAILURE(Greet(log));
  td::RunFor(500);
  EXPECT_EQ(Rows(), after);
}

// The server's rings go the way of the modem's: Vantu's own clients hear each
// one, in its place beside the call it came with, then how the ringing
// ended, as the server said.
TEST_F(NcidClientLinkTest, TheServersRingsReachVantusClients) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(Greet({}));
  ASSERT_TRUE(
      server.Send("CIDINFO: *LINE*POTS*RING*1*TIME*16:20:05*\r\n"
                  "CID: *DATE*04182026*TIME*1620*LINE*POTS*NMBR*5552223333*MESG*NONE*NAME*RINGER*\r\n"
                  "CIDINFO: *LINE*POTS*RING*2*TIME*16:20:11*\r\n"));
  ASSERT_TRUE(test_support::RunUntilOnRealTime([&] {
    return client.Heard().find("*RING*2*") != std::string::npos;
  })) << client.Heard();
  // Until the server says the ringing ended, Vantu says nothing of its own.
  td::RunFor(10000);
  EXPECT_EQ(client.Heard().find("*RING*0*"), std::string::npos) << client.Heard();
  ASSERT_TRUE(server.Send("CIDINFO: *LINE*POTS*RING*-1*TIME*16:20:15*\r\n"));
  ASSERT_TRUE(test_support::RunUntilOnRealTime([&] {
    return client.Heard().find("*RING*-1*") != std::string::npos;
  })) << client.Heard();
  const std::string heard = client.Heard();
  EXPECT_LT(heard.find("CIDINFO: *LINE*POTS*RING*1*"), heard.find("CID: *DATE*04182026")) << heard;
  EXPECT_LT(heard.find("CID: *DATE*04182026"), heard.find("CIDINFO: *LINE*POTS*RING*2*")) << heard;
  EXPECT_LT(heard.find("CIDINFO: *LINE*POTS*RING*2*"), heard.find("CIDINFO: *LINE*POTS*RING*-1*")) << heard;
  td::RunFor(10000);
  EXPECT_EQ(client.Heard().find("*RING*0*"), std::string::npos) << client.Heard();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"04/18/26\t  4:20 pm\t555-222-3333\tRINGER"}));
}

}  // namespace
