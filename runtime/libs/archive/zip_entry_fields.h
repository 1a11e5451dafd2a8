// The parts of a ZIP entry that the archive unit interprets itself: Windows attributes from the
// external attributes word, the Unix times of an "UT" extra block, and the entry names it
// refuses to write. Pure code: no <windows.h>.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace nx {

// Windows file attributes of an entry from its 32-bit external attributes: normal (0x80), made
// a directory (0x90) by the Unix directory bit or the DOS one, with archive, hidden, read-only
// and system added. An entry made on Windows has no Unix mode bits (the high half is 0), so its
// write permission bit 0x00800000 is clear and it reads as read-only: the extraction clears
// that after writing.
std::uint32_t EntryAttributes(std::uint32_t external);

inline constexpr std::uint32_t kEntryDirectory = 0x10;

// The times of the first "UT" block of an extra field. Each is present only when its flag bit
// is set and its four bytes lie inside both the block and the field.
struct UnixTimes {
  std::optional<std::int32_t> write;     // flag 0x01
  std::optional<std::int32_t> access;    // flag 0x02
  std::optional<std::int32_t> creation;  // flag 0x04
};

// Searches `extra` block by block (2-byte tag, 2-byte little-endian size, data) for the tag "UT";
// nothing when the field is 4 bytes or shorter or holds no such block.
std::optional<UnixTimes> FindUnixTimes(std::span<const std::uint8_t> extra);

// Whether an entry name may be written below the destination folder. A name is refused when it
// is absolute ("/" or "\" first, which after the destination prefix would name a network path
// when the destination is empty), carries a drive (a colon as its second character), or has a
// ".." component (also in the spellings Windows folds into "..": dots followed by dots or
// spaces). Separators are "/" and "\", found character by character (GB18030, as the names are
// the program's texts).
bool IsSafeEntryName(std::string_view name);

}  // namespace nx
