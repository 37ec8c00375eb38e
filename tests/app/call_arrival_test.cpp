// Calls that arrive while another call's Incoming Call box is open: each is
// announced when it arrives, and each gets its box and its row in turn.
#include "resources/resource_ids.h"
#include "tests/app/loopback_peer.h"
#include "tests/app/modem_fixture.h"
#include "tools/modem-sim/cid_message.h"

#include <gtest/gtest.h>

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

class CallArrivalTest : public ModemMonitorTest {
 protected:
  // Vantu serving its calls on a loopback port, with a client connected.
  void StartServing() {
    const std::uint16_t port = test_support::FreeLoopbackPort();
    AddIni("[General Settings]\nDisplayDelay=10\n[Network Settings]\nServeCalls=1\nServePort=" +
           std::to_string(port));
    Start();
    ASSERT_TRUE(client.Connect(port));
    ASSERT_TRUE(td::RunUntil([&] { return client.Heard().find("300 ") != std::string::npos; }, 5000))
        << client.Heard();
  }

  test_support::LoopbackPeer client;
};

// The clients (and the desktop, announced at the same point) hear of the
// second call while the first call's box is still open; the second box
// comes after the first and announces nothing again.
TEST_F(CallArrivalTest, ASecondCallIsAnnouncedWhileTheFirstCallsBoxIsOpen) {
  ASSERT_NO_FATAL_FAILURE(StartServing());
  bool secondHeardInFirstBox = false;
  std::string firstBoxName, secondBoxName;
  td::OnDialog("IncomingCallBox10", [&](HWND box) {
    firstBoxName = GetDlgItemText(box, IDC_CALL_NAME);
    modem->sendText(MdmfCall("0418 1930 5559876543 JONES MARY"));
    secondHeardInFirstBox =
        td::RunUntil([&] { return client.Heard().find("JONES MARY") != std::string::npos; }, 3000);
    EXPECT_TRUE(IsWindow(box)) << "the first box closed before the second call was announced";
    EXPECT_TRUE(Rows().empty());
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

}  // namespace
