// The digit text a numeric pager is sent for a forwarded call.
#pragma once

#include "callerid/call_record.h"
#include "settings/settings.h"

#include <algorithm>
#include <cstddef>
#include <string>

// The caller's part of a page at its longest: area code, exchange and line
// number with their separators, or the digits of a number of another form,
// as many as a call's number holds.
constexpr std::size_t kCallerPartMax =
    std::max<std::size_t>(3 + 1 + 3 + 1 + 4, sizeof CallRecordData::number - 1);
// Longest text the pager is sent: a three-digit code, a separator, the
// caller's part, then a separator and a time code.
constexpr std::size_t kPageDigitsMax = 3 + 1 + kCallerPartMax + 1 + 4;

// Joins the caller's number (or the code for an out-of-area or private call)
// with the forward code, separated by separator, and the time code when the
// settings ask for it. Reads only the paging fields of settings. A number of
// the form NNN-NNNN or NNN-NNN-NNNN is taken apart into its pieces; a number
// of any other form (an extension, a number of another country, with spaces
// or without) is sent as all its digits in one piece, so no digit is lost.
// Only digits of the number are sent, and only dial characters of the codes,
// so a number or code from outside can never add a modem command.
std::string ComposePageDigits(const SettingsRecord& settings, const std::string& number,
                              const std::string& timeCode, const std::string& separator);
