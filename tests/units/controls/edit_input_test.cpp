// The edit box's input modes as plain rules: which characters each mode takes, the text each
// mode leaves when the focus goes, and the date-time forms it reads.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/units/edit_input.h"

namespace nx {
namespace {

TEST(EditInput, EachModeTakesItsCharactersAndEveryControlCharacter) {
  struct Case {
    std::int32_t mode;
    const char* taken;
    const char* dropped;
  } cases[] = {
      {kEditNormal, "aZ9-. \xD6\xD0", ""},
      {kEditReadOnly, "aZ9", ""},
      {kEditPassword, "aZ9", ""},
      {kEditIntegerText, "0123456789-", "a.+ \xD6"},
      {kEditDecimalText, "0123456789-.", "a+e \xD6"},
      {kEditByte, "0123456789", "-.a \xD6"},
      {kEditShort, "0123456789-", ".a"},
      {kEditInt, "0123456789-", ".a"},
      {kEditLong, "0123456789-", ".a"},
      {kEditFloat, "0123456789-.", "ae"},
      {kEditDouble, "0123456789-.", "ae"},
      {kEditDateTime, "2024年-/: ", ""},
  };
  // Each character is tested as a single byte; control characters below 0x20, such as backspace
  // and carriage return, pass in every mode so editing keys keep working.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    for (const char* p = c.taken; *p; ++p) {
      EXPECT_TRUE(EditAcceptsCharacter(c.mode, static_cast<unsigned char>(*p))) << *p;
    }
    for (const char* p = c.dropped; *p; ++p) {
      EXPECT_FALSE(EditAcceptsCharacter(c.mode, static_cast<unsigned char>(*p))) << *p;
    }
    for (unsigned char control : {'\b', '\r', '\x01', '\x1F'}) {
      EXPECT_TRUE(EditAcceptsCharacter(c.mode, control));
    }
  }
}

// Numeric modes read the leading number, clamp it to the type's range and write it back; a zero
// value gives the empty text, so "-4" in the byte mode becomes "".
TEST(EditInput, NumericModesParseClampAndWriteBack) {
  struct Case {
    std::int32_t mode;
    const char* text;
    const char* normal;
  } cases[] = {
      {kEditByte, "300", "255"},
      {kEditByte, "-4", ""},  // clamped to 0, and 0 is the empty text
      {kEditByte, "abc", ""},
      {kEditByte, "12abc", "12"},
      {kEditByte, " 7", "7"},
      {kEditShort, "40000", "32767"},
      {kEditShort, "-40000", "-32768"},
      {kEditInt, "99999999999", "2147483647"},
      {kEditInt, "-99999999999999999999999", "-2147483648"},
      {kEditLong, "99999999999", "99999999999"},
      {kEditLong, "-5", "-5"},
      {kEditFloat, "3.14159265", "3.14159"},
      {kEditFloat, "-0", ""},
      {kEditFloat, "1e3", "1000"},
      {kEditDouble, "0.1000", "0.1"},
      {kEditDouble, "1234567.891234567", "1234567.891235"},
      {kEditDouble, "", ""},
      {kEditIntegerText, "007", "007"},  // text modes keep what was typed
      {kEditDecimalText, "1.2.3", "1.2.3"},
      {kEditNormal, "任意 text", "任意 text"},
  };
  // "12abc" keeps its leading 12, and the float mode rounds 3.14159265 to 3.14159, while the text
  // modes return what was typed.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", \"" << c.text << "\"");
    EXPECT_EQ(NormaliseEditText(c.mode, c.text), c.normal);
  }
}

// A time of day that is all zero is dropped, and trailing zero minutes go too, so "1800-01-01
// 12:00" ends with 12时 while "2024/3/5 08:30" keeps its 30分.
TEST(EditInput, DateTimesReadTheRuntimesFormAndCommonNumericForms) {
  struct Case {
    const char* text;
    const char* normal;
  } cases[] = {
      {"2024年3月5日", "2024年3月5日"},
      {"2024年3月5日8时", "2024年3月5日8时"},
      {"2024年3月5日8时30分", "2024年3月5日8时30分"},
      {"2024年3月5日8时30分15秒", "2024年3月5日8时30分15秒"},
      {" 2024-03-05 ", "2024年3月5日"},
      {"2024/3/5 08:30", "2024年3月5日8时30分"},
      {"2024.3.5T8:30:15", "2024年3月5日8时30分15秒"},
      {"1800-01-01 12:00", "1800年1月1日12时"},
      {"2024年2月29日", "2024年2月29日"},
      {"2023年2月29日", ""},  // no such day
      {"2024-13-01", ""},
      {"2024-3/5", ""},  // mixed separators
      {"2024年3月5日25时", ""},
      {"99-1-1", ""},      // before the year 100
      {"1899-12-30", ""},  // the date-time zero gives the empty text
      {"hello", ""},
      {"", ""},
  };
  // Invalid dates, mixed separators, years before 100 and the zero date-time all give the empty
  // text.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(NormaliseEditText(kEditDateTime, c.text), c.normal);
  }
}

// Day 1 is 1899-12-31, so 2000-01-01 at noon is day 36526 plus half a day, 36526.5.
TEST(EditInput, DateTimeValuesCountDaysFromTheEndOf1899) {
  EXPECT_EQ(ParseDateTimeText("1899-12-31"), 1.0);
  EXPECT_EQ(ParseDateTimeText("1900-01-01"), 2.0);
  EXPECT_EQ(ParseDateTimeText("2000-01-01 12:00"), 36526.5);
  // Before day 0 the time of day still counts away from zero.
  EXPECT_EQ(ParseDateTimeText("1899-12-29 06:00"), -1.25);
  EXPECT_FALSE(ParseDateTimeText("10000-01-01").has_value());
}

}  // namespace
}  // namespace nx
