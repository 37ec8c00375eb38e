/*
 * Registers the program's dialog templates, menu bar, accelerators and icon in one call, and does
 * nothing on later calls.
 */
#include "resources/resources.h"

#include "resources/resource_templates.h"

namespace resources {

void RegisterVantuResources() {
  static bool registered = false;
  if (registered) return;
  // Set before the work starts, so a nested call made during it returns at once instead of
  // registering everything twice.
  registered = true;
  RegisterDialogTemplate(kMainWindowTemplate);
  RegisterDialogTemplate(kAboutBoxTemplate);
  // The loop picks up whatever the array holds; a template outside it needs a line of its own
  // here.
  for (const DialogTemplate& tpl : kIncomingCallTemplates) RegisterDialogTemplate(tpl);
  RegisterDialogTemplate(kPageAbortTemplate);
  RegisterDialogTemplate(kDialBoxTemplate);
  RegisterDialogTemplate(kPhoneBookNameTemplate);
  RegisterDialogTemplate(kPhoneBookTemplate);
  RegisterDialogTemplate(kPhoneBookEntryTemplate);
  RegisterDialogTemplate(kImportColumnsTemplate);
  RegisterDialogTemplate(kScreeningSettingsTemplate);
  RegisterDialogTemplate(kGeneralSettingsTemplate);
  RegisterDialogTemplate(kModemSettingsTemplate);
  RegisterDialogTemplate(kPagingSettingsTemplate);
  RegisterDialogTemplate(kNetworkSettingsTemplate);
  RegisterDialogTemplate(kMqttSettingsTemplate);
  RegisterDialogTemplate(kProgramsSettingsTemplate);
  RegisterMenu(kVantuMenu);
  RegisterAccelerators(kVantuAccelerators);
  RegisterIcon("Vantu", ":/vantu/vantu.png");
}

}  // namespace resources
