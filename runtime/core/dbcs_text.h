// Byte-level text operations on code-page-936 texts that never split a double-byte character.
// A byte of 0x80 or above starts a double-byte character whose second byte may be anything,
// 0x5C ('\') and the ASCII letters included; treating such a second byte as a character of its
// own would find separators and matches inside Chinese characters.
// Pure code: no <windows.h>.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace nx {

constexpr bool IsLeadByte(unsigned char c) {
  return c >= 0x80;
}

// Lower-casing in the "C" locale: only A-Z fold.
constexpr unsigned char FoldAscii(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// The 1-based byte position of the first occurrence of `sought` in `text` at or after the 1-based
// `start` (omitted: 1; below 1: 1), or -1. A match is tested only where a character begins.
// With `ignore_case` the ASCII letters of single-byte characters compare without case; a
// double-byte character always compares exactly. An empty `sought` gives 1 while the range to
// search is not empty, else -1.
std::int32_t FindTextPosition(std::string_view text, std::string_view sought,
                              std::optional<std::int32_t> start, bool ignore_case);

// Whole-text equality without regard to the case of ASCII letters; double-byte characters
// compare exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// The offset of the last `separator` byte that is a character of its own (never the second
// byte of a double-byte character), or npos.
std::size_t FindLastSeparator(std::string_view text, char separator);

}  // namespace nx
