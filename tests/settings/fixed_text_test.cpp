/*
 * Checks how CopyToField fits text into a fixed-size character array: what each rule does to
 * control and high bytes, where the cut falls, and that a zero byte ends the result.
 */
#include "settings/fixed_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using settings::FieldBytes;

// A field of 6 holds 5 bytes and the zero. Blanking keeps positions, so a, tab, b, CR and LF
// already fill it and the rest is cut; kPrintableOnly drops bytes before the cut, so c, d and e
// still fit.
TEST(FixedText, CutToTheFieldAfterTheRuleAndAlwaysEnded) {
  struct Case {
    const char* name;
    std::string text;
    FieldBytes rule;
    std::string expected;  // in a field of 6 bytes
  } const cases[] = {
      {"short", "ab", FieldBytes::kAsGiven, "ab"},
      {"exactly five", "abcde", FieldBytes::kAsGiven, "abcde"},
      {"cut", "abcdefgh", FieldBytes::kAsGiven, "abcde"},
      {"controls kept", "a\tb\x7f", FieldBytes::kAsGiven, "a\tb\x7f"},
      {"controls blanked in place",
       "a\tb\r\n\x85"
       "z",
       FieldBytes::kControlsBlanked, "a b  "},
      {"high letters kept when blanking", "\xe9t\xe9", FieldBytes::kControlsBlanked, "\xe9t\xe9"},
      {"unprintable left out before the cut",
       "\ta\x01"
       "b\xe9"
       "cdef",
       FieldBytes::kPrintableOnly, "abcde"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    char field[6];
    // With the field full of x's, a missing or misplaced zero byte shows up in the comparison.
    std::memset(field, 'x', sizeof field);
    settings::CopyToField(field, c.text, c.rule);
    EXPECT_EQ(std::string(field), c.expected);
  }
}

TEST(FixedText, ZeroTerminatedSourceIsReadNoFurtherThanTheFieldAndNullIsEmpty) {
  char source[4] = {'a', 'b', 'c', 'd'};  // no zero byte
  char field[3];
  // Room for two characters and the zero means the copy must stop after b; looking for the end of
  // source would run past the array.
  settings::CopyToField(field, static_cast<const char*>(source));
  EXPECT_EQ(std::string(field), "ab");
  settings::CopyToField(field, static_cast<const char*>(nullptr));
  EXPECT_EQ(std::string(field), "");
  char none = 'x';
  settings::CopyToField(&none, 0, "abc");  // no room at all: untouched
  EXPECT_EQ(none, 'x');
}

}  // namespace
