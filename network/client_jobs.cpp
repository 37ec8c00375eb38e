/*
 * Reads one line from a client into a ClientJob and builds the framed lines that answer it.
 * ParseClientJob cuts off the prefix, takes the command word and hands the arguments to the reader
 * for that command. The readers receive the partly filled job by value and return it completed, or
 * replace it with a malformed one that carries the reason. The answer functions need just the
 * job's kind and some text, so parsing and answering share no state.
 */
#include "network/client_jobs.h"

#include "network/ncid_lines.h"

#include <algorithm>
#include <charconv>

namespace network {

namespace {

// This prefix and kWork are both four bytes long, and ParseClientJob relies on that when it cuts
// either one off by kRequest.size().
constexpr std::string_view kRequest = "REQ:";
constexpr std::string_view kWork = "WRK:";
constexpr std::string_view kSeparator = "&&";

// substr stops at the end of a short text, so a text shorter than the prefix simply compares
// unequal.
bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Spaces alone are cut. A tab inside a value stays there, and BadValue then refuses it as a
// control character.
std::string_view TrimmedLeft(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

std::string_view Trimmed(std::string_view text) {
  text = TrimmedLeft(text);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Why value cannot be taken, or "" when it can.
std::string BadValue(std::string_view value) {
  if (value.size() > kMaxJobValue) return "a value is longer than " + std::to_string(kMaxJobValue) + " bytes";
  // The cast matters for UTF-8: as signed chars, bytes from 0x80 up would be negative and count as
  // control characters.
  for (const char c : value)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return "a value holds a control character";
  if (value.find('"') != std::string_view::npos) return "a value holds a double quote";
  // Nothing here names a file; a value that looks like a path is no caller.
  if (StartsWith(value, "/") || StartsWith(value, "~/") || StartsWith(value, "./") ||
      value.find("../") != std::string_view::npos)
    return "a value looks like a path";
  return "";
}

// Starts from a fresh job, so values read before the error do not reach the caller.
ClientJob Malformed(std::string command, std::string why) {
  ClientJob job;
  job.kind = JobKind::kMalformed;
  job.command = std::move(command);
  job.why = std::move(why);
  return job;
}

// Gives at least one part and keeps empty ones: "a&&b&&" is "a", "b" and "". The parts are views
// into text and must not outlive it.
std::vector<std::string_view> SplitValues(std::string_view text) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = text.find(kSeparator);
    if (at == std::string_view::npos) break;
    parts.push_back(text.substr(0, at));
    text.remove_prefix(at + kSeparator.size());
  }
  parts.push_back(text);
  return parts;
}

// The words "<a>" "<b>" that end a list edit, each in double quotes.
bool ReadQuotedPair(std::string_view text, std::string& first, std::string& second) {
  std::string* into[] = {&first, &second};
  // Each round takes one quoted value and moves text past its closing quote. A quote cannot occur
  // inside a value, since the next one ends it. On failure first may already be filled, so the
  // outputs count only when the result is true.
  for (std::string* value : into) {
    text = TrimmedLeft(text);
    if (text.empty() || text.front() != '"') return false;
    const std::size_t close = text.find('"', 1);
    if (close == std::string_view::npos) return false;
    *value = std::string(text.substr(1, close - 1));
    text.remove_prefix(close + 1);
  }
  // Anything but spaces after the second value refuses the line.
  return Trimmed(text).empty();
}

// number&&name[&&line], each part checked; the line is optional unless
// lineRequired.
ClientJob ReadCaller(ClientJob job, std::string_view args, bool lineRequired) {
  // The caller must set job.kind beforehand, as success leaves it alone. Spaces are trimmed around
  // the whole text but not around "&&", so "555 &&Ann" gives the number "555 " with its space.
  const std::vector<std::string_view> parts = SplitValues(Trimmed(args));
  // A name that itself contains "&&" makes an extra part. It is refused when that brings the count
  // above three; with two parts expected, the surplus reads as the line.
  if (parts.size() < (lineRequired ? 3u : 2u) || parts.size() > 3)
    return Malformed(job.command, "expected " + job.command + " <number>&&<name>" +
                                      (lineRequired ? "&&<line>" : "[&&<line>]"));
  for (std::string_view part : parts)
    if (std::string why = BadValue(part); !why.empty()) return Malformed(job.command, why);
  job.number = std::string(parts[0]);
  job.name = std::string(parts[1]);
  if (parts.size() == 3) job.line = std::string(parts[2]);
  return job;
}

bool IsAliasType(std::string_view type) {
  constexpr std::string_view kTypes[] = {"NAMEDEP", "NMBRDEP", "NAMEONLY", "NMBRONLY", "NMBRNAME"};
  return std::find(std::begin(kTypes), std::end(kTypes), type) != std::end(kTypes);
}

ClientJob ReadListEdit(ClientJob job, std::string_view args) {
  job.kind = JobKind::kListEdit;
  // Any command other than alias or black counts as white here, so the caller must pass just those
  // three words.
  job.list = job.command == "alias"   ? JobList::kAlias
             : job.command == "black" ? JobList::kBlack
                                      : JobList::kWhite;
  args = TrimmedLeft(args);
  const std::size_t space = args.find(' ');
  const std::string_view action = args.substr(0, space);
  if (action == "add")
    job.action = JobAction::kAdd;
  else if (action == "remove")
    job.action = JobAction::kRemove;
  else if (action == "modify" && job.list == JobList::kAlias)
    job.action = JobAction::kModify;
  else
    return Malformed(job.command, job.list == JobList::kAlias ? "expected alias add, modify or remove"
                                                              : "expected " + job.command + " add or remove");
  std::string first, second;
  // The npos test has to come first, because substr throws when it starts beyond the end of the
  // text.
  if (space == std::string_view::npos || !ReadQuotedPair(args.substr(space), first, second))
    return Malformed(job.command, "expected two values in double quotes");
  if (job.list != JobList::kAlias) {
    job.item = std::string(Trimmed(first));
    job.comment = std::string(Trimmed(second));
    for (const std::string& value : {job.item, job.comment})
      if (std::string why = BadValue(value); !why.empty()) return Malformed(job.command, why);
    // The comment may be empty, but an entry without an item would list nothing.
    if (job.item.empty()) return Malformed(job.command, "no number or name to list");
    return job;
  }
  // For an alias each quoted text holds two values: "5551234&&Ann" "NMBRONLY&&" reads as number
  // 5551234, alias Ann, type NMBRONLY and an empty name.
  const std::vector<std::string_view> entry = SplitValues(first);
  const std::vector<std::string_view> typed = SplitValues(second);
  if (entry.size() != 2 || typed.size() != 2)
    return Malformed(job.command, "expected \"<number>&&<alias>\" \"<type>&&<name>\"");
  job.number = std::string(Trimmed(entry[0]));
  job.alias = std::string(Trimmed(entry[1]));
  // The type is not trimmed like its neighbours, so one with a space around it fails IsAliasType.
  job.aliasType = std::string(typed[0]);
  job.name = std::string(Trimmed(typed[1]));
  for (const std::string& value : {job.number, job.alias, job.aliasType, job.name})
    if (std::string why = BadValue(value); !why.empty()) return Malformed(job.command, why);
  if (!IsAliasType(job.aliasType))
    return Malformed(job.command, "the alias type must be NAMEDEP, NMBRDEP, NAMEONLY, NMBRONLY or NMBRNAME");
  // A modify to nothing is a remove, as NCID has it.
  if (job.action == JobAction::kModify && job.alias.empty()) job.action = JobAction::kRemove;
  // Comes after the change above, so a modify without an alias has already become a remove and
  // passes, while an add without one is refused.
  if (job.action == JobAction::kAdd && job.alias.empty()) return Malformed(job.command, "no alias to add");
  if (job.number.empty() && job.name.empty()) return Malformed(job.command, "no number or name");
  return job;
}

ClientJob ReadPause(ClientJob job, std::string_view args) {
  args = Trimmed(args);
  int minutes = 0;
  // from_chars reports overflow as an error and takes neither a leading space nor a plus sign. It
  // stops at the first character it cannot use, so end must be compared with the end of args to
  // refuse "10x".
  const auto [end, error] = std::from_chars(args.data(), args.data() + args.size(), minutes);
  if (args.empty() || error != std::errc() || end != args.data() + args.size() || minutes < -1 ||
      minutes > kMaxPauseMinutes)
    return Malformed(job.command,
                     "expected PAUSE -1, 0 or up to " + std::to_string(kMaxPauseMinutes) + " minutes");
  job.kind = JobKind::kPause;
  job.minutes = minutes;
  return job;
}

}  // namespace

ClientJob ParseClientJob(std::string_view line) {
  const bool work = StartsWith(line, kWork);
  // A line with neither prefix returns the default job, whose kind is kNone, so the caller can
  // tell it from a job that failed to parse.
  if (!work && !StartsWith(line, kRequest)) return {};
  std::string_view rest = TrimmedLeft(line.substr(kRequest.size()));
  const std::size_t space = rest.find(' ');
  const std::string_view word = rest.substr(0, space);
  const std::string_view args = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
  ClientJob job;
  // The command is repeated in error texts sent to the client, so it is cut to 16 bytes and its
  // unprintable bytes are replaced. The tests below use the uncut word, so shortening cannot turn
  // an unknown command into a known one.
  job.command = std::string(word.substr(0, 16));
  for (char& c : job.command)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
  // A WRK: line is answered as unsupported whatever its word, before the REQ: commands are
  // compared.
  if (work) {
    job.kind = JobKind::kUnsupported;
    return job;
  }
  if (word == "INFO") {
    job.kind = JobKind::kInfo;
    return ReadCaller(std::move(job), args, false);
  }
  if (word == "alias" || word == "black" || word == "white") return ReadListEdit(std::move(job), args);
  if (word == "RELOAD" || word == "REREAD") {
    if (!Trimmed(args).empty()) return Malformed(job.command, job.command + " takes nothing after it");
    job.kind = word == "RELOAD" ? JobKind::kReload : JobKind::kReread;
    return job;
  }
  if (word == "PAUSE") return ReadPause(std::move(job), args);
  if (word == "DIAL") {
    job.kind = JobKind::kDial;
    job = ReadCaller(std::move(job), args, true);
    // A changed kind means ReadCaller refused the job; returning here keeps its reason from being
    // replaced by the one about digits.
    if (job.kind != JobKind::kDial) return job;
    // Only digits reach the modem, and no more than the Dial box dials.
    if (job.number.empty() || job.number.size() > kMaxDialDigits ||
        !std::all_of(job.number.begin(), job.number.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return Malformed(job.command,
                       "the number to dial must be 1 to " + std::to_string(kMaxDialDigits) + " digits");
    return job;
  }
  if (word == "DIAL_ABORT") {
    job.kind = JobKind::kDialAbort;
    // Without arguments the job names no caller; with them, number and name are required and the
    // line may be left out.
    return Trimmed(args).empty() ? job : ReadCaller(std::move(job), args, false);
  }
  if (word == "UPDATE" || word == "UPDATES" || word == "ACK" || word == "YO") {
    job.kind = JobKind::kUnsupported;
    return job;
  }
  // An empty command and one in the wrong case, such as "info", end here too.
  return Malformed(job.command, "no such job");
}

// The defaults serve the kinds not named below, kMalformed among them. INFO replaces the start and
// label but keeps the 411 end; the 400 group replaces all three. With no texts the answer is just
// the start and end lines.
std::vector<std::string> FramedAnswer(JobKind kind, const std::vector<std::string>& texts) {
  std::string_view start = "402 Start of data showing status of handled request";
  std::string_view label = "RESP: ";
  std::string_view end = "411 End of response";
  if (kind == JobKind::kInfo) {
    start = "403 Start of data defining permitted requests";
    label = "INFO: ";
  } else if (kind == JobKind::kReload || kind == JobKind::kReread || kind == JobKind::kUnsupported) {
    start = "400 Start of data requiring OK";
    label = "INFO: ";
    end = "410 End of data";
  }
  std::vector<std::string> lines{std::string(start)};
  for (const std::string& text : texts) {
    lines.push_back(std::string(label) + Printable(text));
  }
  lines.emplace_back(end);
  return lines;
}

std::vector<std::string> RefusedJob(JobKind kind, std::string_view why) {
  return FramedAnswer(kind, {std::string(why)});
}

// A mode other than 1 or 2 adds no hangup entry; mode 2 with regex gives "hangup-2" and then
// "regex".
std::vector<std::string> OptionsInForce(int hangUpMode, bool regex) {
  std::vector<std::string> options;
  if (hangUpMode == 1 || hangUpMode == 2) options.push_back("hangup-" + std::to_string(hangUpMode));
  if (regex) options.emplace_back("regex");
  return options;
}

}  // namespace network
