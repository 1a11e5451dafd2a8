/*
 * Checks typed characters against the edit box's input mode and rewrites its text to the mode's
 * normal form when the focus leaves. Date-time text is read by a small forward-only Cursor: the
 * Chinese form is tried first and, if that fails, the cursor and Moment restart for the numeric
 * form. The Moment is then range-checked and turned into serial days through DaysFromCivil.
 * Numbers go through strtoll or strtod, are clamped to the mode's type and printed back, and a
 * result of "0" becomes empty text.
 */
#include "runtime/units/edit_input.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "runtime/core/value_text.h"

namespace nx {
namespace {

bool IsDigit(unsigned char c) {
  return c >= '0' && c <= '9';
}

// Reads a text front to back, a piece at a time.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  // Takes at most four digits, so "20245" yields 2024 and leaves the "5" for the next read; false
  // when no digit stands at the position, with *out set to 0.
  bool Number(int* out) {
    int value = 0, digits = 0;
    while (pos_ < text_.size() && IsDigit(static_cast<unsigned char>(text_[pos_])) && digits < 4) {
      value = value * 10 + (text_[pos_++] - '0');
      ++digits;
    }
    *out = value;
    return digits > 0;
  }
  bool Literal(std::string_view literal) {
    if (text_.substr(pos_, literal.size()) != literal) return false;
    pos_ += literal.size();
    return true;
  }
  // Consumes one character when it is among the choices and reports which one, so the caller can
  // insist that a second separator matches the first.
  bool OneOf(std::string_view choices, char* which) {
    if (pos_ >= text_.size() || choices.find(text_[pos_]) == std::string_view::npos) return false;
    *which = text_[pos_++];
    return true;
  }
  void SkipSpaces() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }
  bool AtEnd() const { return pos_ == text_.size(); }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

struct Moment {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Entered after the year; hour, minute and second are each optional, but each may only follow the
// one before, and the text must end right after a unit.
bool ReadChineseForm(Cursor& c, Moment* m) {
  if (!c.Literal("年") || !c.Number(&m->month) || !c.Literal("月") || !c.Number(&m->day) ||
      !c.Literal("日")) {
    return false;
  }
  if (c.AtEnd()) return true;
  if (!c.Number(&m->hour) || !c.Literal("时")) return false;
  if (c.AtEnd()) return true;
  if (!c.Number(&m->minute) || !c.Literal("分")) return false;
  if (c.AtEnd()) return true;
  return c.Number(&m->second) && c.Literal("秒") && c.AtEnd();
}

bool ReadNumericForm(Cursor& c, Moment* m) {
  char separator = 0, again = 0;
  // Both separators must be the same character, so "2024-3/5" fails.
  if (!c.OneOf("-/.", &separator) || !c.Number(&m->month) || !c.OneOf("-/.", &again) ||
      again != separator || !c.Number(&m->day)) {
    return false;
  }
  if (c.AtEnd()) return true;
  char gap = 0;
  // Date and time are parted by one space or "T", and more spaces may follow it; seconds need
  // minutes.
  if (!c.OneOf(" T", &gap)) return false;
  c.SkipSpaces();
  if (!c.Number(&m->hour) || !c.Literal(":") || !c.Number(&m->minute)) return false;
  if (c.AtEnd()) return true;
  return c.Literal(":") && c.Number(&m->second) && c.AtEnd();
}

bool IsLeapYear(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

bool Valid(const Moment& m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Number reads digits only, so hours, minutes and seconds are never negative and only their
  // upper bounds are checked; 1900 is divisible by 100 but not by 400, so 1900-2-29 fails.
  if (m.year < 100 || m.year > 9999 || m.month < 1 || m.month > 12 || m.day < 1) return false;
  int days = kDays[m.month - 1] + (m.month == 2 && IsLeapYear(m.year) ? 1 : 0);
  return m.day <= days && m.hour <= 23 && m.minute <= 59 && m.second <= 59;
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // Years are counted from March so the leap day falls at a year's end; worked: 1970-01-01 gives y
  // 1969, era 4, yoe 369, doy 306, doe 135080, and 4·146097 + 135080 − 719468 = 0.
  y -= m <= 2 ? 1 : 0;
  std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  std::int64_t yoe = y - era * 400;
  std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

std::string Decimal(long long v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%lld", v);
  return buffer;
}

// atoi-style: leading spaces, a sign, the digits up to the first other character; saturating.
long long ParseInteger(const std::string& text) {
  errno = 0;
  return std::strtoll(text.c_str(), nullptr, 10);
}

std::string FormatReal(const std::string& text, const char* format) {
  double v = std::strtod(text.c_str(), nullptr);
  // -0 compares equal to 0, so "-0" or "-0.0" prints as "0", which NormaliseEditText then turns
  // into empty text.
  if (v == 0) v = 0;  // no "-0"
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, v);
  return buffer;
}

}  // namespace

bool EditAcceptsCharacter(std::int32_t mode, unsigned char c) {
  // Backspace (8) and the other control characters pass whatever the mode, so editing keys keep
  // working; a double-byte character's first byte is 0x80 or above and fails every numeric mode.
  if (c < 32) return true;
  switch (mode) {
    case kEditByte:
      return IsDigit(c);
    case kEditIntegerText:
    case kEditShort:
    case kEditInt:
    case kEditLong:
      return IsDigit(c) || c == '-';
    case kEditDecimalText:
    case kEditFloat:
    case kEditDouble:
      return IsDigit(c) || c == '-' || c == '.';
    // kEditDateTime, the text modes and any unknown mode take every character.
    default:
      return true;
  }
}

std::optional<double> ParseDateTimeText(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  Cursor c(text);
  Moment m;
  if (!c.Number(&m.year)) return std::nullopt;
  if (!ReadChineseForm(c, &m)) {
    // ReadChineseForm may have consumed characters before failing, so the year is read again from
    // a fresh cursor and Moment.
    c = Cursor(text);
    m = Moment{};
    if (!c.Number(&m.year) || !ReadNumericForm(c, &m)) return std::nullopt;
  }
  if (!Valid(m)) return std::nullopt;
  // Example: 1970-01-01 gives 0 + 25569 = 25569.
  std::int64_t whole = DaysFromCivil(m.year, m.month, m.day) + 25569;  // 1899-12-30 is day 0
  double fraction = (m.hour * 3600 + m.minute * 60 + m.second) / 86400.0;
  // Before day 0 the time of day counts away from zero, as the runtime reads such values.
  return whole >= 0 ? static_cast<double>(whole) + fraction : static_cast<double>(whole) - fraction;
}

std::string NormaliseEditText(std::int32_t mode, const std::string& text) {
  std::string normal;
  switch (mode) {
    case kEditByte:
      // Example: "300" clamps to "255"; "-5" clamps to "0", which then becomes empty text.
      normal = Decimal(std::clamp(ParseInteger(text), 0LL, 255LL));
      break;
    case kEditShort:
      normal = Decimal(std::clamp(ParseInteger(text), -32768LL, 32767LL));
      break;
    case kEditInt:
      normal = Decimal(std::clamp(ParseInteger(text), -2147483648LL, 2147483647LL));
      break;
    case kEditLong:
      normal = Decimal(ParseInteger(text));
      break;
    case kEditFloat:
      normal = FormatReal(text, "%.6g");
      break;
    case kEditDouble:
      normal = FormatReal(text, "%.13g");
      break;
    case kEditDateTime: {
      std::optional<double> days = ParseDateTimeText(text);
      // Returns at once, skipping the "0" check below; an unreadable text or exactly day 0 gives
      // empty text.
      return days && *days != 0 ? DateTimeToText(*days) : std::string();
    }
    default:
      return text;
  }
  return normal == "0" ? std::string() : normal;
}

}  // namespace nx
