// The call store fed any bytes as a log file: every row kept is the text the
// log reader cuts, and every call row's fields lie inside its row and join
// back into it; the matcher, the export and the statistics take every row.
#include "calllog/call_export.h"
#include "calllog/call_match.h"
#include "calllog/call_stats.h"
#include "calllog/call_store.h"
#include "calllog/log_text.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  calllog::CallStore store;
  const auto added = store.AppendLogText(bytes);
  const calllog::SplitText split = calllog::SplitLogText(bytes);
  if (added.rows != static_cast<int>(split.rows.size()) || added.cutAtNul != split.cutAtNul) std::abort();
  for (int row = 0; row < store.Count(); ++row) {
    const std::string_view text = store.Text(row);
    if (text != split.rows[static_cast<std::size_t>(row)]) std::abort();
    if (const auto call = store.Call(row)) {
      const std::string joined = std::string(call->date) + '\t' + std::string(call->time) + '\t' +
                                 std::string(call->number) + '\t' + std::string(call->name);
      if (joined != text) std::abort();
    }
  }
  // The first line as a query, over every row.
  const calllog::CallMatcher matcher(split.rows.empty() ? std::string_view() : split.rows[0]);
  for (int row = 0; row < store.Count(); ++row) matcher.Matches(store.Text(row));
  calllog::ExportCalls(store, calllog::ExportFormat::kCsv);
  calllog::ExportCalls(store, calllog::ExportFormat::kJson);
  calllog::StatsText(calllog::ComputeStats(store, calllog::DaysFromCivil(2026, 4, 22)));
  return 0;
}
