// Feeds arbitrary bytes to the character walk and both conversions: read as GB18030 bytes and,
// pairwise, as UTF-16. Every walk must end exactly at the text's end with lengths of 1, 2 or 4,
// every character must convert back to its own bytes unless it is no character, and converting
// back and forth again must change nothing. The byte-level text operations walk the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/dbcs_text.h"
#include "runtime/core/gb18030.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool IsSurrogate(char16_t u) {
  return u >= 0xD800 && u <= 0xDFFF;
}

void WalkAsGb18030(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t length = nx::CharacterLength(text, at);
    Check(length == 1 || length == 2 || length == 4);
    Check(length <= text.size() - at);
    std::string_view character = text.substr(at, length);
    std::u16string units = nx::ToUtf16(character);
    Check(units.size() == 1 || (units.size() == 2 && length == 4));
    // A character converts back to its own bytes, unless it read as a replacement (a byte
    // standing alone, an unassigned code) or is code page 936's euro sign 0x80.
    bool replaced = units == u"\xFFFD" && character != "\x84\x31\xA4\x37";
    if (!replaced && character != "\x80") Check(nx::FromUtf16(units) == character);
    at += length;
  }
  Check(at == text.size());
  Check(nx::CharacterLength(text, text.size()) == 0);

  std::u16string utf16 = nx::ToUtf16(text);
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    // Only whole pairs come out.
    if (utf16[i] >= 0xD800 && utf16[i] <= 0xDBFF) {
      Check(i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF);
      ++i;
    } else {
      Check(!IsSurrogate(utf16[i]));
    }
  }
  Check(nx::ToUtf16(nx::FromUtf16(utf16)) == utf16);

  // The byte-level operations keep within the text and find what is there.
  std::size_t half = text.size() / 2;
  std::string_view sought = text.substr(half, (text.size() - half) / 2);
  std::int32_t found = nx::FindTextPosition(text, sought, std::nullopt, true);
  Check(found == -1 ||
        (found >= 1 && static_cast<std::size_t>(found) - 1 + sought.size() <= text.size()));
  if (!sought.empty() && found > 0) {
    Check(nx::EqualsIgnoreCase(text.substr(static_cast<std::size_t>(found) - 1, sought.size()),
                               sought));
  }
  Check(nx::EqualsIgnoreCase(text, text));
  std::size_t separator = nx::FindLastSeparator(text, '\\');
  Check(separator == std::string_view::npos || text[separator] == '\\');
}

void WalkAsUtf16(const std::uint8_t* data, std::size_t size) {
  std::u16string utf16;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    utf16.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  }
  std::string bytes = nx::FromUtf16(utf16);
  std::u16string back = nx::ToUtf16(bytes);
  // The text comes back with each surrogate without its partner as '?'.
  std::u16string expected;
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char16_t u = utf16[i];
    bool high = u >= 0xD800 && u <= 0xDBFF;
    if (high && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      expected += u;
      expected += utf16[++i];
    } else {
      expected += IsSurrogate(u) ? u'?' : u;
    }
  }
  Check(back == expected);
  Check(nx::FromUtf16(back) == bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  WalkAsGb18030(std::string_view(reinterpret_cast<const char*>(data), size));
  WalkAsUtf16(data, size);
  return 0;
}
