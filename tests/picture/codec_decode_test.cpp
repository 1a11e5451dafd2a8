// PNG and JPEG through their libraries: the layouts the decoders hand on.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/picture/codec_writers.h"
#include "tests/picture/picture_test_support.h"

namespace nxtest {
namespace {

// PNG rows stay top first and R and B swap into B,G,R,A with alpha unchanged: the first pixel
// (255, 0, 0, 255) becomes 0, 0, 255, 255, and 2 x 2 x 4 gives 16 bytes.
TEST(PngDecode, GivesBgraRowsTopRowFirst) {
  const std::vector<std::uint8_t> rgba{255, 0, 0,   255, /**/ 0,  255, 0,  128,
                                       0,   0, 255, 0,   /**/ 10, 20,  30, 40};
  PicturePtr picture = Decode(EncodePng(2, 2, rgba));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->kind, nx::kPicturePng);
  EXPECT_EQ(picture->width, 2);
  EXPECT_EQ(picture->height, 2);
  EXPECT_EQ(picture->size, 16);
  const std::uint8_t bgra[16] = {0,   0, 255, 255, /**/ 0,  255, 0,  128,
                                 255, 0, 0,   0,   /**/ 30, 20,  10, 40};
  EXPECT_EQ(std::memcmp(picture->pixels, bgra, 16), 0);
}

TEST(PngDecode, DamagedDataFails) {
  Bytes png = EncodePng(2, 1, {1, 2, 3, 4, 5, 6, 7, 8});
  // Seven bytes do not even hold the eight-byte PNG signature.
  EXPECT_EQ(Decode(Bytes(png.begin(), png.begin() + 7)), nullptr);
  EXPECT_EQ(Decode(Bytes(png.begin(), png.end() - 20)), nullptr);  // image data cut short
  Bytes bad_type = png;
  // Byte 25 is IHDR's colour type: 8 signature bytes, 8 of chunk length and type, then width 4,
  // height 4 and bit depth 1.
  bad_type[25] = 7;  // IHDR colour type 7 does not exist
  EXPECT_EQ(Decode(bad_type), nullptr);
}

// 16 x 16: top half one colour, bottom half another, so the row order shows.
std::vector<std::uint8_t> TwoHalves(int components, const std::uint8_t* top,
                                    const std::uint8_t* bottom) {
  // Row-major, top row first, each pixel `components` bytes copied from `top` for rows 0 to 7 and
  // from `bottom` after.
  std::vector<std::uint8_t> samples;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const std::uint8_t* c = y < 8 ? top : bottom;
      samples.insert(samples.end(), c, c + components);
    }
  }
  return samples;
}

// Compares packed 0x00RRGGBB values by rebuilding COLORREFs for ColourDistance; JPEG is lossy, so
// the tests allow a small distance.
int Distance(std::uint32_t a, std::uint32_t b) {
  return ColourDistance(RGB(a >> 16, (a >> 8) & 0xFF, a & 0xFF),
                        RGB(b >> 16, (b >> 8) & 0xFF, b & 0xFF));
}

TEST(JpegDecode, ColourComesOutAsBgrBottomRowFirst) {
  const std::uint8_t red[3] = {220, 30, 40}, blue[3] = {20, 40, 210};
  PicturePtr picture = Decode(EncodeJpeg(16, 16, 3, TwoHalves(3, red, blue)));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->kind, nx::kPictureJpeg);
  EXPECT_EQ(picture->width, 16);
  EXPECT_EQ(picture->height, 16);
  EXPECT_EQ(picture->size, 16 * 16 * 3);
  // Memory row 0 is the picture's bottom row.
  EXPECT_LE(Distance(PackedPixel(*picture, 0, 3), 0x1428D2), 6);
  EXPECT_LE(Distance(PackedPixel(*picture, 15, 12), 0xDC1E28), 6);
}

TEST(JpegDecode, GreyIsRepeatedIntoAllThreeChannels) {
  const std::uint8_t dark = 50, light = 200;
  PicturePtr picture = Decode(EncodeJpeg(16, 16, 1, TwoHalves(1, &dark, &light)));
  ASSERT_NE(picture, nullptr);
  // Offsets are (row * 16 + column) * 3: memory row 0 is the bottom, light half, row 15 the top,
  // dark half.
  const std::uint8_t* bottom = picture->pixels + (0 * 16 + 5) * 3;
  const std::uint8_t* top = picture->pixels + (15 * 16 + 5) * 3;
  EXPECT_NEAR(bottom[0], light, 3);
  EXPECT_EQ(bottom[0], bottom[1]);
  EXPECT_EQ(bottom[1], bottom[2]);
  EXPECT_NEAR(top[2], dark, 3);
  EXPECT_EQ(top[0], top[2]);
}

TEST(JpegDecode, LibraryErrorsYieldNoPicture) {
  const std::uint8_t grey = 128;
  Bytes jpeg = EncodeJpeg(16, 16, 1, TwoHalves(1, &grey, &grey));
  EXPECT_EQ(Decode(Bytes(jpeg.begin(), jpeg.begin() + 20)), nullptr);  // header cut short
  // A start-of-image marker followed by bytes that form no valid segment; the library's error must
  // come back as a null picture.
  EXPECT_EQ(Decode(Bytes{0xFF, 0xD8, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55}), nullptr);
}

}  // namespace
}  // namespace nxtest
