/*
 * Checks the INI text functions, which work on strings in memory and touch no file. FindValue
 * looks a key up, SetValue returns the whole text with one key changed, and ParseInt16 turns a
 * value into a number. The tables pair a text with its expected outcome, and the SetValue tests
 * read their result back with FindValue, so writer and reader have to agree on what counts as a
 * section, a key and a line break.
 */
#include "settings/ini_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

using namespace std::string_literals;
using settings::ini::FindValue;
using settings::ini::ParseInt16;
using settings::ini::SetValue;

namespace {

// An expected value of nullopt means the key is absent, which differs from an empty string: \"k=\"
// is present and has an empty value.
struct FindCase {
  const char* what;
  std::string text;
  const char* section;
  const char* key;
  std::optional<std::string> expected;
};

// Names match without regard to case and with the blanks around them ignored, and a key counts
// only inside a section of the right name. The first match wins, but the search goes on into later
// sections of the same name when an earlier one lacks the key: with x in the first [A] and k=2 in
// a later [a], k is 2. Leading byte-order marks are skipped, and a NUL byte is ordinary data.
TEST(IniFind, ReadsValuesOfHandEditedFiles) {
  const FindCase cases[] = {
      {"plain", "[A]\nk=v\n", "A", "k", "v"},
      {"blanks around = and value", "[A]\n  k \t=  v w \t\n", "A", "k", "v w"},
      {"CR LF lines", "[A]\r\nk=v\r\nj=w\r\n", "A", "k", "v"},
      {"names ignore case", "[general SETTINGS]\nBOXSIZE=2\n", "General Settings", "BoxSize", "2"},
      {"last line without newline", "[A]\nk=v", "A", "k", "v"},
      {"empty value is present", "[A]\nk=\n", "A", "k", ""},
      {"value keeps later =", "[A]\nk=a=b\n", "A", "k", "a=b"},
      {"indented header with a note", "  [ A ] ; note\nk=v\n", "A", "k", "v"},
      {"header without ]", "[A\nk=v\n", "A", "k", "v"},
      {"comments are not keys", "[A]\n;k=1\n  #k=2\nk=3\n", "A", "k", "3"},
      {"first duplicate key wins", "[A]\nk=1\nk=2\n", "A", "k", "1"},
      {"first duplicate section wins", "[A]\nk=1\n[A]\nk=2\n", "A", "k", "1"},
      {"repeated section is searched", "[A]\nx=1\n[B]\nk=b\n[a]\nk=2\n", "A", "k", "2"},
      {"NUL byte inside a value", "[A]\nk=a\0b\n"s, "A", "k", "a\0b"s},
      {"NUL byte in another line", "[A]\n\0\0\nk=v\n"s, "A", "k", "v"},
      {"key before any section", "k=top\n[A]\nj=1\n", "A", "k", std::nullopt},
      {"key of another section", "[B]\nk=v\n[A]\n", "A", "k", std::nullopt},
      {"line without =", "[A]\nk\n", "A", "k", std::nullopt},
      {"no such section", "[AB]\nk=v\n", "A", "k", std::nullopt},
      {"empty text", "", "A", "k", std::nullopt},
      {"byte-order mark before the first header", "\xEF\xBB\xBF[Serial Devices]\r\nCOM1=/dev/ttyACM0\r\n",
       "Serial Devices", "COM1", "/dev/ttyACM0"},
      {"byte-order mark before a key line outside any section", "\xEF\xBB\xBFk=v\n[A]\n", "A", "k",
       std::nullopt},
      {"two byte-order marks before the first header",
       "\xEF\xBB\xBF\xEF\xBB\xBF[General Settings]\nAutoSaveLog=1\n", "General Settings", "AutoSaveLog", "1"},
  };
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The result is a view and not a copy, so the text searched has to outlive it.
    const std::optional<std::string_view> found = FindValue(c.text, c.section, c.key);
    // This has to be fatal, because a wrongly found value would make the dereference of c.expected
    // below invalid.
    ASSERT_EQ(found.has_value(), c.expected.has_value());
    if (found) {
      EXPECT_EQ(std::string(*found), *c.expected);
    }
  }
}

TEST(IniFind, LineLongerThanAnyBufferIsReadWhole) {
  // 100000 bytes in one line would expose a fixed line buffer, and looking up k afterwards shows
  // that the line after it is still recognised.
  const std::string value(100000, 'x');
  const std::string text = "[A]\nlong=" + value + "\nk=v\n";
  EXPECT_EQ(FindValue(text, "A", "long"), value);
  EXPECT_EQ(FindValue(text, "A", "k"), "v");
}

// The before and after texts are compared whole, so a byte changed anywhere else in the file fails
// the row.
struct SetCase {
  const char* what;
  std::string before;
  const char* section;
  const char* key;
  std::string value;
  std::string after;
};

// A replaced line is written afresh as key=value, so \"  K = old\" becomes \"k=new\" and loses its
// indentation, while its line ending stays. A new key goes straight after the section's last key,
// ahead of blank lines, or right under the header if there are no keys. A new section goes to the
// end after a blank line, except in a text that is empty or only a byte-order mark. Added lines
// use the file's own line ending.
TEST(IniSet, ChangesOnlyTheKeyLine) {
  const SetCase cases[] = {
      {"empty file gets section and key", "", "A", "k", "v", "[A]\nk=v\n"},
      {"replace keeps every other byte", "; hand made\n[A]\n\nx = 1 ; note\n  K = old\n\n[Other]\nk=b\n", "A",
       "k", "new", "; hand made\n[A]\n\nx = 1 ; note\nk=new\n\n[Other]\nk=b\n"},
      {"replace keeps CR LF", "[A]\r\nk=1\r\nz=2\r\n", "A", "k", "9", "[A]\r\nk=9\r\nz=2\r\n"},
      {"replace on a last line without newline", "[A]\nk=1", "A", "k", "2", "[A]\nk=2"},
      {"key is written as the program spells it", "[positions]\nmainleft=1\n", "Positions", "MainLeft", "-5",
       "[positions]\nMainLeft=-5\n"},
      {"duplicate key: the first is replaced", "[A]\nk=1\nk=2\n", "A", "k", "3", "[A]\nk=3\nk=2\n"},
      {"duplicate section: the one holding the key", "[A]\nx=1\n[A]\nk=1\n", "A", "k", "2",
       "[A]\nx=1\n[A]\nk=2\n"},
      {"new key goes after the section's last key", "[A]\nx=1\n\n[B]\ny=2\n", "A", "k", "v",
       "[A]\nx=1\nk=v\n\n[B]\ny=2\n"},
      {"new key in a section without keys", "[A]\n; note\n[B]\n", "A", "k", "v", "[A]\nk=v\n; note\n[B]\n"},
      {"new key after a last line without newline", "[A]\nx=1", "A", "k", "v", "[A]\nx=1\nk=v\n"},
      {"new key in a CR LF file", "[A]\r\nx=1\r\n", "A", "k", "v", "[A]\r\nx=1\r\nk=v\r\n"},
      {"new section at the end", "[B]\ny=2\n", "A", "k", "v", "[B]\ny=2\n\n[A]\nk=v\n"},
      {"new section after a last line without newline", "[B]\ny=2", "A", "k", "v", "[B]\ny=2\n\n[A]\nk=v\n"},
      {"a key before any section is not the key", "k=top\n", "A", "k", "v", "k=top\n\n[A]\nk=v\n"},
      {"a value is stored up to its line break", "", "A", "k", "a\r\n[B]\nb=c", "[A]\nk=a\n"},
      {"byte-order mark kept, first section found", "\xEF\xBB\xBF[A]\nk=1\n", "A", "k", "2",
       "\xEF\xBB\xBF[A]\nk=2\n"},
      {"byte-order mark kept before a new section", "\xEF\xBB\xBF[B]\ny=2\n", "A", "k", "v",
       "\xEF\xBB\xBF[B]\ny=2\n\n[A]\nk=v\n"},
      {"a file of a byte-order mark alone", "\xEF\xBB\xBF", "A", "k", "v", "\xEF\xBB\xBF[A]\nk=v\n"},
      // Found by fuzzing: the key went into a section that reading did not see.
      {"two byte-order marks kept, first section found", "\xEF\xBB\xBF\xEF\xBB\xBF[General Settings]\nk=1\n",
       "General Settings", "k", "7", "\xEF\xBB\xBF\xEF\xBB\xBF[General Settings]\nk=7\n"},
  };
  for (const SetCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string after = SetValue(c.before, c.section, c.key, c.value);
    EXPECT_EQ(after, c.after);
    // StoredForm gives the part of a value that can be kept on one line, so the row storing
    // \"a\\r\\n[B]\\nb=c\" must read back as \"a\" and must not create a section B.
    EXPECT_EQ(FindValue(after, c.section, c.key), settings::ini::StoredForm(c.value));
  }
}

// Each refused name would be read as something else once written: a ] ends the header early, a
// line break splits the line, outer blanks are trimmed, \"k=1\" reads as key k, and a leading [ or
// ; makes the line a header or a comment.
TEST(IniSet, RefusesNamesThatWouldNotReadBack) {
  EXPECT_TRUE(settings::ini::IsStorableName("Paging Settings", "2ndComPort"));
  for (const auto& [section, key] : {std::pair{"A]", "k"},
                                     {"A\n", "k"},
                                     {" A", "k"},
                                     {"A", ""},
                                     {"A", "k=1"},
                                     {"A", "[k"},
                                     {"A", ";k"},
                                     {"A", "k "},
                                     {"A", "k\r"}}) {
    SCOPED_TRACE(std::string(section) + "/" + key);
    EXPECT_FALSE(settings::ini::IsStorableName(section, key));
  }
}

// Reading stops at the first character that does not belong to the number, so \"0x10\" gives 0,
// and no digits at all gives nullopt. Larger numbers keep their low 16 bits: 40000 - 65536 is
// -25536 and 70000 - 65536 is 4464. The twenty nines are one less than a multiple of 65536, hence
// -1.
TEST(IniInt, ReadsTheLeadingNumberWrappedTo16Bits) {
  const std::pair<const char*, std::optional<std::int16_t>> cases[] = {
      {"366", 366},
      {"0", 0},
      {"-5", -5},
      {"+7", 7},
      {"  12", 12},
      {"20 seconds", 20},
      {"0x10", 0},
      {"32767", 32767},
      {"-32768", -32768},
      {"65535", -1},
      {"40000", -25536},
      {"70000", 4464},
      {"99999999999999999999", -1},
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"-", std::nullopt},
      {"- 5", std::nullopt},
      {"x1", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ParseInt16(text), expected);
  }
}

// Every 16-bit value the program writes, as "%d" of the signed value or "%u"
// of its unsigned bits, must come back unchanged from the file text.
TEST(IniInt, EveryWritten16BitValueReadsBack) {
  // The counter is an int because a 16-bit one could never exceed 32767, and the loop would not
  // end.
  for (int v = -32768; v <= 32767; ++v) {
    const auto value = static_cast<std::int16_t>(v);
    char asSigned[16];
    char asUnsigned[16];
    std::snprintf(asSigned, sizeof asSigned, "%d", value);
    // For -1 this writes \"65535\", which ParseInt16 has to wrap back to -1; for values from 0 up
    // both spellings are the same.
    std::snprintf(asUnsigned, sizeof asUnsigned, "%u",
                  static_cast<unsigned>(static_cast<std::uint16_t>(value)));
    for (const char* written : {asSigned, asUnsigned}) {
      // The text is held in a variable because stored is a view that FindValue takes from it.
      const std::string text = SetValue("[Positions]\n", "Positions", "MainLeft", written);
      const std::optional<std::string_view> stored = FindValue(text, "Positions", "MainLeft");
      ASSERT_TRUE(stored.has_value());
      ASSERT_EQ(ParseInt16(*stored), value) << written;
    }
  }
}

}  // namespace
