// Calls as a spreadsheet or a program reads them: CSV (RFC 4180) or JSON, in
// UTF-8, call rows only, in log order. Every record has the keys date (ISO,
// "2026-04-22", the log's two-digit year read as 20YY), time (24-hour
// "HH:MM"), number and name (as the row holds them).
#pragma once

#include "calllog/call_store.h"

#include <functional>
#include <string>
#include <string_view>

namespace calllog {

enum class ExportFormat { kCsv, kJson };

// "04/22/26" as "2026-04-22".
std::string IsoDate(std::string_view logDate);
// " 7:41 pm" as "19:41"; a time of another form is given as it stands,
// without its spaces.
std::string Time24(std::string_view logTime);
// The hour of the day of a log time (0 to 23), or -1.
int HourOf(std::string_view logTime);

// The calls among the store's rows that include picks (every call row when
// it is empty), as the whole text of a file.
std::string ExportCalls(const CallStore& store, ExportFormat format,
                        const std::function<bool(int row)>& include = {});

}  // namespace calllog
