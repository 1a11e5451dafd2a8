// Searching, comparing and splitting texts character by character (runtime/core/dbcs_text.h),
// with characters of four bytes, whose second and fourth bytes are ASCII digits, and bytes that
// begin no character.
#include "runtime/core/dbcs_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace nx {
namespace {

// U+0080 and U+0081: 81 30 81 30 and 81 30 81 31. The bytes 81 30 81 31 also appear across
// the two halves of "U+0080 U+0081 ..." read two bytes at a time, at offset 2.
#define U0080 "\x81\x30\x81\x30"
#define U0081 "\x81\x30\x81\x31"

// One search for `sought` in `text`, optionally from `start` (every case here passes
// std::nullopt), with `ignore_case` choosing folded comparison and `expected` holding what
// FindTextPosition must return.
struct FindCase {
  const char* label;
  std::string_view text;
  std::string_view sought;
  std::optional<std::int32_t> start;
  bool ignore_case;
  // A one-based position, or -1 when nothing is found: in "fourByteFound" the sought character
  // follows the one-byte "a", so it begins at offset 1 and is reported as 2.
  std::int32_t expected;
};

// gtest prints a failing parameter through this overload, so the case shows by its label rather
// than as raw bytes that would not print readably.
void PrintTo(const FindCase& c, std::ostream* os) {
  *os << c.label;
}

class FindTextPositionTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindTextPositionTest, MatchesWholeCharactersOnly) {
  const FindCase& c = GetParam();
  // In "notItsDigit" the "0" that is the second byte of U0080 is passed over, and the standalone
  // "0" at offset 4 is the one reported, as 5.
  EXPECT_EQ(FindTextPosition(c.text, c.sought, c.start, c.ignore_case), c.expected);
}

// The name generator turns each label into the test's name, so the labels must be unique and
// usable as gtest names.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindTextPositionTest,
    ::testing::Values(
        // Four-byte characters are found whole and never across or inside them.
        FindCase{"fourByteFound", "a" U0081 "b", U0081, std::nullopt, false, 2},
        FindCase{"fourByteAfterFourByte", U0080 U0081, U0081, std::nullopt, false, 5},
        FindCase{"notAcrossTwoFourByte", U0080 "\x81\x31\x81\x30", U0081, std::nullopt, false, -1},
        FindCase{"notItsSecondHalf", "\x82\x30\x81\x30", "\x81\x30", std::nullopt, false, -1},
        FindCase{"notItsFirstHalf", U0080, "\x81\x30", std::nullopt, false, -1},
        FindCase{"notThreeOfItsBytes", U0080 "x", "\x81\x30\x81", std::nullopt, false, -1},
        FindCase{"notItsDigit", U0080 "0", "0", std::nullopt, false, 5},
        FindCase{"digitsInsideNotFound", U0081, "1", std::nullopt, false, -1},
        FindCase{"fourByteIgnoringCase", U0080 "A", U0080 "a", std::nullopt, true, 1},
        FindCase{"fourByteBeforeLetterIgnoringCase", "x" U0080 "Ab", "ab", std::nullopt, true, 6},
        // Nor part of a two-byte character.
        FindCase{"notFirstByteOfTwo", "\xD6\xD0", "\xD6", std::nullopt, false, -1},
        FindCase{"twoByteAfterFourByte", U0080 "\xD6\xD0", "\xD6\xD0", std::nullopt, false, 5},
        // A byte that begins no character stands alone; what follows it is found.
        FindCase{"afterX80",
                 "\x80"
                 "ab",
                 "a", std::nullopt, false, 2},
        FindCase{"afterXFF",
                 "\xFF"
                 "ab",
                 "ab", std::nullopt, false, 2},
        FindCase{"quoteAfterLead", "\x81\"x", "\"", std::nullopt, false, 2},
        FindCase{"digitAfterCutFourByte", "\x81\x30\x81", "0", std::nullopt, false, 2},
        FindCase{"loneLeadAtEnd", "ab\x81", "\x81", std::nullopt, false, 3}),
    [](const auto& info) { return std::string(info.param.label); });

// Two texts and whether EqualsIgnoreCase must find them equal once ASCII letters are folded.
struct EqualsCase {
  const char* label;
  std::string_view a;
  std::string_view b;
  bool expected;
};

void PrintTo(const EqualsCase& c, std::ostream* os) {
  *os << c.label;
}

class EqualsIgnoreCaseTest : public ::testing::TestWithParam<EqualsCase> {};

// In "secondByteLetterStaysExact" 0x81 0x41 and 0x81 0x61 each form one two-byte character, so
// their second bytes must match exactly; after 0x80 or 0xFF, which begin no character, the letter
// stands alone and folds.
TEST_P(EqualsIgnoreCaseTest, FoldsOnlyAsciiLettersThatAreCharacters) {
  const EqualsCase& c = GetParam();
  EXPECT_EQ(EqualsIgnoreCase(c.a, c.b), c.expected);
  // Checked in both orders, so the result must not depend on which text is passed first.
  EXPECT_EQ(EqualsIgnoreCase(c.b, c.a), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EqualsIgnoreCaseTest,
    ::testing::Values(EqualsCase{"fourByteThenLetters", U0080 "Ab", U0080 "aB", true},
                      EqualsCase{"differentFourByte", U0080, U0081, false},
                      EqualsCase{"lettersAroundFourByte", "X" U0081 "Y", "x" U0081 "y", true},
                      EqualsCase{"secondByteLetterStaysExact", "\x81\x41", "\x81\x61", false},
                      EqualsCase{"letterAfterX80",
                                 "\x80"
                                 "A",
                                 "\x80"
                                 "a",
                                 true},
                      EqualsCase{"letterAfterXFF",
                                 "\xFF"
                                 "Z",
                                 "\xFF"
                                 "z",
                                 true},
                      EqualsCase{"letterAfterCutFourByte",
                                 "\x81\x30"
                                 "A",
                                 "\x81\x30"
                                 "a",
                                 true}),
    [](const auto& info) { return std::string(info.param.label); });

// `expected` is the zero-based offset of the last `separator` that stands as a character of its
// own, or kNone when there is none.
struct SeparatorCase {
  const char* label;
  std::string_view text;
  char separator;
  std::size_t expected;
};

void PrintTo(const SeparatorCase& c, std::ostream* os) {
  *os << c.label;
}

class FindLastSeparatorTest : public ::testing::TestWithParam<SeparatorCase> {};

TEST_P(FindLastSeparatorTest, FindsTheLastSeparatorThatIsACharacter) {
  const SeparatorCase& c = GetParam();
  // For "afterFourByte" the bytes are a (0), backslash (1), the four-byte character (2 to 5) and
  // backslash (6), giving 6; in "backslashAsSecondByte" the final 0x5C is the second byte of 0xB0
  // 0x5C, leaving the backslash at 1.
  EXPECT_EQ(FindLastSeparator(c.text, c.separator), c.expected);
}

// Unlike FindTextPosition's -1, the not-found value here is std::string_view::npos, since the
// result is a std::size_t.
constexpr std::size_t kNone = std::string_view::npos;

INSTANTIATE_TEST_SUITE_P(
    Cases, FindLastSeparatorTest,
    ::testing::Values(SeparatorCase{"afterFourByte", "a\\" U0080 "\\b", '\\', 6},
                      SeparatorCase{"beforeFourByte", "a\\" U0080, '\\', 1},
                      SeparatorCase{"fourByteWithDigitSeparator", U0081, '1', kNone},
                      SeparatorCase{"digitAfterFourByte", U0081 "1", '1', 4},
                      SeparatorCase{"backslashAsSecondByte", "a\\\xB0\\", '\\', 1},
                      SeparatorCase{"afterX80", "a\x80\\b", '\\', 2},
                      SeparatorCase{"afterXFF", "a\xFF\\b", '\\', 2},
                      SeparatorCase{"slashAfterLead", "a\x81/b", '/', 2},
                      SeparatorCase{"afterCutFourByte", "\x81\x30\\", '\\', 2},
                      SeparatorCase{"loneLeadAtEnd", "a\\\x81", '\\', 1}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace nx
