// CmdFindText and CmdBlankText through the core-command gate.
#include <gtest/gtest.h>

#include <string>

#include "runtime/libs/commands/core_commands.h"
#include "tests/libs/libs_program.h"

namespace nx {
namespace {

// One row of the CmdFindText table: the text, the sought text, the start position and case flag as
// raw argument slots (so a left-out argument is passed as a None slot), and the expected one-based
// byte position or -1.
struct FindCase {
  const char* label;
  const char* text;
  const char* sought;
  ArgSlot start;
  ArgSlot ignore_case;
  std::int32_t expected;
};

// gtest prints a failing parameter through this overload, so a failure names the case by its label
// instead of dumping the struct.
void PrintTo(const FindCase& c, std::ostream* os) {
  *os << c.label;
}

class FindTextTest : public ::testing::TestWithParam<FindCase> {};

// Worked from the table: "from3" skips the match at 2 and finds "bc" at 5; a start of -5 counts as
// 1; start 7 lies past the six bytes, so -1. An empty sought text is found at position 1 of "abc"
// but not in an empty text.
TEST_P(FindTextTest, GivesTheOneBasedBytePositionOrMinusOne) {
  const FindCase& c = GetParam();
  // The slots reach CmdFindText in argument order: text, sought text, start, ignore case.
  ArgSlot result = nxtest::CallCore(
      &CmdFindText, {ArgSlot::Text(c.text), ArgSlot::Text(c.sought), c.start, c.ignore_case});
  EXPECT_EQ(result.AsInt(), c.expected);
  // The kind is checked apart from the value, so a result of another kind that carries the right
  // number still fails.
  EXPECT_EQ(result.kind, kKindInt);
}

// The slot for an argument the caller did not give; the table uses it for the start and for ignore
// case.
const ArgSlot kOmitted = ArgSlot::None();

// "中" is D6 D0; "癆" is B0 41 (second byte 'A'); "丄" is 81 41 and "乤" is 81 61: two
// characters that differ only in a second byte that looks like a letter.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindTextTest,
    ::testing::Values(FindCase{"first", "abcabc", "bc", kOmitted, kOmitted, 2},
                      FindCase{"from3", "abcabc", "bc", ArgSlot::Int(3), kOmitted, 5},
                      FindCase{"from7", "abcabc", "bc", ArgSlot::Int(7), kOmitted, -1},
                      FindCase{"belowOne", "abcabc", "ab", ArgSlot::Int(-5), kOmitted, 1},
                      FindCase{"lastByte", "abcabc", "c", ArgSlot::Int(6), kOmitted, 6},
                      FindCase{"caseMatters", "abcabc", "BC", kOmitted, kOmitted, -1},
                      FindCase{"ignoreCase", "abcabc", "BC", kOmitted, ArgSlot::Logical(true), 2},
                      FindCase{"ignoreCaseOnlyWhenExactly1", "abcabc", "BC", kOmitted,
                               ArgSlot{2, 0, kKindLogical}, -1},
                      FindCase{"ignoreCaseFrom4", "ABCABC", "bc", ArgSlot::Int(4),
                               ArgSlot::Logical(true), 5},
                      FindCase{"emptySought", "abc", "", kOmitted, kOmitted, 1},
                      FindCase{"emptyBoth", "", "", kOmitted, kOmitted, -1},
                      FindCase{"emptyText", "", "a", kOmitted, kOmitted, -1},
                      FindCase{"longerThanText", "ab", "abc", kOmitted, kOmitted, -1},
                      FindCase{"notAtSecondByte", "\xD6\xD0", "\xD0", kOmitted, kOmitted, -1},
                      FindCase{"pastSecondByte",
                               "\xB0\x41"
                               "A",
                               "A", kOmitted, kOmitted, 3},
                      FindCase{"doubleByteWord", "x\xD6\xD0y", "\xD6\xD0y", kOmitted, kOmitted, 2},
                      FindCase{"leadByteAtEnd", "ab\xD6", "z", kOmitted, kOmitted, -1},
                      FindCase{"secondBytesNeverFold", "\x81\x61", "\x81\x41", kOmitted,
                               ArgSlot::Logical(true), -1},
                      FindCase{"doubleByteWithIgnoreCase", "\x81\x41x", "\x81\x41X", kOmitted,
                               ArgSlot::Logical(true), 1}),
    [](const auto& info) { return std::string(info.param.label); });

// A null text behaves as the empty text: nothing is found in it, and a null sought text is found
// at position 1, as "" is.
TEST(FindTextCommand, NullTextsAreEmptyTexts) {
  EXPECT_EQ(nxtest::CallCore(&CmdFindText, {ArgSlot::Text(nullptr), ArgSlot::Text("a")}).AsInt(),
            -1);
  EXPECT_EQ(nxtest::CallCore(&CmdFindText, {ArgSlot::Text("a"), ArgSlot::Text(nullptr)}).AsInt(),
            1);
}

// Every count gives a text slot; zero or a negative count gives one whose low field is 0, read
// here as the empty text, and a positive count gives that many spaces.
TEST(BlankTextCommand, GivesThatManySpacesOrTheEmptyText) {
  struct Case {
    std::int32_t count;
    const char* expected;  // null: the empty text
  };
  for (const Case& c : {Case{0, nullptr}, Case{-3, nullptr}, Case{1, " "}, Case{3, "   "}}) {
    SCOPED_TRACE(c.count);
    ArgSlot result = nxtest::CallCore(&CmdBlankText, {ArgSlot::Int(c.count)});
    EXPECT_EQ(result.kind, kKindText);
    // An empty result is checked by its low field alone, since there is no text to take.
    if (!c.expected) {
      EXPECT_EQ(result.low, 0u);
    } else {
      // ASSERT so TakeText is never reached for a result without text.
      ASSERT_NE(result.low, 0u);
      EXPECT_EQ(nxtest::TakeText(result), c.expected);
    }
  }
}

}  // namespace
}  // namespace nx
