// The log rows a server's lines become and the lines a log's rows go out as:
// hung-up calls and messages beside the calls, and the missed ones among
// them recovered once, with their event rows.
#include "network/server_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace network {
namespace {

const ClockReading kNow{2026, 12, 24, 23, 59};

std::vector<std::string> SentLines(const std::vector<std::string>& log, std::size_t most = 200) {
  std::vector<std::string> lines;
  for (const LoggedRow& row : LoggedRows([&log](int i) { return log[static_cast<std::size_t>(i)]; },
                                         static_cast<int>(log.size()), most))
    lines.push_back(FormatLoggedRow(row));
  return lines;
}

TEST(LoggedRowsTest, EachRowGoesOutWithItsKindAndPagingRowsStayHome) {
  const std::vector<std::string> log = {
      "12/25/26\t  7:26 pm\t407-555-1212\tJOHN DOE",
      "     Paged 407-555-1212 with 5551212.",
      "12/25/26\t  7:30 pm\t800-555-1212\tTELEMARKETER",
      "     Blocked 800-555-1212 (hung up).",
      "12/25/26\t  7:31 pm\t800-555-1313\tSPAM",
      "     Blocked 800-555-1313 (marked only).",
      "12/25/26\t  7:32 pm\t1-800-555-1414\tROBOT",
      "     Hung up by the server 1-800-555-1414.",
      "     Message from client ncid 1.6: Food Ready",
      "     Message from nobody",
      "     Could not Page 407-555-1212.",
  };
  EXPECT_EQ(SentLines(log),
            (std::vector<std::string>{
                "CIDLOG: *DATE*12252026*TIME*1926*LINE*-*NMBR*4075551212*MESG*NONE*NAME*JOHN DOE*",
                "HUPLOG: *DATE*12252026*TIME*1930*LINE*-*NMBR*8005551212*MESG*NONE*NAME*TELEMARKETER*",
                // Only marked: the call rang on.
                "CIDLOG: *DATE*12252026*TIME*1931*LINE*-*NMBR*8005551313*MESG*NONE*NAME*SPAM*",
                "HUPLOG: *DATE*12252026*TIME*1932*LINE*-*NMBR*18005551414*MESG*NONE*NAME*ROBOT*",
                "MSGLOG: Food Ready ***DATE*-*TIME*-*NAME*NO NAME*NMBR*NO-NUMBER*LINE*NO-LINE*MTYPE*-*",
            }));
  // The most recent ones when there are more; the last row is no call.
  EXPECT_EQ(SentLines(log, 2).size(), 2u);
  EXPECT_TRUE(SentLines(log, 2)[0].starts_with("HUPLOG: *DATE*12252026*TIME*1932"));
  EXPECT_TRUE(SentLines({}).empty());
}

TEST(HistoryRowsTest, HungUpCallsAndMessagesBecomeTheRowsVantuLogs) {
  const std::vector<LoggedRow> rows = {
      {LoggedRow::Kind::kCall, {"12012015", "0028", "HOME", "4075551212", "NONE", "JOHN DOE"}, {}},
      {LoggedRow::Kind::kHungUp, {"12012015", "0105", "HOME", "8005551212", "NONE", "TELEMARKETER"}, {}},
      {LoggedRow::Kind::kMessage, {}, {"Food\tReady\r\n", "12012015", "0110", "-", "-", "-", "-"}},
  };
  const std::vector<HistoryCall> history = HistoryRows(rows, "nas:3333", kNow);
  ASSERT_EQ(history.size(), 3u);
  EXPECT_EQ(history[0].row, "12/01/15\t12:28 am\t407-555-1212\tJOHN DOE");
  EXPECT_EQ(history[0].after, "");
  EXPECT_EQ(history[1].row, "12/01/15\t  1:05 am\t800-555-1212\tTELEMARKETER");
  EXPECT_EQ(history[1].after, "     Hung up by the server 800-555-1212.");
  // No byte of a message can make its row look like a call's.
  EXPECT_EQ(history[2].row, "     Message from nas:3333: Food Ready  ");
  EXPECT_EQ(history[2].timeKey, "201512010110");
  EXPECT_TRUE(SaysHungUp(history[1].after));
  EXPECT_EQ(MessageRowText(history[2].row), "Food Ready  ");
}

// The missed-call rule with hung-up calls and messages among the calls: what
// Vantu logged live, or recovered at the last connect, is never logged again.
TEST(HistoryRowsTest, MissedHungUpCallsAndMessagesAreRecoveredOnce) {
  const std::vector<LoggedRow> server = {
      {LoggedRow::Kind::kCall, {"12242026", "0900", "-", "4075551212", "NONE", "JOHN"}, {}},
      {LoggedRow::Kind::kMessage, {}, {"Food Ready", "12242026", "0930", "-", "-", "-", "-"}},
      {LoggedRow::Kind::kHungUp, {"12242026", "1000", "-", "8005551212", "NONE", "SPAM"}, {}},
      {LoggedRow::Kind::kHungUp, {"12242026", "1000", "-", "8005551212", "NONE", "SPAM"}, {}},
      {LoggedRow::Kind::kMessage, {}, {"Door open", "12242026", "1005", "-", "-", "-", "-"}},
  };
  const std::vector<HistoryCall> history = HistoryRows(server, "nas:3333", kNow);
  // Vantu logged the first call and the first message live, then lost the server.
  std::vector<std::string> log = {history[0].row, history[1].row};
  const auto logged = [&log](const std::string& row) {
    return static_cast<std::size_t>(std::count(log.begin(), log.end(), row));
  };
  const Recovery first = CallsToRecover(history, LastCall{history[0].row, history[0].timeKey}, logged);
  EXPECT_EQ(first.calls, (std::vector<std::size_t>{2, 3, 4}));
  for (std::size_t i : first.calls) {
    log.push_back(history[i].row);
    if (!history[i].after.empty()) log.push_back(history[i].after);
  }
  EXPECT_EQ(std::count(log.begin(), log.end(), "     Hung up by the server 800-555-1212."), 2);
  // A reconnect sends the same log again: nothing more is logged.
  const LastCall last{history.back().row, history.back().timeKey};
  EXPECT_TRUE(CallsToRecover(history, last, logged).calls.empty());
  // Nor on the first connect of the next run, which knows only the log.
  EXPECT_TRUE(CallsToRecover(history, std::nullopt, logged).calls.empty());
}

}  // namespace
}  // namespace network
