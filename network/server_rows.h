// The rows of Vantu's log that a server's lines become, and the lines a log's
// rows go to clients as. Besides call rows there are two event rows, which
// begin with five blanks as the paging rows do (the Dial command refuses
// them): "     Message from <who>: <text>" and, below the row of a call the
// NCID server hung up, "     Hung up by the server <number>.". Pure.
#pragma once

#include "network/call_fields.h"
#include "network/ncid_lines.h"
#include "network/recover_calls.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace network {

// "Message from who: text", as Vantu shows a message; its event row is this
// after five blanks. Control bytes become blanks, so no row can look like a
// call's.
std::string ShownMessage(std::string_view from, std::string_view text);
std::string MessageRow(std::string_view from, std::string_view text);
// The text of a message row; nullopt for any other row.
std::optional<std::string> MessageRowText(std::string_view row);

// The event row below a call the NCID server hung up (number as logged).
std::string ServerHungUpRow(std::string_view number);
// Whether row, the one below a call's row, says the call was hung up: by
// Vantu's screening ("     Blocked ... (hung up).") or by the NCID server.
bool SaysHungUp(std::string_view row);

// The rows Vantu would log for a server's log (from: the server's name),
// each with the event row that goes below it (for HUPLOG:), as the missed
// calls are recovered from.
std::vector<HistoryCall> HistoryRows(const std::vector<LoggedRow>& rows, std::string_view from,
                                     const ClockReading& now);

// Vantu's log as a server sends it: the most recent `most` of its calls
// (CIDLOG:), calls hung up (HUPLOG:) and messages (MSGLOG:), oldest first.
// Other event rows (paging) are not sent. row(i) is row i of count (UTF-8).
std::vector<LoggedRow> LoggedRows(const std::function<std::string(int)>& row, int count, std::size_t most);

}  // namespace network
