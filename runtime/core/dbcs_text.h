// Byte-level text operations on the program's texts (GB18030 bytes, code page 936's superset;
// see gb18030.h) that never split a character. A character of two bytes may have 0x5C ('\')
// or an ASCII letter as its second byte, one of four bytes has ASCII digits as its second and
// fourth; treating such a byte as a character of its own would find separators and matches
// inside Chinese characters. The functions step with CharacterLength.
// Pure code: no <windows.h>.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "runtime/core/gb18030.h"

namespace nx {

// A byte that begins a character of two or four bytes when the bytes after it allow (as code
// page 936's lead bytes do; 0x80 and 0xFF never do). Stepping over the next byte alone is right
// for two-byte characters and keeps to the characters' boundaries through a four-byte one, but
// not after a first byte standing alone (CharacterLength): step with CharacterLength.
constexpr bool IsLeadByte(unsigned char c) {
  return c >= 0x81 && c <= 0xFE;
}

// Lower-casing in the "C" locale: only A-Z fold.
constexpr unsigned char FoldAscii(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// The 1-based byte position of the first occurrence of `sought` in `text` at or after the 1-based
// `start` (omitted: 1; below 1: 1), or -1. A match begins and ends where characters of the
// text do (counted from `start`). With `ignore_case` the ASCII letters of single-byte
// characters compare without case; a character of two or four bytes always compares exactly.
// An empty `sought` gives 1 while the range to search is not empty, else -1.
std::int32_t FindTextPosition(std::string_view text, std::string_view sought,
                              std::optional<std::int32_t> start, bool ignore_case);

// Whole-text equality without regard to the case of ASCII letters; characters of two or four
// bytes compare exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// The offset of the last `separator` byte that is a character of its own (never a byte of a
// character of two or four bytes), or npos.
std::size_t FindLastSeparator(std::string_view text, char separator);

}  // namespace nx
