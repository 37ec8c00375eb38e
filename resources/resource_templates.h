// The resource tables themselves, for registration and for tests that check
// what a template holds.
#pragma once

#include "platform/window.h"

namespace resources {

extern const DialogTemplate kMainWindowTemplate;
extern const DialogTemplate kAboutBoxTemplate;
extern const DialogTemplate kIncomingCallTemplates[9];
inline constexpr int kCallDetailsBand = 12;  // dialog units at the foot of a box
extern const DialogTemplate kPageAbortTemplate;
extern const DialogTemplate kDialBoxTemplate;
extern const DialogTemplate kGeneralSettingsTemplate;
extern const DialogTemplate kModemSettingsTemplate;
extern const DialogTemplate kPagingSettingsTemplate;
extern const DialogTemplate kNetworkSettingsTemplate;
extern const DialogTemplate kMqttSettingsTemplate;
extern const DialogTemplate kScreeningSettingsTemplate;
extern const DialogTemplate kProgramsSettingsTemplate;
extern const DialogTemplate kPhoneBookNameTemplate;
extern const DialogTemplate kPhoneBookTemplate;
extern const DialogTemplate kPhoneBookEntryTemplate;
extern const DialogTemplate kImportColumnsTemplate;
extern const MenuBarTemplate kVantuMenu;
// What a right click on a call row offers.
extern const MenuItemTemplate kCallRowMenu[5];
extern const AcceleratorTable kVantuAccelerators;

}  // namespace resources
