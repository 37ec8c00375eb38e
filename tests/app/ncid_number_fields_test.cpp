// The calls the real program serves carry what is known of their numbers,
// as NCID's later servers send it, on a line of the country set.
#include "tests/app/loopback_peer.h"
#include "tests/app/monitor_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class NcidNumberFieldsTest : public MonitorTest {};

TEST_F(NcidNumberFieldsTest, TheLogsCallsCarryTheirNumbersFields) {
  const std::uint16_t port = test_support::FreeLoopbackPort();
  AddIni("[General Settings]\nCountry=GB\n[Network Settings]\nServeCalls=1\nServePort=" +
         std::to_string(port));
  Start();
  AddLogRows({"04/18/26\t 7:26 pm\t020 7946 0123\tSMITH JOHN", "04/18/26\t 7:30 pm\tPRIVATE\tPRIVATE"});
  test_support::LoopbackPeer peer;
  ASSERT_TRUE(peer.Connect(port));
  ASSERT_TRUE(test_support::RunUntilOnRealTime([&] {
    return peer.Heard().find("300 End of connection startup") != std::string::npos;
  })) << peer.Heard();
  const std::string& heard = peer.Heard();
  EXPECT_NE(heard.find("*MESG*NONE*FNMBR*020 7946 0123*NTYPE*FIX*CTRY*GB*LOCA*London*NAME*SMITH JOHN*"),
            std::string::npos)
      << heard;
  // A number that is none has no such fields.
  EXPECT_NE(heard.find("*NMBR*PRIVATE*MESG*NONE*NAME*PRIVATE*"), std::string::npos) << heard;
}

}  // namespace
