// The settings dialogs: General, Modem, Paging, Network, Screening, MQTT and Programs Settings.
//
// Template order is tab and mnemonic order: a label's mnemonic leads to the
// next tab stop after it, so a label that sits after its field on screen
// ("Ti&mes") comes before the field here. Every radio group starts with
// WS_GROUP and the control after it starts a group of its own, so the arrow
// keys stay inside one group.
#include "resources/resource_templates.h"

#include "resources/resource_ids.h"

namespace resources {

namespace {

// The box toggles itself when clicked (BS_AUTOCHECKBOX). WS_GROUP makes each check box a group of
// its own, so the arrow keys do not wander from one to the next and Tab is the way between them.
constexpr unsigned kCheck = BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP;
// Goes on the first button of a radio group and on no other. Automatic radio buttons clear the
// rest of their group when one is chosen, and a group runs from one WS_GROUP to the next in array
// order: IDC_PARITY_NONE opens one that takes in IDC_PARITY_ODD and IDC_PARITY_EVEN and ends at
// the Data Bits box. With this style on a second button, two choices could be set at once.
constexpr unsigned kFirstRadio = BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP;
// For the second and later buttons, which must follow their kFirstRadio with no WS_GROUP control
// between. It leaves out WS_TABSTOP, so the template gives a radio group one tab stop and the
// arrow keys reach the other buttons.
constexpr unsigned kRadio = BS_AUTORADIOBUTTON;
// Right-aligned, but without ES_NUMBER, so the style does not itself limit what is typed and code
// that reads such a field has to cope with empty or other text. WS_GROUP also ends a radio group
// that stands before the field.
constexpr unsigned kNumber = WS_BORDER | WS_TABSTOP | ES_RIGHT | WS_GROUP;
// Each push button is a group of its own. Without WS_GROUP the buttons after OK would join its
// group, and the arrow keys would walk along the row.
constexpr unsigned kButton = WS_TABSTOP | WS_GROUP;
// The button that Enter presses while no other push button has the focus. A dialog should have
// just one; here it is IDOK in each.
constexpr unsigned kDefaultButton = BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP;
// For combo boxes, whose height in the template is that of the box with its list dropped, not the
// room it takes in the layout: IDC_PRIMARY_PORT at 19 with height 47 reaches 66, across the device
// list at 34. A list longer than its height scrolls through WS_VSCROLL.
constexpr unsigned kList = WS_VSCROLL | WS_TABSTOP | WS_GROUP;
// Only the two lists of serial devices take this style; the other combo boxes keep plain kList.
constexpr unsigned kDeviceList = kList | CBS_PATHELLIPSIS;

// The etched frame runs from 76 to 178 and holds both radio groups. Include ends at 166, so a
// fifth choice 15 units below the last, at 163 to 173, would not fit until the box, the frame and
// everything below had moved. The mnemonics are all different and take up A, B, C, D, F, G, H, I,
// J, K, L, M, N, O, P and S; a new control needs another letter.
constexpr ControlTemplate kGeneralControls[] = {
    {ControlKind::Frame, -1, "", 12, 76, 228, 102, SS_ETCHEDFRAME},
    {ControlKind::CheckBox, IDC_INCOMING_BOX_ON, "Display &Incoming Call Box", 12, 15, 96, 12, kCheck},
    {ControlKind::Static, -1, "Display &For", 25, 37, 39, 8, 0},
    {ControlKind::Edit, IDC_DISPLAY_DELAY, "", 68, 35, 26, 12, kNumber},
    {ControlKind::Static, -1, "Sec", 97, 37, 14, 8, 0},
    {ControlKind::CheckBox, IDC_AUTO_SAVE_LOG, "&Save Log After Each Event", 138, 15, 102, 12, kCheck},
    {ControlKind::CheckBox, IDC_LOG_PAGING_EVENTS, "Log &Paging Events", 138, 35, 75, 12, kCheck},
    {ControlKind::Static, -1, "Incoming Call Box Style:", 13, 66, 81, 8, 0},
    {ControlKind::GroupBox, IDC_SIZE_GROUP, "Size", 27, 85, 54, 66, WS_GROUP},
    {ControlKind::RadioButton, IDC_SIZE_SMALL, "S&mall", 33, 103, 32, 10, kFirstRadio},
    {ControlKind::RadioButton, IDC_SIZE_MEDIUM, "Me&dium", 33, 118, 40, 10, kRadio},
    {ControlKind::RadioButton, IDC_SIZE_LARGE, "&Large", 33, 133, 32, 10, kRadio},
    {ControlKind::GroupBox, IDC_INCLUDE_GROUP, "Include", 96, 85, 129, 81, WS_GROUP},
    {ControlKind::RadioButton, IDC_INCLUDE_ALL, "D&ate, Time, Number, and Name", 102, 103, 115, 10,
     kFirstRadio},
    {ControlKind::RadioButton, IDC_INCLUDE_NUMBER_NAME, "&Number and Name", 102, 118, 75, 10, kRadio},
    {ControlKind::RadioButton, IDC_INCLUDE_NUMBER, "Just Num&ber", 102, 133, 55, 10, kRadio},
    {ControlKind::RadioButton, IDC_INCLUDE_NAME, "&Just Name", 102, 148, 50, 10, kRadio},
    {ControlKind::GroupBox, -1, "Desktop", 12, 184, 228, 56, WS_GROUP},
    {ControlKind::CheckBox, IDC_DESKTOP_NOTIFICATIONS, "Announce Calls as Desktop N&otifications", 20, 196,
     150, 12, kCheck},
    {ControlKind::CheckBox, IDC_KEEP_IN_TRAY, "&Keep Running in the Tray When Closed", 20, 209, 150, 12,
     kCheck},
    {ControlKind::CheckBox, IDC_START_AT_LOGIN, "Start at Lo&gin, in the Tray or Minimized", 20, 222, 160, 12,
     kCheck},
    // How the line's numbers are read, shown and dialed.
    {ControlKind::Static, -1, "&Country of the Line:", 12, 252, 72, 8, 0},
    {ControlKind::ComboBox, IDC_COUNTRY, "", 86, 250, 154, 120, kList},
    {ControlKind::PushButton, IDOK, "OK", 11, 272, 50, 14, kDefaultButton},
    {ControlKind::PushButton, IDCANCEL, "Cancel", 71, 272, 50, 14, kButton},
    {ControlKind::PushButton, IDC_GENERAL_SAVE, "Save", 131, 272, 50, 14, kButton},
    {ControlKind::PushButton, IDHELP, "&Help", 191, 272, 50, 14, kButton},
};

// Under each port list, the device its name opens, chosen from the serial
// devices present, and a line of what the system says of that device.
constexpr ControlTemplate kModemControls[] = {
    {ControlKind::ShadedPanel, -1, "", 0, 0, 240, 236, 0},
    {ControlKind::Static, -1, "Primary &COM Port:", 12, 9, 63, 8, 0},
    {ControlKind::ComboBox, IDC_PRIMARY_PORT, "", 12, 19, 69, 47, kList},
    {ControlKind::ComboBox, IDC_PRIMARY_DEVICE_LIST, "", 12, 34, 105, 60, kDeviceList},
    {ControlKind::Static, IDC_PRIMARY_DEVICE, "", 12, 48, 105, 8, SS_ENDELLIPSIS},
    {ControlKind::Static, -1, "&Secondary COM Port:", 12, 63, 72, 8, 0},
    {ControlKind::ComboBox, IDC_SECONDARY_PORT, "", 12, 73, 69, 47, kList},
    {ControlKind::ComboBox, IDC_SECONDARY_DEVICE_LIST, "", 12, 88, 105, 60, kDeviceList},
    {ControlKind::Static, IDC_SECONDARY_DEVICE, "", 12, 102, 105, 8, SS_ENDELLIPSIS},
    {ControlKind::Static, -1, "Modem &Init String:", 123, 9, 60, 8, 0},
    {ControlKind::Edit, IDC_INIT_STRING, "", 123, 19, 105, 12, WS_BORDER | WS_TABSTOP | WS_GROUP},
    {ControlKind::ComboBox, IDC_INIT_CHOICES, "", 123, 33, 105, 60, kList},
    {ControlKind::PushButton, IDC_REINIT_MODEM, "&Reinitialize Modem", 135, 49, 81, 14, kButton},
    {ControlKind::Static, IDC_MODEM_ANSWER, "", 123, 67, 105, 24, 0},
    {ControlKind::HLine, -1, "", 0, 113, 240, 5, 0},
    {ControlKind::Static, -1, "&Baud Rate:", 12, 135, 39, 8, 0},
    {ControlKind::ComboBox, IDC_BAUD_RATE, "", 54, 133, 60, 66, kList},
    {ControlKind::GroupBox, IDC_PARITY_GROUP, "Parity", 12, 156, 102, 33, WS_GROUP},
    {ControlKind::RadioButton, IDC_PARITY_NONE, "&None", 18, 171, 30, 12, kFirstRadio},
    {ControlKind::RadioButton, IDC_PARITY_ODD, "&Odd", 51, 171, 27, 12, kRadio},
    {ControlKind::RadioButton, IDC_PARITY_EVEN, "&Even", 81, 171, 30, 12, kRadio},
    {ControlKind::GroupBox, IDC_DATA_BITS_GROUP, "Data Bits", 132, 132, 39, 57, WS_GROUP},
    {ControlKind::RadioButton, IDC_DATA_7, "&7", 141, 150, 18, 12, kFirstRadio},
    {ControlKind::RadioButton, IDC_DATA_8, "&8", 141, 171, 18, 12, kRadio},
    {ControlKind::GroupBox, IDC_STOP_BITS_GROUP, "Stop Bits", 189, 132, 39, 57, WS_GROUP},
    {ControlKind::RadioButton, IDC_STOP_1, "&1", 198, 150, 15, 12, kFirstRadio},
    {ControlKind::RadioButton, IDC_STOP_2, "&2", 198, 171, 15, 12, kRadio},
    {ControlKind::PushButton, IDOK, "OK", 32, 210, 50, 14, kDefaultButton},
    {ControlKind::PushButton, IDCANCEL, "Cancel", 95, 210, 50, 14, kButton},
    {ControlKind::PushButton, IDHELP, "&Help", 158, 210, 50, 14, kButton},
};

// The redial row reads across as one sentence, but its labels stand out of screen order: "Min
// &Between Redials" at 169 comes before its field at 140 so that Alt+B lands there. Units differ
// by field: the redial wait and the forwarding delay are in minutes, the paging delay in seconds.
// The Prefix and Postscript group runs on over the line and the label below, which take no focus,
// and ends at IDC_OUT_CODE. The three sample texts start empty and have to be filled while the
// dialog is open.
constexpr ControlTemplate kPagingControls[] = {
    {ControlKind::ShadedPanel, -1, "", 0, 0, 268, 269, 0},
    {ControlKind::Static, -1, "Pager &Number: ", 12, 12, 54, 8, 0},
    {ControlKind::Edit, IDC_PAGER_NUMBER, "", 68, 10, 120, 12, kNumber},
    {ControlKind::Static, -1, "Redial Pager", 12, 32, 46, 8, 0},
    {ControlKind::Static, -1, "Ti&mes", 89, 32, 24, 8, 0},
    {ControlKind::Edit, IDC_NUMBER_OF_REDIALS, "", 60, 30, 26, 12, kNumber},
    {ControlKind::Static, -1, "Wait", 120, 32, 18, 8, 0},
    {ControlKind::Static, -1, "Min &Between Redials", 169, 32, 87, 8, 0},
    {ControlKind::Edit, IDC_REDIAL_DELAY, "", 140, 30, 26, 12, kNumber},
    {ControlKind::GroupBox, IDC_DELAYS_GROUP, "Delays", 12, 50, 124, 50, WS_GROUP},
    {ControlKind::Static, -1, "For&warding Delay:", 20, 66, 64, 8, 0},
    {ControlKind::Edit, IDC_FORWARDING_DELAY, "", 86, 64, 26, 12, kNumber},
    {ControlKind::Static, -1, "Min", 115, 66, 16, 8, 0},
    {ControlKind::Static, -1, "Pa&ging Delay:", 20, 82, 64, 8, 0},
    {ControlKind::Edit, IDC_PAGING_DELAY, "", 86, 80, 26, 12, kNumber},
    {ControlKind::Static, -1, "Sec", 115, 82, 16, 8, 0},
    {ControlKind::GroupBox, IDC_FORWARD_GROUP, "Forward", 144, 50, 112, 50, WS_GROUP},
    {ControlKind::CheckBox, IDC_FRWD_LOCAL, "&Local Calls", 152, 62, 98, 10, kCheck},
    {ControlKind::CheckBox, IDC_FRWD_OUT, "&Out of Area Calls", 152, 74, 98, 10, kCheck},
    {ControlKind::CheckBox, IDC_FRWD_PRIVATE, "&Private Calls", 152, 86, 98, 10, kCheck},
    {ControlKind::GroupBox, IDC_PAGER_CODES_GROUP, "Pager Codes", 12, 106, 244, 70, WS_GROUP},
    {ControlKind::Static, -1, "for &Forwarded Calls:", 20, 122, 78, 8, 0},
    {ControlKind::Edit, IDC_FORWARD_CODE, "", 100, 120, 24, 12, kNumber},
    {ControlKind::RadioButton, IDC_PREFIX, "P&refix", 138, 121, 40, 10, kFirstRadio},
    {ControlKind::RadioButton, IDC_POSTSCRIPT, "Po&stscript", 184, 121, 56, 10, kRadio},
    {ControlKind::HLine, -1, "", 20, 137, 228, 1, 0},
    {ControlKind::Static, -1, "for Ou&t of Area Calls:", 20, 144, 78, 8, 0},
    {ControlKind::Edit, IDC_OUT_CODE, "", 100, 142, 24, 12, kNumber},
    {ControlKind::Static, -1, "for Pri&vate Calls:", 20, 160, 78, 8, 0},
    {ControlKind::Edit, IDC_PRIVATE_CODE, "", 100, 158, 24, 12, kNumber},
    {ControlKind::CheckBox, IDC_AREA_CODE_ON, "&Include Area Code", 20, 180, 90, 10, kCheck},
    {ControlKind::CheckBox, IDC_DASHES_ON, "Include &Dashes", 138, 180, 90, 10, kCheck},
    {ControlKind::Static, -1, "Paging Samples:", 12, 194, 80, 8, 0},
    {ControlKind::Frame, -1, "", 12, 203, 244, 38, 0},
    {ControlKind::Static, -1, "Normal:", 20, 207, 44, 8, 0},
    {ControlKind::Static, IDC_SAMPLE_NORMAL, "", 68, 207, 180, 8, 0},
    {ControlKind::Static, -1, "Out of Area:", 20, 218, 44, 8, 0},
    {ControlKind::Static, IDC_SAMPLE_OUT, "", 68, 218, 180, 8, 0},
    {ControlKind::Static, -1, "Private:", 20, 229, 44, 8, 0},
    {ControlKind::Static, IDC_SAMPLE_PRIVATE, "", 68, 229, 180, 8, 0},
    {ControlKind::PushButton, IDOK, "OK", 14, 251, 50, 14, kDefaultButton},
    {ControlKind::PushButton, IDCANCEL, "Cancel", 78, 251, 50, 14, kButton},
    {ControlKind::PushButton, IDC_PAGING_SAVE, "Save", 142, 251, 50, 14, kButton},
    {ControlKind::PushButton, IDHELP, "&Help", 206, 251, 50, 14, kButton},
};

}  // namespace

// A const at namespace scope is private to its source file unless declared extern before, so the
// include of resource_templates.h is what lets other files link to these templates. The four
// numbers after the font size are x, y, width and height in dialog units. Those units follow the
// font, so another font or size rescales the whole layout. This is the tallest box of the seven
// and the only one placed off 0, 0.
const DialogTemplate kGeneralSettingsTemplate = {
    "GeneralSettingsBox",       "General Settings", nullptr, "MS Sans Serif", 8, -6, -50, 252, 301,
    WS_SYSMENU | DS_FIXEDFRAME, kGeneralControls};

// Width and height repeat those of the ShadedPanel that opens kModemControls, and the dividing
// line at 113 is 240 wide as well, so a new size has to be set in all these places. The device
// lists and IDC_INIT_CHOICES have no label: a mnemonic leads to the port list or the init string,
// and Tab goes on from there. The device lines and IDC_MODEM_ANSWER start empty, the latter with
// room for three lines of 8 units.
const DialogTemplate kModemSettingsTemplate = {
    "ModemSettingsBox",         "Modem Settings", nullptr, "MS Sans Serif", 8, 0, 0, 240, 236,
    WS_SYSMENU | DS_FIXEDFRAME, kModemControls};

// Serving to NCID clients above, taking calls from an NCID server below.
constexpr ControlTemplate kNetworkControls[] = {
    {ControlKind::GroupBox, -1, "Vantu's calls on other machines and phones", 7, 6, 238, 94, WS_GROUP},
    {ControlKind::CheckBox, IDC_SERVE_CALLS, "&Serve calls to NCID clients", 14, 20, 120, 12, kCheck},
    {ControlKind::Static, -1, "&Address:", 14, 39, 34, 8, 0},
    {ControlKind::Edit, IDC_SERVE_ADDRESS, "", 50, 37, 100, 12, WS_BORDER | WS_TABSTOP | WS_GROUP},
    {ControlKind::Static, -1, "&Port:", 162, 39, 20, 8, 0},
    {ControlKind::Edit, IDC_SERVE_PORT, "", 186, 37, 36, 12, kNumber},
    {ControlKind::Static, -1, "127.0.0.1: this machine only. 0.0.0.0: every network.", 14, 56, 224, 8, 0},
    {ControlKind::CheckBox, IDC_CLIENT_JOBS, "&Let clients edit the lists and pause screening", 14, 68, 224,
     12, kCheck},
    {ControlKind::CheckBox, IDC_CLIENT_DIAL, "Let them &dial on the dial-back modem too", 24, 82, 214, 12,
     kCheck},
    {ControlKind::GroupBox, -1, "Calls from an NCID server", 7, 108, 238, 66, WS_GROUP},
    {ControlKind::Static, -1, "Ser&ver:", 14, 125, 34, 8, 0},
    {ControlKind::Edit, IDC_SERVER_HOST, "", 50, 123, 100, 12, WS_BORDER | WS_TABSTOP | WS_GROUP},
    {ControlKind::Static, -1, "P&ort:", 162, 125, 20, 8, 0},
    {ControlKind::Edit, IDC_SERVER_PORT, "", 186, 123, 36, 12, kNumber},
    {ControlKind::Static, -1, "A name or an address; empty: no server.", 14, 142, 224, 8, 0},
    {ControlKind::Static, -1, "Its calls come in as if from this machine's modem.", 14, 154, 224, 8, 0},
    {ControlKind::PushButton, IDOK, "OK", 11, 186, 50, 14, kDefaultButton},
    {ControlKind::PushButton, IDCANCEL, "Cancel", 71, 186, 50, 14, kButton},
    {ControlKind::PushButton, IDC_NETWORK_SAVE, "Save", 131, 186, 50, 14, kButton},
    {ControlKind::PushButton, IDHELP, "&Help", 191, 186, 50, 14, kButton},
};

// The broker and how to log in above, what is published below.
constexpr ControlTemplate kMqttControls[] = {
    {ControlKind::GroupBox, -1, "MQTT broker", 7, 6, 238, 128, WS_GROUP},
    {ControlKind::Static, -1, "&Broker:", 14, 21, 50, 8, 0},
    {ControlKind::Edit, IDC_MQTT_BROKER, "", 70, 19, 168, 12, WS_BORDER | WS_TABSTOP | WS_GROUP},
    {ControlKind::Static, -1, "host or host:port; empty: publish nothing.", 70, 34, 168, 8, 0},
    {ControlKind::Static, -1, "&Topic:", 14, 49, 50, 8, 0},
    {ControlKind::Edit, IDC_MQTT_TOPIC, "", 70, 47, 168, 12, WS_BORDER | WS_TABSTOP | WS_GROUP},
    {ControlKind::Static, -1, "&Client ID:", 14, 65, 50, 8, 0},
    {ControlKind::Edit, IDC_MQTT_CLIENT_ID, "", 70, 63, 168, 12, WS_BORDER | WS_TABSTOP | WS_GROUP},
    {ControlKind::Static, -1, "&User:", 14, 81, 50, 8, 0},
    {ControlKind::Edit, IDC_MQTT_USER, "", 70, 79, 168, 12, WS_BORDER | WS_TABSTOP | WS_GROUP},
    {ControlKind::Static, -1, "&Password file:", 14, 97, 54, 8, 0},
    {ControlKind::Edit, IDC_MQTT_PASSWORD_FILE, "", 70, 95, 168, 12, WS_BORDER | WS_TABSTOP | WS_GROUP},
    {ControlKind::Static, -1, "C&A file (TLS):", 14, 113, 54, 8, 0},
    {ControlKind::Edit, IDC_MQTT_CA_FILE, "", 70, 111, 168, 12, WS_BORDER | WS_TABSTOP | WS_GROUP},
    {ControlKind::GroupBox, -1, "Published", 7, 140, 238, 44, WS_GROUP},
    {ControlKind::CheckBox, IDC_MQTT_DISCOVERY, "&Home Assistant discovery", 14, 153, 200, 12, kCheck},
    {ControlKind::CheckBox, IDC_MQTT_RETAIN, "&Keep the last call on the broker", 14, 167, 200, 12, kCheck},
    {ControlKind::PushButton, IDOK, "OK", 11, 194, 50, 14, kDefaultButton},
    {ControlKind::PushButton, IDCANCEL, "Cancel", 71, 194, 50, 14, kButton},
    {ControlKind::PushButton, IDC_MQTT_SAVE, "Save", 131, 194, 50, 14, kButton},
    {ControlKind::PushButton, IDHELP, "H&elp", 191, 194, 50, 14, kButton},
};

// Being constexpr, the array is private to this source file even outside the unnamed namespace.
// The box for withheld numbers sits ten units further in than the one above it, which shows it as
// a refinement of that choice. The three hang-up buttons form one group that IDC_HANG_UP_DELAY
// ends; the label between them has no WS_GROUP, so without that style on the field the arrow keys
// would run from the last button into it.
constexpr ControlTemplate kScreeningControls[] = {
    {ControlKind::GroupBox, -1, "Which calls ring through", 7, 6, 238, 58, WS_GROUP},
    {ControlKind::CheckBox, IDC_SCREEN_ONLY_KNOWN,
     "&Only calls from the phone book and allow list ring through", 14, 19, 226, 12, kCheck},
    {ControlKind::CheckBox, IDC_SCREEN_BLOCK_WITHHELD, "Block &withheld numbers too", 24, 33, 200, 12,
     kCheck},
    {ControlKind::CheckBox, IDC_SCREEN_REGEX, "Lists hold &regular expressions (POSIX extended)", 14, 47, 226,
     12, kCheck},
    {ControlKind::GroupBox, -1, "A blocked call on this machine's modem", 7, 70, 238, 70, WS_GROUP},
    {ControlKind::RadioButton, IDC_HANG_UP_MARK, "&Mark it in the log only", 14, 83, 200, 10, kFirstRadio},
    {ControlKind::RadioButton, IDC_HANG_UP_OFF_HOOK, "&Hang up: off hook, then on hook", 14, 96, 200, 10,
     kRadio},
    {ControlKind::RadioButton, IDC_HANG_UP_FAX, "Answer with a &fax tone, then hang up", 14, 109, 200, 10,
     kRadio},
    {ControlKind::Static, -1, "Hold the line &for", 14, 125, 60, 8, 0},
    {ControlKind::Edit, IDC_HANG_UP_DELAY, "", 76, 123, 24, 12, kNumber},
    {ControlKind::Static, -1, "seconds", 104, 125, 40, 8, 0},
    {ControlKind::PushButton, IDOK, "OK", 11, 150, 50, 14, kDefaultButton},
    {ControlKind::PushButton, IDCANCEL, "Cancel", 71, 150, 50, 14, kButton},
    {ControlKind::PushButton, IDC_SCREENING_SAVE, "Save", 131, 150, 50, 14, kButton},
    {ControlKind::PushButton, IDHELP, "&Help", 191, 150, 50, 14, kButton},
};

// The program and when it runs above, how long it may take below.
constexpr ControlTemplate kProgramsControls[] = {
    {ControlKind::GroupBox, -1, "Run a program at each call", 7, 6, 238, 104, WS_GROUP},
    {ControlKind::Static, -1, "&Program:", 14, 21, 44, 8, 0},
    {ControlKind::Edit, IDC_PROGRAMS_ON_CALL, "", 60, 19, 178, 12, WS_BORDER | WS_TABSTOP | WS_GROUP},
    {ControlKind::Static, -1, "and its arguments, quoted as in a shell; empty: none.", 60, 34, 178, 8, 0},
    {ControlKind::Static, -1, "&Run it:", 14, 51, 44, 8, 0},
    {ControlKind::ComboBox, IDC_PROGRAMS_ON_RING, "", 60, 49, 178, 120, kList},
    {ControlKind::Static, -1, "&Time limit:", 14, 69, 44, 8, 0},
    {ControlKind::Edit, IDC_PROGRAMS_TIME_LIMIT, "", 60, 67, 30, 12, kNumber},
    {ControlKind::Static, -1, "seconds", 94, 69, 40, 8, 0},
    {ControlKind::Static, -1, "It reads the call on its standard input as NCID's output", 14, 86, 224, 8, 0},
    {ControlKind::Static, -1, "modules do; its output goes to programs.txt.", 14, 96, 224, 8, 0},
    {ControlKind::PushButton, IDOK, "OK", 11, 118, 50, 14, kDefaultButton},
    {ControlKind::PushButton, IDCANCEL, "Cancel", 71, 118, 50, 14, kButton},
    {ControlKind::PushButton, IDC_PROGRAMS_SAVE, "Save", 131, 118, 50, 14, kButton},
    {ControlKind::PushButton, IDHELP, "&Help", 191, 118, 50, 14, kButton},
};

// The size matches the ShadedPanel in kPagingControls, and both must change together. The buttons
// are 64 units apart rather than the 60 of the other dialogs with four, so that the last one ends
// at 256, in line with the right edge of the group boxes. Only 4 units remain below them, so a new
// row means a taller box and panel.
const DialogTemplate kPagingSettingsTemplate = {
    "PagingSettingsBox",        "Paging Settings", nullptr, "MS Sans Serif", 8, 0, 0, 268, 269,
    WS_SYSMENU | DS_FIXEDFRAME, kPagingControls};

// The 252-unit width leaves 7 units on either side of group boxes that start at 7 and are 238
// wide. The height is the button row's top plus 22, 14 for the button and 8 below it: 150 + 22 =
// 172. The Network, Programs and MQTT boxes follow the same sums.
const DialogTemplate kScreeningSettingsTemplate = {
    "ScreeningSettingsBox",     "Screening Settings", nullptr, "MS Sans Serif", 8, 0, 0, 252, 172,
    WS_SYSMENU | DS_FIXEDFRAME, kScreeningControls};

// Buttons at 186 make the height 208. Two labels here read "Port:", so they differ in mnemonic: P
// leads to the port served on and O to the port of the server calls come from. A further control
// should avoid S, A, L, D, V and H too.
const DialogTemplate kNetworkSettingsTemplate = {
    "NetworkSettingsBox",       "Network Settings", nullptr, "MS Sans Serif", 8, 0, 0, 252, 208,
    WS_SYSMENU | DS_FIXEDFRAME, kNetworkControls};

// Buttons at 118 make the height 140. The list of IDC_PROGRAMS_ON_RING may drop to 49 + 120 = 169,
// past the foot of the dialog, which does not call for a taller box.
const DialogTemplate kProgramsSettingsTemplate = {
    "ProgramsSettingsBox",      "Programs Settings", nullptr, "MS Sans Serif", 8, 0, 0, 252, 140,
    WS_SYSMENU | DS_FIXEDFRAME, kProgramsControls};

// Buttons at 194 make the height 216. Help has its mnemonic on the E in this dialog alone, because
// H already belongs to Home Assistant discovery; copying the usual "&Help" from another array
// would make Alt+H ambiguous.
const DialogTemplate kMqttSettingsTemplate = {
    "MqttSettingsBox",          "MQTT Settings", nullptr, "MS Sans Serif", 8, 0, 0, 252, 216,
    WS_SYSMENU | DS_FIXEDFRAME, kMqttControls};

}  // namespace resources
