// Calls that arrive while another call's Incoming Call box is open: each is
// announced when it arrives, and each gets its box and its row in turn.
#include "app/held_requests.h"
#include "network/ncid_lines.h"
#include "resources/resource_ids.h"
#include "tests/app/loopback_peer.h"
#include "tests/app/modem_fixture.h"
#include "tools/modem-sim/cid_message.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace td = testing_driver;
using Lines = std::vector<std::string>;

namespace {

std::string MdmfCall(const char* callText) {
  std::string why;
  const auto call = modemsim::ParseCall(callText, &why);
  EXPECT_TRUE(call.has_value()) << why;
  return modemsim::CallOutput(modemsim::HexText(modemsim::BuildMdmf(*call)));
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// Where the second call comes from: the modem, or the NCID server this Vantu
// also takes calls from.
enum class Source { Modem, Server };

void PrintTo(Source source, std::ostream* os) { *os << (source == Source::Modem ? "Modem" : "Server"); }

class CallArrivalTest : public ModemMonitorTest, public testing::WithParamInterface<Source> {
 protected:
  // Vantu serving its calls on a loopback port, with a client connected,
  // and taking calls from a server on another.
  void StartServingAndTaking() {
    const std::uint16_t servePort = test_support::FreeLoopbackPort();
    const std::uint16_t serverPort = test_support::FreeLoopbackPort();
    ASSERT_TRUE(server.Listen(serverPort));
    AddIni("[General Settings]\nDisplayDelay=10\n[Network Settings]\nServeCalls=1\nServePort=" +
           std::to_string(servePort) + "\nServerHost=127.0.0.1\nServerPort=" + std::to_string(serverPort));
    Start();
    ASSERT_TRUE(client.Connect(servePort));
    ASSERT_TRUE(test_support::RunUntilOnRealTime([&] {
      return client.Heard().find("300 ") != std::string::npos;
    })) << client.Heard();
    ASSERT_TRUE(test_support::RunUntilOnRealTime([&] { return server.Accept(); }));
    ASSERT_TRUE(server.Send(std::string(network::kGreetingLine) + "\r\n" +
                            std::string(network::kEndOfStartupLine) + "\r\n"));
    td::RunFor(100);
  }

  void SendSecondCall() {
    if (GetParam() == Source::Modem) {
      modem->sendText(MdmfCall("0418 1930 5559876543 JONES MARY"));
    } else {
      const network::NcidCall call{"04182026", "1930", "-", "5559876543", "NONE", "JONES MARY"};
      ASSERT_TRUE(server.Send(network::FormatCallLine("CID", call) + "\r\n"));
    }
  }

  test_support::LoopbackPeer client;
  test_support::LoopbackPeer server;
};

// The clients (and the desktop, announced at the same point) hear of the
// second call while the first call's box is still open; the second box
// comes after the first and announces nothing again.
TEST_P(CallArrivalTest, ASecondCallIsAnnouncedWhileTheFirstCallsBoxIsOpen) {
  ASSERT_NO_FATAL_FAILURE(StartServingAndTaking());
  bool secondHeardInFirstBox = false;
  std::string firstBoxName, secondBoxName;
  td::OnDialog("IncomingCallBox10", [&](HWND box) {
    firstBoxName = GetDlgItemText(box, IDC_CALL_NAME);
    SendSecondCall();
    secondHeardInFirstBox =
        td::RunUntil([&] { return client.Heard().find("JONES MARY") != std::string::npos; }, 3000);
    EXPECT_TRUE(IsWindow(box)) << "the first box closed before the second call was announced";
    EXPECT_TRUE(Rows().empty());
    const std::vector<std::string> tray = app::RecentCallRows(main, 5);  // newest first
    EXPECT_EQ(tray.size(), 2u);
    EXPECT_NE(tray.at(0).find("JONES MARY"), std::string::npos) << tray.at(0);
    td::OnDialog("IncomingCallBox10", [&](HWND second) {
      secondBoxName = GetDlgItemText(second, IDC_CALL_NAME);
      td::PressKey(second, VK_ESCAPE);
    });
    td::PressKey(box, VK_ESCAPE);
  });
  modem->sendText(MdmfCall("0418 1926 5551234567 SMITH JOHN"));
  ASSERT_TRUE(td::RunUntil([&] { return Rows().size() == 2; }, 60000)) << Rows().size();
  EXPECT_TRUE(secondHeardInFirstBox) << client.Heard();
  EXPECT_EQ(firstBoxName, "SMITH JOHN");
  EXPECT_EQ(secondBoxName, "JONES MARY");
  EXPECT_NE(Rows()[0].find("SMITH JOHN"), std::string::npos) << Rows()[0];
  EXPECT_NE(Rows()[1].find("JONES MARY"), std::string::npos) << Rows()[1];
  td::RunFor(1000);
  EXPECT_EQ(Count(client.Heard(), "CID: "), 2u) << client.Heard();
}

// "Dial back" on the second call's notification while the first call's box
// is open: that box closes, the second call is logged without keeping the
// dial waiting for a box of its own, and the second call is dialed.
TEST_P(CallArrivalTest, DialBackOfAWaitingCallLogsBothThenDialsIt) {
  ASSERT_NO_FATAL_FAILURE(StartServingAndTaking());
  std::optional<std::string> dialed;
  td::OnDialog("DialBox", [&](HWND box) {
    dialed = Rows().at(static_cast<std::size_t>(SelectedRow()));
    td::PressKey(box, VK_ESCAPE);
  });
  td::OnDialog("IncomingCallBox10", [&](HWND) {
    SendSecondCall();
    ASSERT_TRUE(td::RunUntil([&] { return app::RecentCallRows(main, 5).size() == 2; }, 3000));
    app::RequestDialBack(main, app::RecentCallRows(main, 1).at(0));
  });
  modem->sendText(MdmfCall("0418 1926 5551234567 SMITH JOHN"));
  ASSERT_TRUE(td::RunUntil([&] { return dialed.has_value(); }, 5000)) << "no Dial box within 5 s";
  EXPECT_NE(dialed->find("JONES MARY"), std::string::npos) << *dialed;
  EXPECT_EQ(td::DialogsOpened(), (Lines{"IncomingCallBox10", "DialBox"}));
  ASSERT_EQ(Rows().size(), 2u);
}

// A stop while the first box is open and the second call waits for it:
// both calls are logged and saved.
TEST_P(CallArrivalTest, AStopWhileASecondCallWaitsKeepsBothCalls) {
  ASSERT_NO_FATAL_FAILURE(StartServingAndTaking());
  td::OnDialog("IncomingCallBox10", [&](HWND) {
    SendSecondCall();
    ASSERT_TRUE(td::RunUntil([&] { return client.Heard().find("JONES MARY") != std::string::npos; }, 3000));
    RequestStop();
  });
  modem->sendText(MdmfCall("0418 1926 5551234567 SMITH JOHN"));
  ASSERT_TRUE(td::RunUntil([&] { return td::QuitCode().has_value(); }, 60000));
  EXPECT_FALSE(IsWindow(main));
  const std::string log = ReadBytes(DataFile("DEFAULT.LOG"));
  EXPECT_NE(log.find("SMITH JOHN"), std::string::npos) << log;
  EXPECT_NE(log.find("JONES MARY"), std::string::npos) << log;
  EXPECT_LT(log.find("SMITH JOHN"), log.find("JONES MARY")) << log;
}

INSTANTIATE_TEST_SUITE_P(FromEachSource, CallArrivalTest, testing::Values(Source::Modem, Source::Server),
                         [](const auto& info) { return info.param == Source::Modem ? "Modem" : "Server"; });

}  // namespace
