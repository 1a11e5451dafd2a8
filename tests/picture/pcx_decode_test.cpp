// PCX: 8-bit pictures as DIB blocks (with and without the trailing palette), 1-bit pictures as
// monochrome rows, and the headers that are refused.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/picture/picture_test_support.h"

namespace nxtest {
namespace {

const std::vector<std::uint8_t> kIndices{7,         0xC5, 7,
                                         /**/ 0xC0, 2,    2};  // 3 x 2, with run-like values

TEST(PcxDecode, EightBitWithPaletteBecomesADibBlock) {
  std::vector<Rgb> palette(256, Rgb{0, 0, 0});
  palette[7] = {10, 20, 30};
  palette[0xC5] = {200, 100, 50};
  PicturePtr picture = Decode(WritePcx8(3, 2, kIndices, palette));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->kind, nx::kPicturePcx8);
  EXPECT_EQ(picture->width, 3);
  EXPECT_EQ(picture->height, 2);
  // Bytes per line 4 (even), stride 4.
  EXPECT_EQ(picture->size, 1064 + 4 * 2);
  const auto& h = *reinterpret_cast<const nx::DibHeader*>(picture->pixels);
  EXPECT_EQ(h.size, 40u);
  EXPECT_EQ(h.width, 3);
  EXPECT_EQ(h.height, -2);
  EXPECT_EQ(h.planes, 1);
  EXPECT_EQ(h.bit_count, 8);
  EXPECT_EQ(h.compression, 0u);
  const std::uint8_t* table = picture->pixels + 40;
  EXPECT_EQ(std::memcmp(table + 7 * 4, "\x1E\x14\x0A\x00", 4), 0);
  EXPECT_EQ(std::memcmp(table + 0xC5 * 4, "\x32\x64\xC8\x00", 4), 0);
  const std::uint8_t rows[8] = {7, 0xC5, 7, 0, 0xC0, 2, 2, 0};
  EXPECT_EQ(std::memcmp(picture->pixels + 1064, rows, 8), 0);
}

TEST(PcxDecode, EightBitWithoutPaletteKeepsAZeroTable) {
  PicturePtr picture = Decode(WritePcx8(3, 2, kIndices, {}));
  ASSERT_NE(picture, nullptr);
  const std::vector<std::uint8_t> zeroes(1024, 0);
  EXPECT_EQ(std::memcmp(picture->pixels + 40, zeroes.data(), 1024), 0);
  EXPECT_EQ(picture->pixels[1064 + 4], 0xC0);
}

TEST(PcxDecode, OneBitBecomesEvenPaddedMonochromeRows) {
  // 10 x 2: two bytes of bits per row, already even.
  std::vector<std::uint8_t> bits(20, 0);
  bits[0] = bits[9] = bits[10 + 8] = 1;
  PicturePtr picture = Decode(WritePcx1(10, 2, bits));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->kind, nx::kPicturePcx1);
  EXPECT_EQ(picture->width, 10);
  EXPECT_EQ(picture->size, 4);
  const std::uint8_t rows[4] = {0x80, 0x40, 0x00, 0x80};
  EXPECT_EQ(std::memcmp(picture->pixels, rows, 4), 0);
}

TEST(PcxDecode, OneBitRowsArePaddedToAnEvenByteCount) {
  // 17 pixels: 3 bytes of bits, stored in rows of 4.
  std::vector<std::uint8_t> bits(17 * 2, 1);
  PicturePtr picture = Decode(WritePcx1(17, 2, bits));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->size, 8);
  EXPECT_EQ(picture->pixels[4], 0xFF);
  EXPECT_EQ(picture->pixels[6], 0x80);
}

struct RefusedPcx {
  const char* name;
  Bytes bytes;
};

Bytes Patched(Bytes b, std::size_t at, std::uint8_t value) {
  b[at] = value;
  return b;
}

std::vector<RefusedPcx> RefusedPcxFiles() {
  const Bytes good = WritePcx8(3, 2, kIndices, {});
  Bytes cut = good;
  cut.resize(128);
  // 5 pixels need DIB rows of 8 bytes; lines of 2 bytes give rows of 4.
  Bytes short_lines = Patched(WritePcx8(5, 1, {1, 2, 3, 4, 5}, {}), 66, 2);
  Bytes pixels_cut = good;
  pixels_cut.resize(good.size() - 2);
  return {
      {"OnlyAHeader", cut},
      {"Version6", Patched(good, 1, 6)},
      {"NotRunLength", Patched(good, 2, 0)},
      {"FourBits", Patched(good, 3, 4)},
      {"XmaxBeforeXmin", Patched(good, 4, 9)},
      {"NoPlanes", Patched(good, 65, 0)},
      {"LinesShorterThanTheWidth", short_lines},
      {"PixelsCutShort", pixels_cut},
  };
}

class PcxRefusedTest : public testing::TestWithParam<RefusedPcx> {};

TEST_P(PcxRefusedTest, YieldsNoPicture) {
  // Through the decoder, not detection: detection would already turn some away.
  const Bytes& b = GetParam().bytes;
  nx::MemorySource source(b.data(), b.size());
  nx::DecodedPicture* picture = nx::DecodeRasterPicture(source, nx::kPicturePcx8);
  EXPECT_EQ(picture, nullptr);
  nx::FreePicture(picture);
}

INSTANTIATE_TEST_SUITE_P(Table, PcxRefusedTest, testing::ValuesIn(RefusedPcxFiles()),
                         [](const testing::TestParamInfo<RefusedPcx>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace nxtest
