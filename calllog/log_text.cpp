#include "calllog/log_text.h"

namespace calllog {

std::string_view LogTextBeforeNul(std::string_view bytes, bool& cutAtNul) {
  const std::size_t nul = bytes.find('\0');
  cutAtNul = nul != std::string_view::npos;
  return cutAtNul ? bytes.substr(0, nul) : bytes;
}

SplitText SplitLogText(std::string_view bytes) {
  SplitText result;
  bytes = LogTextBeforeNul(bytes, result.cutAtNul);
  ForEachLogRow(bytes, [&](std::string_view row) { result.rows.emplace_back(row); });
  return result;
}

std::string JoinLogRows(const std::vector<std::string>& rows) {
  std::size_t total = 0;
  for (const std::string& row : rows) total += row.size() + 2;
  std::string text;
  text.reserve(total);
  for (const std::string& row : rows) {
    text += row;
    // Reading takes one carriage return off a line's end, so a row that is
    // empty or ends in one gets it back: a lone line feed would read as no
    // row at all, and the row's own carriage return would be lost.
    if (row.empty() || row.back() == '\r') text += '\r';
    text += '\n';
  }
  return text;
}

std::string CallRowText(std::string_view date, std::string_view time, std::string_view number,
                        std::string_view name) {
  return Latin1ToUtf8(date) + '\t' + Latin1ToUtf8(time) + '\t' + Latin1ToUtf8(number) + '\t' +
         Latin1ToUtf8(name);
}

std::string Latin1ToUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      text += c;
    } else {
      text += static_cast<char>(0xC0 | (byte >> 6));
      text += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return text;
}

namespace {

// Length of the UTF-8 sequence starting at text[i] and its code point, or 0
// when the bytes there are not a valid sequence.
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& code) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  return length;
}

}  // namespace

std::string Utf8ToLatin1(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t code = 0;
    const std::size_t length = static_cast<unsigned char>(text[i]) < 0x80 ? 0 : DecodeUtf8(text, i, code);
    if (length == 0) {
      bytes += text[i];
      ++i;
      continue;
    }
    bytes += code <= 0xFF ? static_cast<char>(code) : '?';
    i += length;
  }
  return bytes;
}

}  // namespace calllog
