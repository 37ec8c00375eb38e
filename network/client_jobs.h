// The jobs an NCID client sends its server ("REQ: ..." lines): read into
// what they ask, and the server's framed answers. Pure functions; what a job
// does to Vantu is the program's business (app/client_jobs_link).
//
// A job is read strictly: its command and arguments as NCID's clients write
// them, every value at most kMaxJobValue bytes, free of control bytes and
// of double quotes (the list files have no escape for them), and no value
// that looks like a path. Anything else is kMalformed, with the reason.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace network {

inline constexpr std::size_t kMaxJobValue = 128;
// REQ: PAUSE takes -1 (how long is left), 0 (end the pause) or up to this
// many minutes, the ten hours NCID suggests its clients offer.
inline constexpr int kMaxPauseMinutes = 600;
// The longest number REQ: DIAL dials, as the Dial box does.
inline constexpr std::size_t kMaxDialDigits = 32;

enum class JobKind {
  kNone,         // no job line at all
  kMalformed,    // a REQ: or WRK: line that cannot be read; why says so
  kUnsupported,  // a job NCID defines that Vantu does not do (UPDATE, WRK:, ...)
  kInfo,         // REQ: INFO <number>&&<name>[&&<line>]
  kListEdit,     // REQ: alias|black|white add|modify|remove "<...>" "<...>"
  kReload,       // REQ: RELOAD
  kReread,       // REQ: REREAD
  kPause,        // REQ: PAUSE <minutes>
  kDial,         // REQ: DIAL <number>&&<name>&&<line>
  kDialAbort,    // REQ: DIAL_ABORT [<number>&&<name>&&<line>]
};

enum class JobList { kAlias, kBlack, kWhite };
enum class JobAction { kAdd, kModify, kRemove };

struct ClientJob {
  JobKind kind = JobKind::kNone;
  std::string command;  // the command word, as sent (bounded, printable)
  std::string why;      // kMalformed: why, for the client
  // kInfo, kDial, kDialAbort; kListEdit: the caller the entry is for
  std::string number;
  std::string name;
  std::string line;
  // kListEdit
  JobList list = JobList::kBlack;
  JobAction action = JobAction::kAdd;
  std::string item;       // black/white: the number or name listed
  std::string comment;    // black/white: the comment ("=<name>" names the caller)
  std::string alias;      // alias: the name to show (empty for remove)
  std::string aliasType;  // alias: NAMEDEP, NMBRDEP, NAMEONLY, NMBRONLY or NMBRNAME
  int minutes = 0;        // kPause
  bool operator==(const ClientJob&) const = default;
};

ClientJob ParseClientJob(std::string_view line);

// The answer lines of a job of kind, framed as NCID frames that kind's
// answers, so that its clients show them: INFO's with 403 ... 411 and
// "INFO:" lines, RELOAD's, REREAD's and the log jobs' with 400 ... 410 and
// "INFO:" lines, every other one with 402 ... 411 and "RESP:" lines.
std::vector<std::string> FramedAnswer(JobKind kind, const std::vector<std::string>& texts);

// The answer to a job this server will not do (jobs turned off, too many of
// them): framed as above, with why as its one line.
std::vector<std::string> RefusedJob(JobKind kind, std::string_view why);

// The options NCID's servers list in OPT: lines that hold for this one:
// "hangup-1" or "hangup-2" when a blocked call is hung up (hangUpMode 1) or
// answered with a fax tone first (2), none when it is only marked (0); and
// "regex" when the lists are regular expressions.
std::vector<std::string> OptionsInForce(int hangUpMode, bool regex);

}  // namespace network
