#include "dialogs/modem_settings_dialog.h"

#include "dialogs/dialog_fields.h"
#include "dialogs/modem_ports.h"
#include "resources/resource_ids.h"
#include "serial/device_list.h"
#include "serial/init_answer.h"
#include "serial/modem_control.h"
#include "serial/port_names.h"
#include "serial/port_presence.h"
#include "serial/shared_line.h"
#include "settings/fixed_text.h"
#include "settings/setting_table.h"
#include "settings/settings.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace dialogs;

namespace {

constexpr unsigned kHelpTopic = 300;
// While the modem's answer to "Reinitialize Modem" is awaited, the dialog
// reads the port itself (the main loop does not run under it).
constexpr UINT kAnswerTimer = 1;
constexpr UINT kAnswerPollMs = 250;
constexpr const char* kSpeeds[] = {"300",   "1200",  "2400",  "4800",  "9600",
                                   "14400", "19200", "38400", "57600", "115200"};
// None: no modem, for a Vantu that takes its calls only from an NCID server.
constexpr const char* kPorts[] = {"COM1", "COM2", "COM3", "COM4", "COM5",
                                  "COM6", "COM7", "COM8", "COM9", serial::kNoPort};
constexpr const char* kSecondaryPorts[] = {
    serial::kSameAsPrimary, "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "COM9"};

// Filled from Settings each time the dialog opens; Settings is not touched
// before OK.
ModemChoices PendingModemSettings{};
bool primaryChanged = false;
bool secondaryChanged = false;

// Selects the entry that is the stored text in any letter case; a port's
// name is matched as the ports are opened, so the list shows the port that
// is used. A text that is no entry (a hand-edited file) selects nothing
// rather than a look-alike: the list never shows a value other than the one
// OK writes back.
void FillList(HWND dialog, int id, const char* const* entries, std::size_t count, const char* stored) {
  HWND list = GetDlgItem(dialog, id);
  int selected = -1;
  for (std::size_t i = 0; i < count; ++i) {
    const int index = ComboBox_AddString(list, entries[i]);
    if (serial::SamePortName(entries[i], stored)) selected = index;
  }
  ComboBox_SetCurSel(list, selected);
}

// A value outside the group's values checks no button and is kept.
void CheckChoice(HWND dialog, int firstId, int lastId, int firstValue, int value) {
  const int id = firstId + value - firstValue;
  CheckRadioButton(dialog, firstId, lastId, id >= firstId && id <= lastId ? id : 0);
}

// The device chosen for each port name while the dialog is open (COM1 at
// index 1 to COM9 at 9), and the names whose device the user picked: OK
// writes those to [Serial Devices] before it reopens the ports.
std::string pendingDevices[10];
std::string openedDevices[10];  // what each name opened when the dialog opened
bool deviceChosen[10] = {};
// The serial devices present, listed once when the dialog opens.
std::vector<serial::SerialDevice> presentDevices;

// What the system says of the device at path, and whether it can be opened.
std::string DeviceLine(const std::string& path) {
  std::string line;
  for (const serial::SerialDevice& device : presentDevices) {
    if (device.path != path) continue;
    line = device.description;
    const bool kernelPath =
        path.size() >= device.kernelName.size() &&
        path.compare(path.size() - device.kernelName.size(), std::string::npos, device.kernelName) == 0;
    if (!kernelPath) line += (line.empty() ? "" : ", ") + device.kernelName;
  }
  const std::string problem = serial::DeviceProblem(path);
  if (problem == "no permission")
    line += (line.empty() ? "" : " ") + std::string("(no permission: join the dialout group)");
  else if (!problem.empty()) {
    if (!line.empty()) line += ' ';
    line += '(';
    line += problem;
    line += ')';
  }
  std::string shown;  // a maker's "&" is no mnemonic
  for (const char c : line) shown += c == '&' ? std::string("&&") : std::string(1, c);
  return shown;
}

// Lists the devices for a port name with the chosen one selected: the
// device the name opened when the dialog opened comes first when it is not
// among those present (a device unplugged, a pty), so it can be chosen
// again. A name that is no COM port has no device to choose.
void FillDeviceList(HWND dialog, int listId, int lineId, const char* portName, bool enabled) {
  HWND list = GetDlgItem(dialog, listId);
  ComboBox_ResetContent(list);
  const int n = serial::PortNumber(portName);
  EnableWindow(list, enabled && n != 0);
  if (n == 0) {
    SetDlgItemText(dialog, lineId, "");
    return;
  }
  const std::string& current = pendingDevices[n];
  const std::string& opened = openedDevices[n];
  const bool present = std::any_of(presentDevices.begin(), presentDevices.end(),
                                   [&](const serial::SerialDevice& d) { return d.path == opened; });
  int selected = 0;
  if (!present) ComboBox_AddString(list, opened);
  for (const serial::SerialDevice& device : presentDevices) {
    const int index = ComboBox_AddString(list, device.path);
    if (device.path == current) selected = index;
  }
  ComboBox_SetCurSel(list, selected);
  SetDlgItemText(dialog, lineId, DeviceLine(current));
}

// The secondary list follows the primary's while the two share a port.
void ShowDevices(HWND dialog) {
  const ModemChoices& p = PendingModemSettings;
  FillDeviceList(dialog, IDC_PRIMARY_DEVICE_LIST, IDC_PRIMARY_DEVICE, p.ComPort, true);
  const bool shares = serial::SharesPrimary(p.SecondComPort, p.ComPort);
  FillDeviceList(dialog, IDC_SECONDARY_DEVICE_LIST, IDC_SECONDARY_DEVICE,
                 shares ? p.ComPort : p.SecondComPort, !shares);
}

void OpenDevices(HWND dialog) {
  presentDevices = serial::ListPresentSerialDevices();
  for (int n = 1; n <= 9; ++n) {
    const std::string name = "COM" + std::to_string(n);
    openedDevices[n] = serial::DevicePathFor(name.c_str()).value_or("");
    pendingDevices[n] = openedDevices[n];
    deviceChosen[n] = false;
  }
  ShowDevices(dialog);
}

// The device picked for the port name the list stands for; the port is
// opened anew on OK.
void TakeDevice(HWND dialog, int listId, const char* portName, bool& portChanged) {
  const int n = serial::PortNumber(portName);
  HWND list = GetDlgItem(dialog, listId);
  const int index = ComboBox_GetCurSel(list);
  if (n == 0 || index < 0) return;
  pendingDevices[n] = ComboBox_GetLBText(list, index);
  deviceChosen[n] = true;
  portChanged = true;
  ShowDevices(dialog);
}

bool WriteChosenDevices() {
  bool written = true;
  for (int n = 1; n <= 9; ++n)
    if (deviceChosen[n]) written &= serial::SetDevicePathFor(n, pendingDevices[n]);
  return written;
}

void ShowModemAnswer(HWND dialog) {
  // The answer on lines of its own: "Last answer:" before it would break it
  // in the middle of the init string.
  SetDlgItemText(dialog, IDC_MODEM_ANSWER, "Last answer:\n" + serial::LastInitAnswerText());
}

// The default init string and its fallbacks; the one in the field, if any,
// is selected.
void FillInitChoices(HWND dialog, const char* initString) {
  HWND list = GetDlgItem(dialog, IDC_INIT_CHOICES);
  int selected = -1;
  auto add = [&](const char* text) {
    const int index = ComboBox_AddString(list, text);
    if (std::strcmp(text, initString) == 0) selected = index;
  };
  add(serial::kDefaultInitString);
  for (const char* fallback : serial::kFallbackInitStrings) add(fallback);
  ComboBox_SetCurSel(list, selected);
}

void Open(HWND dialog) {
  ModemChoices& p = PendingModemSettings;
  Edit_LimitText(GetDlgItem(dialog, IDC_INIT_STRING), sizeof p.InitString - 1);
  SetDlgItemText(dialog, IDC_INIT_STRING, Settings.InitString);
  CopyFieldText(p.InitString, Settings.InitString);
  FillInitChoices(dialog, Settings.InitString);
  ShowModemAnswer(dialog);
  FillList(dialog, IDC_BAUD_RATE, kSpeeds, std::size(kSpeeds), Settings.BaudRate);
  CopyFieldText(p.BaudRate, Settings.BaudRate);
  FillList(dialog, IDC_PRIMARY_PORT, kPorts, std::size(kPorts), Settings.ComPort);
  CopyFieldText(p.ComPort, Settings.ComPort);
  primaryChanged = false;
  FillList(dialog, IDC_SECONDARY_PORT, kSecondaryPorts, std::size(kSecondaryPorts), Settings.SecondComPort);
  CopyFieldText(p.SecondComPort, Settings.SecondComPort);
  secondaryChanged = false;
  CheckChoice(dialog, IDC_PARITY_NONE, IDC_PARITY_EVEN, 0, Settings.Parity);
  p.Parity = Settings.Parity;
  CheckChoice(dialog, IDC_DATA_7, IDC_DATA_8, 7, Settings.DataBits);
  p.DataBits = Settings.DataBits;
  CheckChoice(dialog, IDC_STOP_1, IDC_STOP_2, 1, Settings.StopBits);
  p.StopBits = Settings.StopBits;
  OpenDevices(dialog);
}

// Takes the selected entry's text; false when nothing is selected.
template <std::size_t N>
bool TakeSelection(HWND dialog, int id, char (&field)[N]) {
  HWND list = GetDlgItem(dialog, id);
  const int index = ComboBox_GetCurSel(list);
  if (index < 0) return false;
  CopyFieldText(field, N, ComboBox_GetLBText(list, index));
  return true;
}

void Reinitialize(HWND dialog) {
  // On the port as it is now: the pending port and line settings wait for OK.
  if (!SendInitString(PendingModemSettings.InitString))
    MessageBox(dialog, "Error initializing modem.", "Error", MB_OK | MB_ICONSTOP);
  else
    SetTimer(dialog, kAnswerTimer, kAnswerPollMs);  // without a timer the answer shows next time
  ShowModemAnswer(dialog);
  SetDlgItemText(dialog, IDCANCEL, "Close");
}

void PollModemAnswer(HWND dialog) {
  serial::ReadCallerIdPortAside();
  ShowModemAnswer(dialog);
  if (serial::LastInitAnswer() != serial::InitAnswer::Waiting) KillTimer(dialog, kAnswerTimer);
}

bool WriteModemSettings() { return settings::WriteSection(settings::kModemSection); }

void Accept(HWND dialog) {
  const ModemChoices& p = PendingModemSettings;
  // The ports are reopened on the devices just written.
  const bool devicesWritten = WriteChosenDevices();
  ReopenModemPorts(dialog, p, primaryChanged, secondaryChanged);
  settings::CopyToField(Settings.ComPort, p.ComPort);
  settings::CopyToField(Settings.SecondComPort, p.SecondComPort);
  settings::CopyToField(Settings.InitString, p.InitString);
  settings::CopyToField(Settings.BaudRate, p.BaudRate);
  Settings.Parity = p.Parity;
  Settings.DataBits = p.DataBits;
  Settings.StopBits = p.StopBits;
  // Written on every OK, changed or not; the ports are as chosen either way.
  if (!WriteModemSettings() || !devicesWritten) ReportFailedSave(dialog);
  EndDialog(dialog, 0);
}

void OnCommand(HWND dialog, int id, LPARAM notification) {
  ModemChoices& p = PendingModemSettings;
  switch (id) {
    case IDC_PRIMARY_PORT:
      if (notification == CBN_SELCHANGE && TakeSelection(dialog, id, p.ComPort)) {
        primaryChanged = true;
        ShowDevices(dialog);
      }
      return;
    case IDC_SECONDARY_PORT:
      if (notification == CBN_SELCHANGE && TakeSelection(dialog, id, p.SecondComPort)) {
        secondaryChanged = true;
        ShowDevices(dialog);
      }
      return;
    case IDC_PRIMARY_DEVICE_LIST:
      if (notification == CBN_SELCHANGE) TakeDevice(dialog, id, p.ComPort, primaryChanged);
      return;
    case IDC_SECONDARY_DEVICE_LIST:
      if (notification == CBN_SELCHANGE) TakeDevice(dialog, id, p.SecondComPort, secondaryChanged);
      return;
    case IDC_BAUD_RATE:
      if (notification == CBN_SELCHANGE && TakeSelection(dialog, id, p.BaudRate)) primaryChanged = true;
      return;
    case IDC_INIT_STRING:
      CopyFieldText(p.InitString, GetDlgItemText(dialog, IDC_INIT_STRING));
      return;
    case IDC_INIT_CHOICES:
      if (notification == CBN_SELCHANGE && TakeSelection(dialog, id, p.InitString))
        SetDlgItemText(dialog, IDC_INIT_STRING, p.InitString);
      return;
    case IDC_PARITY_NONE:
    case IDC_PARITY_ODD:
    case IDC_PARITY_EVEN:
      p.Parity = static_cast<std::int16_t>(id - IDC_PARITY_NONE);
      CheckRadioButton(dialog, IDC_PARITY_NONE, IDC_PARITY_EVEN, id);
      primaryChanged = true;
      return;
    case IDC_DATA_7:
    case IDC_DATA_8:
      p.DataBits = static_cast<std::int16_t>(7 + id - IDC_DATA_7);
      CheckRadioButton(dialog, IDC_DATA_7, IDC_DATA_8, id);
      primaryChanged = true;
      return;
    case IDC_STOP_1:
    case IDC_STOP_2:
      p.StopBits = static_cast<std::int16_t>(1 + id - IDC_STOP_1);
      CheckRadioButton(dialog, IDC_STOP_1, IDC_STOP_2, id);
      primaryChanged = true;
      return;
    case IDC_REINIT_MODEM:
      Reinitialize(dialog);
      return;
    case IDHELP:
      ShowDialogHelp(dialog, kHelpTopic);
      return;
    case IDOK:
      Accept(dialog);
      return;
    case IDCANCEL:
      EndDialog(dialog, 0);
      return;
    default:
      return;
  }
}

}  // namespace

LRESULT MODEMSETTINGSDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      Open(dialog);
      return 1;
    case WM_COMMAND:
      OnCommand(dialog, static_cast<int>(wParam), lParam);
      return 1;
    case WM_TIMER:
      if (wParam == kAnswerTimer) PollModemAnswer(dialog);
      return 1;
    case WM_CLOSE:
      EndDialog(dialog, 0);
      return 1;
    default:
      return 0;
  }
}

void dialogs::ResetModemSettingsDialog() {
  PendingModemSettings = ModemChoices{};
  primaryChanged = secondaryChanged = false;
}
