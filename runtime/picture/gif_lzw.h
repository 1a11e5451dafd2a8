// GIF image data: LZW codes packed in length-prefixed sub-blocks, decoded into 8-bit rows.
#pragma once

#include <cstddef>
#include <cstdint>

namespace nx {

// One entry of the LZW string table. Six bytes, 4096 of them after a frame's pixel rows.
struct LzwEntry {
  std::uint16_t prefix;  // code of the string without its last index
  std::uint16_t length;  // indices in the string
  std::uint8_t suffix;   // its last index
  std::uint8_t first;    // its first index
};
static_assert(sizeof(LzwEntry) == 6);
inline constexpr std::size_t kLzwTableEntries = 4096;
inline constexpr std::size_t kLzwTableBytes = kLzwTableEntries * sizeof(LzwEntry);  // 24,576

// Where decoded indices go: `height` rows of `width` pixels, `stride` bytes apart.
struct LzwTarget {
  std::uint8_t* pixels;
  std::uint32_t width;
  std::uint32_t height;
  std::size_t stride;
  bool interlaced;  // rows in the four passes 0, 4, 2, 1 (steps 8, 8, 4, 2)
};

// Image data starting at data[*cursor]: the minimum code size byte, then the sub-blocks.
// Decodes until the end code, the last pixel, or a code the table cannot yet hold (the rest of
// the frame then keeps its zeroes). Reading past the data yields 0xFF bytes. On return
// *cursor lies after the image data's terminating empty sub-block (or at the end of the data).
// False only when the code size byte is missing or outside 1 to 8.
bool DecodeLzwImage(const std::uint8_t* data, std::size_t size, std::size_t* cursor,
                    const LzwTarget& target, LzwEntry* table);

}  // namespace nx
