/*
 * Turns a server's lines into the texts of log rows and reads such rows back. Writers and readers
 * share the prefixes below, so what MessageRow and ServerHungUpRow make is known again by
 * MessageRowText and SaysHungUp. HistoryRows goes from a server's log to the row texts
 * CallsToRecover compares; LoggedRows goes the other way, from Vantu's log to what clients are
 * sent.
 */
#include "network/server_rows.h"

#include "calllog/log_text.h"

namespace network {

namespace {

constexpr std::string_view kEventRowStart = "     ";
// Must stay kEventRowStart plus the opening words ShownMessage writes, or MessageRowText finds no
// message.
constexpr std::string_view kMessageRowStart = "     Message from ";
constexpr std::string_view kServerHungUpRowStart = "     Hung up by the server ";

}  // namespace

std::string ShownMessage(std::string_view from, std::string_view text) {
  return Printable("Message from " + std::string(from) + ": " + std::string(text));
}

std::string MessageRow(std::string_view from, std::string_view text) {
  return std::string(kEventRowStart) + ShownMessage(from, text);
}

std::optional<std::string> MessageRowText(std::string_view row) {
  if (!row.starts_with(kMessageRowStart)) return std::nullopt;
  // The sender is an ident or an address, neither of which holds ": ".
  const std::size_t colon = row.find(": ", kMessageRowStart.size());
  // The first ": " ends the sender and later ones stay in the text: "bob: call: now" gives "call:
  // now". A row with nothing after it counts as no message.
  if (colon == std::string_view::npos || colon + 2 >= row.size()) return std::nullopt;
  return std::string(row.substr(colon + 2));
}

std::string ServerHungUpRow(std::string_view number) {
  return std::string(kServerHungUpRowStart) + std::string(number) + ".";
}

bool SaysHungUp(std::string_view row) {
  return (row.starts_with("     Blocked ") && row.ends_with(" (hung up).")) ||
         row.starts_with(kServerHungUpRowStart);
}

// Gives one entry for each row, in the same order, so an index from CallsToRecover also fits rows.
std::vector<HistoryCall> HistoryRows(const std::vector<LoggedRow>& rows, std::string_view from,
                                     const ClockReading& now) {
  std::vector<HistoryCall> history;
  for (const LoggedRow& logged : rows) {
    if (logged.kind == LoggedRow::Kind::kMessage) {
      const NcidCall when{logged.message.date, logged.message.time, "", "", "", ""};
      history.push_back({MessageRow(from, logged.message.text), CallTimeKey(when), ""});
      continue;
    }
    const CallRecordData r = RecordFromCall(logged.call, now);
    std::string after =
        logged.kind == LoggedRow::Kind::kHungUp ? ServerHungUpRow(calllog::Latin1ToUtf8(r.number)) : "";
    history.push_back(
        {calllog::CallRowText(r.date, r.time, r.number, r.name), CallTimeKey(logged.call), std::move(after)});
  }
  return history;
}

std::vector<LoggedRow> LoggedRows(const std::function<std::string(int)>& row, int count, std::size_t most) {
  std::vector<LoggedRow> rows;
  std::string below;  // the row under the one looked at
  // From the newest row up, so that the limit keeps the latest ones and below already holds the
  // event row when its call is reached. Rows passed over do not count towards the limit.
  for (int i = count - 1; i >= 0 && rows.size() < most; --i) {
    std::string text = row(i);
    if (std::optional<NcidCall> call = CallFromLogRow(text)) {
      rows.push_back({SaysHungUp(below) ? LoggedRow::Kind::kHungUp : LoggedRow::Kind::kCall, *call, {}});
    } else if (std::optional<std::string> message = MessageRowText(text)) {
      NcidMessage sent;
      sent.text = std::move(*message);
      rows.push_back({LoggedRow::Kind::kMessage, {}, std::move(sent)});
    }
    below = std::move(text);
  }
  return {rows.rbegin(), rows.rend()};
}

}  // namespace network
