// The typed input modes of the edit box: which keystrokes a mode lets through and how it
// normalises the text when the focus leaves. Pure code: no <windows.h>.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nx {

enum EditInputMode : std::int32_t {
  kEditNormal = 0,
  kEditReadOnly = 1,
  kEditPassword = 2,
  kEditIntegerText = 3,
  kEditDecimalText = 4,
  kEditByte = 5,
  kEditShort = 6,
  kEditInt = 7,
  kEditLong = 8,
  kEditFloat = 9,
  kEditDouble = 10,
  kEditDateTime = 11,
};
inline constexpr std::int32_t kHighestEditInputMode = kEditDateTime;

// Whether a typed character stays: control characters (below 32) always do; the numeric modes
// take only their digits, "-" and, for decimals, ".".
bool EditAcceptsCharacter(std::int32_t mode, unsigned char c);

// The text as the mode wants it once the focus has left: numbers parsed, clamped to their type
// and written back ("0" becoming the empty text), date-times in the runtime's own format (empty
// when invalid or zero). Modes without a normal form give the text back unchanged.
std::string NormaliseEditText(std::int32_t mode, const std::string& text);

// A date-time typed as "2024年3月5日" (optionally followed by "8时", "8时30分" or "8时30分15秒"),
// or as "2024-03-05", "2024/3/5" or "2024.3.5" (optionally followed by a space or "T" and
// "8:30" or "8:30:15"), as days since 30 December 1899 with the time of day as fraction.
// Nothing for any other text or an impossible date (years 100 to 9999).
std::optional<double> ParseDateTimeText(std::string_view text);

}  // namespace nx
