/*
 * Parses a phone book, an allowed list and a blocked list from strings, builds a Screen over them
 * and checks what Decide answers for a given number, name and options. The match tests put one
 * expression in the blocked list and look at the verdict, which shows whether that expression
 * matched. The decide tests go further and compare the reason, the shown number and name, and the
 * line of the deciding entry. Cases sit in tables whose rows become trace text, so a failure names
 * its row. Tests share no state.
 */
#include "screening/screen_call.h"

#include <gtest/gtest.h>

#include <string>

using screening::PatternSyntax;
using screening::ReadPhoneBook;
using screening::ReadScreenList;
using screening::Screen;
using screening::ScreenDecision;
using screening::ScreenOptions;
using screening::ScreenReason;

namespace {

// Members are initialised in the order they are declared, whatever the order in the initialiser
// list. The Screen is built from the three parsed texts, so it must stay declared after them. They
// are kept as members because tests also read their problems.
struct Lists {
  // The readers are not told the syntax; the Screen alone gets it. An expression that fails to
  // compile is therefore found while the Screen is built, and tests must read `problems` after
  // construction.
  Lists(const std::string& bookText, const std::string& allowedText, const std::string& blockedText,
        PatternSyntax syntax = PatternSyntax::kSimple)
      : book(ReadPhoneBook(bookText)),
        allowed(ReadScreenList(allowedText)),
        blocked(ReadScreenList(blockedText)),
        screen(book, allowed, blocked, syntax) {}
  screening::PhoneBookText book;
  screening::ScreenListText allowed;
  screening::ScreenListText blocked;
  Screen screen;
};

// The verdict expected when `expression` is the sole entry of the blocked list.
struct MatchCase {
  const char* expression;
  const char* number;
  const char* name;
  bool blocked;
};

// For numbers, both sides are reduced to digits and the entry may sit anywhere: "123-45" becomes
// 12345, found inside 5551234567. A leading ^ ties it to the start, and "1?" makes one leading 1
// optional, so "^1?999" takes 19995550000 and 9995550000 but not 5559990000. Entries with letters
// are looked for in the name, or in a number sent as text.
TEST(ScreenMatch, SimpleExpressionsMatchDigitsAcrossPunctuationAndNamesWithoutCase) {
  const MatchCase cases[] = {
      {"555-123-4567", "5551234567", "X", true},
      {"5551234567", "555-123-4567", "X", true},
      {"(555) 123-4567", "555-123-4567", "X", true},
      {"123-45", "555-123-4567", "X", true},  // a part matches
      {"^555", "555-123-4567", "X", true},
      {"^123", "555-123-4567", "X", false},
      {"^1?999", "1-999-555-0000", "X", true},
      {"^1?999", "999-555-0000", "X", true},
      {"^1?999", "555-999-0000", "X", false},
      {"^1999", "999-555-0000", "X", false},
      {"marketing", "555-123-4567", "BAD MARKETING", true},
      {"BAD MARKETING", "555-123-4567", "bad marketing inc", true},
      {"^MARKETING", "555-123-4567", "BAD MARKETING", false},
      {"private", "PRIVATE", "", true},         // a withheld number is text
      {"555", "PRIVATE", "CALLER 555", false},  // digits are compared with the number only
      {"5551234567", "555-123-456", "X", false},
      {"Ogre", "555-123-4567", "OGRE SMITH", true},
  };
  // North American lines compare the digits as sent, as does a screen told no country.
  for (const char* country : {"", "US", "CA"}) {
    for (const MatchCase& c : cases) {
      SCOPED_TRACE(std::string(country) + ": " + c.expression + " / " + c.number + " / " + c.name);
      // With no phone book and nothing allowed, a match of this one entry is the sole ground for
      // blocking.
      const Lists lists("", "", c.expression);
      EXPECT_EQ(lists.screen.Decide(c.number, c.name, {.country = country}).blocked, c.blocked);
    }
  }
}

// Outside North America, the international and national forms count as one number: in Britain +44
// 20 7946 0123 equals 02079460123, with +44 replaced by the leading 0. Thus "^020" matches a call
// sent with +44, and "^+44" matches a call sent as 020. A bare "4420" has no plus, so it is
// compared as national digits and is not found in 02079460123.
TEST(ScreenMatch, OffNorthAmericaANumberMatchesInItsNationalAndInternationalForms) {
  const struct {
    const char* country;
    const char* expression;
    const char* number;
    bool blocked;
  } cases[] = {
      {"GB", "+44 20 7946 0123", "020 7946 0123", true},
      {"GB", "+44 20 7946 0123", "02079460123", true},
      {"GB", "02079460123", "+44 20 7946 0123", true},
      {"GB", "020 7946 0123", "+442079460123", true},
      {"GB", "020 7946 0123", "0044 20 7946 0123", true},
      {"GB", "7946", "+44 20 7946 0123", true},  // a part still matches
      {"GB", "^020", "+44 20 7946 0123", true},  // begins with, on the national digits
      {"GB", "^+44", "020 7946 0123", true},
      {"GB", "^+44", "+49 30 12345678", false},
      {"GB", "^1?020", "020 7946 0123", true},
      {"GB", "+44 20 7946 0123", "020 7946 0124", false},
      {"GB", "0049 30 12345678", "+49 30 12345678", true},  // as dialed from Britain
      {"GB", "4420", "020 7946 0123", false},               // the country code is no part of a national entry
      {"DE", "+49 30 12345678", "030 12345678", true},
      {"DE", "03012345678", "+49 30 12345678", true},
      {"DE", "1234", "+49 30 12345678", true},
      {"DE", "+44 20 7946 0123", "+49 30 12345678", false},
      {"DE", "+44 20 7946 0123", "0044 20 7946 0123", true},
      {"US", "+44 20 7946 0123", "020 7946 0123", false},  // the line's country decides
      {"", "+44 20 7946 0123", "020 7946 0123", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.country) + ": " + c.expression + " / " + c.number);
    const Lists lists("", "", std::string("\"") + c.expression + "\"");  // one entry, blanks and all
    // The country belongs to the call's options, not to the lists. The same entry and number match
    // under GB and fail under US or no country.
    EXPECT_EQ(lists.screen.Decide(c.number, "X", {.country = c.country}).blocked, c.blocked);
  }
}

// The alias is written internationally and the call arrives nationally, so the lookup succeeds
// through the British forms. The second number differs in its last digit and must come back
// exactly as sent, blanks included.
TEST(ScreenMatch, ThePhoneBookKnowsANumberWrittenInAnotherForm) {
  const Lists lists("alias NMBR +442079460123 = \"Home\"\n", "", "");
  const ScreenOptions british{.country = "GB"};
  EXPECT_EQ(lists.screen.Decide("020 7946 0123", "X", british).shown_number, "Home");
  EXPECT_EQ(lists.screen.Decide("020 7946 0124", "X", british).shown_number, "020 7946 0124");
}

// Number patterns run on the bare digits, so "4567$" matches 555-123-4567 and "[0-9]{11}" fails on
// its ten digits. "^PRIVATE$" has an empty name to work with and matches the number's text
// instead.
TEST(ScreenMatch, RegularExpressionsAreExtendedAndIgnoreCase) {
  const MatchCase cases[] = {
      {"^1?999", "999-555-0000", "X", true},
      {"^(800|888)", "888-555-0000", "X", true},
      {"^(800|888)", "555-800-0000", "X", false},
      {"4567$", "555-123-4567", "X", true},  // on the digits: punctuation does not count
      {"^bad.*ing$", "555-123-4567", "BAD MARKETING", true},
      {"^PRIVATE$", "PRIVATE", "", true},
      {"[0-9]{11}", "555-123-4567", "X", false},
  };
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(std::string(c.expression) + " / " + c.number + " / " + c.name);
    const Lists lists("", "", c.expression, PatternSyntax::kRegex);
    EXPECT_EQ(lists.screen.Decide(c.number, c.name, {}).blocked, c.blocked);
  }
}

TEST(ScreenMatch, ARegularExpressionThatDoesNotCompileIsReportedWithItsLine) {
  const Lists lists("alias NAME * = Mom if (555\n", "", "ok\n^(800\n", PatternSyntax::kRegex);
  // A fatal check, because the next lines index element 0, which would be undefined on an empty
  // vector.
  ASSERT_EQ(lists.blocked.problems.size(), 1u);
  EXPECT_EQ(lists.blocked.problems[0].line, 2);
  EXPECT_NE(lists.blocked.problems[0].message.find("regular expression"), std::string::npos);
  ASSERT_EQ(lists.book.problems.size(), 1u);
  EXPECT_EQ(lists.book.problems[0].line, 1);
  EXPECT_TRUE(lists.screen.Decide("555", "OK FRIEND", {}).blocked);  // the rest still works
  // The same text in the simple form is plain text.
  const Lists simple("", "", "^(800\n");
  EXPECT_TRUE(simple.blocked.problems.empty());
}

// Nested counts multiply: "((a{99}){99}){99}" asks for 99 × 99 × 99 = 970,299 copies of one
// letter, and a long run of + stacks repetition on repetition. The accepted rows guard against
// counting too eagerly, since a + inside brackets or after a backslash repeats nothing.
TEST(ScreenMatch, RegularExpressionsTooCostlyToBuildAreRefused) {
  const struct {
    const char* expression;
    bool refused;
  } cases[] = {
      {"a+++++++++++++++++++++++++++++++++", true},
      {"((a{99}){99}){99}", true},
      {"[0-9]{3}-?[0-9]{3}-?[0-9]{4}", false},
      {"^[+*]+1?800", false},  // repetition characters in brackets are members
      {"[[:digit:]+]*555", false},
      {"a\\++", false},  // an escaped + is a character
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    const Lists lists("", "", std::string("\"") + c.expression + "\"\n", PatternSyntax::kRegex);
    // A refused expression shows up as one problem in the list, just like one that does not
    // compile.
    EXPECT_EQ(lists.blocked.problems.size(), c.refused ? 1u : 0u);
  }
}

struct DecideCase {
  const char* what;
  const char* number;
  const char* name;
  ScreenOptions options;
  bool blocked;
  ScreenReason reason;
  const char* shown_number;
  const char* shown_name;
};

// The rows fix the order of precedence. An allowed entry wins over a blocked one, and the
// only-known mode blocks a caller found in neither the phone book nor the allowed list. A withheld
// number passes that mode unless block_withheld is set too, and the phone book can still make it
// known.
TEST(ScreenDecide, AllowBeatsBlockAndOnlyKnownBlocksStrangers) {
  // An alias with NAME replaces the name, one with NMBR the number, and one with neither replaces
  // both, so "OUT OF AREA" turns into Far twice. The text after #= is the name shown when that
  // list entry decides. 555-123-9999 is in both lists on purpose: it also begins with 555123.
  const Lists lists(
      "alias NAME * = \"Mom\" if 555-000-1111\n"
      "alias NAME * = \"Toll Free\" if ^800\n"
      "alias NMBR 5550002222 = \"work\"\n"
      "alias \"OUT OF AREA\" = Far\n",
      "555-123-9999 #= Dentist\n", "^555-123 #= Telemarketer\n\"NAME UNAVAILABLE\"\n");
  const ScreenOptions plain{};
  const ScreenOptions onlyKnown{.only_known = true};
  const ScreenOptions strict{.only_known = true, .block_withheld = true};
  // Combined with only_known so that pausing has to override both the blocked list and the
  // stranger rule. The blocked caller then keeps JOE rather than Telemarketer, while phone-book
  // names still apply.
  const ScreenOptions paused{.only_known = true, .paused = true};
  const DecideCase cases[] = {
      {"nobody", "555-777-8888", "JOE", plain, false, ScreenReason::kNoMatch, "555-777-8888", "JOE"},
      {"a phone-book name", "5550001111", "WIRELESS CALLER", plain, false, ScreenReason::kKnown, "5550001111",
       "Mom"},
      {"a name for numbers that begin so", "800-555-0000", "X", plain, false, ScreenReason::kKnown,
       "800-555-0000", "Toll Free"},
      {"a phone-book number", "555-000-2222", "X", plain, false, ScreenReason::kKnown, "work", "X"},
      {"blocked with a match name", "555-123-4567", "JOE", plain, true, ScreenReason::kBlocked,
       "555-123-4567", "Telemarketer"},
      {"blocked by name", "555-777-8888", "Name Unavailable", plain, true, ScreenReason::kBlocked,
       "555-777-8888", "Name Unavailable"},
      {"allowed over blocked", "555-123-9999", "JOE", plain, false, ScreenReason::kAllowed, "555-123-9999",
       "Dentist"},
      {"a stranger in the only-known mode", "555-777-8888", "JOE", onlyKnown, true, ScreenReason::kUnknown,
       "555-777-8888", "JOE"},
      {"the phone book in the only-known mode", "555-000-1111", "X", onlyKnown, false, ScreenReason::kKnown,
       "555-000-1111", "Mom"},
      {"allowed in the only-known mode", "555-123-9999", "X", onlyKnown, false, ScreenReason::kAllowed,
       "555-123-9999", "Dentist"},
      {"withheld in the only-known mode", "PRIVATE", "PRIVATE", onlyKnown, false, ScreenReason::kWithheld,
       "PRIVATE", "PRIVATE"},
      {"withheld blocked too when ticked", "PRIVATE", "PRIVATE", strict, true, ScreenReason::kUnknown,
       "PRIVATE", "PRIVATE"},
      {"a withheld number the phone book knows", "OUT OF AREA", "OUT OF AREA", strict, false,
       ScreenReason::kKnown, "Far", "Far"},
      {"paused lets the blocked through, names still shown", "555-123-4567", "JOE", paused, false,
       ScreenReason::kPaused, "555-123-4567", "JOE"},
      {"paused keeps the phone book", "555-000-1111", "X", paused, false, ScreenReason::kPaused,
       "555-000-1111", "Mom"},
  };
  for (const DecideCase& c : cases) {
    SCOPED_TRACE(c.what);
    const ScreenDecision decision = lists.screen.Decide(c.number, c.name, c.options);
    EXPECT_EQ(decision.blocked, c.blocked);
    EXPECT_EQ(decision.reason, c.reason);
    EXPECT_EQ(decision.shown_number, c.shown_number);
    EXPECT_EQ(decision.shown_name, c.shown_name);
    // The flag must agree with a plain comparison against the name passed in: true for JOE shown
    // as Telemarketer, false for "Name Unavailable" shown unchanged.
    EXPECT_EQ(decision.name_changed, decision.shown_name != c.name);
  }
}

TEST(ScreenDecide, TheFirstMatchingEntryDecidesAndGivesItsLine) {
  const Lists lists("alias NAME * = First if 555\nalias NAME * = Second if 555\n", "",
                    "x\n555 #= one\n555 #= two\n");
  const ScreenDecision decision = lists.screen.Decide("555", "Y", {});
  EXPECT_EQ(decision.list_line, 2);
  EXPECT_EQ(decision.shown_name, "First");  // the phone book's name comes before the list's
  EXPECT_EQ(lists.screen.Decide("555", "Y", {}).shown_name, "First");
}

// A default-built Screen has no entries. That blocks nobody by itself, but it also makes everybody
// a stranger once only_known is set.
TEST(ScreenDecide, AnEmptyScreenLetsEveryCallThrough) {
  const Screen screen;
  EXPECT_FALSE(screen.Decide("555-123-4567", "JOE", {}).blocked);
  EXPECT_TRUE(screen.Decide("555-123-4567", "JOE", {.only_known = true}).blocked);
}

}  // namespace
