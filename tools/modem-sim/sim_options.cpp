/*
 * Turns the simulator's arguments into an Options value, and the words used for formats, command
 * sets and styles into their types. ParseOptions() first reads the arguments in one pass and then
 * builds the message line, so a format or style may stand before or after the call it applies to.
 * MessageLine() is the shared step from a call to text: ParseOptions() uses it to check and
 * prepare the scheduled call, CallOutputFor() to write a call under the modem's current caller-ID
 * mode.
 */
#include "tools/modem-sim/sim_options.h"

#include <cstdlib>

namespace modemsim {

// The defaults quoted here repeat the initial values in Options and the starting format in
// ParseOptions(), so a change to one needs the same change in the other.
const char* const kUsage =
    "usage: vantu-modem-sim [options]\n"
    "  --link PATH            also reach the pseudo-terminal through this symlink\n"
    "  --transcript FILE      log every byte received and sent, with time stamps\n"
    "  --dial-reply REPLY     answer to dial commands: OK, BUSY, NO CARRIER,\n"
    "                         NO DIALTONE or none (default OK); a list such as\n"
    "                         BUSY,OK answers successive dials, the last one stays\n"
    "  --dial-delay MS        delay before that answer (default 2000); ATH0\n"
    "                         cancels an answer still pending\n"
    "  --echo                 echo every command back, as after ATE1\n"
    "  --call \"MMDD HHMM NUMBER [NAME]\"\n"
    "                         a call to send; NUMBER is 1 to 20 digits (a number\n"
    "                         of any country, a + may lead), P (private), O (out\n"
    "                         of area) or N (rings without caller ID)\n"
    "  --raw HEX              a message to send as given (hex text)\n"
    "  --format mdmf|sdmf|formatted|labelled   how --call is written (default mdmf)\n"
    "  --labelled-style LIST  name-first, ddn, compact, mesg (comma-separated):\n"
    "                         NAME before DATE, DDN_NMBR, no blanks around =,\n"
    "                         and a MESG item\n"
    "  --commands any|vcid|cid|both|silent\n"
    "                         the caller-ID commands the modem knows: any (every\n"
    "                         AT command gets OK, the default); +VCID only, #CID\n"
    "                         only, or both (ERROR to the other, and calls come\n"
    "                         without caller ID until one is taken: =1 labelled,\n"
    "                         =2 MDMF unless --format says); silent: no answers\n"
    "  --call-delay MS        the call goes out this long after the first bytes\n"
    "                         from the program (default 2000)\n"
    "  --every SECONDS        and again every SECONDS\n"
    "  --rings N              each call rings N more times after its caller ID,\n"
    "                         6 seconds apart (default 0), until the line is taken:\n"
    "                         ATH1 or ATA (a fax tone after AT+FCLASS=1) take it,\n"
    "                         ATH0 gives it back; each is said on standard error\n"
    "                         and in the transcript (\" * \" lines)\n"
    "Commands on standard input, one a line:\n"
    "  call|sdmf|formatted|labelled MMDD HHMM NUMBER [NAME]   (call: MDMF,\n"
    "    or what the modem's caller-ID mode asks for under --commands)\n"
    "  raw HEX | ring | dial-reply REPLY[,REPLY...] [MS] | echo on|off | quit\n"
    "  line      print \"on hook\" or \"off hook for MS ms\" on standard output\n"
    "  release   end the exclusive mode a killed program left on the terminal\n"
    "The first line on standard output is the pseudo-terminal's path.\n";

namespace {

// Reads a whole decimal number and leaves value untouched when it fails.
bool ReadCount(const std::string& text, std::uint32_t& value) {
  char* end = nullptr;
  const unsigned long number = std::strtoul(text.c_str(), &end, 10);
  // Empty text needs its own test, since strtoul would read it as 0 with end on the terminator.
  // "250ms" stops at the 'm' and is refused. A number too large for strtoul comes back as its
  // maximum, which is over the limit. The limit is the largest signed 32-bit value, the furthest
  // ahead that the signed tick comparisons in ModemLogic can tell from the past.
  if (text.empty() || *end != '\0' || number > 0x7FFFFFFFul) return false;
  value = static_cast<std::uint32_t>(number);
  return true;
}

}  // namespace

std::optional<CommandSet> ParseCommandSet(const std::string& name) {
  if (name == "any") return CommandSet::Any;
  if (name == "vcid") return CommandSet::Vcid;
  if (name == "cid") return CommandSet::Cid;
  if (name == "both") return CommandSet::Both;
  if (name == "silent") return CommandSet::Silent;
  return std::nullopt;
}

// Each word sets one flag, so order and repeats make no difference. An empty word is unknown like
// any other, so an empty list or a trailing comma refuses the whole list. For "ddn,compact" the
// comma is at 3 and the second word starts at 4.
std::optional<LabelledStyle> ParseLabelledStyle(const std::string& list) {
  LabelledStyle style;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = list.find(',', start);
    const std::string word =
        list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (word == "name-first")
      style.nameFirst = true;
    else if (word == "ddn")
      style.directoryNumber = true;
    else if (word == "compact")
      style.compact = true;
    else if (word == "mesg")
      style.message = true;
    else
      return std::nullopt;
    if (comma == std::string::npos) return style;
    start = comma + 1;
  }
}

std::string CallOutputFor(const Call& call, std::optional<Format> format, const LabelledStyle& style,
                          int callerIdMode) {
  // Mode 0 means caller ID is off: the program hears two rings and no message, even when a format
  // was given.
  if (callerIdMode == 0) return "\r\nRING\r\n\r\nRING\r\n";
  // A given format wins over the mode. Without one, mode 1 picks labelled lines and mode 2 MDMF;
  // the Any command set reports mode 2, so it gets MDMF.
  const Format chosen = format ? *format : callerIdMode == 1 ? Format::Labelled : Format::Mdmf;
  const std::optional<std::string> line = MessageLine(call, chosen, style);
  // A call that cannot be written in the chosen format still rings, just without its message.
  return line ? CallOutput(*line) : "\r\nRING\r\n\r\nRING\r\n";
}

std::optional<Format> ParseFormat(const std::string& name) {
  if (name == "labelled") return Format::Labelled;
  if (name == "mdmf") return Format::Mdmf;
  if (name == "sdmf") return Format::Sdmf;
  if (name == "formatted") return Format::Formatted;
  return std::nullopt;
}

std::string DroppedNameNote(const Call& call, Format format) {
  // MDMF and labelled reports have room for the name, so there is nothing to tell.
  if (call.name.empty() || format == Format::Mdmf || format == Format::Labelled) return "";
  return std::string(format == Format::Sdmf ? "an SDMF message" : "the formatted line") +
         " carries no name, so \"" + call.name + "\" is not sent";
}

// An empty reply makes dial() queue nothing. Only the lone word is translated here; a "none"
// inside a list such as "BUSY,none" is left for setDialReply() to turn into an empty entry.
std::string DialReplyFromOption(const std::string& text) { return text == "none" ? "" : text; }

std::optional<std::string> MessageLine(const Call& call, Format format, const LabelledStyle& style) {
  // No caller ID in any format: the line between the call's rings is a ring.
  if (call.kind == Call::Number::None) return "RING";
  // There is no default case, so a compiler that warns about unhandled enumerators can point here
  // when a format is added. The return after the switch serves only a value outside the
  // enumeration.
  switch (format) {
    case Format::Labelled:
      return BuildLabelledReport(call, style);
    case Format::Mdmf:
      return HexText(BuildMdmf(call));
    case Format::Sdmf:
      return HexText(BuildSdmf(call));
    case Format::Formatted:
      return BuildFormattedLine(call);
  }
  return std::nullopt;
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error) {
  Options options;
  // Both texts wait until the loop ends, because a later --format or --labelled-style still
  // changes how the call is written.
  std::string callText, rawText;
  Format format = Format::Mdmf;
  // Tells a chosen MDMF from the default one. Only a chosen format may override the caller-ID mode
  // the program sets later.
  bool formatGiven = false;
  // Writes through error without a test, so the caller must pass a real string.
  auto fail = [error](const std::string& why) -> std::optional<Options> {
    *error = why;
    return std::nullopt;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    // Help ends parsing with an empty reason, which lets the caller tell it from a mistake, where
    // the reason has text.
    if (option == "--help" || option == "-h") return fail("");
    // Has to be handled before the value is fetched, or --echo would swallow the argument after
    // it.
    if (option == "--echo") {  // the one option without a value
      options.echo = true;
      continue;
    }
    // An option without its value is named as unknown, or as needing a
    // value, after the options have been told apart below.
    const bool hasValue = i + 1 < args.size();
    // Steps i onto the value so that the loop does not read it as an option. For the last argument
    // the value is empty and hasValue remembers why.
    const std::string value = hasValue ? args[++i] : std::string();
    if (option == "--link") {
      options.link = value;
    } else if (option == "--transcript") {
      options.transcript = value;
    } else if (option == "--dial-reply") {
      options.dialReply = DialReplyFromOption(value);
    } else if (option == "--dial-delay") {
      if (!ReadCount(value, options.dialDelayMs)) return fail("--dial-delay takes milliseconds");
    } else if (option == "--call") {
      callText = value;
    } else if (option == "--raw") {
      rawText = value;
    } else if (option == "--format") {
      const std::optional<Format> parsed = ParseFormat(value);
      if (!parsed) return fail("--format is mdmf, sdmf, formatted or labelled");
      format = *parsed;
      formatGiven = true;
    } else if (option == "--commands") {
      const std::optional<CommandSet> parsed = ParseCommandSet(value);
      if (!parsed) return fail("--commands is any, vcid, cid, both or silent");
      options.commands = *parsed;
    } else if (option == "--labelled-style") {
      const std::optional<LabelledStyle> parsed = ParseLabelledStyle(value);
      if (!parsed) return fail("--labelled-style takes name-first, ddn, compact and mesg");
      // Replaces the whole style, so of several --labelled-style options the last one counts.
      options.style = *parsed;
    } else if (option == "--call-delay") {
      if (!ReadCount(value, options.callDelayMs)) return fail("--call-delay takes milliseconds");
    } else if (option == "--every") {
      if (!ReadCount(value, options.everySeconds)) return fail("--every takes seconds");
    } else if (option == "--rings") {
      if (!ReadCount(value, options.rings)) return fail("--rings takes a count");
    } else {
      return fail("unknown option " + option);
    }
    // Reached only if the branch above accepted the empty value. A final "--link" is reported
    // here, while a final "--rings" has already failed in ReadCount() with its own message.
    if (!hasValue) return fail(option + " needs a value");
  }
  // A raw message takes precedence: when both are given, the --call text is not even parsed and
  // options.call stays empty.
  if (!rawText.empty()) {
    const auto bytes = ParseHex(rawText);
    if (!bytes) return fail("--raw takes hex text, two digits a byte");
    // The bytes are written out again rather than the text copied, so a raw message goes through
    // the same HexText() as a built one.
    options.callLine = HexText(*bytes);
  } else if (!callText.empty()) {
    std::string why;
    const std::optional<Call> call = ParseCall(callText, &why);
    if (!call) return fail("--call: " + why);
    // Built at once, even if a command set will choose the form later, so a call that does not fit
    // the format is reported at startup.
    const std::optional<std::string> line = MessageLine(*call, format, options.style);
    if (!line) return fail("--call: the formatted line needs a 10- or 11-digit number");
    options.callLine = *line;
    options.callNote = DroppedNameNote(*call, format);
    options.call = call;
    // Left empty without --format, so that CallOutputFor() can follow the mode the program asked
    // for.
    if (formatGiven) options.format = format;
  }
  return options;
}

}  // namespace modemsim
