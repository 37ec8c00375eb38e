/*
 * Shows the MQTT settings in the dialog and takes them back as a whole. One table ties each text
 * control to its buffer in Settings, and both Open and Take walk it, so a text field added there
 * is filled, limited and stored without further code. Nothing is kept between messages: until Take
 * accepts the entries, they live only in the controls.
 */
#include "dialogs/mqtt_settings_dialog.h"

#include "dialogs/dialog_fields.h"
#include "dialogs/settings_buttons.h"
#include "mqtt/broker_address.h"
#include "resources/resource_ids.h"
#include "settings/setting_table.h"
#include "settings/settings.h"

#include <span>
#include <string>

using namespace dialogs;

namespace {

constexpr unsigned kHelpTopic = 700;

// Ties a control to a buffer it does not own; width is the buffer's full size, with the
// terminating zero.
struct TextField {
  int id;
  char* text;
  int width;
};

// The array's size is deduced from the reference, so width follows when a field in Settings is
// resized.
template <std::size_t N>
TextField Field(int id, char (&text)[N]) {
  return {id, text, static_cast<int>(N)};
}

std::span<const TextField> Fields() {
  static const TextField fields[] = {
      Field(IDC_MQTT_BROKER, Settings.MqttBroker),
      Field(IDC_MQTT_TOPIC, Settings.MqttTopic),
      Field(IDC_MQTT_CLIENT_ID, Settings.MqttClientId),
      Field(IDC_MQTT_USER, Settings.MqttUser),
      Field(IDC_MQTT_PASSWORD_FILE, Settings.MqttPasswordFile),
      Field(IDC_MQTT_CA_FILE, Settings.MqttCaFile),
  };
  return fields;
}

// Strips spaces only, not tabs. With " nas " first is 1 and the last non-space is at 3, so 3 - 1 +
// 1 = 3 characters are kept.
std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void Open(HWND dialog) {
  for (const TextField& field : Fields()) {
    Edit_LimitText(GetDlgItem(dialog, field.id), field.width - 1);
    SetDlgItemText(dialog, field.id, field.text);
  }
  CheckDlgButton(dialog, IDC_MQTT_DISCOVERY, Settings.MqttDiscovery != 0);
  CheckDlgButton(dialog, IDC_MQTT_RETAIN, Settings.MqttRetain != 0);
}

// The dialog's fields into Settings, or false, with the focus on the field
// to mend, when the broker is no host or host:port or the topic is no prefix.
bool Take(HWND dialog) {
  auto refuse = [dialog](int id, const char* text) {
    MessageBox(dialog, text, "MQTT Settings", MB_OK | MB_ICONEXCLAMATION);
    SetFocus(GetDlgItem(dialog, id));
    return false;
  };
  const std::string broker = Trimmed(GetDlgItemText(dialog, IDC_MQTT_BROKER));
  const std::string topic = Trimmed(GetDlgItemText(dialog, IDC_MQTT_TOPIC));
  // An empty broker is accepted; only a text that is there has to parse.
  if (!broker.empty() && !mqtt::ParseBroker(broker, false))
    return refuse(IDC_MQTT_BROKER,
                  "Enter the broker as a host name or address, or host:port, such as nas:1883.");
  // The test for empty must stay first, since front() and back() need at least one character.
  if (topic.empty() || topic.find_first_of("+#") != std::string::npos || topic.front() == '/' ||
      topic.back() == '/')
    return refuse(IDC_MQTT_TOPIC, "Enter the topics' prefix, such as vantu or home/phone, without + or #.");
  // Settings is written only from here on, after both checks, so a refused entry leaves it as it
  // was.
  for (const TextField& field : Fields())
    CopyFieldText(field.text, field.width, Trimmed(GetDlgItemText(dialog, field.id)));
  Settings.MqttDiscovery = IsDlgButtonChecked(dialog, IDC_MQTT_DISCOVERY) ? 1 : 0;
  Settings.MqttRetain = IsDlgButtonChecked(dialog, IDC_MQTT_RETAIN) ? 1 : 0;
  return true;
}

constexpr SettingsButtons kButtons{
    IDC_MQTT_SAVE, kHelpTopic, Take, [] { return settings::WriteSection(settings::kMqttSection); },
    nullptr,       1};

}  // namespace

LRESULT MQTTSETTINGSDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  return SettingsDialogMessage(dialog, message, wParam, Open, kButtons);
}
