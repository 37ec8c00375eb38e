// INI files as text: finding a key's value and setting it, as pure functions,
// so that the file layer around them only reads and replaces whole files.
//
// The text is a series of lines ending in LF or CR LF (the last may have no
// ending), after any UTF-8 byte-order marks it starts with: they are not part
// of the first line, and a text that has them keeps them when a value is set.
// After leading blanks (space, tab) a line is
//   - a section header when it starts with '[': the name runs to the first
//     ']' (or the end of the line), blanks around it dropped;
//   - a comment when it starts with ';' or '#';
//   - a key line when it holds '=': the key is the text before the first '=',
//     the value the text after it, both without surrounding blanks;
//   - anything else is ignored and kept as it is.
// Section and key names match without regard to ASCII letter case. Key lines
// before the first header belong to no section. A section may appear more than
// once and a key more than once: the first key line found, in file order,
// within any header of that name is the one read and the one written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace settings::ini {

// The value of key in section, or nothing when the section or key is missing.
// The value may hold any byte except a line ending, NUL included.
std::optional<std::string_view> FindValue(std::string_view text, std::string_view section,
                                          std::string_view key);

// True when a header and a key line with these names read back as the same
// names: no line breaks, no surrounding blanks, no ']' in the section, and a
// key that is not empty, holds no '=' and does not start as a header or a
// comment would.
bool IsStorableName(std::string_view section, std::string_view key);

// The text with key set to value; every other line stays byte for byte.
//   - The key line a read would find is replaced by "key=value" (the names as
//     given here), keeping its line ending.
//   - Otherwise the key line is added after the last key line of the first
//     header of that section, or right after the header when it has none.
//   - Otherwise "[section]" and the key line are appended at the end, after a
//     blank line when the text is not empty.
// New lines end like the text's first line (CR LF or LF; LF for a text
// without any). A value is one line: it is stored up to its first CR or LF.
// Names must be storable (IsStorableName).
std::string SetValue(std::string_view text, std::string_view section, std::string_view key,
                     std::string_view value);

// What a stored value reads back as: the text without surrounding blanks and
// up to the first line break, i.e. what FindValue gives after SetValue.
std::string_view StoredForm(std::string_view value);

// The leading decimal number of a value: blanks skipped, an optional sign,
// then digits; what follows is ignored. Kept in 16 bits by wrapping (modulo
// 65536), so "-1" and "65535" both give -1. Nothing when there is no digit.
std::optional<std::int16_t> ParseInt16(std::string_view value);

}  // namespace settings::ini
