/*
 * Reads three things from a ZIP entry's raw fields: Windows attributes from the external
 * attributes word, the times of the first "UT" extra block, and whether a name stays below the
 * destination. FindUnixTimes walks the extra field with the little-endian U16 and I32 readers.
 * IsSafeEntryName splits names with CharacterLength, so a trail byte of a longer character never
 * counts as a separator.
 */
#include "runtime/libs/archive/zip_entry_fields.h"

#include "runtime/core/dbcs_text.h"
#include "runtime/core/gb18030.h"

namespace nx {

std::uint32_t EntryAttributes(std::uint32_t external) {
  std::uint32_t attributes = 0x80;  // FILE_ATTRIBUTE_NORMAL
  if (external & 0x40000000 || external & 0x10) attributes = 0x90;
  if (external & 0x20) attributes |= 0x20;
  if (external & 0x02) attributes |= 0x02;
  // Example: a folder entry made on Windows has external 0x10 and a high half of 0. It gives 0x90,
  // then 0x91, because the clear write bit adds read-only.
  if (!(external & 0x00800000) || external & 0x01) attributes |= 0x01;
  if (external & 0x04) attributes |= 0x04;
  return attributes;
}

namespace {

std::uint16_t U16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::int32_t I32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::int32_t>(std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 |
                                   std::uint32_t{bytes[at + 2]} << 16 |
                                   std::uint32_t{bytes[at + 3]} << 24);
}

constexpr std::uint16_t kUnixTimeTag = 0x5455;  // "UT"

}  // namespace

std::optional<UnixTimes> FindUnixTimes(std::span<const std::uint8_t> extra) {
  if (extra.size() <= 4) return std::nullopt;
  std::size_t at = 0;
  // Five bytes are needed: the 4-byte block header plus the flags byte read at begin.
  while (extra.size() - at >= 5) {
    std::uint16_t tag = U16(extra, at);
    std::size_t size = U16(extra, at + 2);
    if (tag == kUnixTimeTag) {
      // The block's data as far as the field really holds it.
      std::size_t begin = at + 4;
      std::size_t end = begin + size < extra.size() ? begin + size : extra.size();
      std::uint8_t flags = extra[begin];
      UnixTimes times;
      std::size_t next = begin + 1;
      auto take = [&](std::uint8_t bit, std::optional<std::int32_t>* into) {
        if (!(flags & bit)) return;
        // A time cut off by the block's end stays unset, but next still steps past it, so later
        // flags keep their offsets.
        if (next + 4 <= end) *into = I32(extra, next);
        next += 4;
      };
      take(0x01, &times.write);
      take(0x02, &times.access);
      take(0x04, &times.creation);
      return times;
    }
    at += size + 4;
    if (at >= extra.size()) break;
  }
  return std::nullopt;
}

namespace {

// A component made of dots and spaces only, with at least two dots: "..", "...", ".. ".
bool IsParentComponent(std::string_view component) {
  int dots = 0;
  for (char c : component) {
    if (c == '.') {
      ++dots;
    } else if (c != ' ') {
      return false;
    }
  }
  return dots >= 2;
}

}  // namespace

bool IsSafeEntryName(std::string_view name) {
  if (name.empty()) return true;
  if (name[0] == '/' || name[0] == '\\') return false;
  if (name.size() >= 2 && name[1] == ':') return false;
  std::size_t start = 0;
  // i runs one past the end, where n is 1, so the last component is tested too. Only one-byte
  // characters can split a name.
  for (std::size_t i = 0, n = 0; i <= name.size(); i += n) {
    n = i < name.size() ? CharacterLength(name, i) : 1;
    if (i == name.size() || (n == 1 && (name[i] == '/' || name[i] == '\\'))) {
      if (IsParentComponent(name.substr(start, i - start))) return false;
      start = i + 1;
    }
  }
  return true;
}

}  // namespace nx
