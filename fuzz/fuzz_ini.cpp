// Feeds arbitrary bytes to the INI reader as file text, then sets one key and
// checks what a write promises: the key reads back as written, no other key
// changes, and no line of the old text but the key's own is altered.
//
// Input: byte 0 picks the section and key, byte 1 the value's length, then
// the value, then the file text.
#include "settings/ini_text.h"
#include "settings/settings.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kSections[] = {"Positions", "General Settings", "Private", "Serial Devices", "A", ""};
constexpr const char* kKeys[] = {"MainLeft", "TabStops", "COM1", "2ndComPort", "k", "x"};

void Fail(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Lines with their endings, so that a changed ending counts as a change.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    const std::size_t length = lf == text.npos ? text.size() : lf + 1;
    lines.push_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return lines;
}

// At most one line of the old text may differ; lines are only ever added.
void CheckOtherLinesKept(std::string_view before, std::string_view after) {
  const std::vector<std::string_view> in = Lines(before);
  const std::vector<std::string_view> out = Lines(after);
  if (out.size() < in.size() || out.size() > in.size() + 3) Fail("line count");
  std::size_t prefix = 0;
  while (prefix < in.size() && in[prefix] == out[prefix]) ++prefix;
  std::size_t suffix = 0;
  while (prefix + suffix < in.size() && in[in.size() - 1 - suffix] == out[out.size() - 1 - suffix]) ++suffix;
  if (in.size() - prefix - suffix > 1) Fail("a write changed more than the key's line");
}

void ReadEverything(std::string_view text) {
  for (const char* section : kSections)
    for (const char* key : kKeys)
      if (const auto value = settings::ini::FindValue(text, section, key)) {
        settings::ini::ParseInt16(*value);
        // As the TabStops field would hold it: 16 characters, up to a NUL.
        char field[17] = {};
        std::memcpy(field, value->data(), value->size() < 16 ? value->size() : 16);
        std::int16_t stops[3];
        settings::ParseTabStops(field, stops);
      }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const char* section = kSections[(data[0] & 0x0f) % std::size(kSections)];
  const char* key = kKeys[(data[0] >> 4) % std::size(kKeys)];
  const std::size_t valueLength = data[1] % 32 < size - 2 ? data[1] % 32 : size - 2;
  const std::string_view value(reinterpret_cast<const char*>(data) + 2, valueLength);
  const std::string_view text(reinterpret_cast<const char*>(data) + 2 + valueLength, size - 2 - valueLength);

  ReadEverything(text);
  if (!settings::ini::IsStorableName(section, key)) Fail("program names must be storable");

  const std::string after = settings::ini::SetValue(text, section, key, value);
  ReadEverything(after);
  if (settings::ini::FindValue(after, section, key) != settings::ini::StoredForm(value))
    Fail("the written key does not read back");
  for (const char* otherSection : kSections)
    for (const char* otherKey : kKeys) {
      if (SameName(otherSection, section) && SameName(otherKey, key)) continue;
      if (settings::ini::FindValue(text, otherSection, otherKey) !=
          settings::ini::FindValue(after, otherSection, otherKey))
        Fail("a write changed another key");
    }
  CheckOtherLinesKept(text, after);
  return 0;
}
