// Fixed-width text fields, as the call record, the page queue and the
// settings hold them: a field of Width bytes keeps at most Width - 1
// characters and always ends in a zero byte.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace settings {

// A control byte (C0, DEL or C1), which would split a call's row in the log
// file or shift its columns.
constexpr bool IsControlByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || (byte >= 0x7F && byte <= 0x9F);
}

enum class FieldBytes {
  kAsGiven,          // every byte as it is
  kControlsBlanked,  // each control byte becomes a space (the columns stay)
  kPrintableOnly,    // only printable ASCII is kept, the rest left out
};

// Copies text into field, cut to width - 1 bytes after the rule is applied.
// Nothing is written when width is 0.
inline void CopyToField(char* field, std::size_t width, std::string_view text,
                        FieldBytes rule = FieldBytes::kAsGiven) {
  if (width == 0) return;
  std::size_t length = 0;
  for (const char c : text) {
    if (length + 1 >= width) break;
    if (rule == FieldBytes::kPrintableOnly && (c < 0x20 || c >= 0x7F)) continue;
    field[length++] = rule == FieldBytes::kControlsBlanked && IsControlByte(c) ? ' ' : c;
  }
  field[length] = '\0';
}

template <std::size_t Width>
void CopyToField(char (&field)[Width], std::string_view text, FieldBytes rule = FieldBytes::kAsGiven) {
  CopyToField(field, Width, text, rule);
}

// A zero-terminated text, read no further than the field can hold; null
// copies as empty.
template <std::size_t Width>
void CopyToField(char (&field)[Width], const char* text, FieldBytes rule = FieldBytes::kAsGiven) {
  CopyToField(field, Width,
              text == nullptr ? std::string_view() : std::string_view(text, strnlen(text, Width - 1)), rule);
}

}  // namespace settings
