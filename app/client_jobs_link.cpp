/*
 * Carries out one job of an NCID client and returns the framed lines that answer it. RunClientJob
 * picks the worker by the job's kind: lookups read the list files afresh, edits hand a callback to
 * ChangeListFileQuietly, and a pause goes through the screening pause functions. A dial outlives
 * its job: Dialing holds it from the answer until the hang-up, which comes from IdleClientJobsTurn
 * at the deadline, from the client's own abort, or from EndClientDial at a stop. While Dialing is
 * set, a second dial is refused.
 */
#include "app/client_jobs_link.h"

#include "app/list_file_change.h"
#include "app/local_time.h"
#include "app/screening_link.h"
#include "app/screening_pause.h"
#include "dialer/modem_dial.h"
#include "network/ncid_lines.h"
#include "numbers/line_country.h"
#include "resources/resource_ids.h"
#include "screening/list_edit.h"
#include "screening/list_files.h"
#include "screening/list_words.h"
#include "screening/phone_book.h"
#include "screening/screen_call.h"
#include "screening/screen_list.h"
#include "serial/modem_control.h"
#include "serial/shared_line.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <algorithm>
#include <memory>
#include <optional>

using network::ClientJob;
using network::JobAction;
using network::JobKind;
using network::JobList;

namespace {

// The most problems of the lists a RELOAD's answer names.
constexpr std::size_t kMaxProblemsTold = 20;

void Tell(HWND mainWindow, const std::string& text) { SetDlgItemText(mainWindow, IDC_STATUS, text); }

// The empty text is turned away by hand, since all_of alone would accept it. A number with a plus
// sign or a dash fails too, so INFO answers NODIAL for it.
bool AllDigits(std::string_view text) {
  return !text.empty() && text.size() <= network::kMaxDialDigits &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// ---- INFO ------------------------------------------------------------------

// The NCID alias type an entry of the phone book has for the caller, or
// nothing when it is not about this caller.
std::optional<std::string> AliasType(const screening::Alias& a, std::string_view number,
                                     std::string_view name) {
  using screening::AliasField;
  // A name that depends on the number: the condition is compared with the number, so an entry for
  // every name "if 5551234" fits a caller from 5551234 whatever name came with the call.
  if (a.field == AliasField::kName && a.from == "*" && !a.condition.empty() && a.condition == number)
    return "NAMEDEP";
  // The mirror case: the number is replaced when the caller's name meets the condition.
  if (a.field == AliasField::kNumber && a.from == "*" && !a.condition.empty() && a.condition == name)
    return "NMBRDEP";
  // A conditional entry that gets this far does not fit the caller. The tests below look at from
  // alone and would take it for an unconditional one, so it must leave here.
  if (!a.condition.empty()) return std::nullopt;
  if (a.field == AliasField::kName && a.from == name) return "NAMEONLY";
  if (a.field == AliasField::kNumber && a.from == number) return "NMBRONLY";
  if (a.field == AliasField::kNumberOrName && (a.from == number || a.from == name)) return "NMBRNAME";
  return std::nullopt;
}

// The first fitting entry wins, separately for the caller and for the line: once a text no longer
// begins with NOALIAS, later entries are passed over. A job without a line matches no line alias.
// When nothing fits, both halves stay NOALIAS with an empty pair of quotes, so the answer keeps
// its two parts.
std::string AliasInfo(const screening::PhoneBookText& book, const ClientJob& job) {
  std::string caller = "NOALIAS \"\"";
  std::string line = "NOALIAS \"\"";
  for (const screening::Alias& a : book.aliases) {
    if (a.field == screening::AliasField::kLine) {
      if (!job.line.empty() && a.from == job.line && line.starts_with("NOALIAS"))
        line = "LINEONLY \"" + a.to + "\"";
    } else if (const auto type = AliasType(a, job.number, job.name); type && caller.starts_with("NOALIAS")) {
      caller = *type + " \"" + a.to + "\"";
    }
  }
  return "alias " + caller + " " + line;
}

// "number" or "name": what the deciding list entry matched, told by whether
// it holds a digit.
std::string EntryInfo(const screening::ScreenListText& list, int line) {
  for (const screening::ListEntry& entry : list.entries)
    if (entry.line == line) {
      // One digit anywhere is enough: 555* is told as a number, and so is a name that has a digit
      // in it.
      const bool number = std::any_of(entry.expression.begin(), entry.expression.end(),
                                      [](char c) { return c >= '0' && c <= '9'; });
      return std::string(number ? "number" : "name") + " \"" + entry.expression + "\"";
    }
  // Reached when no entry stands on that line. The empty pair of quotes keeps the answer's form,
  // and ListInfo relies on finding a quote in it.
  return "number \"\"";
}

// Decides the caller up to twice. The first decision weighs both lists; when it says allowed, it
// cannot show whether the block list holds the caller as well, so a second one is made with an
// empty allow list. The outcome is black, white, both or neither, with the matching entries named.
std::string ListInfo(screening::ListFiles& files, const ClientJob& job) {
  const auto syntax =
      Settings.ScreenRegex != 0 ? screening::PatternSyntax::kRegex : screening::PatternSyntax::kSimple;
  const screening::ScreenOptions options{.country = numbers::LineCountry()};
  screening::ScreenListText noList;
  const screening::Screen both(files.book, files.allowed, files.blocked, syntax);
  const screening::Screen blockedOnly(files.book, noList, files.blocked, syntax);
  const screening::ScreenDecision decision = both.Decide(job.number, job.name, options);
  if (decision.reason == screening::ScreenReason::kBlocked)
    return "black " + EntryInfo(files.blocked, decision.list_line);
  // Reasons other than blocked and allowed count as being on neither list.
  if (decision.reason != screening::ScreenReason::kAllowed) return "neither";
  const screening::ScreenDecision blocked = blockedOnly.Decide(job.number, job.name, options);
  if (blocked.reason != screening::ScreenReason::kBlocked)
    return "white " + EntryInfo(files.allowed, decision.list_line);
  const std::string white = EntryInfo(files.allowed, decision.list_line);
  const std::string black = EntryInfo(files.blocked, blocked.list_line);
  // The kind word is told once, for the allow entry; the block entry is cut down to start at its
  // first quote. An allow entry 5551234 and a block entry 555* give: both number "5551234" "555*".
  return "both " + white + " " + black.substr(black.find('"'));
}

std::vector<std::string> Info(const ClientJob& job) {
  screening::ListFiles files = screening::ReadListFiles(settings::DataDir());
  // Only an offer to the client: Dial tests the setting and the port again when the job comes, as
  // either may have changed by then, and adds the test for a busy modem.
  const bool canDial = Settings.ClientDial != 0 && SecondaryPort >= 0 && AllDigits(job.number);
  return network::FramedAnswer(
      JobKind::kInfo, {AliasInfo(files.book, job), ListInfo(files, job),
                       canDial ? "dial " + job.number + "&&" + job.name : std::string("dial NODIAL")});
}

// ---- list edits ------------------------------------------------------------

const char* FileOf(JobList list) {
  switch (list) {
    case JobList::kAlias:
      return screening::kPhoneBookFile;
    case JobList::kBlack:
      return screening::kBlockedFile;
    case JobList::kWhite:
      return screening::kAllowedFile;
  }
  // For a value that none of the cases names, so that every path returns a file.
  return screening::kBlockedFile;
}

// Lines count from 1, as in the entries' line fields. Zero, a negative number or one past the end
// gives an empty text instead of an access out of range. The result is a copy, not a view into
// text.
std::string LineAt(const std::string& text, int number) {
  const std::vector<std::string_view> lines = screening::SplitLines(text);
  return number >= 1 && static_cast<std::size_t>(number) <= lines.size() ? std::string(lines[number - 1])
                                                                         : "";
}

// The list's line for item, with the client's comment ("=<name>" names the caller).
std::string ListLine(const ClientJob& job) {
  std::string line = screening::QuotedWord(job.item);
  if (job.comment.empty()) return line;
  // The equals sign must follow the # directly to mark a caller's name: the comment "=Ann" becomes
  // " #=Ann", while "spam" becomes " # spam".
  return line + (job.comment.front() == '=' ? " #" : " # ") + job.comment;
}

// What the edit does to text: the changed text and its RESP: lines, or
// nothing and the reason it changed nothing.
std::optional<std::string> EditBlockOrAllow(const ClientJob& job, const std::string& text,
                                            std::vector<std::string>& told) {
  const char* file = FileOf(job.list);
  const screening::ScreenListText list = screening::ReadScreenList(text);
  std::vector<const screening::ListEntry*> found;
  // Entries are compared as plain text, not as patterns: the item 5551234 does not find an entry
  // 555*, so it can be added beside it.
  for (const screening::ListEntry& entry : list.entries)
    if (entry.expression == job.item) found.push_back(&entry);
  if (job.action == JobAction::kAdd) {
    if (!found.empty()) {
      told.push_back(std::string(file) + " already lists " + job.item + " (line " +
                     std::to_string(found.front()->line) + ").");
      return std::nullopt;
    }
    const std::string line = ListLine(job);
    told = {"Modified: " + std::string(file), "   added: " + line};
    return screening::WithLineAdded(text, line);
  }
  if (found.empty()) {
    told.push_back(std::string(file) + " does not list " + job.item + ".");
    return std::nullopt;
  }
  // When the same item stands on several lines, the first is removed and the others stay; a
  // further job takes the next one.
  const int line = found.front()->line;
  const auto sameLine = std::count_if(list.entries.begin(), list.entries.end(),
                                      [line](const screening::ListEntry& e) { return e.line == line; });
  // A removal takes out the whole line, and with it any other entry written there. A line that
  // holds more than one entry is therefore left as it is, and the client is told which line it
  // was.
  if (sameLine > 1) {
    told.push_back(std::string(file) + " line " + std::to_string(line) + " lists more than " + job.item +
                   "; change it by hand.");
    return std::nullopt;
  }
  const std::string old = LineAt(text, line);
  told = {"Modified: " + std::string(file), " removed: " + old};
  // No replacement text means that the line goes.
  return screening::WithLineChanged(text, line, old, std::nullopt);
}

// The phone book's line of an alias of type keyed by key (a number or a name).
std::string AliasLine(std::string_view type, std::string_view key, std::string_view alias) {
  // The key lands where AliasType looks for it: after "if" for the two dependent types, before the
  // equals sign for the rest. NAMEDEP with key 5551234 gives an alias of NAME * under the
  // condition 5551234.
  const std::string to = screening::QuotedWord(alias);
  const std::string quotedKey = screening::QuotedWord(key);
  if (type == "NAMEDEP") return "alias NAME * = " + to + " if " + quotedKey;
  if (type == "NMBRDEP") return "alias NMBR * = " + to + " if " + quotedKey;
  if (type == "NAMEONLY") return "alias NAME " + quotedKey + " = " + to;
  if (type == "NMBRONLY") return "alias NMBR " + quotedKey + " = " + to;
  // The form without NAME or NMBR serves the remaining types, NMBRNAME among them.
  return "alias " + quotedKey + " = " + to;
}

// The entry's key as AliasLine takes it.
std::string KeyOf(const screening::Alias& a) { return a.condition.empty() ? a.from : a.condition; }

// Looks for the first entry of the job's alias type that is about this caller. An add wants none
// to exist, while a removal or a change needs one. An entry of another type for the same caller
// does not count as found, so it does not stop an add.
std::optional<std::string> EditAlias(const ClientJob& job, const std::string& text,
                                     std::vector<std::string>& told) {
  const screening::PhoneBookText book = screening::ReadPhoneBook(text);
  const screening::Alias* found = nullptr;
  for (const screening::Alias& a : book.aliases) {
    if (a.field == screening::AliasField::kLine) continue;
    // For a change the client names the alias shown now in place of the caller's name.
    if (AliasType(a, job.number, job.name) == job.aliasType ||
        (job.action != JobAction::kAdd && AliasType(a, job.number, a.to) == job.aliasType &&
         a.to == job.name)) {
      found = &a;
      break;
    }
  }
  const std::string file = screening::kPhoneBookFile;
  if (job.action == JobAction::kAdd) {
    if (found) {
      told.push_back(file + " line " + std::to_string(found->line) + " already gives this caller a name.");
      return std::nullopt;
    }
    // The key is what the entry is matched by, not what it replaces: NMBRDEP replaces the number
    // but depends on the name, so it is keyed by name, and NAMEDEP the other way round. NMBRNAME
    // takes the number.
    const bool byName = job.aliasType == "NMBRDEP" || job.aliasType == "NAMEONLY";
    const std::string line = AliasLine(job.aliasType, byName ? job.name : job.number, job.alias);
    told = {"Modified: " + file, "   added: " + line};
    return screening::WithLineAdded(text, line);
  }
  if (!found) {
    told.push_back(file + " has no " + job.aliasType + " alias for this caller.");
    return std::nullopt;
  }
  const std::string old = LineAt(text, found->line);
  if (job.action == JobAction::kRemove) {
    told = {"Modified: " + file, " removed: " + old};
    return screening::WithLineChanged(text, found->line, old, std::nullopt);
  }
  // The key comes from the entry found and not from the job, whose name may be the alias shown now
  // instead of the caller's own name.
  const std::string line = AliasLine(job.aliasType, KeyOf(*found), job.alias);
  told = {"Modified: " + file, "    from: " + old, "      to: " + line};
  return screening::WithLineChanged(text, found->line, old, line);
}

// The edit runs inside ChangeListFileQuietly, on the text it passes in, and told carries the
// edit's lines out by reference. An error replaces them in the answer. An edit that changed
// nothing leaves its reason in told, which is then the whole answer, without the closing "Done.".
std::vector<std::string> EditList(HWND mainWindow, const ClientJob& job) {
  std::vector<std::string> told;
  const app::ListFileChange change =
      app::ChangeListFileQuietly(FileOf(job.list), [&](const std::string& text) {
        return job.list == JobList::kAlias ? EditAlias(job, text, told) : EditBlockOrAllow(job, text, told);
      });
  if (!change.error.empty()) {
    Tell(mainWindow, change.error);
    return network::FramedAnswer(job.kind, {change.error});
  }
  if (change.changed) {
    // Every edit that returns a text has put at least two lines in told, the second saying what
    // was done. A new kind of edit must keep that order. The leading blanks that line it up for
    // the client are cut off for the status line.
    const std::string& what = told[1];
    Tell(mainWindow, "An NCID client changed " + std::string(FileOf(job.list)) + ": " +
                         what.substr(what.find_first_not_of(' ')));
    told.emplace_back("Done.");
  }
  return network::FramedAnswer(job.kind, told);
}

// ---- RELOAD and PAUSE ------------------------------------------------------

std::vector<std::string> Reload() {
  // The reload gives back only the problems it met, so the files are read once more for the
  // numbers of entries.
  const std::vector<std::string> problems = app::ReloadScreeningLists();
  const screening::ListFiles files = screening::ReadListFiles(settings::DataDir());
  std::vector<std::string> told{
      "Reloaded phone book, block list and allow list",
      std::string(screening::kPhoneBookFile) + ": " + std::to_string(files.book.aliases.size()) + " entries",
      std::string(screening::kBlockedFile) + ": " + std::to_string(files.blocked.entries.size()) + " entries",
      std::string(screening::kAllowedFile) + ": " + std::to_string(files.allowed.entries.size()) +
          " entries"};
  for (std::size_t i = 0; i < problems.size() && i < kMaxProblemsTold; ++i) told.push_back(problems[i]);
  return network::FramedAnswer(JobKind::kReload, told);
}

// Parts that are zero are left out unless nothing else would remain. With seconds, 3605 gives "1
// hour 5 seconds" and 0 gives "0 seconds"; without them, 5400 gives "1 hour 30 minutes" and 7200
// gives "2 hours".
std::string Duration(long seconds, bool withSeconds) {
  const auto part = [](long n, const char* unit) {
    return std::to_string(n) + " " + unit + (n == 1 ? "" : "s");
  };
  std::string text;
  if (seconds >= 3600) text += part(seconds / 3600, "hour");
  if (seconds % 3600 >= 60 || (!withSeconds && text.empty()))
    text += (text.empty() ? "" : " ") + part(seconds % 3600 / 60, "minute");
  if (withSeconds && (seconds % 60 != 0 || text.empty()))
    text += (text.empty() ? "" : " ") + part(seconds % 60, "second");
  return text;
}

// The sign of the minutes picks the action: negative only asks for the time left, zero ends a
// pause, and a positive number starts one. Ending a pause when none is on changes nothing and
// still answers that hangup is enabled.
std::vector<std::string> Pause(HWND mainWindow, const ClientJob& job) {
  std::string told;
  if (job.minutes < 0) {
    told = app::ScreeningPaused() ? "Remaining Time: " + Duration(app::ScreeningPauseSecondsLeft(), true)
                                  : "Hangup not paused";
  } else if (job.minutes == 0) {
    if (app::ScreeningPaused()) app::EndScreeningPause(mainWindow);
    told = "Hangup enabled";
  } else if (app::PauseScreeningFor(mainWindow, job.minutes)) {
    told = "Pausing hangups for " + Duration(job.minutes * 60L, false);
    Tell(mainWindow, "An NCID client paused screening for " + Duration(job.minutes * 60L, false) + ".");
  } else {
    told = "Could not pause: no timer was free";
  }
  return network::FramedAnswer(JobKind::kPause, {told});
}

// ---- DIAL ------------------------------------------------------------------

struct ClientDial {
  // Only this client may abort the dial, and the line about the hang-up goes to it alone.
  std::uint64_t client = 0;
  std::string number;
  std::string name;
  std::string line;
  // A copy, because the dial ends in a later idle turn, when the reference given to the job may no
  // longer hold.
  app::JobPeers peers;
  std::uint32_t hangUpAt = 0;  // on the program's clock
};
// Null unless a client's dial has gone through and waits for its hang-up.
std::unique_ptr<ClientDial> Dialing;

std::string OnLine(const ClientDial& dial) { return dial.number + " on line \"" + dial.line + "\""; }

// Hangs up the client's dial and tells it; a dial that got through goes to
// every client as NCID's OUT: line.
void FinishDial(bool dialed) {
  if (!Dialing) return;
  // Taken out of Dialing before the modem and the clients are dealt with, so a call that leads
  // back here finds nothing to finish and the dial ends only once.
  const std::unique_ptr<ClientDial> dial = std::move(Dialing);
  dialer::HangUpDial();
  dial->peers.sendTo(dial->client, "RPLY: dial - hungup " + OnLine(*dial));
  if (!dialed) return;
  network::NcidCall call;
  call.date = app::LocalTimeNow("%m%d%Y");
  call.time = app::LocalTimeNow("%H%M");
  // The dash fills the field when the client named no line.
  call.line = dial->line.empty() ? "-" : dial->line;
  call.number = dial->number;
  call.name = dial->name;
  dial->peers.sendToAll(network::FormatCallLine("OUT", call));
}

std::vector<std::string> Dial(HWND mainWindow, const ClientJob& job, std::uint64_t client,
                              const app::JobPeers& peers) {
  const auto refuse = [&](const std::string& why) { return network::FramedAnswer(job.kind, {why}); };
  if (Settings.ClientDial == 0) return refuse("Vantu does not dial for NCID clients (Settings > Network).");
  if (job.kind == JobKind::kDialAbort) {
    if (!Dialing || Dialing->client != client) return refuse("No dial of yours is in progress.");
    // This sends the client its hang-up line, so the framed answer that follows has no text of its
    // own. False keeps an aborted dial from going out to every client as a call.
    FinishDial(false);
    return network::FramedAnswer(job.kind, {});
  }
  if (SecondaryPort < 0) return refuse("No modem is open to dial with.");
  // A client's dial, the program's own dial and a page would all need the modem, so whichever is
  // under way keeps the new one out.
  if (Dialing || dialInProgress || pageInProgress || dialer::DialBeingPlaced())
    return refuse("The modem is busy; try again later.");
  Tell(mainWindow, "Dialing " + job.number + " for an NCID client...");
  const dialer::DialResult result = dialer::DialOnModem(job.number);
  auto dial = std::make_unique<ClientDial>();
  dial->client = client;
  dial->number = job.number;
  dial->name = job.name;
  dial->line = job.line;
  dial->peers = peers;
  std::vector<std::string> answer = network::FramedAnswer(
      job.kind, {"Dialed number " + OnLine(*dial),
                 "Pickup phone within " + std::to_string(dialer::kHangupDelayMs / 1000) + " seconds"});
  // The answer above is built before the outcome is looked at. A busy line drops it for a plain
  // refusal; after a failed write or a refusal by the modem the client gets it with the failure
  // added as a RPLY line. In all three cases Dialing stays empty, so no hang-up is left waiting.
  switch (result.failure) {
    case dialer::DialFailure::kNone:
      break;
    case dialer::DialFailure::kLineBusy:
      Tell(mainWindow, "Could not dial for an NCID client - line not available.");
      return refuse("The line is in use; try again later.");
    case dialer::DialFailure::kWriteFailed:
      Tell(mainWindow, "Could not dial for an NCID client - the modem did not take the command.");
      answer.push_back("RPLY: dial - dial failed, modem returned nothing: the command was not written");
      return answer;
    case dialer::DialFailure::kModemRefused:
      Tell(mainWindow, "Could not dial for an NCID client - line not available.");
      answer.push_back("RPLY: dial - dial failed, modem returned " + result.reply);
      return answer;
  }
  Tell(mainWindow, "Dialed " + job.number + " for an NCID client; hanging up in " +
                       std::to_string(dialer::kHangupDelayMs / 1000) + " seconds.");
  // The idle turn hangs up when the time comes; nothing runs meanwhile.
  dial->hangUpAt = GetTickCount() + dialer::kHangupDelayMs;
  // The hang-up depends on an idle turn at the deadline, and a quiet main loop may have no other
  // reason to take one.
  ScheduleWakeAt(dial->hangUpAt);
  Dialing = std::move(dial);
  return answer;
}

}  // namespace

std::vector<std::string> app::RunClientJob(HWND mainWindow, const ClientJob& job, std::uint64_t client,
                                           const JobPeers& peers) {
  switch (job.kind) {
    case JobKind::kInfo:
      return Info(job);
    case JobKind::kListEdit:
      return EditList(mainWindow, job);
    case JobKind::kReload:
      return Reload();
    case JobKind::kPause:
      return Pause(mainWindow, job);
    case JobKind::kDial:
    case JobKind::kDialAbort:
      return Dial(mainWindow, job, client, peers);
    case JobKind::kUnsupported:
      return network::RefusedJob(
          job.kind, "Vantu does not do " + job.command + " jobs: its log keeps each call as it came.");
    case JobKind::kNone:
    case JobKind::kMalformed:
    case JobKind::kReread:
      break;
  }
  // Kinds that break out of the switch end here, so each job gets an answer.
  return network::RefusedJob(job.kind, "No such job.");
}

bool app::IdleClientJobsTurn() {
  // The signed difference stays right when the 32-bit tick count wraps. With the deadline at
  // 0x00000010 and the clock at 0xFFFFFFF0 it is -32, so the dial goes on; comparing the two
  // values directly would hang up at once.
  if (!Dialing || static_cast<std::int32_t>(GetTickCount() - Dialing->hangUpAt) < 0) return false;
  FinishDial(true);
  return true;
}

// Unlike FinishDial it sends nothing, and does nothing when no dial waits.
void app::EndClientDial() {
  if (!Dialing) return;
  // Stopping: the line is freed, nobody is told.
  Dialing.reset();
  dialer::HangUpDial();
}
