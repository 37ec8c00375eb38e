// The MQTT Settings dialog: a broker that is no host:port and a topic with a
// wildcard are refused, with the focus on the field; what is accepted is
// saved to the [MQTT] section.
#include "resources/resource_ids.h"
#include "settings/settings.h"
#include "tests/dialogs/dialog_test_support.h"

#include <gtest/gtest.h>

namespace td = testing_driver;

namespace {

// The dialog is opened once and stays up through the four refusals, so the accepted values at the
// end are typed over the last refused ones and show that a refusal does not block a later save.
TEST_F(SettingsDialogTest, MqttRefusesABadBrokerOrTopicAndSavesWhatIsGood) {
  Start();
  RunDialog("MqttSettingsBox", IDM_MQTT_SETTINGS, [&](HWND dialog) {
    EXPECT_EQ(td::Text(Item(dialog, IDC_MQTT_TOPIC)), "vantu");
    EXPECT_TRUE(td::Checked(Item(dialog, IDC_MQTT_DISCOVERY)));
    struct Case {
      const char* broker;
      const char* topic;
      // Control that must hold the focus after the refusal. Each row has one bad field, so "nas"
      // without a port passes as a broker where the topic is at fault.
      int focus;
    } refused[] = {{"nas:99999", "vantu", IDC_MQTT_BROKER},
                   {"my nas", "vantu", IDC_MQTT_BROKER},
                   {"nas", "home/#", IDC_MQTT_TOPIC},
                   {"nas", "", IDC_MQTT_TOPIC}};
    for (const Case& c : refused) {
      td::TypeText(Item(dialog, IDC_MQTT_BROKER), c.broker);
      td::TypeText(Item(dialog, IDC_MQTT_TOPIC), c.topic);
      // Cleared per row so that the count of 1 below is for this row alone.
      td::ClearMessageBoxesShown();
      td::AnswerMessageBox(IDOK);
      td::Click(Item(dialog, IDC_MQTT_SAVE));
      EXPECT_EQ(td::MessageBoxesShown().size(), 1u) << c.broker << " " << c.topic;
      EXPECT_EQ(td::ActiveModalDialog(), dialog);
      EXPECT_EQ(GetFocus(), Item(dialog, c.focus)) << c.broker << " " << c.topic;
    }
    td::TypeText(Item(dialog, IDC_MQTT_BROKER), "nas.lan:1884");
    td::TypeText(Item(dialog, IDC_MQTT_TOPIC), "home/phone");
    td::TypeText(Item(dialog, IDC_MQTT_PASSWORD_FILE), "/home/me/.mqtt-password");
    // Retain is ticked at first, so this one click turns it off and gives Retain=0; Discovery is
    // left alone and stays 1.
    td::Click(Item(dialog, IDC_MQTT_RETAIN));
    td::Click(Item(dialog, IDC_MQTT_SAVE));
  });
  EXPECT_EQ(std::string(Settings.MqttBroker), "nas.lan:1884");
  EXPECT_EQ(Settings.MqttRetain, 0);
  EXPECT_EQ(SectionLines("MQTT"),
            (std::vector<std::string>{"Broker=nas.lan:1884", "Topic=home/phone",
                                      "ClientId=", "User=", "PasswordFile=/home/me/.mqtt-password",
                                      "CAFile=", "Discovery=1", "Retain=0"}));
}

}  // namespace
