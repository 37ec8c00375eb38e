/*
 * Turns a list expression into a Pattern once and compares it with calls, each prepared once as a
 * CallText so that no comparison has to fold or strip again. Make settles what the matching needs:
 * which part of a field must agree, and whether folded_ holds digits or lower-case text.
 * MatchesNumber and MatchesName then choose the forms of the call to try and leave the comparison
 * to MatchesText or MatchesRegex. A regular expression goes through RegexCostProblem before
 * regcomp sees it.
 */
#include "screening/pattern.h"

#include "numbers/line_country.h"
#include "numbers/phone_number.h"

#include <cctype>
#include <string>

namespace screening {

namespace {

bool IsNumberPunctuation(char c) {
  return c == '-' || c == '(' || c == ')' || c == '.' || c == '+' || c == ' ' || c == '/';
}

// A digit is required, so "-" or "( )" is text, not a number with no digits that would match
// everything.
bool LooksLikeNumber(std::string_view text) {
  bool digit = false;
  for (const char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c)))
      digit = true;
    else if (!IsNumberPunctuation(c))
      return false;
  }
  return digit;
}

std::string Folded(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

// glibc's regcomp builds a copy of a repeated part for every repetition, so
// that stacked repetitions ("a+++++") or nested bounds ("((a{99}){99}){99}")
// take memory beyond any machine's. Expressions of that kind are refused:
// stacked repetitions, and bounds whose counts multiply beyond
// kMaxRepeatProduct (nesting is not followed, so sequential bounds count too).
constexpr std::size_t kMaxRegexLength = 256;
constexpr long kMaxRepeatProduct = 10000;

// The index of the "]" that closes the bracket expression opening at open, or
// the end of text. A "]" first is a member, as is any "[:class:]".
std::size_t BracketEnd(std::string_view text, std::size_t open) {
  std::size_t at = open + 1;
  if (at < text.size() && text[at] == '^') ++at;
  // In "[]a]" the first ']' is a member and the end is at index 3.
  if (at < text.size() && text[at] == ']') ++at;
  while (at < text.size() && text[at] != ']') {
    if (text.substr(at).starts_with("[:")) {
      const std::size_t close = text.find(":]", at + 2);
      if (close == text.npos) return text.size();
      at = close + 2;
    } else {
      ++at;
    }
  }
  return at;
}

std::string RegexCostProblem(std::string_view text) {
  if (text.size() > kMaxRegexLength)
    return "a regular expression longer than " + std::to_string(kMaxRegexLength) + " characters";
  long product = 1;
  bool afterRepeat = false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '\\') {
      // An escaped character is passed over, so the '+' in "a\+*" is plain text and the '*' is its
      // first repetition.
      ++at;
      afterRepeat = false;
    } else if (c == '[') {
      at = BracketEnd(text, at);
      afterRepeat = false;
    } else if (c == '*' || c == '+' || c == '?' || c == '{') {
      if (afterRepeat) return "a regular expression with stacked repetitions";
      afterRepeat = true;
      if (c != '{') continue;
      const std::size_t close = text.find('}', at);
      if (close == text.npos) continue;  // regcomp names the fault
      const std::string_view bound = text.substr(at + 1, close - at - 1);
      const std::size_t comma = bound.find(',');
      // The larger count decides: 5 for "{2,5}", and 2 for "{2,}", which names no upper one.
      const std::string_view largest =
          comma == bound.npos || comma + 1 == bound.size() ? bound.substr(0, comma) : bound.substr(comma + 1);
      long count = 0;
      for (const char digit : largest) {
        // Stopping once count is past the limit keeps it at 100009 or less, so the product below
        // fits a 32-bit long too.
        if (!std::isdigit(static_cast<unsigned char>(digit)) || count > kMaxRepeatProduct) break;
        count = count * 10 + (digit - '0');
      }
      // Each {99} multiplies by 100: two reach 10000, which is still allowed, and a third gives
      // 1000000 and is refused.
      product *= count + 1;
      if (product > kMaxRepeatProduct) return "a regular expression whose repetitions are too many to build";
      // afterRepeat stays true past the '}', so "a{2}+" is refused as stacked.
      at = close;
    } else {
      afterRepeat = false;
    }
  }
  return "";
}

}  // namespace

CallText::CallText(std::string_view number, std::string_view name, std::string_view country)
    : digits(DigitsOf(number)), folded_number(Folded(number)), name(name), folded_name(Folded(name)) {
  // The fallback lets a regular expression such as "anonymous" match a call whose number is a word
  // without digits.
  number_key = digits.empty() ? folded_number : digits;
  // North American lists are written and matched by the digits as sent.
  if (digits.empty() || country.empty() || numbers::IsNorthAmerican(country)) return;
  const std::string normalised = numbers::NormalisedForm(number, country);
  // The '+' is cut off because MatchesText compares digits with digits.
  if (normalised.starts_with('+')) international_digits = normalised.substr(1);
  dialed_digits = numbers::DialDigits(number, country);
  // The same digits need no second comparison, and MatchesNumber skips an empty form.
  if (dialed_digits == digits) dialed_digits.clear();
}

std::string DigitsOf(std::string_view text) {
  std::string digits;
  digits.reserve(text.size());
  for (const char c : text)
    if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
  return digits;
}

std::unique_ptr<Pattern> Pattern::Make(std::string_view expression, PatternSyntax syntax, PatternReach reach,
                                       std::string& error) {
  error.clear();
  if (expression.empty()) {
    error = "an empty expression";
    return nullptr;
  }
  // The constructor is private, out of make_unique's reach.
  std::unique_ptr<Pattern> pattern(new Pattern);
  pattern->syntax_ = syntax;
  // "*" alone is any field in both forms, as the alias file's "if" lines use it.
  if (expression == "*") {
    pattern->anchor_ = Anchor::kAny;
    return pattern;
  }
  if (syntax == PatternSyntax::kRegex) {
    error = RegexCostProblem(expression);
    if (!error.empty()) return nullptr;
    const std::string text(expression);
    // Held by a plain pointer until regcomp succeeds, since RegexFree would call regfree on a
    // regex_t that was never compiled.
    auto regex = std::make_unique<regex_t>();
    const int status = regcomp(regex.get(), text.c_str(), REG_EXTENDED | REG_ICASE | REG_NOSUB);
    if (status != 0) {
      char reason[128];
      regerror(status, regex.get(), reason, sizeof reason);
      error = std::string("a regular expression that does not compile (") + reason + ")";
      return nullptr;
    }
    pattern->regex_.reset(regex.release());
    return pattern;
  }
  pattern->anchor_ = reach == PatternReach::kWhole ? Anchor::kWhole : Anchor::kAnywhere;
  if (expression.front() == '^') {
    expression.remove_prefix(1);
    pattern->anchor_ = Anchor::kBegin;
    if (expression.starts_with("1?")) {
      expression.remove_prefix(2);
      pattern->optional_one_ = true;
    }
  } else if (reach == PatternReach::kWhole && expression.front() == '*') {
    expression.remove_prefix(1);
    pattern->anchor_ = Anchor::kAnywhere;
  } else if (reach == PatternReach::kWhole && expression.back() == '*') {
    expression.remove_suffix(1);
    pattern->anchor_ = Anchor::kBegin;
  }
  // A lone "^" or "^1?" ends up here; an empty text would match every field.
  if (expression.empty()) {
    error = "an expression with nothing to match";
    return nullptr;
  }
  // Judged only after the marks are gone: a '^' or '*' left in would make "^555" text instead of
  // digits.
  pattern->number_like_ = LooksLikeNumber(expression);
  pattern->international_ = pattern->number_like_ && expression.starts_with('+');
  pattern->folded_ = pattern->number_like_ ? DigitsOf(expression) : Folded(expression);
  return pattern;
}

void Pattern::RegexFree::operator()(regex_t* regex) const {
  regfree(regex);
  delete regex;
}

bool Pattern::MatchesNumber(const CallText& call) const {
  if (anchor_ == Anchor::kAny) return true;
  if (syntax_ == PatternSyntax::kRegex) return MatchesRegex(call.number_key);
  if (!number_like_) return MatchesText(call.folded_number);
  const std::string_view digits = call.digits;
  if (digits.empty()) return false;
  // "^1?555" holds 555: 15551234 matches here without its 1, 5551234 on the next line.
  if (optional_one_ && digits.starts_with('1') && MatchesText(digits.substr(1))) return true;
  if (MatchesText(digits)) return true;
  // For "+44 20" the digits 4420 are not in 02079460123 as sent, but are in its international form
  // 442079460123.
  const std::string& other = international_ ? call.international_digits : call.dialed_digits;
  return !other.empty() && MatchesText(other);
}

bool Pattern::MatchesName(const CallText& call) const {
  if (anchor_ == Anchor::kAny) return true;
  if (syntax_ == PatternSyntax::kRegex) return MatchesRegex(call.name);
  if (number_like_) return false;
  return MatchesText(call.folded_name);
}

std::optional<Pattern::Key> Pattern::IndexKey() const {
  // kAny has no text and would fall through to kAnywhere below, a key that claims to find its
  // calls by an empty text.
  if (syntax_ == PatternSyntax::kRegex || anchor_ == Anchor::kAny) return std::nullopt;
  const Place place = anchor_ == Anchor::kWhole   ? Place::kWhole
                      : anchor_ == Anchor::kBegin ? Place::kBegin
                                                  : Place::kAnywhere;
  return Key{place, number_like_, international_, optional_one_, folded_};
}

bool Pattern::MatchesText(std::string_view field) const {
  switch (anchor_) {
    case Anchor::kAny:
      return true;
    case Anchor::kWhole:
      return field == folded_;
    case Anchor::kBegin:
      return field.starts_with(folded_);
    case Anchor::kAnywhere:
      return field.find(folded_) != field.npos;
  }
  return false;
}

bool Pattern::MatchesRegex(const std::string& field) const {
  // Anything but 0 counts as no match, a failure of regexec included.
  return regexec(regex_.get(), field.c_str(), 0, nullptr, 0) == 0;
}

}  // namespace screening
