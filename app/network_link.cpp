#include "app/network_link.h"

#include "app/call_arrival.h"
#include "app/client_jobs_link.h"
#include "app/desktop_link.h"
#include "app/local_time.h"
#include "app/main_window.h"
#include "app/modem_link.h"
#include "app/mqtt_link.h"
#include "app/programs_link.h"
#include "app/status_side.h"
#include "callerid/call_record.h"
#include "callerid/messages.h"
#include "callerid/ring_watch.h"
#include "calllog/call_log.h"
#include "calllog/log_text.h"
#include "calllog/log_view.h"
#include "calllog/shown_names.h"
#include "calls/complete_call.h"
#include "network/call_fields.h"
#include "network/ncid_client.h"
#include "network/ncid_server.h"
#include "network/recover_calls.h"
#include "network/server_rows.h"
#include "numbers/line_country.h"
#include "resources/resource_ids.h"
#include "serial/hang_up.h"
#include "serial/modem_control.h"
#include "settings/settings.h"

#include <algorithm>
#include <ctime>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

using namespace app;

namespace {

// Calls waiting for the main window; a server that floods Vantu with more
// loses the excess, with a word on the status line.
constexpr std::size_t kMaxQueuedCalls = 100;
constexpr std::uint32_t kServerRingingEndsMs = 60000;
// The log rows a recovered call is looked for among, the most recent ones.
constexpr int kRowsSearched = 5000;

HWND Window = nullptr;

// A port is the setting's 16 bits; 0, which names none, takes NCID's own.
std::uint16_t PortOf(std::int16_t setting) {
  const auto port = static_cast<std::uint16_t>(setting);
  return port == 0 ? 3333 : port;
}
std::unique_ptr<network::NcidServer> Server;
std::unique_ptr<network::NcidClient> Client;
// A call from the server, and whether the server hung it up (HUP:).
struct ServerCallLine {
  network::NcidCall call;
  bool hungUp = false;
  // A ring line instead, kept in its place among the calls: a ring after a
  // call is told after that call.
  std::optional<int> ring;
  std::string ringLine;
};
std::deque<ServerCallLine> QueuedCalls;
// Text messages from NCID clients, as Vantu shows them, waiting for the
// main window (the log's save may ask the user something).
std::deque<std::string> QueuedMessages;
std::optional<std::vector<network::LoggedRow>> PendingHistory;
// The last call logged from the server, live or recovered, this run.
std::optional<network::LastCall> LastFromServer;
// While the call in CallRecord came from the server; and the server hung it up.
bool HandingOnServerCall = false;
bool HandingHungUpCall = false;
// That call as the server sent it: relayed with its own line, message, and
// whole name and number, which Vantu's record has no room for.
network::NcidCall ServerCall;
// While the clients heard a call's rings: when to look whether they stopped,
// and whether they came from the server (its CIDINFO: lines) or the modem.
bool RingsAnnounced = false;
bool RingsFromServer = false;
std::uint32_t RingStopCheckAt = 0;
// While a ring of the server's is handed to the ring path; the line the
// server's rings were on, passed on with them.
bool RelayingServerRing = false;
std::string ServerRingLine = "-";
// The marks of the call last announced, for what comes after (screening).
bool LastFromServerMark = false;
bool LastTestMark = false;
// From Test Settings until its call is announced.
bool NextCallIsTest = false;

// What the server and the client run with, so that applying the Network
// dialog restarts only what changed: a restart drops every client.
struct ServeChoice {
  bool on = false;
  std::string address;
  std::uint16_t port = 0;
  bool jobs = false;  // the greeting says whether jobs are taken
  bool operator==(const ServeChoice&) const = default;
};
struct TakeChoice {
  std::string host;  // empty: no client
  std::uint16_t port = 0;
  std::uint16_t servePort = 0;  // named in the HELLO line
  bool operator==(const TakeChoice&) const = default;
};
ServeChoice RunningServe;
TakeChoice RunningTake;

void SetStatus(const std::string& text) { SetDlgItemText(Window, IDC_STATUS, text); }

// The server's state is the status line's second part, seen whatever the
// first says.
void ShowClientState() { ShowNetworkState(Window); }

// Wakes the main loop's idle turn, also when nothing else is due.
void WakeIdleTurn() { ScheduleWakeAt(GetTickCount()); }

network::ClockReading Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

// "hh:mm:ss", 24-hour, as NCID's ring lines carry it.
std::string ClockTime() { return LocalTimeNow("%H:%M:%S"); }

std::string RowOf(const CallRecordData& r) { return calls::CallLogRow(r.date, r.time, r.number, r.name); }

// The log's rows as a server sends them (paging rows are none of them), and
// after them the calls already told to the clients whose rows wait for an
// Incoming Call box, so that a client connecting meanwhile gets them too.
std::vector<network::LoggedRow> LogHistory() {
  const calllog::CallStore& log = calllog::LogCalls();
  std::vector<std::string> unlogged;
  if (const std::string* completing = calls::RowBeingCompleted()) unlogged.push_back(*completing);
  const std::vector<std::string> waiting = WaitingCallRows();  // newest first
  unlogged.insert(unlogged.end(), waiting.rbegin(), waiting.rend());
  const int logged = log.Count();
  std::vector<network::LoggedRow> rows = network::LoggedRows(
      [&](int i) {
        return i < logged ? calllog::Latin1ToUtf8(log.Text(i))
                          : unlogged[static_cast<std::size_t>(i - logged)];
      },
      logged + static_cast<int>(unlogged.size()), network::kMaxHistoryCalls);
  // Each call goes with the name it was announced with (the phone book's), so
  // a client that logged it live knows it again in the history.
  for (network::LoggedRow& row : rows)
    if (row.kind != network::LoggedRow::Kind::kMessage)
      row.call.name =
          calllog::ShownName(calllog::Utf8ToLatin1(row.call.number), calllog::Utf8ToLatin1(row.call.name));
  return rows;
}

// How many times each of the recent rows is in the log, by CallRowKey.
std::unordered_map<std::string, std::size_t> RecentRows() {
  std::unordered_map<std::string, std::size_t> rows;
  const calllog::CallStore& log = calllog::LogCalls();
  const int count = log.Count();
  for (int i = std::max(0, count - kRowsSearched); i < count; ++i)
    ++rows[network::CallRowKey(calllog::Latin1ToUtf8(log.Text(i)))];
  return rows;
}

// Whether no row of the server's log could be logged as missed: nothing is
// known of this server's calls this run, and the log holds no call row that
// a row of the server's could follow. Then the server is asked to leave its
// log out.
bool NothingToRecover() {
  if (LastFromServer) return false;
  const calllog::CallStore& log = calllog::LogCalls();
  const int count = log.Count();
  for (int i = std::max(0, count - kRowsSearched); i < count; ++i)
    if (network::CallFromLogRow(calllog::Latin1ToUtf8(log.Text(i)))) return false;
  return true;
}

void RecoverMissedCalls(const std::vector<network::LoggedRow>& logged) {
  const std::vector<network::HistoryCall> history = network::HistoryRows(logged, Client->ServerName(), Now());
  const std::unordered_map<std::string, std::size_t> rows = RecentRows();
  const network::Recovery recovery =
      network::CallsToRecover(history, LastFromServer, [&rows](const std::string& row) {
        const auto found = rows.find(network::CallRowKey(row));
        return found == rows.end() ? std::size_t{0} : found->second;
      });
  if (recovery.implausible) {
    SetStatus("Missed calls from " + Client->ServerName() + " refused: its history is implausible");
    return;
  }
  const std::vector<std::size_t>& missed = recovery.calls;
  // As for a call: the rows of DEFAULT.LOG go above the ones added.
  if (!missed.empty() && LogPath.empty() && Settings.AutoSaveLog != 0) SaveLog(Window);
  for (std::size_t index : missed) {
    AppendLogRow(Window, history[index].row);
    if (!history[index].after.empty()) AppendLogRow(Window, history[index].after);
  }
  // Everything up to the end of the server's log is in Vantu's now; a last
  // call older than the one already known moves nothing back.
  if (!history.empty() && (!LastFromServer || history.back().timeKey.empty() ||
                           history.back().timeKey >= LastFromServer->timeKey))
    LastFromServer = network::LastCall{history.back().row, history.back().timeKey};
  // Messages are no calls.
  const auto calls = std::count_if(missed.begin(), missed.end(),
                                   [&history](std::size_t i) { return !history[i].row.starts_with(' '); });
  if (calls == 0) return;
  // Short enough for the status line: "2 missed calls from nas:3333 logged".
  SetStatus(std::to_string(calls) + (calls == 1 ? " missed call" : " missed calls") + " from " +
            Client->ServerName() + " logged");
}

void QueueMessage(std::string shown) {
  if (QueuedMessages.size() >= kMaxQueuedCalls) return;
  QueuedMessages.push_back(std::move(shown));
  WakeIdleTurn();
}

// The ringing of the current call stopped: the clients hear it as ring
// value (0 answered or no word of how it ended, -1 not answered, -2 hung up
// after an answer).
void EndRinging(int value) {
  RingsAnnounced = false;
  ProgramsHearRing(0);  // however the ringing ended, it has stopped
  if (Server)
    Server->AnnounceRing(value, ClockTime(), RingsFromServer && Client ? &Client->ServerEndpoint() : nullptr,
                         RingsFromServer ? ServerRingLine : "-");
}

void TakeServerRing(int ring, const std::string& line) {
  ServerRingLine = line;
  if (ring > 0) {
    RelayingServerRing = true;
    AnnounceRingToClients(ring);
    RelayingServerRing = false;
  } else if (RingsAnnounced && RingsThisCall() == 0) {
    // The server's word on how the ringing ended (not while the modem rings).
    EndRinging(ring);
  }
}

void StartServer() {
  if (Settings.ServeCalls == 0) return;
  Server = std::make_unique<network::NcidServer>(
      LogHistory,
      [](const std::string& ident, const std::string& address) {
        SetStatus("NCID client " + ident + " connected from " + address);
      },
      [](const network::NcidMessage& message, const std::string& from) {
        QueueMessage(network::ShownMessage(from, message.text));
      });
  Server->SetNumberFields([](const network::NcidCall& call) {
    return network::NumberFieldsFor(call.number, numbers::LineCountry());
  });
  Server->SetOptions([] {
    return network::OptionsInForce(static_cast<int>(serial::HangUpModeOf(Settings.ScreenHangUp)),
                                   Settings.ScreenRegex != 0);
  });
  if (Settings.ClientJobs != 0)
    Server->SetJobRunner([](const network::ClientJob& job, std::uint64_t client) {
      const JobPeers peers{[](std::uint64_t to, std::string_view line) {
                             if (Server) Server->SendTo(to, line);
                           },
                           [](std::string_view line) {
                             if (Server) Server->SendToAll(line);
                           }};
      return RunClientJob(Window, job, client, peers);
    });
  const std::string error = Server->Listen(Settings.ServeAddress, PortOf(Settings.ServePort));
  if (error.empty()) return;
  Server.reset();
  MessageBox(Window,
             "Vantu cannot serve calls to NCID clients on " + std::string(Settings.ServeAddress) + " port " +
                 std::to_string(PortOf(Settings.ServePort)) + ": " + error +
                 ". Choose another address or port under Settings > Network.",
             "Vantu", MB_OK | MB_ICONEXCLAMATION);
}

void StopClient() {
  Client.reset();
  QueuedCalls.clear();
  PendingHistory.reset();
  if (IsWindow(Window)) ShowClientState();
}

void StartClient() {
  if (Settings.ServerHost[0] == '\0') return;
  if (!network::IsHostNameOrAddress(Settings.ServerHost)) {
    MessageBox(
        Window,
        network::NotAServerText(Settings.ServerHost) + " Choose another server under Settings > Network.",
        "Vantu", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  network::NcidClient::Events events;
  events.call = [](const network::NcidCall& call, bool hungUp) {
    if (call.mesg == network::kTestCallMesg) {
      SetStatus("Test call from " + Client->ServerName() + " - not logged");
      return;
    }
    if (QueuedCalls.size() >= kMaxQueuedCalls) {
      SetStatus("Too many calls at once from " + Client->ServerName() + " - some were not logged");
      return;
    }
    QueuedCalls.push_back({call, hungUp, std::nullopt, {}});
    WakeIdleTurn();
  };
  events.history = [](const std::vector<network::LoggedRow>& rows) {
    PendingHistory = rows;
    WakeIdleTurn();
  };
  events.message = [](const std::string& text) {
    QueueMessage(network::ShownMessage(Client->ServerName(), text));
  };
  events.ring = [](int ring, const std::string& line) {
    if (QueuedCalls.empty()) {
      TakeServerRing(ring, line);
    } else if (QueuedCalls.size() < kMaxQueuedCalls) {
      QueuedCalls.push_back({{}, false, ring, line});
      WakeIdleTurn();
    }
  };
  events.wantsLog = [] { return !NothingToRecover(); };
  events.stateChanged = ShowClientState;
  events.notice = SetStatus;
  Client = std::make_unique<network::NcidClient>(std::move(events));
  const std::uint16_t servePort = Server ? Server->Port() : 0;
  Client->Start(Settings.ServerHost, PortOf(Settings.ServerPort), servePort);
}

}  // namespace

void app::StartNetwork(HWND window) {
  Window = window;
  const ServeChoice serve{Settings.ServeCalls != 0, Settings.ServeAddress, PortOf(Settings.ServePort),
                          Settings.ClientJobs != 0};
  // A server that could not listen is tried again.
  if (serve != RunningServe || (serve.on && !Server)) {
    Server.reset();
    RunningServe = serve;
    StartServer();
  }
  const TakeChoice take{Settings.ServerHost, PortOf(Settings.ServerPort),
                        Server ? Server->Port() : std::uint16_t{0}};
  if (take == RunningTake) return;
  const bool hadClient = Client != nullptr;
  StopClient();
  // Another server has other calls: what was logged from the last one says nothing.
  if (take.host != RunningTake.host || take.port != RunningTake.port) LastFromServer.reset();
  RunningTake = take;
  StartClient();
  // Without a server to take calls from the status line is left as it was.
  if (Client || hadClient) ShowClientState();
}

void app::StopNetwork() {
  StopClient();
  EndClientDial();
  Server.reset();
  RunningServe = ServeChoice{};
  RunningTake = TakeChoice{};
}

void app::ShowNetworkState(HWND window) {
  std::string text = Client ? Client->StatusText() : "";
  const std::string mqtt = MqttStatusText();
  if (!text.empty() && !mqtt.empty()) text += "; ";
  SetStatusSide(window, StatusSidePart::kServer, text + mqtt);
}

std::optional<std::string> app::SourceOfCall() {
  if (NextCallIsTest) return std::nullopt;
  return HandingOnServerCall && Client ? Client->ServerName() : "modem";
}

bool app::CallHungUpByServer() { return HandingOnServerCall && HandingHungUpCall; }

void app::LogCallHungUpByServer(HWND mainWindow) {
  // The rows of DEFAULT.LOG go above the new call, as for any call.
  if (LogPath.empty() && Settings.AutoSaveLog != 0) SaveLog(mainWindow);
  AppendLogRow(mainWindow, RowOf(CallRecord));
  const std::string row = network::ServerHungUpRow(calllog::Latin1ToUtf8(CallRecord.number));
  AppendLogRow(mainWindow, row);
  SetStatus(row.substr(5));
}

bool app::LastCallFromServer() { return LastFromServerMark; }
bool app::LastCallWasTest() { return LastTestMark; }

void app::MarkNextCallAsTest() { NextCallIsTest = true; }

void app::AnnounceCallToClients(bool blocked) {
  // The marks hold for this call only, whatever comes while its box is open.
  const bool fromServer = HandingOnServerCall;
  HandingOnServerCall = false;
  HandingHungUpCall = false;
  const bool test = NextCallIsTest;
  NextCallIsTest = false;
  LastFromServerMark = fromServer;
  LastTestMark = test;
  network::NcidCall call = network::CallFromRecord(CallRecord);
  call.name = calls::ShownCallName();
  if (fromServer) {
    // A name Vantu gave the call itself (its phone book) goes on in place of the server's.
    const bool renamed =
        network::CallFromRecord(network::RecordFromCall(ServerCall, Now())).name != call.name;
    const std::string name = renamed ? call.name : ServerCall.name;
    call = ServerCall;
    call.name = name;
  }
  if (test) call.mesg = network::kTestCallMesg;
  RunProgramForCall(call, blocked);
  if (!Server) return;
  Server->Announce(call, fromServer && Client ? &Client->ServerEndpoint() : nullptr, blocked);
}

void app::AnnounceRingToClients(int ring) {
  ProgramsHearRing(ring);
  // A ring of the server's goes to every client but the server itself.
  RingsFromServer = RelayingServerRing;
  if (Server)
    Server->AnnounceRing(ring, ClockTime(), RingsFromServer && Client ? &Client->ServerEndpoint() : nullptr,
                         RingsFromServer ? ServerRingLine : "-");
  RingsAnnounced = true;
  // The server tells when its ringing ends; Vantu ends it only for a server
  // fallen silent.
  RingStopCheckAt = GetTickCount() + (RingsFromServer ? kServerRingingEndsMs : callerid::kCallOverMs);
  ScheduleWakeAt(RingStopCheckAt);
}

bool app::IdleNetworkTurn() {
  if (IdleClientJobsTurn()) return true;
  // Caller ID after the last ring keeps the call on: looked at again later.
  if (RingsAnnounced && static_cast<std::int32_t>(GetTickCount() - RingStopCheckAt) >= 0) {
    if (RingsThisCall() == 0) {
      EndRinging(0);
      return true;
    }
    RingStopCheckAt = GetTickCount() + 1000;
    ScheduleWakeAt(RingStopCheckAt);
  }
  if (!QueuedMessages.empty()) {
    const std::string message = std::move(QueuedMessages.front());
    QueuedMessages.pop_front();
    // An event row, like a page's: five blanks before it.
    AppendLogRow(Window, "     " + message);
    SetStatus(message);
    TellOnDesktop(message);
    return true;
  }
  if (PendingHistory) {
    const std::vector<network::LoggedRow> rows = std::move(*PendingHistory);
    PendingHistory.reset();
    RecoverMissedCalls(rows);
    return true;
  }
  if (QueuedCalls.empty()) return false;
  const ServerCallLine next = QueuedCalls.front();
  QueuedCalls.pop_front();
  if (next.ring) {
    TakeServerRing(*next.ring, next.ringLine);
    return true;
  }
  CallRecord = network::RecordFromCall(next.call, Now());
  ServerCall = next.call;
  LastFromServer = network::LastCall{RowOf(CallRecord), network::CallTimeKey(next.call)};
  HandingOnServerCall = true;
  HandingHungUpCall = next.hungUp;
  SendMessage(Window, UM_CALL_READY, 0, 0);
  return true;
}

void app::ResetNetworkLink() {
  StopClient();
  QueuedMessages.clear();
  EndClientDial();
  Server.reset();
  RunningServe = ServeChoice{};
  RunningTake = TakeChoice{};
  LastFromServer.reset();
  HandingOnServerCall = false;
  HandingHungUpCall = false;
  NextCallIsTest = false;
  RingsAnnounced = false;
  RingsFromServer = false;
  RelayingServerRing = false;
  ServerRingLine = "-";
  LastFromServerMark = false;
  LastTestMark = false;
  Window = nullptr;
}
