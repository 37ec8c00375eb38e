// The text lines of NCID's protocol (Network Caller ID): what a server sends
// its clients and what Vantu reads from a server. Pure functions; nothing
// here knows about sockets.
#pragma once

#include "version/vantu_version.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace network {

// One call as NCID's CID: and CIDLOG: lines carry it, field by field. Fields
// hold what the line held (UTF-8 in practice); a field the line lacked is empty.
struct NcidCall {
  std::string date;    // mmddyyyy
  std::string time;    // hhmm, 24-hour
  std::string line;    // the telephone line's label; "-" when there is none
  std::string number;  // digits, or PRIVATE, OUT-OF-AREA, ANONYMOUS, ...
  std::string mesg;    // NONE, or a message the telephone company sent
  std::string name;
  bool operator==(const NcidCall&) const = default;
};

enum class ServerLineKind {
  kGreeting,       // "200 ..." the server's name and version
  kApi,            // "210 API 1.5 Feature Set 1 ..." (older servers: "API: 1.5")
  kEndOfLog,       // "250 End of call log" and its siblings 251 to 253
  kEndOfStartup,   // "300 End of connection startup"
  kCall,           // "CID: ..." a call that is coming in now
  kLoggedCall,     // "CIDLOG: ..." a call from the server's log, sent at connect
  kHungUp,         // "HUP: ..." a call the server hung up, now
  kLoggedHungUp,   // "HUPLOG: ..." such a call from the server's log
  kMessage,        // "MSG: <text> ***..." a text message sent now
  kLoggedMessage,  // "MSGLOG: <text> ***..." a message from the server's log
  kRing,           // "CIDINFO: *LINE*...*RING*n*TIME*...*" a ring, or the end of the ringing
  kOther,          // anything else (OPT:, a gateway's "+CID:", lines of later
                   // versions, a ring line without a count): a client ignores it
};

// A text message between NCID's screens. A client sends "MSG: <text>",
// perhaps with "###" and the field pairs below; the server sends it on to
// every client as "MSG: <text> ***DATE*...*TIME*...*NAME*...*NMBR*...*LINE*
// ...*MTYPE*...*" (MSGLOG: in its log).
struct NcidMessage {
  std::string text;
  std::string date;  // mmddyyyy
  std::string time;  // hhmm
  std::string name;
  std::string number;
  std::string line;
  std::string type;  // IN, OUT or -
  bool operator==(const NcidMessage&) const = default;
};

struct ServerLine {
  ServerLineKind kind = ServerLineKind::kOther;
  NcidCall call;        // with kCall, kLoggedCall, kHungUp and kLoggedHungUp; with kRing its line only
  std::string api;      // with kApi: the version, "1.5"; empty when the line names none
  NcidMessage message;  // with kMessage and kLoggedMessage: never an empty text
  // With kRing: the count, or once the ringing has stopped 0 (answered), -1
  // (not answered) or -2 (hung up after an answer).
  int ring = 0;
};

// Reads one line as a server sends it, without its line ending. The fields
// of a call are field pairs "*NAME*value" in any order; unknown pairs are
// skipped, a missing one stays empty.
ServerLine ParseServerLine(std::string_view line);

// "CID: *DATE*...*TIME*...*LINE*...*NMBR*...*MESG*...*NAME*...*" with label
// "CID" or "CIDLOG", and no line ending. A field's '*' and control bytes
// become blanks, so no value can end its field early or start a new line; an
// empty field is written as NCID writes it ("-" for the line, NONE for the
// message, NO NUMBER and NO NAME).
std::string FormatCallLine(std::string_view label, const NcidCall& call);

// The message of a client's MSG: line; nullopt for any other line or an
// empty message. Missing fields stay empty.
std::optional<NcidMessage> ParseClientMessage(std::string_view line);
// The server's line for message; empty fields as "-", '*' and control bytes
// in the text as blanks, so that no text can end it early.
std::string FormatMessageLine(std::string_view label, const NcidMessage& message);

// One row of a server's log as it goes to a client at connect: a call
// (CIDLOG:), a call the server hung up (HUPLOG:) or a text message (MSGLOG:).
struct LoggedRow {
  enum class Kind { kCall, kHungUp, kMessage } kind = Kind::kCall;
  NcidCall call;        // with kCall and kHungUp
  NcidMessage message;  // with kMessage
  bool operator==(const LoggedRow&) const = default;
};
std::string FormatLoggedRow(const LoggedRow& row);

// "CIDINFO: *LINE*-*RING*n*TIME*hh:mm:ss*": ring n of a call, 0 once the
// ringing has stopped.
std::string FormatRingLine(int ring, std::string_view time, std::string_view line = "-");

// Text as a line may carry it: ASCII control bytes become blanks, bytes from
// 0x80 on are kept (UTF-8). FieldText makes '*' a blank too, so that a field
// pair's value cannot end its pair.
std::string Printable(std::string_view text);
std::string FieldText(std::string_view text);

// The lines a Vantu server sends, without line endings.
inline constexpr std::string_view kGreetingLine = "200 Server: Vantu " VANTU_VERSION;
inline constexpr std::string_view kApiLine = "210 API 1.5 Feature Set 1";
// The same from a server that takes its clients' jobs.
inline constexpr std::string_view kApiLineWithJobs = "210 API 1.5 Feature Set 1 3";
inline constexpr std::string_view kEndOfLogLine = "250 End of call log";
inline constexpr std::string_view kLogNotSentLine = "251 Call log not sent";
inline constexpr std::string_view kEmptyLogLine = "252 Call log empty";
inline constexpr std::string_view kEndOfStartupLine = "300 End of connection startup";
// The MESG field of the call Settings > Test Settings makes up: NCID's
// clients show it, and a Vantu taking calls from this one logs no such call.
inline constexpr std::string_view kTestCallMesg = "VANTU TEST CALL - NOT A REAL CALL";

// A HELLO line a client sends at connect, before the server's log: IDENT
// names the client, CMD asks for something (only "no_log" is defined).
struct HelloLine {
  enum class Kind { kNone, kIdent, kCommand } kind = Kind::kNone;
  std::string text;  // the ident, or the command as sent
};
// kNone for a line that is no HELLO line or names neither IDENT nor CMD.
HelloLine ParseHelloLine(std::string_view line);

// What a Vantu client says about itself after connecting: NCID's HELLO line
// with, as its last word, the port this Vantu serves calls on (0: none). A
// Vantu server reads it back with ParseHelloServePort, so that a call never
// goes back to the server it came from when two Vantus serve each other.
std::string FormatHelloLine(unsigned servePort);
// What a client sends after its IDENT line when it wants no log.
inline constexpr std::string_view kNoLogLine = "HELLO: CMD: no_log";
// The serve port of a Vantu client's HELLO line; -1 for any other line.
int ParseHelloServePort(std::string_view line);

}  // namespace network
