// Test Settings' call on the network, over real loopback sockets: it leaves
// Vantu marked as a test, and a Vantu taking calls from a server logs no
// call so marked.
#include "network/ncid_lines.h"
#include "resources/resource_ids.h"
#include "tests/app/loopback_peer.h"
#include "tests/app/monitor_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace td = testing_driver;

namespace {

// The port is chosen before Start because the same number goes into VANTU.INI and to the peer,
// which acts as Vantu's client in the first test and as its server in the second.
class NcidTestCallTest : public MonitorTest {
 protected:
  void SetUp() override {
    MonitorTest::SetUp();
    port = test_support::FreeLoopbackPort();
  }
  std::string Status() const { return GetDlgItemText(main, IDC_STATUS); }

  std::uint16_t port = 0;
  test_support::LoopbackPeer peer;
};

TEST_F(NcidTestCallTest, TheTestCallReachesTheClientsMarkedAsATest) {
  AddIni("[General Settings]\nIncomingBoxOn=0\n[Network Settings]\nServeCalls=1\nServePort=" +
         std::to_string(port));
  Start();
  ASSERT_TRUE(peer.Connect(port));
  ASSERT_TRUE(test_support::RunUntilOnRealTime([&] {
    return peer.Heard().find("300 ") != std::string::npos;
  })) << peer.Heard();
  // The answer is set up before the click, since the message box opens while the menu command is
  // still being handled.
  td::AnswerMessageBox(IDOK);
  td::ClickMenu(main, IDM_TEST_SETTINGS);
  ASSERT_TRUE(test_support::RunUntilOnRealTime([&] {
    return peer.Heard().find("CID: ") != std::string::npos;
  })) << peer.Heard();
  // Heard() keeps everything since the connection, so the text is cut at the call line and the
  // greeting cannot satisfy the check.
  const std::string call = peer.Heard().substr(peer.Heard().find("CID: "));
  EXPECT_NE(call.find("*MESG*" + std::string(network::kTestCallMesg) + "*"), std::string::npos) << call;
  EXPECT_EQ(Rows().size(), 1u) << "Vantu itself still logs its test call";
}

TEST_F(NcidTestCallTest, ACallMarkedAsATestIsNotLoggedFromTheServer) {
  // Listening starts before Vantu does, so its first attempt to connect finds the port open.
  ASSERT_TRUE(peer.Listen(port));
  AddIni("[General Settings]\nIncomingBoxOn=0\n[Network Settings]\nServerHost=127.0.0.1\nServerPort=" +
         std::to_string(port));
  Start();
  ASSERT_TRUE(test_support::RunUntilOnRealTime([&] { return peer.Accept(); }));
  network::NcidCall test{"04182026", "1926", "-", "5551234567", std::string(network::kTestCallMesg), "TEST"};
  network::NcidCall real{"04182026", "1930", "-", "5559876543", "NONE", "JONES MARY"};
  // The end-of-startup line goes ahead of the call, so the call arrives as a live one and not as
  // part of the startup.
  ASSERT_TRUE(peer.Send(std::string(network::kGreetingLine) + "\r\n" +
                        std::string(network::kEndOfStartupLine) + "\r\n" +
                        network::FormatCallLine("CID", test) + "\r\n"));
  // This status text proves the marked call was handled; an empty log alone could mean it had not
  // arrived yet.
  const std::string notLogged = "Test call from 127.0.0.1:" + std::to_string(port) + " - not logged";
  ASSERT_TRUE(test_support::RunUntilOnRealTime([&] { return Status() == notLogged; })) << Status();
  ASSERT_TRUE(peer.Send(network::FormatCallLine("CID", real) + "\r\n"));
  ASSERT_TRUE(test_support::RunUntilOnRealTime([&] { return !Rows().empty(); }));
  // Leaves time for a late row of the marked call to appear before the count.
  td::RunFor(500);
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_NE(Rows()[0].find("JONES MARY"), std::string::npos) << Rows()[0];
}

}  // namespace
