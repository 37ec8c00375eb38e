// The number-information field pairs NCID's later servers add to a call's
// line: the number as the line's country writes it (FNMBR), its kind
// (NTYPE), its country (CTRY) and its place (LOCA). Older clients skip
// pairs they do not know; the pairs go just before NAME, and no value is
// ever one of the labels a client looks for, so that a client that finds a
// label by its last "*LABEL*" finds the real one.
#pragma once

#include <string>
#include <string_view>

namespace network {

struct NumberFields {
  std::string formatted;  // "(407) 555-1212"
  std::string type;       // NCID's words: CELL, FIX, T-FREE, ...
  std::string country;    // "US"
  std::string place;      // "Orlando, FL"
  bool operator==(const NumberFields&) const = default;
};

// A kind of number as numbers::DescribeNumber names it ("mobile"), in NCID's
// NTYPE words ("CELL"); "FIX/CELL" where the plan does not tell them apart.
std::string NumberTypeWord(std::string_view kind, bool fixedOrMobile);

// What is known of number on a line of lineCountry; every field empty for a
// text that reads as no number ("PRIVATE").
NumberFields NumberFieldsFor(std::string_view number, std::string_view lineCountry);

// line, a call's line as FormatCallLine makes it, with the fields that are
// not empty put in before its NAME pair.
std::string WithNumberFields(std::string_view line, const NumberFields& fields);

}  // namespace network
