// The simulator's command line and the commands it reads on standard input.
#pragma once

#include "tools/modem-sim/cid_message.h"
#include "tools/modem-sim/modem_logic.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace modemsim {

enum class Format { Mdmf, Sdmf, Formatted, Labelled };

struct Options {
  std::string link;        // symlink to the pseudo-terminal, or empty
  std::string transcript;  // transcript file, or empty
  std::string dialReply = "OK";
  std::uint32_t dialDelayMs = 2000;
  bool echo = false;                 // send every received byte back
  std::string callLine;              // the message line of the scheduled call, or empty
  std::uint32_t callDelayMs = 2000;  // after the modem first hears from the program
  std::uint32_t everySeconds = 0;    // 0: the call goes out once
  std::uint32_t rings = 0;           // rings after a call's caller ID, 6 s apart
  std::string callNote;              // what the scheduled call leaves out, or empty
  CommandSet commands = CommandSet::Any;
  LabelledStyle style;
  // With a command set other than Any: the scheduled call, and its format
  // when one was given (else the one the program asked for with "=1" or "=2").
  std::optional<Call> call;
  std::optional<Format> format;
};

// Parses argv; nothing (with the reason in *error) on a bad option.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error);
extern const char* const kUsage;

// The message line for a call in a format; nothing when the call cannot be
// written in it (the formatted line needs a ten-digit number).
std::optional<std::string> MessageLine(const Call& call, Format format, const LabelledStyle& style = {});
// What a modem in a command set writes for a call: nothing but rings while
// caller ID is off; else the call in format, or when none is given in the
// form its caller-ID mode asks for (1 labelled, 2 MDMF).
std::string CallOutputFor(const Call& call, std::optional<Format> format, const LabelledStyle& style,
                          int callerIdMode);
// "any", "vcid", "cid", "both" or "silent".
std::optional<CommandSet> ParseCommandSet(const std::string& name);
// "name-first,ddn,compact,mesg" (any of them).
std::optional<LabelledStyle> ParseLabelledStyle(const std::string& list);
// Said when a call's name cannot be sent in a format (SDMF and the formatted
// line carry none); empty when nothing is left out.
std::string DroppedNameNote(const Call& call, Format format);
// "mdmf", "sdmf", "formatted" or "labelled".
std::optional<Format> ParseFormat(const std::string& name);
// "none" means no reply at all.
std::string DialReplyFromOption(const std::string& text);

}  // namespace modemsim
