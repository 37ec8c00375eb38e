// The standard input NCID's client gives its output modules, so that NCID's
// own modules and scripts written for them read a Vantu call as they read
// one from NCID: thirteen lines, each ended by a line feed,
//   DATE TIME NMBR NAME LINE TYPE MESG MTYPE FNMBR NTYPE CTRY LOCA CARI
// the first eight those of every NCID client, the last five those its later
// versions added (old modules read eight lines and stop).
#pragma once

#include <string>

namespace programs {

// A call or a message with its fields as NCID's lines carry them.
struct ModuleEntry {
  std::string type;    // CID, HUP (a call hung up as blocked), MSG, ...
  std::string date;    // mmddyyyy
  std::string time;    // hhmm, 24-hour
  std::string number;  // digits, or a word such as PRIVATE; "-": none
  std::string name;    // "-": none
  std::string line;    // the telephone line's label; "-" or empty: none
  std::string mesg;    // a message's text; a call's MESG field is not passed
  std::string mtype;   // a message's IN, OUT or -
  // What is known of the number (empty: unknown, passed as "-").
  std::string fnmbr;  // as people write it: "407-555-1212", "020 7946 0123"
  std::string ntype;  // FIX, CELL, TOLL-FREE, ...
  std::string ctry;   // the ISO 3166 code of its country
  std::string loca;   // its town or region
  std::string cari;   // its carrier
};

// Whether the type is a message's (MSG, NOT) rather than a call's.
bool IsMessageType(const std::string& type);

// The module's input, as NCID's client writes it with its default settings:
// the date as mm/dd/yyyy, the time as hh:mm, a North American number
// (northAmerican) of 7, 10 or 1 + 10 digits in dashes (1-407-555-1212), "-"
// as NO-NUMBER and NO NAME, a call's missing line as a blank, for a call an
// empty MESG and MTYPE, and "-" for each unknown field of the last five. A field's line breaks and other
// control bytes become blanks, so no field can start a line of its own.
std::string ModuleInput(const ModuleEntry& entry, bool northAmerican);

}  // namespace programs
