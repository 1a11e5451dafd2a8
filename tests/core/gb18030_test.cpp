// The texts' bytes read as GB18030: the character walk and the conversion to and from UTF-16
// (runtime/core/gb18030.h). The two-byte area is compared with Windows' own code page 936 for
// every code; the expected values elsewhere are GB18030-2005's, as Python's gb18030 codec gives
// them (with 2005's 0xA8BC and 0x8135F437).
#include "runtime/core/gb18030.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace nx {
namespace {

using namespace std::literals;

// Writes each byte as two hex digits and a space, so texts compare by this form and any failure
// shows their bytes; `part` holds the three characters and the terminating NUL.
std::string Hex(std::string_view bytes) {
  std::string out;
  char part[4];
  for (unsigned char c : bytes) {
    std::snprintf(part, sizeof part, "%02X ", c);
    out += part;
  }
  return out;
}

// The same for UTF-16 units, four digits each, so a conversion result and its expected text fail
// readably; `part` holds five characters and the NUL.
std::string Hex(std::u16string_view units) {
  std::string out;
  char part[6];
  for (char16_t u : units) {
    std::snprintf(part, sizeof part, "%04X ", static_cast<unsigned>(u));
    out += part;
  }
  return out;
}

// A text whose view ends before its buffer does: the bytes past the view complete a character,
// so reading past the end of the view shows in the result.
struct CutText {
  // A copy of every byte given, so the bytes past `size` lie in memory right after the view.
  std::vector<char> buffer;
  std::size_t size;

  CutText(std::string_view bytes, std::size_t view)
      : buffer(bytes.begin(), bytes.end()), size(view) {}
  // Only the first `size` bytes form the text handed to the code under test.
  std::string_view View() const { return {buffer.data(), size}; }
};

// --- CharacterLength ---

struct LengthCase {
  // One measurement: the CharacterLength of the character at `at` in the first `view` bytes of
  // `buffer`.
  const char* label;
  std::string_view buffer;
  std::size_t view;  // bytes of `buffer` the text has
  // Offset of the character to measure; in "atTheEnd" it equals the view's size and the expected
  // length is 0.
  std::size_t at;
  std::size_t expected;
};

void PrintTo(const LengthCase& c, std::ostream* os) {
  *os << c.label;
}

class CharacterLengthTest : public ::testing::TestWithParam<LengthCase> {};

// In "fourByteCutAfterThree" the buffer holds a whole four-byte character but the view keeps three
// bytes, so only the lead byte counts and the result is 1; reading the fourth byte from the buffer
// would give 4.
TEST_P(CharacterLengthTest, CountsTheBytesOfTheCharacterWithinTheText) {
  const LengthCase& c = GetParam();
  CutText text(c.buffer, c.view);
  std::size_t length = CharacterLength(text.View(), c.at);
  EXPECT_EQ(length, c.expected) << Hex(text.View()) << "at " << c.at;
  // Whatever the bytes, a character never reaches past the end of the view.
  EXPECT_LE(c.at + length, text.View().size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CharacterLengthTest,
    ::testing::Values(LengthCase{"ascii", "A", 1, 0, 1}, LengthCase{"backslash", "\\", 1, 0, 1},
                      LengthCase{"nul", "\0"sv, 1, 0, 1},
                      // two bytes: the second from 0x40-0x7E or 0x80-0xFE
                      LengthCase{"twoByte", "\xD6\xD0", 2, 0, 2},
                      LengthCase{"lowestSecondByte", "\x81\x40", 2, 0, 2},
                      LengthCase{"secondByte7E", "\x81\x7E", 2, 0, 2},
                      LengthCase{"secondByte80", "\x81\x80", 2, 0, 2},
                      LengthCase{"highestTwoByte", "\xFE\xFE", 2, 0, 2},
                      LengthCase{"backslashAsSecondByte", "\xB0\x5C", 2, 0, 2},
                      LengthCase{"letterAsSecondByte", "\x81\x41", 2, 0, 2},
                      // four bytes, assigned or not
                      LengthCase{"firstFourByte", "\x81\x30\x81\x30", 4, 0, 4},
                      LengthCase{"lastBmpFourByte", "\x84\x31\xA4\x39", 4, 0, 4},
                      LengthCase{"unassignedAfterBmp", "\x84\x31\xA5\x30", 4, 0, 4},
                      LengthCase{"firstSupplementary", "\x90\x30\x81\x30", 4, 0, 4},
                      LengthCase{"lastSupplementary", "\xE3\x32\x9A\x35", 4, 0, 4},
                      LengthCase{"pastUnicode", "\xFE\x39\xFE\x39", 4, 0, 4},
                      // a byte standing alone, the next read as what it is
                      LengthCase{"x80",
                                 "\x80"
                                 "A",
                                 2, 0, 1},
                      LengthCase{"xFF", "\xFF\\", 2, 0, 1},
                      LengthCase{"leadThenQuote", "\x81\"", 2, 0, 1},
                      LengthCase{"leadThenSlash", "\x81/", 2, 0, 1},
                      LengthCase{"leadThen7F", "\x81\x7F", 2, 0, 1},
                      LengthCase{"leadThenFF", "\x81\xFF", 2, 0, 1},
                      LengthCase{"leadThenNul", "\x81\0"sv, 2, 0, 1},
                      LengthCase{"fourByteThirdIsDigit", "\x81\x30\x30\x30", 4, 0, 1},
                      LengthCase{"fourByteThirdIsFF", "\x81\x30\xFF\x30", 4, 0, 1},
                      LengthCase{"fourByteFourthIsBackslash", "\x81\x30\x81\\", 4, 0, 1},
                      LengthCase{"fourByteFourthIsLead", "\x81\x30\x81\x81", 4, 0, 1},
                      // cut short by the end of the text (the buffer goes on)
                      LengthCase{"leadAtEnd", "\x81\x40", 1, 0, 1},
                      LengthCase{"fourByteCutAfterTwo", "\x81\x30\x81\x30", 2, 0, 1},
                      LengthCase{"fourByteCutAfterThree", "\x81\x30\x81\x30", 3, 0, 1},
                      LengthCase{"digitAfterCutFourByte", "\x81\x30\x81\x30", 3, 1, 1},
                      LengthCase{"leadAtEndAfterText", "ab\xD6\xD0", 3, 2, 1},
                      // inside a text
                      LengthCase{"fourByteInsideText",
                                 "a\xD6\xD0\x81\x30\x81\x30"
                                 "b",
                                 8, 3, 4},
                      LengthCase{"twoByteInsideText",
                                 "a\xD6\xD0\x81\x30\x81\x30"
                                 "b",
                                 8, 1, 2},
                      LengthCase{"atTheEnd", "ab", 2, 2, 0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(CharacterWalk, StepsThroughMixedTextCharacterByCharacter) {
  // a, "中", U+0080, '\', U+10000, 0x80, a lead byte before a digit, the digit, z
  std::string_view text =
      "a\xD6\xD0\x81\x30\x81\x30\\\x90\x30\x81\x30\x80\x81"
      "0z";
  std::vector<std::size_t> lengths;
  std::size_t at = 0;
  // Walks the text as a caller would, advancing by each reported length.
  while (at < text.size()) {
    std::size_t length = CharacterLength(text, at);
    // A length of 0 would stop `at` from advancing and the loop would never end, so the walk stops
    // at the first one.
    ASSERT_GT(length, 0u);
    lengths.push_back(length);
    at += length;
  }
  // The lengths must add up to the text exactly, the last character not spilling past its end.
  EXPECT_EQ(at, text.size());
  // The lone 0x81 before "0" counts one byte and the digit another, so the two characters yield
  // two 1s ahead of z's 1.
  EXPECT_EQ(lengths, (std::vector<std::size_t>{1, 2, 4, 1, 4, 1, 1, 1, 1}));
}

// --- conversion of what is not a character ---

struct BadBytesCase {
  // `view` limits the bytes converted; `expected` is the whole UTF-16 result, with U+FFFD where
  // bytes could not be read as a character.
  const char* label;
  std::string_view buffer;
  std::size_t view;
  std::u16string_view expected;
};

void PrintTo(const BadBytesCase& c, std::ostream* os) {
  *os << c.label;
}

class BadBytesTest : public ::testing::TestWithParam<BadBytesCase> {};

// Only the view is converted: in "leadAtEnd" the 0x40 beyond the cut is never read, so the lone
// 0x81 becomes one U+FFFD after the "a".
TEST_P(BadBytesTest, BecomeOneReplacementEachWithinTheText) {
  const BadBytesCase& c = GetParam();
  CutText text(c.buffer, c.view);
  EXPECT_EQ(Hex(ToUtf16(text.View())), Hex(c.expected));
}

// In "fourByteCutShort" the view holds 0x81 0x30 0x81: the first lead stands alone as U+FFFD, 0x30
// reads as "0", and the final 0x81 at the end of the view gives a second U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadBytesTest,
    ::testing::Values(BadBytesCase{"leadAtEnd", "a\x81\x40", 2, u"a\xFFFD"},
                      BadBytesCase{"fourByteCutShort", "\x81\x30\x81\x30", 3,
                                   u"\xFFFD"
                                   u"0\xFFFD"},
                      BadBytesCase{"xFFBeforeBackslash", "\xFF\\", 2, u"\xFFFD\\"},
                      BadBytesCase{"leadBeforeQuote", "\x81\"x", 3, u"\xFFFD\"x"},
                      BadBytesCase{"leadBeforeDigitAndLetter",
                                   "\x81"
                                   "0A",
                                   3,
                                   u"\xFFFD"
                                   u"0A"},
                      BadBytesCase{"unassignedAfterBmp", "\x84\x31\xA5\x30", 4, u"\xFFFD"},
                      BadBytesCase{"pastUnicode", "\xE3\x32\x9A\x36", 4, u"\xFFFD"},
                      BadBytesCase{"highestFourByte", "\xFE\x39\xFE\x39", 4, u"\xFFFD"},
                      // Code page 936's euro sign; GB18030 writes it 0xA2E3.
                      BadBytesCase{"x80IsTheEuro",
                                   "\x80"
                                   "1",
                                   2,
                                   u"\x20AC"
                                   u"1"},
                      BadBytesCase{"digitsAfterFourByte",
                                   "\x81\x30\x81\x30"
                                   "12",
                                   6,
                                   u"\x0080"
                                   u"12"},
                      BadBytesCase{"empty", "x", 0, u""}),
    [](const auto& info) { return std::string(info.param.label); });

// A UTF-16 text and the bytes FromUtf16 must produce for it.
struct SurrogateCase {
  const char* label;
  std::u16string_view utf16;
  std::string_view expected;
};

void PrintTo(const SurrogateCase& c, std::ostream* os) {
  *os << c.label;
}

class UnpairedSurrogateTest : public ::testing::TestWithParam<SurrogateCase> {};

// Each unit left without its partner becomes a single "?" byte, while a proper pair right after it
// still converts to its four bytes, as "highBeforePair" shows.
TEST_P(UnpairedSurrogateTest, BecomesAQuestionMark) {
  const SurrogateCase& c = GetParam();
  EXPECT_EQ(Hex(FromUtf16(c.utf16)), Hex(c.expected));
}

// In "lowBeforeHigh" neither unit can pair with the other, a low unit never opening a pair, so
// both become "?".
INSTANTIATE_TEST_SUITE_P(
    Cases, UnpairedSurrogateTest,
    ::testing::Values(SurrogateCase{"highAlone", u"\xD800", "?"},
                      SurrogateCase{"lowBetweenLetters",
                                    u"a\xDC00"
                                    u"b",
                                    "a?b"},
                      SurrogateCase{"highBeforePair", u"\xD800\xD800\xDC00", "?\x90\x30\x81\x30"},
                      SurrogateCase{"lowBeforeHigh", u"\xDC00\xD800", "??"},
                      SurrogateCase{"highAtEnd", u"x\xDBFF", "x?"},
                      SurrogateCase{"lastPair", u"\xDBFF\xDFFF", "\xE3\x32\x9A\x35"},
                      SurrogateCase{"empty", u"", ""}),
    [](const auto& info) { return std::string(info.param.label); });

// --- the mapping ---

struct KnownCode {
  char32_t point;
  std::string_view bytes;
};

// Python's gb18030 codec, with 2005's 0xA8BC and 0x8135F437: the BMP's two- and four-byte codes at
// range edges and at the points where the editions and code page 936 part, and each plane's first,
// a middle and last code point.
const KnownCode kKnownCodes[] = {
    {0x0080, "\x81\x30\x81\x30"},   {0x00A5, "\x81\x30\x84\x36"},   {0x00B7, "\xA1\xA4"},
    {0x2014, "\xA1\xAA"},           {0x20AC, "\xA2\xE3"},           {0x3000, "\xA1\xA1"},
    {0x4E00, "\xD2\xBB"},           {0x9FA5, "\xFD\x9B"},           {0x9FA6, "\x82\x35\x8F\x33"},
    {0xD7FF, "\x83\x36\xC7\x38"},   {0xE000, "\xAA\xA1"},           {0xE5E5, "\xA3\xA0"},
    {0xE76C, "\x83\x36\xC7\x39"},   {0xE78D, "\xA6\xD9"},           {0xE816, "\xFE\x51"},
    {0x1E3F, "\xA8\xBC"},           {0xE7C7, "\x81\x35\xF4\x37"},   {0xFE10, "\x84\x31\x82\x36"},
    {0xFFE5, "\xA3\xA4"},           {0xFFFD, "\x84\x31\xA4\x37"},   {0xFFFF, "\x84\x31\xA4\x39"},
    {0x10000, "\x90\x30\x81\x30"},  {0x11234, "\x90\x33\xD9\x30"},  {0x1FFFF, "\x95\x32\x82\x35"},
    {0x20000, "\x95\x32\x82\x36"},  {0x20087, "\x95\x32\x90\x31"},  {0x2FFFF, "\x9A\x34\x84\x31"},
    {0x30000, "\x9A\x34\x84\x32"},  {0x31234, "\x9A\x37\xDC\x32"},  {0x3FFFF, "\x9F\x36\x85\x37"},
    {0x40000, "\x9F\x36\x85\x38"},  {0x41234, "\x9F\x39\xDD\x38"},  {0x4FFFF, "\xA4\x38\x87\x33"},
    {0x50000, "\xA4\x38\x87\x34"},  {0x51234, "\xA5\x31\xDF\x34"},  {0x5FFFF, "\xAA\x30\x88\x39"},
    {0x60000, "\xAA\x30\x89\x30"},  {0x61234, "\xAA\x33\xE1\x30"},  {0x6FFFF, "\xAF\x32\x8A\x35"},
    {0x70000, "\xAF\x32\x8A\x36"},  {0x71234, "\xAF\x35\xE2\x36"},  {0x7FFFF, "\xB4\x34\x8C\x31"},
    {0x80000, "\xB4\x34\x8C\x32"},  {0x81234, "\xB4\x37\xE4\x32"},  {0x8FFFF, "\xB9\x36\x8D\x37"},
    {0x90000, "\xB9\x36\x8D\x38"},  {0x91234, "\xB9\x39\xE5\x38"},  {0x9FFFF, "\xBE\x38\x8F\x33"},
    {0xA0000, "\xBE\x38\x8F\x34"},  {0xA1234, "\xBF\x31\xE7\x34"},  {0xAFFFF, "\xC4\x30\x90\x39"},
    {0xB0000, "\xC4\x30\x91\x30"},  {0xB1234, "\xC4\x33\xE9\x30"},  {0xBFFFF, "\xC9\x32\x92\x35"},
    {0xC0000, "\xC9\x32\x92\x36"},  {0xC1234, "\xC9\x35\xEA\x36"},  {0xCFFFF, "\xCE\x34\x94\x31"},
    {0xD0000, "\xCE\x34\x94\x32"},  {0xD1234, "\xCE\x37\xEC\x32"},  {0xDFFFF, "\xD3\x36\x95\x37"},
    {0xE0000, "\xD3\x36\x95\x38"},  {0xE1234, "\xD3\x39\xED\x38"},  {0xEFFFF, "\xD8\x38\x97\x33"},
    {0xF0000, "\xD8\x38\x97\x34"},  {0xF1234, "\xD9\x31\xEF\x34"},  {0xFFFFF, "\xDE\x30\x98\x39"},
    {0x100000, "\xDE\x30\x99\x30"}, {0x101234, "\xDE\x33\xF1\x30"}, {0x10FFFF, "\xE3\x32\x9A\x35"},
};

// Encodes one code point as UTF-16: below 0x10000 it is one unit, above that a surrogate pair.
std::u16string Utf16Of(char32_t point) {
  if (point < 0x10000) return std::u16string(1, static_cast<char16_t>(point));
  // For 0x10FFFF the offset is 0xFFFFF; its top ten bits, 0x3FF, give 0xDBFF and its low ten,
  // 0x3FF, give 0xDFFF. For 0x10000 the offset 0 gives 0xD800 0xDC00.
  char32_t offset = point - 0x10000;
  return {static_cast<char16_t>(0xD800 + (offset >> 10)),
          static_cast<char16_t>(0xDC00 + (offset & 0x3FF))};
}

// Each entry is checked both ways, with SCOPED_TRACE naming the code point in any failure.
TEST(Gb18030Mapping, KnownCodesConvertBothWays) {
  for (const KnownCode& known : kKnownCodes) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<std::uint32_t>(known.point));
    EXPECT_EQ(Hex(FromUtf16(Utf16Of(known.point))), Hex(known.bytes));
    EXPECT_EQ(Hex(ToUtf16(known.bytes)), Hex(Utf16Of(known.point)));
  }
}

// Each code point of a text becomes one character, found again by the walk, and converts back
// to itself, alone and in the whole text.
void ExpectRoundTrip(const std::vector<char32_t>& points) {
  // The points are converted to bytes as one text; the walk then checks that each point's bytes
  // form exactly one character.
  std::u16string text;
  for (char32_t p : points) text += Utf16Of(p);
  std::string bytes = FromUtf16(text);
  int failures = 0;
  std::size_t at = 0;
  for (char32_t p : points) {
    std::size_t length = CharacterLength(bytes, at);
    // ASCII must take one byte and supplementary points four; a BMP point above ASCII may take two
    // or four, so 0 leaves its length unchecked except that one byte is ruled out.
    std::size_t expected = p < 0x80 ? 1 : p < 0x10000 ? 0 : 4;  // 0: two or four
    std::u16string back = ToUtf16(std::string_view(bytes).substr(at, length));
    // Fails on a zero length, a wrong fixed length, a single byte for a non-ASCII point, or a
    // character that does not convert back to its own point.
    if (length == 0 || (expected != 0 && length != expected) || (length == 1 && p >= 0x80) ||
        back != Utf16Of(p)) {
      ADD_FAILURE() << "U+" << std::hex << static_cast<std::uint32_t>(p) << ": "
                    << Hex(std::string_view(bytes).substr(at, length)) << "-> " << Hex(back);
      // After ten failures the check stops early, skipping the whole-text checks below, so a
      // broken mapping does not flood the output.
      if (++failures == 10) return;
    }
    at += length;
  }
  // The walk must end exactly at the end of the bytes, and the whole byte text must convert back
  // to the UTF-16 it came from.
  EXPECT_EQ(at, bytes.size());
  EXPECT_TRUE(ToUtf16(bytes) == text);
}

// The surrogate range 0xD800 to 0xDFFF is left out, since those points alone convert to "?", as
// the unpaired-surrogate cases show.
TEST(Gb18030Mapping, EveryBmpCodePointMakesTheRoundTrip) {
  std::vector<char32_t> points;
  for (char32_t p = 0; p < 0x10000; ++p) {
    if (p < 0xD800 || p > 0xDFFF) points.push_back(p);
  }
  ExpectRoundTrip(points);
}

TEST(Gb18030Mapping, EverySupplementaryPlaneMakesTheRoundTripInOrder) {
  std::vector<char32_t> points;
  for (char32_t plane = 1; plane <= 16; ++plane) {
    // Steps of 0x3FF give 65 points per plane, from plane<<16 up to plane<<16 plus 0xFFC0; the
    // plane's last point is then added, 66 in all.
    for (char32_t p = plane << 16; p <= (plane << 16 | 0xFFFF); p += 0x3FF) points.push_back(p);
    points.push_back(plane << 16 | 0xFFFF);
  }
  ExpectRoundTrip(points);
  // Consecutive four-byte codes follow the code points' order.
  std::string previous;
  // std::string compares characters as unsigned char, so each point's bytes must sort strictly
  // after the previous point's; the empty starting string sorts before any.
  for (char32_t p : points) {
    std::string bytes = FromUtf16(Utf16Of(p));
    EXPECT_LT(previous, bytes) << std::hex << static_cast<std::uint32_t>(p);
    previous = bytes;
  }
}

// Where code page 936 and GB18030 read a two-byte code differently: {code, code page 936,
// GB18030-2005}. Code page 936 reads them as private-use code points; GB18030 as the euro sign
// and characters Unicode encoded later.
struct Divergence {
  // The two bytes as one number, lead byte high.
  std::uint16_t code;
  char16_t cp936;
  char16_t gb18030;
};
const Divergence kDivergences[] = {
    {0xA2E3, 0xE76C, 0x20AC}, {0xA8BC, 0xE7C7, 0x1E3F}, {0xA8BF, 0xE7C8, 0x01F9},
    {0xA989, 0xE7E7, 0x303E}, {0xA98A, 0xE7E8, 0x2FF0}, {0xA98B, 0xE7E9, 0x2FF1},
    {0xA98C, 0xE7EA, 0x2FF2}, {0xA98D, 0xE7EB, 0x2FF3}, {0xA98E, 0xE7EC, 0x2FF4},
    {0xA98F, 0xE7ED, 0x2FF5}, {0xA990, 0xE7EE, 0x2FF6}, {0xA991, 0xE7EF, 0x2FF7},
    {0xA992, 0xE7F0, 0x2FF8}, {0xA993, 0xE7F1, 0x2FF9}, {0xA994, 0xE7F2, 0x2FFA},
    {0xA995, 0xE7F3, 0x2FFB}, {0xFE50, 0xE815, 0x2E81}, {0xFE54, 0xE819, 0x2E84},
    {0xFE55, 0xE81A, 0x3473}, {0xFE56, 0xE81B, 0x3447}, {0xFE57, 0xE81C, 0x2E88},
    {0xFE58, 0xE81D, 0x2E8B}, {0xFE5A, 0xE81F, 0x359E}, {0xFE5B, 0xE820, 0x361A},
    {0xFE5C, 0xE821, 0x360E}, {0xFE5D, 0xE822, 0x2E8C}, {0xFE5E, 0xE823, 0x2E97},
    {0xFE5F, 0xE824, 0x396E}, {0xFE60, 0xE825, 0x3918}, {0xFE62, 0xE827, 0x39CF},
    {0xFE63, 0xE828, 0x39DF}, {0xFE64, 0xE829, 0x3A73}, {0xFE65, 0xE82A, 0x39D0},
    {0xFE68, 0xE82D, 0x3B4E}, {0xFE69, 0xE82E, 0x3C6E}, {0xFE6A, 0xE82F, 0x3CE0},
    {0xFE6B, 0xE830, 0x2EA7}, {0xFE6E, 0xE833, 0x2EAA}, {0xFE6F, 0xE834, 0x4056},
    {0xFE70, 0xE835, 0x415F}, {0xFE71, 0xE836, 0x2EAE}, {0xFE72, 0xE837, 0x4337},
    {0xFE73, 0xE838, 0x2EB3}, {0xFE74, 0xE839, 0x2EB6}, {0xFE75, 0xE83A, 0x2EB7},
    {0xFE77, 0xE83C, 0x43B1}, {0xFE78, 0xE83D, 0x43AC}, {0xFE79, 0xE83E, 0x2EBB},
    {0xFE7A, 0xE83F, 0x43DD}, {0xFE7B, 0xE840, 0x44D6}, {0xFE7C, 0xE841, 0x4661},
    {0xFE7D, 0xE842, 0x464C}, {0xFE80, 0xE844, 0x4723}, {0xFE81, 0xE845, 0x4729},
    {0xFE82, 0xE846, 0x477C}, {0xFE83, 0xE847, 0x478D}, {0xFE84, 0xE848, 0x2ECA},
    {0xFE85, 0xE849, 0x4947}, {0xFE86, 0xE84A, 0x497A}, {0xFE87, 0xE84B, 0x497D},
    {0xFE88, 0xE84C, 0x4982}, {0xFE89, 0xE84D, 0x4983}, {0xFE8A, 0xE84E, 0x4985},
    {0xFE8B, 0xE84F, 0x4986}, {0xFE8C, 0xE850, 0x499F}, {0xFE8D, 0xE851, 0x499B},
    {0xFE8E, 0xE852, 0x49B7}, {0xFE8F, 0xE853, 0x49B6}, {0xFE92, 0xE856, 0x4CA3},
    {0xFE93, 0xE857, 0x4C9F}, {0xFE94, 0xE858, 0x4CA0}, {0xFE95, 0xE859, 0x4CA1},
    {0xFE96, 0xE85A, 0x4C77}, {0xFE97, 0xE85B, 0x4CA2}, {0xFE98, 0xE85C, 0x4D13},
    {0xFE99, 0xE85D, 0x4D14}, {0xFE9A, 0xE85E, 0x4D15}, {0xFE9B, 0xE85F, 0x4D16},
    {0xFE9C, 0xE860, 0x4D17}, {0xFE9D, 0xE861, 0x4D18}, {0xFE9E, 0xE862, 0x4D19},
    {0xFE9F, 0xE863, 0x4DAE},
};

// What Windows' code page 936 reads `bytes` as; empty when it refuses them.
std::u16string Cp936(std::string_view bytes) {
  // Room for four units, more than one two-byte or one-byte code can yield.
  wchar_t units[4];
  // MB_ERR_INVALID_CHARS makes the call return 0 for bytes the code page cannot read, instead of
  // substituting a default character.
  int n = MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, bytes.data(),
                              static_cast<int>(bytes.size()), units, 4);
  return n > 0 ? std::u16string(units, units + n) : std::u16string();
}

// Covers every two-byte code: lead bytes 0x81 to 0xFE and second bytes 0x40 to 0xFE without 0x7F,
// 126 × 190 = 23940 codes.
TEST(Gb18030Mapping, EveryTwoByteCodeReadsAsCodePage936ReadsItBarTheListedOnes) {
  int failures = 0;
  std::size_t divergences_seen = 0;
  for (unsigned first = 0x81; first <= 0xFE; ++first) {
    for (unsigned second = 0x40; second <= 0xFE; ++second) {
      // 0x7F is no second byte, as the "leadThen7F" length case shows.
      if (second == 0x7F) continue;
      const char code[2] = {static_cast<char>(first), static_cast<char>(second)};
      std::string_view bytes(code, 2);
      std::u16string ours = ToUtf16(bytes);
      std::u16string theirs = Cp936(bytes);
      std::u16string expected = theirs;
      for (const Divergence& d : kDivergences) {
        // The lead byte forms the high eight bits: 0xA2 then 0xE3 give 0xA2E3.
        if (d.code != (first << 8 | second)) continue;
        ++divergences_seen;
        EXPECT_EQ(Hex(theirs), Hex(std::u16string(1, d.cp936))) << Hex(bytes);
        // Code page 936's private-use code point is kept too, as a four-byte code.
        std::string kept = FromUtf16(std::u16string(1, d.cp936));
        EXPECT_EQ(kept.size(), 4u) << Hex(bytes);
        EXPECT_EQ(Hex(ToUtf16(kept)), Hex(std::u16string(1, d.cp936))) << Hex(bytes);
        expected = std::u16string(1, d.gb18030);
      }
      // A match needs exactly one unit equal to the expected one, and that unit converting back to
      // the same two bytes, which keeps the two-byte area one-to-one.
      bool same = ours.size() == 1 && ours == expected && FromUtf16(ours) == bytes;
      if (!same) {
        ADD_FAILURE() << Hex(bytes) << "reads as " << Hex(ours) << "back as "
                      << Hex(FromUtf16(ours)) << "; code page 936: " << Hex(theirs) << "expected "
                      << Hex(expected);
        if (++failures == 10) return;
      }
    }
  }
  // Each listed code must have been met in the loop; a listed code the loop never reaches fails
  // here. An early return after ten failures skips this check.
  EXPECT_EQ(divergences_seen, std::size(kDivergences));
}

// Each byte on its own: where code page 936 refuses it, U+FFFD is expected, otherwise whatever
// code page 936 reads.
TEST(Gb18030Mapping, EverySingleByteReadsAsCodePage936ReadsItOrAsAReplacement) {
  for (unsigned byte = 0; byte <= 0xFF; ++byte) {
    const char b = static_cast<char>(byte);
    std::string_view bytes(&b, 1);
    std::u16string theirs = Cp936(bytes);
    std::u16string expected = theirs.empty() ? u"\xFFFD" : theirs;
    EXPECT_EQ(Hex(ToUtf16(bytes)), Hex(expected)) << Hex(bytes);
  }
  // 0x80 is the one byte above 0x7F code page 936 reads alone.
  EXPECT_EQ(Hex(Cp936("\x80")), Hex(u"\x20AC"));
}

}  // namespace
}  // namespace nx
