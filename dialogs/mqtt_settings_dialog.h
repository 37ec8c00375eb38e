// The MQTT Settings dialog ("MqttSettingsBox"): the broker every call is
// published to, how to log in to it, and what is published. OK applies for
// this run, Save applies and writes the section "MQTT". The dialog ends with
// 1 when the settings were applied (the caller then reconnects), 0 when
// cancelled.
#pragma once

#include "platform/window.h"

LRESULT MQTTSETTINGSDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
