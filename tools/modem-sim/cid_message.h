// Caller-ID messages as a caller-ID modem reports them: MDMF and SDMF
// messages (each byte as two hex digits) and the formatted text line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace modemsim {

struct Call {
  // None: a call that rings without caller ID.
  enum class Number { Digits, Private, OutOfArea, None };
  int month = 1, day = 1, hour = 0, minute = 0;
  Number kind = Number::Digits;
  std::string digits;  // 1 to 20 digits (a "+" may lead) when kind is Digits
  std::string name;    // at most 15 characters; empty: no name given
};

// "MMDD HHMM NUMBER [NAME...]", NUMBER being 1 to 20 digits, a "+" and
// digits (a number of any country: 5551234567, 02079460123, +493012345678),
// "P" (or "PRIVATE"), "O" (or "OUT-OF-AREA"), or "N" (or "NONE": rings
// without caller ID). Nothing, with a reason in *error,
// when the text does not read as a call.
std::optional<Call> ParseCall(const std::string& text, std::string* error);

// The message bytes, type and length first, the checksum last (the two's
// complement of the sum of all other bytes, so all bytes sum to 0 mod 256).
// MDMF: date/time (01), then number (02) or reason (04), then name (07) or
// reason (08). SDMF: date/time bytes, then the number or one reason byte.
std::vector<std::uint8_t> BuildMdmf(const Call& call);
std::vector<std::uint8_t> BuildSdmf(const Call& call);
// The readable line ("01 DATE ..."), 44 characters; the number must have 10
// or 11 digits and nothing else (or be private or out of area), else nothing.
std::optional<std::string> BuildFormattedLine(const Call& call);

// How a modem writes a labelled report: "DATE = 0321" lines in the order
// DATE, TIME, NMBR, NAME, with the variants real modems show.
struct LabelledStyle {
  bool nameFirst = false;        // NAME and NMBR before DATE and TIME
  bool directoryNumber = false;  // DDN_NMBR instead of NMBR
  bool compact = false;          // no blanks around "="
  bool message = false;          // a MESG item after the rest
};
// The report's lines, joined by CR LF, without a line end after the last. A
// call without a name has no NAME line, unless its number is private or out
// of area (then "NAME = P" or "NAME = O").
std::string BuildLabelledReport(const Call& call, const LabelledStyle& style);

// Upper-case hex text, two digits a byte.
std::string HexText(const std::vector<std::uint8_t>& bytes);
// Bytes from hex text (blanks between pairs allowed); nothing when malformed.
std::optional<std::vector<std::uint8_t>> ParseHex(const std::string& text);

// What the modem writes for an incoming call: a RING line, the message line
// (the hex text or formatted line between line ends), another RING line.
std::string CallOutput(const std::string& messageLine);

}  // namespace modemsim
