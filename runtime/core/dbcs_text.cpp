#include "runtime/core/dbcs_text.h"

namespace nx {
namespace {

// Compares `sought` with `text` at `pos` (at least sought.size() bytes are left). `pos` is where
// a character of the text begins. While the bytes agree (an ASCII letter perhaps in the other
// case, which is of the same kind), the characters of `sought` are those of the text; only the
// last may be cut short in `sought` and longer in the text, which the caller's check of the
// match's end refuses.
bool MatchesAt(std::string_view text, std::size_t pos, std::string_view sought, bool ignore_case) {
  auto t = reinterpret_cast<const unsigned char*>(text.data()) + pos;
  auto s = reinterpret_cast<const unsigned char*>(sought.data());
  for (std::size_t i = 0; i < sought.size();) {
    std::size_t length = CharacterLength(sought, i);
    if (length == 1 && ignore_case) {
      if (FoldAscii(t[i]) != FoldAscii(s[i])) return false;
    } else {
      // A second byte may be an ASCII letter; folding it would equate two different
      // Chinese characters.
      for (std::size_t k = i; k < i + length; ++k) {
        if (t[k] != s[k]) return false;
      }
    }
    i += length;
  }
  return true;
}

// Whether `end` is where a character of `text` ends, walking from `pos`, where one begins.
bool EndsACharacter(std::string_view text, std::size_t pos, std::size_t end) {
  while (pos < end) pos += CharacterLength(text, pos);
  return pos == end;
}

}  // namespace

std::int32_t FindTextPosition(std::string_view text, std::string_view sought,
                              std::optional<std::int32_t> start, bool ignore_case) {
  std::size_t length = text.size();
  std::int64_t first = start ? std::int64_t{*start} - 1 : 0;
  if (first < 0) first = 0;
  if (static_cast<std::uint64_t>(first) >= length) return -1;
  std::size_t pos = static_cast<std::size_t>(first);
  std::size_t m = sought.size();
  if (m == 0) return 1;
  while (length - pos >= m) {
    if (MatchesAt(text, pos, sought, ignore_case) && EndsACharacter(text, pos, pos + m)) {
      return static_cast<std::int32_t>(pos + 1);
    }
    pos += CharacterLength(text, pos);  // no match starts inside a character
  }
  return -1;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  auto x = reinterpret_cast<const unsigned char*>(a.data());
  auto y = reinterpret_cast<const unsigned char*>(b.data());
  for (std::size_t i = 0; i < a.size();) {
    std::size_t length = CharacterLength(a, i);
    if (length == 1) {
      if (FoldAscii(x[i]) != FoldAscii(y[i])) return false;
    } else {
      for (std::size_t k = i; k < i + length; ++k) {
        if (x[k] != y[k]) return false;
      }
    }
    i += length;
  }
  return true;
}

std::size_t FindLastSeparator(std::string_view text, char separator) {
  std::size_t found = std::string_view::npos;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = CharacterLength(text, i);
    if (length == 1 && text[i] == separator) found = i;
    i += length;
  }
  return found;
}

}  // namespace nx
