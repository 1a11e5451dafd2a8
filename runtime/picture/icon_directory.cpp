/*
 * Reads one image from an ICO or CUR file. It checks the directory header, scans the entries for
 * the wanted one and copies that entry's image bytes whole into a new block, then takes the size
 * and depth from the image's bitmap header and the hot spot from the entry.
 */
#include "runtime/picture/icon_directory.h"

namespace nx {
namespace {

constexpr std::size_t kDirectoryBytes = 6;  // reserved, type, count
constexpr std::size_t kEntryBytes = 16;     // width, height, colours, reserved, ..., size, offset
constexpr std::size_t kEntryWidthAt = 0;
constexpr std::size_t kEntryColoursAt = 2;
constexpr std::size_t kEntryHotXAt = 4;
constexpr std::size_t kEntryHotYAt = 6;
constexpr std::size_t kEntrySizeAt = 8;
constexpr std::size_t kEntryOffsetAt = 12;
// Inside the image: the BITMAPINFOHEADER fields the icon size and the fallback depend on.
constexpr std::uint32_t kImageMinBytes = 16;
constexpr std::size_t kImageWidthAt = 4;
constexpr std::size_t kImageHeightAt = 8;
constexpr std::size_t kImageBitCountAt = 14;

}  // namespace

bool ReadIconImage(ByteSource& source, IconImage* image, const DecodeLimits& limits,
                   IconEntryChoice choice) {
  // Entry offsets count from the directory's start, not from the source's start.
  const std::uint64_t start = source.Position();
  std::uint8_t dir[kDirectoryBytes];
  if (!source.ReadExact(dir, sizeof dir)) return false;
  const std::uint16_t type = Le16(dir + 2), count = Le16(dir + 4);
  if (Le16(dir) != 0 || (type != 1 && type != 2) || count == 0) return false;

  std::uint8_t entry[kEntryBytes];
  for (std::uint16_t i = 0; i < count; ++i) {
    if (!source.ReadExact(entry, sizeof entry)) return false;
    if (choice == IconEntryChoice::kFirst) break;
    // A 32-pixel-wide entry with 16 or more in its colour byte ends the scan; when none matches,
    // the last entry read is used.
    if (entry[kEntryColoursAt] >= 16 && entry[kEntryWidthAt] == 32) break;
  }
  const std::uint32_t size = Le32(entry + kEntrySizeAt);
  const std::uint64_t offset = start + Le32(entry + kEntryOffsetAt);
  // Rejects images too short for the header fields read below, or ones that reach past the
  // source's end.
  if (size < kImageMinBytes || offset > source.Size() || size > source.Size() - offset) {
    return false;
  }
  PixelBlock bytes = AllocateBlock(size, limits);
  if (bytes == nullptr || !source.Seek(offset) || !source.ReadExact(bytes.get(), size)) {
    return false;
  }
  image->kind = type == 1 ? kPictureIcon : kPictureCursor;
  image->width = static_cast<std::int32_t>(Le32(bytes.get() + kImageWidthAt));
  // The header's height covers both the colour and the mask bitmaps, hence the halving: 64 gives
  // 32.
  image->height = static_cast<std::int32_t>(Le32(bytes.get() + kImageHeightAt)) / 2;
  image->bit_count = Le16(bytes.get() + kImageBitCountAt);
  image->hot_x = Le16(entry + kEntryHotXAt);
  image->hot_y = Le16(entry + kEntryHotYAt);
  image->bytes = std::move(bytes);
  image->size = size;
  return true;
}

}  // namespace nx
