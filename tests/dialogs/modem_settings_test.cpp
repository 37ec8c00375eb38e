// The Modem Settings dialog against in-process test modems on COM1 to COM3:
// its opening state, the ports it reopens on OK, Reinitialize, and what
// reaches the file.
#include "resources/resource_ids.h"
#include "serial/comm.h"
#include "serial/device_list.h"
#include "serial/modem_control.h"
#include "settings/settings.h"
#include "tests/dialogs/dialog_test_support.h"
#include "tests/support/fake_device_tree.h"
#include "tests/support/test_device.h"
#include "tools/modem-sim/cid_message.h"
#include "tools/modem-sim/test_modem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace td = testing_driver;
using Lines = std::vector<std::string>;

namespace {

constexpr const char* kOpenFailure = "Could not open COM Port - Be sure correct COM port is selected.";

// Indexes of the entries in the three lists.
enum : int { kSame = 0 };
int Com(int n) { return n - 1; }    // in the primary list
int SecondCom(int n) { return n; }  // in the secondary list, after "Same as Primary"
constexpr int k1200 = 1, k9600 = 4, k14400 = 5;

class ModemSettingsTest : public SettingsDialogTest {
 protected:
  void SetUp() override {
    SettingsDialogTest::SetUp();
    for (int n = 1; n <= 3; ++n) {
      modems.push_back(std::make_shared<modemsim::TestModem>());
      const std::string path = n == 1 ? root + "/no-such-modem" : root + "/modem" + std::to_string(n);
      test_support::InstallTestDevice(path, modems.back());
      if (n > 1) AddIni("COM" + std::to_string(n) + "=" + path);
    }
    AddIni("COM4=" + root + "/unplugged");
    serial::SetDeviceTreeForTests(devices.root());  // never the machine's own devices
  }
  void TearDown() override {
    SettingsDialogTest::TearDown();
    test_support::RemoveTestDevices();
    serial::SetDeviceTreeForTests("");
  }
  test_support::FakeDeviceTree devices;
  // What modem n saw since Start.
  Lines EventsOf(int n) const {
    const Lines& all = modems[n - 1]->events();
    return Lines(all.begin() + static_cast<long>(seen[n - 1]), all.end());
  }
  HWND StartAndMark() {
    HWND window = Start();
    for (int i = 0; i < 3; ++i) seen[i] = modems[i]->events().size();
    return window;
  }
  std::vector<std::shared_ptr<modemsim::TestModem>> modems;
  std::size_t seen[3] = {};
};

struct OpeningCase {
  const char* name;
  const char* ini;                // lines of [Modem Settings]
  int primary, secondary, speed;  // selected entries, -1 none
  const char* radios;             // None Odd Even, 7 8, 1 2
  const char* primaryDevice;      // the device chosen | what is said of it, the root folder cut
  const char* secondaryDevice;
};

void PrintTo(const OpeningCase& c, std::ostream* os) { *os << c.name; }

const OpeningCase kOpenings[] = {
    {"Defaults", "", Com(1), kSame, k1200, "x.. .x x.", "/no-such-modem | ", "/no-such-modem | "},
    {"OwnSecondPort", "ComPort=COM2\n2ndComPort=com3\nBaudRate=14400\nParity=2\nDataBits=7\nStopBits=2",
     Com(2), SecondCom(3), k14400, "..x x. .x", "/modem2 | ", "/modem3 | "},
    // Any letter case, as the ports are opened: the secondary shares COM2.
    {"SharedInAnyLetterCase", "ComPort=com2\n2ndComPort=same as primary", Com(2), kSame, k1200, "x.. .x x.",
     "/modem2 | ", "/modem2 | "},
    // A text that is no entry selects nothing, a look-alike included.
    {"NoEntryMatches", "ComPort=LPT1\n2ndComPort=Elsewhere\nBaudRate=96\nParity=5\nDataBits=6\nStopBits=0",
     -1, -1, -1, "... .. ..", " | ", " | "},
    {"MissingDevice", "ComPort=COM4", Com(4), kSame, k1200, "x.. .x x.", "/unplugged | (missing)",
     "/unplugged | (missing)"},
};

class ModemOpeningTest : public ModemSettingsTest, public testing::WithParamInterface<OpeningCase> {};

std::string Radios(HWND dialog) {
  const int groups[3][3] = {{IDC_PARITY_NONE, IDC_PARITY_ODD, IDC_PARITY_EVEN},
                            {IDC_DATA_7, IDC_DATA_8, 0},
                            {IDC_STOP_1, IDC_STOP_2, 0}};
  std::string marks;
  for (const auto& group : groups) {
    if (!marks.empty()) marks += " ";
    for (int id : group)
      if (id != 0) marks += td::Checked(Item(dialog, id)) ? "x" : ".";
  }
  return marks;
}

// The device chosen in a list and the line under it, the root folder cut.
std::string DeviceText(HWND dialog, int listId, int lineId, const std::string& root) {
  std::string text = td::Text(Item(dialog, listId)) + " | " + td::Text(Item(dialog, lineId));
  for (std::size_t at; (at = text.find(root)) != std::string::npos;) text.erase(at, root.size());
  return text;
}

TEST_P(ModemOpeningTest, ShowsTheStoredSettingsAndOkWritesThemBackUnchanged) {
  const OpeningCase& c = GetParam();
  AddIni(std::string("[Modem Settings]\n") + c.ini);
  StartAndMark();
  const Lines before = SectionLines("Modem Settings");
  RunDialog("ModemSettingsBox", IDM_MODEM_SETTINGS, [&](HWND dialog) {
    EXPECT_EQ(ComboBox_GetCount(Item(dialog, IDC_PRIMARY_PORT)), 10);  // COM1 to COM9, None
    EXPECT_EQ(ComboBox_GetCount(Item(dialog, IDC_SECONDARY_PORT)), 10);
    EXPECT_EQ(ComboBox_GetCount(Item(dialog, IDC_BAUD_RATE)), 10);
    EXPECT_EQ(ComboBox_GetCurSel(Item(dialog, IDC_PRIMARY_PORT)), c.primary);
    EXPECT_EQ(ComboBox_GetCurSel(Item(dialog, IDC_SECONDARY_PORT)), c.secondary);
    EXPECT_EQ(ComboBox_GetCurSel(Item(dialog, IDC_BAUD_RATE)), c.speed);
    EXPECT_EQ(Radios(dialog), c.radios);
    EXPECT_EQ(DeviceText(dialog, IDC_PRIMARY_DEVICE_LIST, IDC_PRIMARY_DEVICE, root), c.primaryDevice);
    EXPECT_EQ(DeviceText(dialog, IDC_SECONDARY_DEVICE_LIST, IDC_SECONDARY_DEVICE, root), c.secondaryDevice);
    td::Click(Item(dialog, IDOK));
  });
  // Nothing chosen: no port touched, the seven keys written as they were.
  for (int n = 1; n <= 3; ++n) EXPECT_TRUE(EventsOf(n).empty()) << "COM" << n;
  const Lines after = SectionLines("Modem Settings");
  ASSERT_EQ(after.size(), 7u);
  for (const std::string& line : before)
    EXPECT_NE(std::find(after.begin(), after.end(), line), after.end()) << line;
  // Keys new to the file come in the order they are written.
  if (!before.empty()) return;
  const Lines keys = {"ComPort", "2ndComPort", "InitString", "BaudRate", "Parity", "DataBits", "StopBits"};
  for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(after[i].substr(0, after[i].find('=')), keys[i]);
}

INSTANTIATE_TEST_SUITE_P(Files, ModemOpeningTest, testing::ValuesIn(kOpenings),
                         [](const auto& info) { return std::string(info.param.name); });

// What OK does to the ports, and which modem each role uses afterwards.
struct PortCase {
  const char* name;
  const char* ini;
  std::function<void(HWND)> choose;
  Lines events[3];     // seen by COM1, COM2, COM3 during OK
  int primaryModem;    // 1..3, 0 not open
  int secondaryModem;  // 0 not open; equal to primaryModem when shared
  Lines boxes;
};

void PrintTo(const PortCase& c, std::ostream* os) { *os << c.name; }

const Lines kReopened = {"open", "flush transmit", "flush receive", "line 1200,n,8,1",
                         "write AT X4 V1 #cid=2\r"};
const Lines kOpenedOwn = {"open", "flush transmit", "flush receive", "line 1200,n,8,1"};
std::string MdmfLine(const char* callText) {
  std::string why;
  const auto call = modemsim::ParseCall(callText, &why);
  EXPECT_TRUE(call.has_value()) << why;
  return call ? modemsim::HexText(modemsim::BuildMdmf(*call)) : std::string();
}

Lines Then(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const PortCase kPortCases[] = {
    {"SpeedOnly",
     "",
     [](HWND d) { td::SelectComboEntry(Item(d, IDC_BAUD_RATE), k9600); },
     {{"close", "open", "flush transmit", "flush receive", "line 9600,n,8,1", "write AT X4 V1 #cid=2\r"},
      {},
      {}},
     1,
     1,
     {}},
    {"OddThenNoneStillReopens",
     "",
     [](HWND d) {
       td::Click(Item(d, IDC_PARITY_ODD));
       td::Click(Item(d, IDC_PARITY_NONE));
     },
     {Then({"close"}, kReopened), {}, {}},
     1,
     1,
     {}},
    {"FourteenFourHundred",
     "",
     [](HWND d) { td::SelectComboEntry(Item(d, IDC_BAUD_RATE), k14400); },
     {{"close", "open", "flush transmit", "flush receive", "line 14400,n,8,1", "write AT X4 V1 #cid=2\r"},
      {},
      {}},
     1,
     1,
     {}},
    {"PrimaryMovesAndTheSharedSecondaryFollows",
     "",
     [](HWND d) { td::SelectComboEntry(Item(d, IDC_PRIMARY_PORT), Com(2)); },
     {{"close"}, kReopened, {}},
     2,
     2,
     {}},
    {"BothToTheSamePortShare",
     "",
     [](HWND d) {
       td::SelectComboEntry(Item(d, IDC_PRIMARY_PORT), Com(2));
       td::SelectComboEntry(Item(d, IDC_SECONDARY_PORT), SecondCom(2));
     },
     {{"close"}, kReopened, {}},
     2,
     2,
     {}},
    {"OwnSecondPortChanged",
     "[Modem Settings]\n2ndComPort=COM2",
     [](HWND d) { td::SelectComboEntry(Item(d, IDC_SECONDARY_PORT), SecondCom(3)); },
     {{}, {"close"}, kOpenedOwn},
     1,
     3,
     {}},
    {"OwnSecondPortBackToSame",
     "[Modem Settings]\n2ndComPort=COM2",
     [](HWND d) { td::SelectComboEntry(Item(d, IDC_SECONDARY_PORT), kSame); },
     {{}, {"close"}, {}},
     1,
     1,
     {}},
    {"Swap",
     "[Modem Settings]\n2ndComPort=COM2",
     [](HWND d) {
       td::SelectComboEntry(Item(d, IDC_PRIMARY_PORT), Com(2));
       td::SelectComboEntry(Item(d, IDC_SECONDARY_PORT), SecondCom(1));
     },
     {Then({"close"}, kOpenedOwn), Then({"close"}, kReopened), {}},
     2,
     1,
     {}},
    // The secondary still names COM2, which is now the primary: they share.
    {"PrimaryTakesTheSecondarysPort",
     "[Modem Settings]\n2ndComPort=COM2",
     [](HWND d) { td::SelectComboEntry(Item(d, IDC_PRIMARY_PORT), Com(2)); },
     {{"close"}, Then({"close"}, kReopened), {}},
     2,
     2,
     {}},
    {"PrimaryFailsToOpen",
     "",
     [](HWND d) { td::SelectComboEntry(Item(d, IDC_PRIMARY_PORT), Com(4)); },
     {{"close"}, {}, {}},
     0,
     0,
     {kOpenFailure}},
    // Picking the same port again reopens it: how a re-plugged modem comes back.
    {"SamePortPickedAgain",
     "",
     [](HWND d) { td::SelectComboEntry(Item(d, IDC_PRIMARY_PORT), Com(1)); },
     {Then({"close"}, kReopened), {}, {}},
     1,
     1,
     {}},
};

class ModemPortTest : public ModemSettingsTest, public testing::WithParamInterface<PortCase> {
 protected:
  int ModemOf(int handle) const {
    if (handle < 0) return 0;
    for (int n = 1; n <= 3; ++n)
      if (modems[n - 1]->isOpen() && EventsOfHandle(n, handle)) return n;
    return 0;
  }
  // A handle belongs to modem n when writing on it reaches that modem.
  bool EventsOfHandle(int n, int handle) const {
    const std::size_t before = modems[n - 1]->written().size();
    WriteComm(handle, "AT\r", 3);
    return modems[n - 1]->written().size() != before;
  }
};

TEST_P(ModemPortTest, OkReopensWhatTheChoicesChange) {
  const PortCase& c = GetParam();
  AddIni(c.ini);
  StartAndMark();
  HWND dialogSeen = nullptr;
  RunDialog("ModemSettingsBox", IDM_MODEM_SETTINGS, [&](HWND dialog) {
    dialogSeen = dialog;
    c.choose(dialog);
    td::ClearMessageBoxesShown();
    td::Click(Item(dialog, IDOK));
  });
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(EventsOf(n), c.events[n - 1]) << "COM" << n;
  EXPECT_EQ(ModemOf(PrimaryPort), c.primaryModem);
  EXPECT_EQ(c.secondaryModem == c.primaryModem, SecondaryPort == PrimaryPort);
  if (c.secondaryModem != c.primaryModem) {
    EXPECT_EQ(ModemOf(SecondaryPort), c.secondaryModem);
  }
  Lines boxes;
  for (const auto& box : td::MessageBoxesShown()) {
    boxes.push_back(box.text.substr(0, box.text.find('\n')));  // what failed; which port and why follow
    EXPECT_EQ(box.owner, dialogSeen);
    EXPECT_EQ(box.caption, "Warning");
  }
  EXPECT_EQ(boxes, c.boxes);

  // Calls keep arriving on whatever is the caller-ID port now.
  if (c.primaryModem == 0) return;
  Settings.IncomingBoxOn = 0;
  modems[c.primaryModem - 1]->sendText(modemsim::CallOutput(MdmfLine("0418 1926 5551234567 SMITH JOHN")));
  ASSERT_TRUE(td::RunUntil([&] { return !Rows().empty(); }, 60000));
  EXPECT_NE(Rows()[0].find("555-123-4567\tSMITH JOHN"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Choices, ModemPortTest, testing::ValuesIn(kPortCases),
                         [](const auto& info) { return std::string(info.param.name); });

constexpr const char* kById = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A9X1B2C3-if00-port0";

std::vector<std::string> Entries(HWND list) {
  std::vector<std::string> entries;
  for (int i = 0; i < ComboBox_GetCount(list); ++i) entries.push_back(ComboBox_GetLBText(list, i));
  return entries;
}

// The primary's name COM1 is given the USB adapter by its lasting name: the
// list offers the devices present (what COM1 opens now first), the line
// says what the adapter is, and OK writes the entry and opens the port on
// that device.
TEST_F(ModemSettingsTest, APortNameIsGivenADeviceChosenFromThosePresent) {
  devices.addUsbTty("ttyUSB0", "usb-FTDI_FT232R_USB_UART_A9X1B2C3-if00-port0", "FTDI", "FT232R USB UART");
  devices.addUsbTty("ttyACM0", "", "U.S.Robotics Incorporated", "56K USB Faxmodem with Voice and Caller ID");
  auto adapter = std::make_shared<modemsim::TestModem>();
  test_support::InstallTestDevice(devices.root() + kById, adapter);
  StartAndMark();
  RunDialog("ModemSettingsBox", IDM_MODEM_SETTINGS, [&](HWND dialog) {
    const HWND list = Item(dialog, IDC_PRIMARY_DEVICE_LIST);
    EXPECT_EQ(Entries(list),
              (Lines{root + "/no-such-modem", devices.root() + kById, devices.root() + "/dev/ttyACM0"}));
    EXPECT_EQ(ComboBox_GetCurSel(list), 0);
    EXPECT_FALSE(td::Enabled(Item(dialog, IDC_SECONDARY_DEVICE_LIST)));  // it shares the primary's

    td::SelectComboEntry(list, 1);
    EXPECT_EQ(td::Text(Item(dialog, IDC_PRIMARY_DEVICE)), "FTDI FT232R USB UART, ttyUSB0");
    EXPECT_EQ(td::Text(Item(dialog, IDC_SECONDARY_DEVICE_LIST)), devices.root() + kById);
    // The long path keeps its start and its end; hovering shows it whole.
    const std::string shown = td::ShownText(list);
    EXPECT_NE(shown, devices.root() + kById);
    EXPECT_NE(shown.find("\u2026"), std::string::npos) << shown;
    EXPECT_EQ(shown.substr(shown.size() - 10), "if00-port0") << shown;
    EXPECT_EQ(shown.substr(0, 5), devices.root().substr(0, 5)) << shown;
    EXPECT_EQ(td::ToolTip(list), devices.root() + kById);

    // What is said of a device is one line, cut at its end when too long.
    td::SelectComboEntry(list, 2);
    const std::string line = "U.S.Robotics Incorporated 56K USB Faxmodem with Voice and Caller ID";
    EXPECT_EQ(td::Text(Item(dialog, IDC_PRIMARY_DEVICE)), line);
    EXPECT_EQ(td::ToolTip(Item(dialog, IDC_PRIMARY_DEVICE)), line);
    const std::string cut = td::ShownText(Item(dialog, IDC_PRIMARY_DEVICE));
    EXPECT_LT(cut.size(), line.size());
    EXPECT_EQ(cut.substr(cut.size() - 3), "\u2026");

    td::SelectComboEntry(list, 1);
    td::Click(Item(dialog, IDOK));
  });
  EXPECT_EQ(IniValue("Serial Devices", "COM1"), devices.root() + kById);
  EXPECT_NE(adapter->written().find(Settings.InitString), std::string::npos);
  EXPECT_EQ(SecondaryPort, PrimaryPort);
  EXPECT_TRUE(BoxTexts().empty());
}

// A secondary port of its own gets its device in its own list; Cancel
// writes no device, OK writes only the one chosen.
TEST_F(ModemSettingsTest, ASecondaryPortOfItsOwnIsGivenItsOwnDevice) {
  devices.addUsbTty("ttyACM0", "", "Acme", "Pager Modem");
  AddIni("[Modem Settings]\n2ndComPort=COM3");
  StartAndMark();
  const std::string before = IniValue("Serial Devices", "COM3");
  const std::string primaryDevice = IniValue("Serial Devices", "COM1");
  for (const int button : {IDCANCEL, IDOK}) {
    RunDialog("ModemSettingsBox", IDM_MODEM_SETTINGS, [&](HWND dialog) {
      const HWND list = Item(dialog, IDC_SECONDARY_DEVICE_LIST);
      ASSERT_TRUE(td::Enabled(list));
      EXPECT_EQ(Entries(list), (Lines{root + "/modem3", devices.root() + "/dev/ttyACM0"}));
      td::SelectComboEntry(list, 1);
      EXPECT_EQ(td::Text(Item(dialog, IDC_SECONDARY_DEVICE)), "Acme Pager Modem");
      td::Click(Item(dialog, button));
    });
    EXPECT_EQ(IniValue("Serial Devices", "COM3"), button == IDOK ? devices.root() + "/dev/ttyACM0" : before);
  }
  EXPECT_EQ(IniValue("Serial Devices", "COM1"), primaryDevice);
  EXPECT_TRUE(EventsOf(1).empty());  // the primary was left alone
}

TEST_F(ModemSettingsTest, TheChoicesAreStoredEvenWhenThePortFails) {
  StartAndMark();
  RunDialog("ModemSettingsBox", IDM_MODEM_SETTINGS, [&](HWND dialog) {
    td::SelectComboEntry(Item(dialog, IDC_PRIMARY_PORT), Com(4));
    td::SelectComboEntry(Item(dialog, IDC_SECONDARY_PORT), SecondCom(3));
    td::Click(Item(dialog, IDC_PARITY_EVEN));
    td::Click(Item(dialog, IDC_DATA_7));
    td::Click(Item(dialog, IDC_STOP_2));
    td::SelectComboEntry(Item(dialog, IDC_BAUD_RATE), k9600);
    td::Click(Item(dialog, IDOK));
  });
  EXPECT_EQ(SectionLines("Modem Settings"),
            (Lines{"ComPort=COM4", "2ndComPort=COM3", "InitString=AT X4 V1 #cid=2", "BaudRate=9600",
                   "Parity=2", "DataBits=7", "StopBits=2"}));
  EXPECT_STREQ(Settings.ComPort, "COM4");
  EXPECT_EQ(BoxTexts(), Lines{});  // only the port's own complaint
}

TEST_F(ModemSettingsTest, ReinitializeSendsTheTypedStringAndCancelKeepsTheOldOne) {
  StartAndMark();
  RunDialog("ModemSettingsBox", IDM_MODEM_SETTINGS, [&](HWND dialog) {
    td::TypeText(Item(dialog, IDC_INIT_STRING), "ATZ E0");
    td::Click(Item(dialog, IDC_REINIT_MODEM));
    EXPECT_EQ(td::Text(Item(dialog, IDCANCEL)), "Close");
    td::Click(Item(dialog, IDCANCEL));
  });
  EXPECT_EQ(EventsOf(1), (Lines{"write ATZ E0\r"}));
  EXPECT_STREQ(Settings.InitString, "AT X4 V1 #cid=2");
  EXPECT_TRUE(SectionLines("Modem Settings").empty());
  EXPECT_TRUE(td::MessageBoxesShown().empty());
}

TEST_F(ModemSettingsTest, AReinitializeThatFailsSaysSo) {
  StartAndMark();
  modems[0]->failWrites(true);
  HWND dialogSeen = nullptr;
  RunDialog("ModemSettingsBox", IDM_MODEM_SETTINGS, [&](HWND dialog) {
    dialogSeen = dialog;
    td::Click(Item(dialog, IDC_REINIT_MODEM));
    EXPECT_EQ(td::Text(Item(dialog, IDCANCEL)), "Close");
    td::PressKey(dialog, VK_ESCAPE);
  });
  ASSERT_EQ(td::MessageBoxesShown().size(), 1u);
  const auto& box = td::MessageBoxesShown()[0];
  EXPECT_EQ(box.text, "Error initializing modem.");
  EXPECT_EQ(box.caption, "Error");
  EXPECT_EQ(box.flags, MB_OK | MB_ICONSTOP);
  EXPECT_EQ(box.owner, dialogSeen);
}

// A pasted string with line breaks reaches neither the modem nor the file
// with them, and the field holds no more than the setting.
TEST_F(ModemSettingsTest, ControlBytesNeverReachTheModemOrTheFile) {
  StartAndMark();
  RunDialog("ModemSettingsBox", IDM_MODEM_SETTINGS, [&](HWND dialog) {
    SetDlgItemText(dialog, IDC_INIT_STRING, "AT&F\r\nATD5551234\x07;");
    td::RunPending();
    td::Click(Item(dialog, IDC_REINIT_MODEM));
    td::TypeText(Item(dialog, IDC_INIT_STRING), std::string(40, 'A'));
    EXPECT_EQ(td::Text(Item(dialog, IDC_INIT_STRING)), std::string(29, 'A'));
    SetDlgItemText(dialog, IDC_INIT_STRING, "AT\tX4\n");
    td::RunPending();
    td::Click(Item(dialog, IDOK));
  });
  EXPECT_EQ(EventsOf(1), (Lines{"write AT&FATD5551234;\r"}));
  EXPECT_STREQ(Settings.InitString, "ATX4");
  EXPECT_EQ(IniValue("Modem Settings", "InitString"), "ATX4");
}

TEST_F(ModemSettingsTest, AnOkThatCannotWriteSaysSoAndTheSettingsStillApply) {
  StartAndMark();
  BreakIniWrites();
  RunDialog("ModemSettingsBox", IDM_MODEM_SETTINGS, [&](HWND dialog) {
    td::SelectComboEntry(Item(dialog, IDC_BAUD_RATE), k9600);
    td::Click(Item(dialog, IDOK));
  });
  EXPECT_STREQ(Settings.BaudRate, "9600");
  EXPECT_EQ(BoxTexts(),
            (Lines{"The settings could not be saved to " + IniPath() + ". They apply until Vantu ends."}));
}

TEST_F(ModemSettingsTest, ModemHelpShowsItsTopicAndTheDialogStaysOpen) {
  StartAndMark();
  RunDialog("ModemSettingsBox", IDM_MODEM_SETTINGS, [&](HWND dialog) {
    td::Click(Item(dialog, IDHELP));
    EXPECT_EQ(td::HelpTopicShown(), 300);
    EXPECT_NE(td::HelpText().find("dialout"), std::string::npos);
    EXPECT_EQ(td::ActiveModalDialog(), dialog);
    td::CloseWindow(dialog);
  });
  for (int n = 1; n <= 3; ++n) EXPECT_TRUE(EventsOf(n).empty());
}

}  // namespace
