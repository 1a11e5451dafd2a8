#include "runtime/core/gb18030.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "gb18030_tables.h"  // generated at build time by tools/make_gb18030_tables.py

namespace nx {
namespace {

using gb18030_tables::FourByteRange;

constexpr char16_t kReplacement = 0xFFFD;
constexpr char16_t kEuro = 0x20AC;

// Four-byte codes are numbered in byte order from 0x81308130: 10 x 126 x 10 per first byte.
constexpr std::uint32_t kCodesPerFirstByte = 10 * 126 * 10;
// 0x90308130 is U+10000; U+10FFFF is the last.
constexpr std::uint32_t kFirstSupplementaryCode = (0x90 - 0x81) * kCodesPerFirstByte;
constexpr std::uint32_t kLastSupplementaryCode = kFirstSupplementaryCode + 0x10FFFF - 0x10000;

static_assert(std::size(gb18030_tables::kTwoByte) == 126 * gb18030_tables::kSecondBytesPerFirst);
static_assert(gb18030_tables::kBmpFourByteCodes <= kFirstSupplementaryCode);

constexpr bool IsFirstByte(unsigned char c) {
  return c >= 0x81 && c <= 0xFE;
}
constexpr bool IsDigit(unsigned char c) {
  return c >= 0x30 && c <= 0x39;
}
constexpr bool IsSecondOfTwo(unsigned char c) {
  return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFE);
}

char16_t TwoByteUnit(unsigned char first, unsigned char second) {
  unsigned column = second - 0x40u - (second > 0x7F ? 1u : 0u);
  return gb18030_tables::kTwoByte[(first - 0x81u) * gb18030_tables::kSecondBytesPerFirst + column];
}

std::uint32_t FourByteNumber(const unsigned char* b) {
  return ((b[0] - 0x81u) * 10 + (b[1] - 0x30u)) * 1260 + (b[2] - 0x81u) * 10 + (b[3] - 0x30u);
}

void AppendFourByteCode(std::uint32_t number, std::string* out) {
  char bytes[4];
  bytes[3] = static_cast<char>(0x30 + number % 10);
  number /= 10;
  bytes[2] = static_cast<char>(0x81 + number % 126);
  number /= 126;
  bytes[1] = static_cast<char>(0x30 + number % 10);
  number /= 10;
  bytes[0] = static_cast<char>(0x81 + number);
  out->append(bytes, 4);
}

void AppendFourByteCharacter(std::uint32_t number, std::u16string* out) {
  if (number < gb18030_tables::kBmpFourByteCodes) {
    const auto& ranges = gb18030_tables::kFourByteByCode;
    // The ranges cover every number below kBmpFourByteCodes; the one holding `number` is the
    // last that starts at or before it.
    auto after =
        std::upper_bound(std::begin(ranges), std::end(ranges), number,
                         [](std::uint32_t n, const FourByteRange& r) { return n < r.first_code; });
    const FourByteRange& range = *(after - 1);
    out->push_back(static_cast<char16_t>(range.first_point + (number - range.first_code)));
    return;
  }
  if (number >= kFirstSupplementaryCode && number <= kLastSupplementaryCode) {
    std::uint32_t offset = number - kFirstSupplementaryCode;  // code point - 0x10000
    out->push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
    out->push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
    return;
  }
  out->push_back(kReplacement);
}

// The way back from the two-byte area: for each high byte of a code point a page of 256
// two-byte codes (first << 8 | second, 0 for none). Pages without any code share page 0. Built
// once, on first use: about 66 KB, against 128 KB for a flat table in the executable.
struct TwoByteIndex {
  std::array<std::uint16_t, 256> page_of{};
  std::vector<std::uint16_t> codes;

  TwoByteIndex() : codes(256, 0) {
    const auto& table = gb18030_tables::kTwoByte;
    for (std::size_t i = 0; i < std::size(table); ++i) {
      unsigned point = table[i];
      std::uint16_t& page = page_of[point >> 8];
      if (page == 0) {
        page = static_cast<std::uint16_t>(codes.size() / 256);
        codes.resize(codes.size() + 256, 0);
      }
      unsigned first = 0x81 + static_cast<unsigned>(i / gb18030_tables::kSecondBytesPerFirst);
      unsigned column = static_cast<unsigned>(i % gb18030_tables::kSecondBytesPerFirst);
      unsigned second = 0x40 + column + (column >= 0x3F ? 1 : 0);  // 0x7F is no second byte
      codes[page * 256u + (point & 0xFF)] = static_cast<std::uint16_t>(first << 8 | second);
    }
  }

  std::uint16_t CodeOf(char16_t unit) const {
    return codes[page_of[unit >> 8] * 256u + (unit & 0xFF)];
  }
};

const TwoByteIndex& TwoByteCodes() {
  static const TwoByteIndex index;  // thread-safe initialisation
  return index;
}

// The four-byte number of a BMP code point outside the two-byte area (never a surrogate).
bool FourByteNumberOf(char16_t unit, std::uint32_t* number) {
  const auto& ranges = gb18030_tables::kFourByteByPoint;
  auto after =
      std::upper_bound(std::begin(ranges), std::end(ranges), unit,
                       [](char16_t u, const FourByteRange& r) { return u < r.first_point; });
  if (after == std::begin(ranges)) return false;
  const FourByteRange& range = *(after - 1);
  if (unit - range.first_point >= range.count) return false;
  *number = range.first_code + (unit - range.first_point);
  return true;
}

constexpr bool IsHighSurrogate(char16_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char16_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}

}  // namespace

std::size_t CharacterLength(std::string_view text, std::size_t at) {
  if (at >= text.size()) return 0;
  auto b = reinterpret_cast<const unsigned char*>(text.data()) + at;
  std::size_t left = text.size() - at;
  if (!IsFirstByte(b[0]) || left < 2) return 1;
  if (IsSecondOfTwo(b[1])) return 2;
  if (IsDigit(b[1]) && left >= 4 && IsFirstByte(b[2]) && IsDigit(b[3])) return 4;
  return 1;
}

std::u16string ToUtf16(std::string_view gb18030) {
  std::u16string out;
  out.reserve(gb18030.size());
  auto bytes = reinterpret_cast<const unsigned char*>(gb18030.data());
  for (std::size_t at = 0; at < gb18030.size();) {
    std::size_t length = CharacterLength(gb18030, at);
    const unsigned char* b = bytes + at;
    if (length == 2) {
      out.push_back(TwoByteUnit(b[0], b[1]));
    } else if (length == 4) {
      AppendFourByteCharacter(FourByteNumber(b), &out);
    } else if (b[0] < 0x80) {
      out.push_back(b[0]);
    } else {
      out.push_back(b[0] == 0x80 ? kEuro : kReplacement);
    }
    at += length;
  }
  return out;
}

std::string FromUtf16(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size() * 2);
  const TwoByteIndex* two_byte = nullptr;  // looked up only once a text needs it
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char16_t unit = utf16[i];
    if (unit < 0x80) {
      out.push_back(static_cast<char>(unit));
      continue;
    }
    if (IsHighSurrogate(unit) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1])) {
      std::uint32_t offset = (std::uint32_t{unit} - 0xD800) << 10 | (utf16[i + 1] - 0xDC00u);
      AppendFourByteCode(kFirstSupplementaryCode + offset, &out);
      ++i;
      continue;
    }
    if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      out.push_back('?');
      continue;
    }
    if (!two_byte) two_byte = &TwoByteCodes();
    if (std::uint16_t code = two_byte->CodeOf(unit)) {
      out.push_back(static_cast<char>(code >> 8));
      out.push_back(static_cast<char>(code & 0xFF));
      continue;
    }
    std::uint32_t number = 0;
    if (FourByteNumberOf(unit, &number)) {
      AppendFourByteCode(number, &out);
    } else {
      out.push_back('?');  // the tables cover every other code point; kept for safety
    }
  }
  return out;
}

}  // namespace nx
