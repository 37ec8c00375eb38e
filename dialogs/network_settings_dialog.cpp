/*
 * Shows the network settings, both for serving calls and for taking them from a server, and takes
 * them back as a whole. Open copies Settings into the controls; Take reads the controls into
 * locals, checks them and only then writes Settings. The shared dialog code gets both functions
 * and decides when they run, so no working copy is kept here.
 */
#include "dialogs/network_settings_dialog.h"

#include "dialogs/dialog_fields.h"
#include "dialogs/settings_buttons.h"
#include "network/ncid_client.h"
#include "resources/resource_ids.h"
#include "settings/setting_table.h"
#include "settings/settings.h"

#include <string>

using namespace dialogs;

namespace {

constexpr unsigned kHelpTopic = 600;

void Open(HWND dialog) {
  const SettingsRecord& n = Settings;
  CheckDlgButton(dialog, IDC_SERVE_CALLS, n.ServeCalls != 0);
  Edit_LimitText(GetDlgItem(dialog, IDC_SERVE_ADDRESS), sizeof n.ServeAddress - 1);
  SetDlgItemText(dialog, IDC_SERVE_ADDRESS, n.ServeAddress);
  // Five digits are enough for the highest port, 65535.
  Edit_LimitText(GetDlgItem(dialog, IDC_SERVE_PORT), 5);
  SetDlgItemUInt(dialog, IDC_SERVE_PORT, n.ServePort);
  CheckDlgButton(dialog, IDC_CLIENT_JOBS, n.ClientJobs != 0);
  CheckDlgButton(dialog, IDC_CLIENT_DIAL, n.ClientDial != 0);
  Edit_LimitText(GetDlgItem(dialog, IDC_SERVER_HOST), sizeof n.ServerHost - 1);
  SetDlgItemText(dialog, IDC_SERVER_HOST, n.ServerHost);
  Edit_LimitText(GetDlgItem(dialog, IDC_SERVER_PORT), 5);
  SetDlgItemUInt(dialog, IDC_SERVER_PORT, n.ServerPort);
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The dialog's fields into Settings, or false, with the focus on the
// field to mend, when a port is no port from 1 to 65535, serving has no
// address, or the server to take calls from is no host name or address.
bool Take(HWND dialog) {
  const unsigned servePort = GetDlgItemUInt(dialog, IDC_SERVE_PORT);
  const unsigned serverPort = GetDlgItemUInt(dialog, IDC_SERVER_PORT);
  const std::string address = Trimmed(GetDlgItemText(dialog, IDC_SERVE_ADDRESS));
  const bool serve = IsDlgButtonChecked(dialog, IDC_SERVE_CALLS);
  const std::string host = Trimmed(GetDlgItemText(dialog, IDC_SERVER_HOST));
  // Returns false so that a check can report, move the focus and leave Take in one statement; the
  // first failing check is thus the only one reported.
  auto refuse = [dialog](int id, const std::string& text) {
    MessageBox(dialog, text, "Network Settings", MB_OK | MB_ICONEXCLAMATION);
    SetFocus(GetDlgItem(dialog, id));
    return false;
  };
  if (servePort == 0) return refuse(IDC_SERVE_PORT, "Enter a port from 1 to 65535.");
  if (serverPort == 0) return refuse(IDC_SERVER_PORT, "Enter a port from 1 to 65535.");
  // The address matters only while serving; with the box unchecked an empty one passes.
  if (serve && address.empty())
    return refuse(IDC_SERVE_ADDRESS, "Enter the address to serve calls on, such as 127.0.0.1.");
  // An empty host is valid and skips the check.
  if (!host.empty() && !network::IsHostNameOrAddress(host))
    return refuse(IDC_SERVER_HOST,
                  network::NotAServerText(host) + " Enter a host name or an IP address, or leave it empty.");
  // No return false follows this point, so Settings takes either all of the entries or none.
  SettingsRecord& n = Settings;
  n.ServeCalls = serve ? 1 : 0;
  // Reached with an empty address only when serving is off; the loopback address is stored then,
  // so the field is filled when the dialog next opens.
  CopyFieldText(n.ServeAddress, address.empty() ? std::string("127.0.0.1") : address);
  // The field is a signed 16-bit one, so a port above 32767 is stored as a negative number: 40000
  // becomes 40000 - 65536 = -25536. Code that uses it has to go back through an unsigned 16-bit
  // type.
  n.ServePort = static_cast<std::int16_t>(servePort);
  n.ClientJobs = IsDlgButtonChecked(dialog, IDC_CLIENT_JOBS) ? 1 : 0;
  n.ClientDial = IsDlgButtonChecked(dialog, IDC_CLIENT_DIAL) ? 1 : 0;
  CopyFieldText(n.ServerHost, host);
  n.ServerPort = static_cast<std::int16_t>(serverPort);
  return true;
}

constexpr SettingsButtons kButtons{
    IDC_NETWORK_SAVE, kHelpTopic, Take, [] { return settings::WriteSection(settings::kNetworkSection); },
    nullptr,          1};

}  // namespace

LRESULT NETWORKSETTINGSDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  return SettingsDialogMessage(dialog, message, wParam, Open, kButtons);
}
