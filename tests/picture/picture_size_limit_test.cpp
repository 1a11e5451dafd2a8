// Pictures wider or taller than any bitmap GDI can make: refused by the decoders before they
// allocate, and by PrepareRender before it copies a byte. The widths are chosen where 32-bit
// size arithmetic breaks, so the same cases guard the 32-bit build (where a 24-bit row of more
// than 178,956,970 pixels wraps size_t) and the 64-bit one (which enforces the same bound).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/picture/render.h"
#include "tests/picture/picture_test_support.h"

namespace nxtest {
namespace {

// The first width GDI refuses, and the first whose 24-bit row size wraps 32 bits:
// 178,956,971 x 24 = 2^32 + 8, so the padded row would come out as 4 bytes.
constexpr std::int32_t kFirstRefusedSide = 0x8000000;
constexpr std::int32_t kFirstWrappingWidth = 178956971;

// A one-row 1-bit BMP, all pixels index 0: about 22 MB for the wrapping width.
Bytes WideOneBitBmp(std::int32_t width) {
  const std::uint32_t row = ((static_cast<std::uint32_t>(width) + 31) / 32) * 4;
  const std::uint32_t offset = 14 + 40 + 2 * 4;
  Bytes bytes(offset + row, 0);
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put32(2, static_cast<std::uint32_t>(bytes.size()));
  put32(10, offset);
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(width));
  put32(22, 1);
  bytes[26] = 1;  // planes
  bytes[28] = 1;  // bits per pixel
  // Palette: black, white.
  bytes[58] = bytes[59] = bytes[60] = 0xFF;
  return bytes;
}

TEST(PictureSizeLimit, ABmpWiderThanAnyBitmapIsNotDecoded) {
  for (std::int32_t width : {kFirstRefusedSide, kFirstWrappingWidth}) {
    SCOPED_TRACE(width);
    const Bytes bytes = WideOneBitBmp(width);
    PicturePtr picture = Decode(bytes);
    EXPECT_EQ(picture, nullptr) << "a " << width << " x 1 picture that could never be drawn";
  }
}

// A pixel block that cannot be read: reserved address space without memory behind it, as
// large as the record says. A render that copied from it would fault.
class UnreadableBlock {
 public:
  explicit UnreadableBlock(std::size_t size)
      : data_(static_cast<std::uint8_t*>(VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS))) {
  }
  ~UnreadableBlock() {
    if (data_) VirtualFree(data_, 0, MEM_RELEASE);
  }
  UnreadableBlock(const UnreadableBlock&) = delete;
  UnreadableBlock& operator=(const UnreadableBlock&) = delete;
  std::uint8_t* get() const { return data_; }

 private:
  std::uint8_t* data_;
};

TEST(PictureSizeLimit, PrepareRenderRefusesAPictureNoBitmapCanHoldWithoutReadingIt) {
  struct Case {
    nx::PictureKind kind;
    std::int32_t width, height;
    std::int32_t bytes_per_pixel;
  };
  const Case cases[] = {
      {nx::kPictureBmp, kFirstWrappingWidth, 1, 3},
      {nx::kPictureJpeg, kFirstRefusedSide, 1, 3},
      {nx::kPictureBmp, 1, kFirstRefusedSide, 3},
      {nx::kPicturePng, kFirstRefusedSide, 1, 4},
  };
  UnreadableBlock block(std::size_t{kFirstRefusedSide} * 4);
  ASSERT_NE(block.get(), nullptr);
  Canvas canvas(4, 4, RGB(1, 2, 3));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", " << c.width << " x " << c.height);
    // The record as the decoder would hand it over, its size field included.
    nx::DecodedPicture picture{};
    picture.kind = c.kind;
    picture.width = c.width;
    picture.height = c.height;
    picture.pixels = block.get();
    picture.size = c.width * c.height * c.bytes_per_pixel;
    nx::PictureRender render;
    EXPECT_EQ(nx::PrepareRender(canvas.dc(), &picture, &render, 0), 0);
    EXPECT_EQ(render.bitmap, nullptr);
    nx::ReleaseRender(&render);
  }
}

}  // namespace
}  // namespace nxtest
