// One expression of a list, ready to be compared with a call's number and
// name. In the simple form an expression of digits and the punctuation of
// numbers ("555-123-4567", "(555) 123") is compared by its digits with the
// digits of the number, whatever punctuation either has (one written with a
// "+" with the number's international form too, any other with the number
// as dialed from the line, where CallText has them); any other is
// compared as text with the name and the number, case ignored. A leading '^'
// means "begins with", and a "1?" after it makes a leading 1 optional. In the
// regular-expression form the expression is a POSIX extended one, case
// ignored, tried on the number's digits and on the name.
#pragma once

#include <regex.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace screening {

enum class PatternSyntax { kSimple, kRegex };

// kPart: a part of the field may match (the block and allow lists).
// kWhole: the whole field must match (the phone book), unless the simple form
// says otherwise: "^x" and "x*" begin with x, "*x" holds x, and "*" is any.
enum class PatternReach { kPart, kWhole };

// A call's number and name in the forms patterns compare, made once per call.
// country is the line's: off North America a number that reads as one is
// also given in its international form and as dialed from the line, so that
// an entry written either way finds it however the network sent it. Empty or
// North American: the digits alone, as sent.
struct CallText {
  CallText(std::string_view number, std::string_view name, std::string_view country = {});
  std::string digits;                // of the number
  std::string international_digits;  // "442079460123" for 020 7946 0123 in Britain; else empty
  std::string dialed_digits;         // "02079460123" for +44 20 7946 0123 in Britain; else empty
  std::string number_key;            // the digits, or the lower-case number when it has none
  std::string folded_number;         // lower-case
  std::string name;
  std::string folded_name;
};

class Pattern {
 public:
  // error gets the reason when the expression cannot be used (an empty one,
  // a regular expression that does not compile), and the result is empty.
  static std::unique_ptr<Pattern> Make(std::string_view expression, PatternSyntax syntax, PatternReach reach,
                                       std::string& error);
  Pattern(const Pattern&) = delete;
  Pattern& operator=(const Pattern&) = delete;

  bool MatchesNumber(const CallText& call) const;
  bool MatchesName(const CallText& call) const;
  bool MatchesEither(const CallText& call) const { return MatchesNumber(call) || MatchesName(call); }

  // What an index needs to find the calls the pattern matches by their
  // text alone (pattern_index.h): where in a field the text must lie, and
  // which forms of the field it is compared with.
  enum class Place { kWhole, kBegin, kAnywhere };
  struct Key {
    Place place;
    bool digits;            // compared with the number's digits, never with the name
    bool international;     // with the digits as sent and in the international form
    bool optional_one;      // with the digits after a leading 1 too
    std::string_view text;  // valid while the pattern lives
  };
  // Nothing for a pattern that must be tried on each call: a regular
  // expression, "*".
  std::optional<Key> IndexKey() const;

 private:
  Pattern() = default;
  bool MatchesText(std::string_view field) const;
  bool MatchesRegex(const std::string& field) const;

  enum class Anchor { kAnywhere, kBegin, kWhole, kAny };
  PatternSyntax syntax_ = PatternSyntax::kSimple;
  Anchor anchor_ = Anchor::kAnywhere;
  bool number_like_ = false;    // compared by digits, with the number only
  bool optional_one_ = false;   // "^1?": the digits with or without a 1 before
  bool international_ = false;  // written with a leading "+", so from the country code on
  std::string folded_;          // lower-case text, or the digits when number_like_
  struct RegexFree {
    void operator()(regex_t* regex) const;
  };
  std::unique_ptr<regex_t, RegexFree> regex_;  // compiled, in the regular-expression form only
};

// The digits of text, in order.
std::string DigitsOf(std::string_view text);

}  // namespace screening
