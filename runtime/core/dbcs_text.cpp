#include "runtime/core/dbcs_text.h"

namespace nx {
namespace {

using Bytes = const unsigned char*;

// Compares `sought` with the bytes at `at` (at least sought.size() of them). `at` is where a
// character of the searched text begins; as long as the bytes agree, so do the character
// boundaries, and a double-byte character of `sought` meets one of the searched text.
bool MatchesAt(Bytes at, std::string_view sought, bool ignore_case) {
  auto s = reinterpret_cast<Bytes>(sought.data());
  std::size_t m = sought.size();
  for (std::size_t i = 0; i < m; ++i) {
    if (!ignore_case) {
      if (at[i] != s[i]) return false;
    } else if (IsLeadByte(s[i])) {
      // The second byte may be an ASCII letter; folding it would equate two different
      // Chinese characters.
      if (at[i] != s[i]) return false;
      if (i + 1 < m) {
        ++i;
        if (at[i] != s[i]) return false;
      }
    } else if (FoldAscii(at[i]) != FoldAscii(s[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::int32_t FindTextPosition(std::string_view text, std::string_view sought,
                              std::optional<std::int32_t> start, bool ignore_case) {
  auto t = reinterpret_cast<Bytes>(text.data());
  std::size_t length = text.size();
  std::int64_t first = start ? std::int64_t{*start} - 1 : 0;
  if (first < 0) first = 0;
  if (static_cast<std::uint64_t>(first) >= length) return -1;
  std::size_t pos = static_cast<std::size_t>(first);
  std::size_t m = sought.size();
  if (m == 0) return 1;
  while (length - pos >= m) {
    if (MatchesAt(t + pos, sought, ignore_case)) return static_cast<std::int32_t>(pos + 1);
    if (IsLeadByte(t[pos])) {
      // A lead byte with the terminator behind it ends the text.
      if (pos + 1 >= length) return -1;
      ++pos;  // step over the second byte too: no match starts inside a character
    }
    ++pos;
  }
  return -1;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  auto x = reinterpret_cast<Bytes>(a.data());
  auto y = reinterpret_cast<Bytes>(b.data());
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (IsLeadByte(x[i])) {
      if (x[i] != y[i]) return false;
      if (i + 1 < a.size()) {
        ++i;
        if (x[i] != y[i]) return false;
      }
    } else if (FoldAscii(x[i]) != FoldAscii(y[i])) {
      return false;
    }
  }
  return true;
}

std::size_t FindLastSeparator(std::string_view text, char separator) {
  std::size_t found = std::string_view::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsLeadByte(static_cast<unsigned char>(text[i]))) {
      ++i;  // the second byte is never a separator
    } else if (text[i] == separator) {
      found = i;
    }
  }
  return found;
}

}  // namespace nx
