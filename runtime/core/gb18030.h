// The program's texts are byte strings read as GB18030 (code page 54936): every code page 936
// text means the same in it, and it reaches every Unicode character, so a text keeps its bytes
// and still means the same on a system whose ANSI code page is not 936. Windows is reached
// through its W functions with these two conversions at that boundary, and byte-level text
// operations step through characters with CharacterLength. The conversion is our own (Wine has
// no code page 54936), the same on Windows and under Wine.
// Pure code: no <windows.h>.
//
// A character is one of
//   1 byte   0x00-0x7F (ASCII);
//   2 bytes  0x81-0xFE, then 0x40-0x7E or 0x80-0xFE (so a second byte may be '\' or a letter);
//   4 bytes  0x81-0xFE, 0x30-0x39, 0x81-0xFE, 0x30-0x39 (so two bytes are ASCII digits):
//            0x81308130-0x8431A439 the rest of the Basic Multilingual Plane, 0x90308130-0xE3329A35
//            U+10000-U+10FFFF in order; the others are unassigned.
// The mapping is GB18030-2005 (0xA8BC is U+1E3F, 0x8135F437 is U+E7C7; the 24 codes the 2022
// edition moved out of the private use area stay in it, as code page 936 has them). Windows'
// code page 936 reads 82 two-byte codes (0xA2E3, 0xA8BC, 0xA8BF, 0xA989-0xA995 and 66 codes of
// 0xFE50-0xFE9F) as private-use code points where GB18030 reads real characters: the euro sign,
// and characters that Chinese fonts carried in the private use area until Unicode encoded them.
// These read as GB18030 says; the private-use code points themselves convert to four-byte
// codes, so nothing code page 936 reads is lost.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace nx {

// The bytes of the character that begins at `at`, never more than the text has left: 1, 2 or 4
// as above; 4 also for a four-byte code that is unassigned (it reads as one U+FFFD). Every
// other byte stands alone with 1: 0x80, 0xFF, a byte 0x81-0xFE at the end of the text, or
// followed by a byte that neither a two-byte nor a four-byte code allows there, or beginning a
// four-byte code the text cuts short or whose third or fourth byte is out of range. The byte
// after a byte that stands alone (a '\', a '"', a digit) is thus read as the character it is.
// `at` at or past the end gives 0.
std::size_t CharacterLength(std::string_view text, std::size_t at);

// The text in UTF-16. A byte standing alone (above) becomes U+FFFD, except 0x80, which becomes
// the euro sign as code page 936 reads it (GB18030 has no 0x80; texts written under code page
// 936 carry the euro that way); an unassigned four-byte code becomes one U+FFFD.
std::u16string ToUtf16(std::string_view gb18030);

// The text as GB18030 bytes. A surrogate without its partner becomes '?', as Windows' own
// conversion to code page 936 gives it. ToUtf16 gives back `utf16` exactly when it has no such
// surrogate; FromUtf16 gives back every text of assigned characters (no 0x80, no byte standing
// alone, no unassigned four-byte code).
std::string FromUtf16(std::u16string_view utf16);

}  // namespace nx
