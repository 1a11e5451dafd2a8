/*
 * Checks ValueToText, which forms the text of an ArgSlot according to its kind. Also checks
 * NumericToInt32, which converts the numeric kinds to a 32-bit int and refuses the rest. The text
 * cases run as one parameterized test, named after each case's label.
 */
#include "runtime/core/value_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace nx {
namespace {

struct TextCase {
  const char* label;
  ArgSlot value;
  const char* expected;
};

// Test names and failure messages show the label, not the bytes.
void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.label;
}

class ValueTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ValueTextTest, FormsTheTextOfTheValue) {
  // As a byte, 0x1FF keeps only its low byte, 0xFF = 255, and 0xFFFE read as a signed short is -2.
  // A float prints with %.6g, so 3.14159265 becomes 3.14159.
  EXPECT_EQ(ValueToText(GetParam().value), GetParam().expected);
}

// 2024-03-05 is day 45356 after 1899-12-30.
constexpr double kDay = 45356.0;

// Date-times are day counts with the time of day as the fraction: 9/24 is 9 hours, (13*60+7)/1440
// is 13 h 7 min, and 47229/86400 adds 9 s. Parts that are zero are left off. For -1.25 the day is
// -1 and the fraction .25 gives 6 hours. Values of plus or minus 1e9 days clamp to the first and
// last day the text can show.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ValueTextTest,
    ::testing::Values(
        TextCase{"true", ArgSlot::Logical(true), "真"},
        TextCase{"false", ArgSlot::Logical(false), "假"},
        TextCase{"logical any non-zero", ArgSlot{7, 0, kKindLogical}, "真"},
        TextCase{"byte keeps its low byte unsigned", ArgSlot{0x1FF, 0, kKindByte}, "255"},
        TextCase{"short is signed", ArgSlot{0xFFFE, 0, kKindShort}, "-2"},
        TextCase{"int", ArgSlot::Int(-123456), "-123456"},
        TextCase{"long", ArgSlot::Long(-9000000000LL), "-9000000000"},
        TextCase{"float %.6g", ArgSlot::Float(3.14159265f), "3.14159"},
        TextCase{"double %.13g", ArgSlot::Double(1.0 / 3.0), "0.3333333333333"},
        TextCase{"text", ArgSlot::Text("abc"), "abc"},
        TextCase{"null text", ArgSlot::Text(nullptr), ""},
        TextCase{"other kinds are empty", ArgSlot{5, 0, kKindByteArray}, ""},
        TextCase{"date only", ArgSlot::Double(kDay, kKindDateTime), "2024年3月5日"},
        TextCase{"hour only", ArgSlot::Double(kDay + 9.0 / 24, kKindDateTime), "2024年3月5日9时"},
        TextCase{"hours and minutes", ArgSlot::Double(kDay + (13 * 60 + 7) / 1440.0, kKindDateTime),
                 "2024年3月5日13时7分"},
        TextCase{"with seconds",
                 ArgSlot::Double(kDay + (13 * 3600 + 7 * 60 + 9) / 86400.0, kKindDateTime),
                 "2024年3月5日13时7分9秒"},
        TextCase{"epoch", ArgSlot::Double(0.0, kKindDateTime), "1899年12月30日"},
        TextCase{"before the epoch keeps the time positive", ArgSlot::Double(-1.25, kKindDateTime),
                 "1899年12月29日6时"},
        TextCase{"clamped below", ArgSlot::Double(-1e9, kKindDateTime), "100年1月1日"},
        TextCase{"clamped above", ArgSlot::Double(1e9, kKindDateTime), "9999年12月31日"}),
    [](const auto& info) {
      // Non-alphanumeric characters become underscores, so "logical any non-zero" names the test
      // logical_any_non_zero.
      std::string name;
      for (char c : std::string(info.param.label))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// Byte and short use their low 8 and 16 bits, so 0x8000 as a short gives -32768. A long keeps its
// low 32 bits, so 0x100000005 gives 5. Floats and doubles truncate toward zero, so -2.9 gives -2.
// Logical and text kinds return false.
TEST(NumericToInt32, ConvertsEachNumericKindAndRefusesTheRest) {
  struct Case {
    ArgSlot value;
    bool ok;
    std::int32_t expected;
  } cases[] = {
      {ArgSlot{0x1FF, 0, kKindByte}, true, 255},
      {ArgSlot{0x8000, 0, kKindShort}, true, -32768},
      {ArgSlot::Int(-7), true, -7},
      {ArgSlot::Long(0x100000005LL), true, 5},
      {ArgSlot::Float(-2.9f), true, -2},
      {ArgSlot::Double(1234.9), true, 1234},
      {ArgSlot::Double(-1234.9), true, -1234},
      {ArgSlot::Logical(true), false, 0},
      {ArgSlot::Text("12"), false, 0},
  };
  for (const Case& c : cases) {
    std::int32_t out = 0;
    // The kind is streamed into the failure message because Case carries no label.
    EXPECT_EQ(NumericToInt32(c.value, &out), c.ok) << c.value.kind;
    if (c.ok) {
      EXPECT_EQ(out, c.expected) << c.value.kind;
    }
  }
}

// Out-of-range doubles still return true: 1e12 saturates to the int32 maximum, and NaN gives 0.
TEST(NumericToInt32, SaturatesDoublesOutsideTheRange) {
  std::int32_t out = 0;
  ASSERT_TRUE(NumericToInt32(ArgSlot::Double(1e12), &out));
  EXPECT_EQ(out, std::numeric_limits<std::int32_t>::max());
  ASSERT_TRUE(NumericToInt32(ArgSlot::Double(std::numeric_limits<double>::quiet_NaN()), &out));
  EXPECT_EQ(out, 0);
}

}  // namespace
}  // namespace nx
