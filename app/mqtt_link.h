// The main window's side of MQTT: every call published to the broker of the
// [MQTT] settings, with Home Assistant's discovery configs, and the broker's
// state on the status line's second part.
#pragma once

#include "platform/window.h"
#include "screening/screen_call.h"

#include <string>

namespace app {

// Connects as the settings say (after the log is read: today's calls are
// counted from it). Called again, it reconnects only when they changed.
void StartMqtt(HWND window);
// A clean exit: the broker hears "offline".
void StopMqtt();

// Publishes the call in CallRecord, as screening decided to show it; source
// is "modem" or the NCID server's address.
void PublishCallToMqtt(const std::string& source, const screening::ScreenDecision& decision);

// For the status line's second part; empty while there is no broker.
std::string MqttStatusText();

// Every global of the MQTT link as at start.
void ResetMqttLink();

}  // namespace app
