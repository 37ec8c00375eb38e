// The digit text a numeric pager is sent for a forwarded call.
#pragma once

#include "settings/settings.h"

#include <cstddef>
#include <string>

// Longest text the pager is sent: a three-digit code, area code, exchange and
// line number with three separators, then a separator and a time code.
constexpr std::size_t kPageDigitsMax = 21;

// Joins the caller's number (or the code for an out-of-area or private call)
// with the forward code, separated by separator, and the time code when the
// settings ask for it. Reads only the paging fields of settings. The number is
// taken apart by position; only the digits of its pieces are sent, and only
// dial characters of the codes, so a number or code from outside can never
// add a modem command.
std::string ComposePageDigits(const SettingsRecord& settings, const std::string& number,
                              const std::string& timeCode, const std::string& separator);
