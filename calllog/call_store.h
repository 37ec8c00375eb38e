// The rows of a call log, each kept once: its text exactly as the log file
// holds it (single-byte text, no line end) and, for a call row, where its
// fields lie. The rows sit end to end in one buffer with a small index entry
// each, so a log of years costs little more memory than its file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace calllog {

// The four fields of a call row, as the row holds them.
struct CallFields {
  std::string_view date;    // "04/22/26"
  std::string_view time;    // " 7:41 am"
  std::string_view number;  // "555-123-4567", "PRIVATE", "OUT OF AREA"
  std::string_view name;
};

// A call row is date, time, number and name joined by three tabs, its date
// of the form MM/DD/YY; every other row (a page sent, a line edited by hand)
// is kept as text only.
std::optional<CallFields> ParseCallRow(std::string_view row);

class CallStore {
 public:
  int Count() const { return static_cast<int>(rows_.size()); }
  bool Empty() const { return rows_.empty(); }
  // Row i's text; valid until the next Clear.
  std::string_view Text(int row) const;
  // Row i's fields when it is a call row.
  std::optional<CallFields> Call(int row) const;
  // Its number alone, for the search, which reads it in every row.
  std::optional<std::string_view> Number(int row) const;
  // Every row's text end to end, with nothing between: for a search through
  // all of them at once. Valid until the next change.
  std::string_view AllText() const { return {text_.data(), text_.size()}; }
  // Where row i's text begins in AllText.
  std::size_t Offset(int row) const { return rows_[static_cast<std::size_t>(row)].offset; }
  // The row whose text holds AllText's byte at offset, looked for from row
  // from on (offset lies at or after that row's start).
  int RowHolding(std::size_t offset, int from) const;

  void Append(std::string_view row);
  struct Appended {
    int rows = 0;           // rows added
    bool cutAtNul = false;  // a NUL byte ended the text: bytes from it on were dropped
  };
  // Adds the rows of a log file's text as SplitLogText cuts them.
  Appended AppendLogText(std::string_view bytes);
  void Clear();

  // Bytes held, the index included.
  std::size_t MemoryUse() const;

 private:
  struct Row {
    std::uint32_t offset;
    std::uint32_t length;
    // Where the three tabs of a call row are; 0 in the first: not a call row.
    std::uint8_t tabs[3];
  };
  std::vector<char> text_;  // a vector: it grows by what is asked, a string doubles
  std::vector<Row> rows_;
};

}  // namespace calllog
