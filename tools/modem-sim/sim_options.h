// The simulator's command line and the commands it reads on standard input.
#pragma once

#include "tools/modem-sim/cid_message.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace modemsim {

enum class Format { Mdmf, Sdmf, Formatted };

struct Options {
  std::string link;            // symlink to the pseudo-terminal, or empty
  std::string transcript;      // transcript file, or empty
  std::string dialReply = "OK";
  std::uint32_t dialDelayMs = 2000;
  bool echo = false;           // send every received byte back
  std::string callLine;        // the message line of the scheduled call, or empty
  std::uint32_t callDelayMs = 2000;  // after the modem first hears from the program
  std::uint32_t everySeconds = 0;    // 0: the call goes out once
  std::string callNote;              // what the scheduled call leaves out, or empty
};

// Parses argv; nothing (with the reason in *error) on a bad option.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error);
extern const char* const kUsage;

// The message line for a call in a format; nothing when the call cannot be
// written in it (the formatted line needs a ten-digit number).
std::optional<std::string> MessageLine(const Call& call, Format format);
// Said when a call's name cannot be sent in a format (SDMF and the formatted
// line carry none); empty when nothing is left out.
std::string DroppedNameNote(const Call& call, Format format);
// "mdmf", "sdmf" or "formatted".
std::optional<Format> ParseFormat(const std::string& name);
// "none" means no reply at all.
std::string DialReplyFromOption(const std::string& text);

}  // namespace modemsim
