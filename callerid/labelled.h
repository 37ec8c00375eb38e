// Labelled caller-ID reports: modems told "+VCID=1" or "#CID=1" (and many
// that know no other form) report a call as lines of a tag and a value,
//
//   DATE = 0321
//   TIME = 1405
//   NMBR = 5045551234
//   NAME = A N OTHER
//
// between their RING lines. This finds where one report begins and ends in
// the received text; decode_labelled.cpp turns it into the call record.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace callerid {

enum class LabelledTag { Date, Time, Number, DirectoryNumber, Name, Message };

struct LabelledItem {
  LabelledTag tag;
  std::string_view value;  // without the blanks around it
};

// One line (without its line end) read as an item: optional blanks, a tag
// (any letter case), optional blanks, "=", the value. Nothing for any other
// line.
std::optional<LabelledItem> ParseLabelledLine(std::string_view line);

// A line that carries nothing: blanks, control bytes and punctuation only
// (line noise between the items). It neither belongs to a report nor ends one.
bool IsNoiseLine(std::string_view line);

// Where a report lies in text: from the start of its first item line to the
// end of its last item (its line end not included).
struct LabelledSpan {
  bool found = false;     // a report has begun
  bool complete = false;  // and nothing more will be added to it
  std::size_t at = 0;
  std::size_t end = 0;
};

// Looks for the first report in text, reading no further than limit (where
// another complete message begins: the report ends there at the latest). A
// report is complete once it has a date, a time, a number and a name; when a
// line follows that is not one of its items (a RING, a modem reply, a second
// item of a tag it already has); at limit; or, with quiet set (no more text
// for now: a quiet gap, the end of a capture), with whatever it has, its last
// line then counting as ended.
LabelledSpan FindLabelledReport(std::string_view text, std::size_t limit, bool quiet);

// An MESG value that is a whole MDMF or SDMF message as hex text: its type,
// its length value n, n bytes and the checksum, nothing more. Only such a
// value gives the call anything.
bool IsWholeMessage(std::string_view value);

// The MESG values of one report that are kept whole come to at most this
// many characters, so that a report waiting for its end leaves the receive
// buffer room for its other items whatever the modem adds to them. A message
// a call needs (date, number, name and their reasons) is well within it.
inline constexpr std::size_t kWholeMessagesChars = 256;
inline constexpr std::size_t kKeptMessageChars = 8;

// A report as it is kept, and whether an MESG value that is or may become a
// whole message was cut because it passed kWholeMessagesChars.
struct KeptReport {
  std::string text;
  bool cutTooLong = false;
};

// A report that waits for its end (from its first item line to the end of the
// received text), with what its decoding cannot use cut short: the value of
// an MESG item that is not, and cannot become, a whole message, or that
// passes kWholeMessagesChars, keeps its first kKeptMessageChars characters
// and "...", and a noise line that has ended is emptied. Items, line ends and
// the line still arriving are kept as they are, so the report is decoded as
// it would have been; but one with long items the call does not use no
// longer fills the receive buffer and is flushed with its date, time, number
// and name.
KeptReport SqueezeWaitingReport(std::string_view report);
// A complete report with only the MESG values that pass kWholeMessagesChars
// cut as above, so that it is decoded as it would have been had it waited.
KeptReport CutTooLongMessages(std::string_view report);

}  // namespace callerid
