#include "calllog/call_store.h"

#include "calllog/log_text.h"

#include <algorithm>
#include <array>

namespace calllog {
namespace {

// Room for a few more rows at a time: growing by an eighth, never by a
// doubling, keeps the spare room of a large log small.
template <typename T>
void MakeRoom(std::vector<T>& v, std::size_t more) {
  if (v.size() + more <= v.capacity()) return;
  v.reserve(v.size() + more + v.size() / 8 + 256);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsLogDate(std::string_view date) {
  return date.size() == 8 && IsDigit(date[0]) && IsDigit(date[1]) && date[2] == '/' && IsDigit(date[3]) &&
         IsDigit(date[4]) && date[5] == '/' && IsDigit(date[6]) && IsDigit(date[7]);
}

// The first three tabs of a call row, or nothing. Its date has no tab, so
// the first tab is where the date ends.
std::optional<std::array<std::size_t, 3>> CallTabs(std::string_view row) {
  if (row.size() < 9 || row[8] != '\t' || !IsLogDate(row.substr(0, 8))) return std::nullopt;
  std::array<std::size_t, 3> tabs{8, 0, 0};
  for (std::size_t i = 1; i < 3; ++i) {
    tabs[i] = row.find('\t', tabs[i - 1] + 1);
    if (tabs[i] == std::string_view::npos) return std::nullopt;
  }
  return tabs;
}

CallFields FieldsAt(std::string_view row, std::size_t a, std::size_t b, std::size_t c) {
  return {row.substr(0, a), row.substr(a + 1, b - a - 1), row.substr(b + 1, c - b - 1), row.substr(c + 1)};
}

}  // namespace

std::optional<CallFields> ParseCallRow(std::string_view row) {
  const auto tabs = CallTabs(row);
  if (!tabs) return std::nullopt;
  return FieldsAt(row, (*tabs)[0], (*tabs)[1], (*tabs)[2]);
}

std::string_view CallStore::Text(int row) const {
  const Row& r = rows_[static_cast<std::size_t>(row)];
  return std::string_view(text_.data() + r.offset, r.length);
}

std::optional<CallFields> CallStore::Call(int row) const {
  const Row& r = rows_[static_cast<std::size_t>(row)];
  if (r.tabs[0] == 0) return std::nullopt;
  return FieldsAt(Text(row), r.tabs[0], r.tabs[1], r.tabs[2]);
}

std::optional<std::string_view> CallStore::Number(int row) const {
  const Row& r = rows_[static_cast<std::size_t>(row)];
  if (r.tabs[0] == 0) return std::nullopt;
  return std::string_view(text_.data() + r.offset + r.tabs[1] + 1, r.tabs[2] - r.tabs[1] - 1u);
}

int CallStore::RowHolding(std::size_t offset, int from) const {
  // A search's next find lies most often in the row after the last one:
  // that one is tried before the rest are halved.
  const auto first = rows_.begin() + from;
  if (first->offset + first->length > offset) return from;
  const auto after = std::upper_bound(first, rows_.end(), offset,
                                      [](std::size_t at, const Row& row) { return at < row.offset; });
  return static_cast<int>(after - rows_.begin()) - 1;
}

void CallStore::Append(std::string_view row) {
  Row r{static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(row.size()), {0, 0, 0}};
  // The index has a byte for each tab: a call row longer than that (only a
  // hand-edited one can be) is kept as text.
  if (const auto tabs = CallTabs(row); tabs && (*tabs)[2] <= 0xFF) {
    for (int i = 0; i < 3; ++i) r.tabs[i] = static_cast<std::uint8_t>((*tabs)[static_cast<std::size_t>(i)]);
  }
  MakeRoom(text_, row.size());
  text_.insert(text_.end(), row.begin(), row.end());
  MakeRoom(rows_, 1);
  rows_.push_back(r);
}

CallStore::Appended CallStore::AppendLogText(std::string_view bytes) {
  Appended result;
  bytes = LogTextBeforeNul(bytes, result.cutAtNul);
  // The whole text at once: one growth of the buffers instead of many.
  MakeRoom(text_, bytes.size());
  MakeRoom(rows_, static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
  ForEachLogRow(bytes, [&](std::string_view row) {
    Append(row);
    ++result.rows;
  });
  return result;
}

void CallStore::Clear() {
  text_.clear();
  text_.shrink_to_fit();
  rows_.clear();
  rows_.shrink_to_fit();
}

std::size_t CallStore::MemoryUse() const { return text_.capacity() + rows_.capacity() * sizeof(Row); }

}  // namespace calllog
