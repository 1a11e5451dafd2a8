/*
 * Turns tagged argument slots into text and into 32-bit integers. Each slot keeps its value as two
 * 32-bit halves and a kind, and the accessors and factories here rebuild or split the bit pattern
 * with memcpy. Date-times are day counts that SplitDateTime clamps, rounds and breaks into
 * calendar fields, which DateTimeToText then formats. ValueToText chooses a format by kind.
 */
#include "runtime/core/value_text.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace nx {

double ArgSlot::AsDouble() const {
  // low is widened as unsigned so its sign bits cannot spill into the high half.
  std::uint64_t bits = (std::uint64_t{high} << 32) | static_cast<std::uint32_t>(low);
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

float ArgSlot::AsFloat() const {
  std::uint32_t bits = static_cast<std::uint32_t>(low);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

ArgSlot ArgSlot::Long(std::int64_t v) {
  auto u = static_cast<std::uint64_t>(v);
  return {static_cast<Word>(static_cast<std::uint32_t>(u)), static_cast<std::uint32_t>(u >> 32),
          kKindLong};
}

// The kind is a parameter so a date-time can share the double's bit layout.
ArgSlot ArgSlot::Double(double v, DataKind kind) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return {static_cast<Word>(static_cast<std::uint32_t>(bits)),
          static_cast<std::uint32_t>(bits >> 32), kind};
}

ArgSlot ArgSlot::Float(float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  // A float fills only the low half, and the high half stays zero.
  return {bits, 0, kKindFloat};
}

namespace {

constexpr double kMinDate = -657434.0;  // 1 January 100
constexpr double kMaxDate = 2958465.0;  // 31 December 9999
}  // namespace

CalendarTime SplitDateTime(double days) {
  if (std::isnan(days)) days = 0;
  if (days < kMinDate) days = kMinDate;
  if (days > kMaxDate) days = kMaxDate;

  // The whole part counts days (toward zero); the fraction, taken without its sign, is the time
  // of day. Rounded to the nearest second first.
  constexpr double kHalfSecond = 1.0 / 172800.0;
  // Example: 1.5 becomes 1.5 plus half a second, so whole is 1 and the time is 43200 seconds
  // (12:00:00) on 31 December 1899. For -1.25, whole is -1 and the fraction is 0.25, giving 06:00
  // on 29 December 1899.
  double rounded = days + (days > 0 ? kHalfSecond : -kHalfSecond);
  auto whole = static_cast<std::int64_t>(rounded);  // toward zero
  double fraction = std::fabs(rounded - static_cast<double>(whole));
  auto seconds_in_day = static_cast<std::int64_t>(fraction * 86400.0);
  // Keeps the hour below 24 if the fraction reaches a whole day.
  if (seconds_in_day >= 86400) seconds_in_day = 86399;

  // Days since 1970-01-01, then the civil date.
  std::int64_t z = whole - 25569;  // 1899-12-30 is 25569 days before 1970-01-01
  z += 719468;
  // Divides into 400-year eras of 146097 days, rounding toward minus infinity for negative counts.
  std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  std::int64_t doe = z - era * 146097;
  std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  std::int64_t y = yoe + era * 400;
  std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  std::int64_t mp = (5 * doy + 2) / 153;
  std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
  std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
  // Years here start in March, so January and February belong to the next civil year.
  if (m <= 2) ++y;

  CalendarTime t;
  t.year = static_cast<int>(y);
  t.month = static_cast<int>(m);
  t.day = static_cast<int>(d);
  t.hour = static_cast<int>(seconds_in_day / 3600);
  t.minute = static_cast<int>(seconds_in_day / 60 % 60);
  t.second = static_cast<int>(seconds_in_day % 60);
  return t;
}

std::string DateTimeToText(double days) {
  CalendarTime t = SplitDateTime(days);
  char buffer[100];
  int n = std::snprintf(buffer, sizeof buffer, "%d年%d月%d日", t.year, t.month, t.day);
  // Trailing zero time fields are dropped. For example, 12:00:30 prints all three fields, 12:30:00
  // prints hour and minute, and midnight prints the date alone.
  if (t.second != 0) {
    std::snprintf(buffer + n, sizeof buffer - n, "%d时%d分%d秒", t.hour, t.minute, t.second);
  } else if (t.minute != 0) {
    std::snprintf(buffer + n, sizeof buffer - n, "%d时%d分", t.hour, t.minute);
  } else if (t.hour != 0) {
    std::snprintf(buffer + n, sizeof buffer - n, "%d时", t.hour);
  }
  return buffer;
}

std::string ValueToText(const ArgSlot& value) {
  char buffer[100];
  switch (value.kind) {
    case kKindText:
      // A null text reads as empty.
      return value.AsText() ? value.AsText() : "";
    case kKindByte:
      std::snprintf(buffer, sizeof buffer, "%u", static_cast<unsigned>(value.low & 0xFF));
      return buffer;
    case kKindShort:
      std::snprintf(buffer, sizeof buffer, "%d",
                    static_cast<int>(static_cast<std::int16_t>(value.low)));
      return buffer;
    case kKindInt:
      std::snprintf(buffer, sizeof buffer, "%d", value.AsInt());
      return buffer;
    case kKindLong:
      std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(value.AsInt64()));
      return buffer;
    case kKindFloat:
      std::snprintf(buffer, sizeof buffer, "%.6g", static_cast<double>(value.AsFloat()));
      return buffer;
    case kKindDouble:
      std::snprintf(buffer, sizeof buffer, "%.13g", value.AsDouble());
      return buffer;
    case kKindLogical:
      // Any nonzero low half is true.
      return static_cast<std::uint32_t>(value.low) != 0 ? "真" : "假";
    case kKindDateTime:
      return DateTimeToText(value.AsDouble());
    default:
      return "";
  }
}

std::int32_t TruncateToInt32(double v) {
  if (std::isnan(v)) return 0;
  // Out-of-range values are caught before the cast, where converting would be undefined. For
  // example, 3e9 gives INT32_MAX, NaN gives 0 and -2.7 gives -2.
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<std::int32_t>(v);
}

bool NumericToInt32(const ArgSlot& value, std::int32_t* out) {
  switch (value.kind) {
    case kKindByte:
      *out = static_cast<std::int32_t>(value.low & 0xFF);
      return true;
    case kKindShort:
      *out = static_cast<std::int16_t>(value.low);
      return true;
    case kKindInt:
      *out = value.AsInt();
      return true;
    case kKindLong:
      *out = static_cast<std::int32_t>(static_cast<std::uint32_t>(value.low));
      return true;
    case kKindFloat:
      *out = TruncateToInt32(value.AsFloat());
      return true;
    case kKindDouble:
      *out = TruncateToInt32(value.AsDouble());
      return true;
    // out is left unchanged on false.
    default:
      return false;
  }
}

}  // namespace nx
