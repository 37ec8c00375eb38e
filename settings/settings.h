// The program's settings: the file's sections, the in-memory record that
// mirrors them, its loading and the write helpers the writers use.
#pragma once

#include <cstdint>

namespace settings {

constexpr const char* kIniFile = "VANTU.INI";

constexpr const char* kPositionsSection = "Positions";
constexpr const char* kGeneralSection = "General Settings";
constexpr const char* kModemSection = "Modem Settings";
constexpr const char* kPagingSection = "Paging Settings";
constexpr const char* kPrivateSection = "Private";
constexpr const char* kNetworkSection = "Network Settings";
constexpr const char* kScreeningSection = "Screening";
constexpr const char* kMqttSection = "MQTT";
constexpr const char* kProgramsSection = "Programs";

}  // namespace settings

// One field per key outside "Positions", each read and written through its
// row of SettingTable() (setting_table.h); texts hold width - 1 characters.
struct SettingsRecord {
  // General Settings
  std::int16_t BoxSize;
  std::int16_t BoxIncludes;
  std::int16_t LogPagingEvents;
  std::int16_t AutoSaveLog;
  std::int16_t IncomingBoxOn;
  std::int16_t DisplayDelay;
  std::int16_t Notifications;  // each call also as a desktop notification
  std::int16_t KeepInTray;     // the close box hides the window in the tray
  // ISO 3166 code of the line's country; empty: the locale's (numbers/)
  char Country[3];
  // Modem Settings
  char ComPort[5];
  char SecondComPort[16];  // key 2ndComPort
  char InitString[30];
  char BaudRate[7];
  std::int16_t Parity;
  std::int16_t DataBits;
  std::int16_t StopBits;
  // Paging Settings
  char PagerNo[31];
  char ForwardCode[4];
  char OutCode[4];
  char PrivateCode[4];
  std::int16_t PreOrPost;
  std::int16_t AreaCodeOn;
  std::int16_t FrwdLocal;
  std::int16_t FrwdOut;
  std::int16_t FrwdPrivate;
  std::int16_t PagingDelay;
  std::int16_t ForwardingDelay;
  std::int16_t DashesOn;
  std::int16_t NumberOfRedials;
  std::int16_t RedialDelay;
  std::int16_t FrwdLocalTemp;
  std::int16_t FrwdOutTemp;
  std::int16_t FrwdPrivateTemp;
  // Private
  char TabStops[17];
  std::int16_t ModemResetOnExit;
  std::int16_t HangUpDelay;
  std::int16_t UseCommas;
  std::int16_t IncludeTime;
  // Network Settings: serving calls to NCID clients (off by default, on the
  // loopback address unless the user names another) and the NCID server
  // calls are taken from (an empty host: none). Ports are 16-bit unsigned.
  std::int16_t ServeCalls;
  char ServeAddress[46];  // an IPv6 address fits
  std::int16_t ServePort;
  char ServerHost[254];
  std::int16_t ServerPort;
  // What the served NCID clients may do: edit the lists, pause screening
  // (ClientJobs), and make the modem dial (ClientDial, with ClientJobs).
  // Both off by default: anyone who reaches the served address could.
  std::int16_t ClientJobs;
  std::int16_t ClientDial;
  // Screening: the lists' expressions as POSIX extended regular expressions;
  // only phone-book and allowed calls ring through; withheld ones too.
  std::int16_t ScreenRegex;  // key Regex
  std::int16_t OnlyKnown;
  std::int16_t BlockWithheld;
  // What a blocked call on the caller-ID modem gets (0 marked only, 1 hung
  // up, 2 answered with a fax tone and hung up) and how many seconds the
  // line is held off hook; not the dial-back's HangUpDelay (ms, Private).
  std::int16_t ScreenHangUp;       // key HangUp
  std::int16_t ScreenHangUpDelay;  // key HangUpDelay
  // MQTT: the broker every call is published to (host or host:port; empty:
  // none), the topics' prefix, and how to log in. The password is read from
  // a file of the user's, never kept here.
  char MqttBroker[254];
  char MqttTopic[128];
  char MqttClientId[128];  // empty: "vantu-<host name>"
  char MqttUser[128];
  char MqttPasswordFile[256];
  char MqttCaFile[256];  // set: TLS, the broker's certificate checked against it
  std::int16_t MqttDiscovery;
  std::int16_t MqttRetain;
  // Programs: the command line run for each call with NCID's module input
  // (empty: none), and the ring it waits for (empty: none, at the caller ID;
  // else as NCID's client's --ring).
  char OnCall[1024];
  char OnRing[8];
  std::int16_t ProgramTimeLimit;  // key TimeLimit: seconds a run may take
  // TabStops parsed
  std::int16_t TabStopValues[3];
};

extern SettingsRecord Settings;

namespace settings {

// Every global of the settings module as at start: the record zeroed, until
// LoadSettings fills it.
void ResetSettingsState();

}  // namespace settings

// Reads every row of SettingTable() from kIniFile (defaults for what is missing),
// then parses TabStops into TabStopValues.
void LoadSettings();

namespace settings {

// The three tab stops of a comma-separated text: runs of commas count as one
// separator, each piece reads as its leading decimal number (0 without one),
// kept in 16 bits; a missing piece takes 47, 92 or 156 by its position.
void ParseTabStops(const char* text, std::int16_t out[3]);

// Write one integer key of kIniFile, as "%d" and as "%u" of its 16 bits.
// False when the file could not be written.
bool WriteProfileInt(const char* section, const char* key, int value);
bool WriteProfileUInt(const char* section, const char* key, std::uint16_t value);

}  // namespace settings
