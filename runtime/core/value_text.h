// The one conversion of values to text and to 32-bit integers that every command reuses.
// Pure code: no <windows.h>.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/core/types.h"

namespace nx {

// The text form of a value: texts as they are, byte "%u", short and int "%d", long in decimal,
// float "%.6g", double "%.13g", logical "真"/"假", date-time as DateTimeToText; any other kind
// gives the empty text.
std::string ValueToText(const ArgSlot& value);

// "%d年%d月%d日" and then "%d时%d分%d秒", "%d时%d分" or "%d时" as far as the time is not zero.
// The value (days since 30 December 1899) is first clamped to the years 100 to 9999.
std::string DateTimeToText(double days);

// A date-time split into its calendar fields (the value clamped as above, rounded to the second).
struct CalendarTime {
  int year, month, day, hour, minute, second;
};
CalendarTime SplitDateTime(double days);

// Numeric kinds to int32: byte zero-extended, short sign-extended, int as is, long its low 32
// bits, float and double truncated toward zero. False for any other kind.
bool NumericToInt32(const ArgSlot& value, std::int32_t* out);

// Truncation toward zero that stays defined for values out of range (they saturate).
std::int32_t TruncateToInt32(double v);

}  // namespace nx
