// BMP decoding: every accepted bit count to packed B,G,R rows in stored order, and the
// variants that are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/picture/picture_test_support.h"

namespace nxtest {
namespace {

using Rows = std::vector<std::vector<std::uint32_t>>;

// A decode case: the file description WriteBmp turns into bytes, and the decoded picture's memory
// rows, one packed 0x00RRGGBB value per pixel.
struct BmpCase {
  const char* name;
  BmpDesc desc;
  Rows expected;  // memory rows of the decoded picture, 0x00RRGGBB
};

constexpr std::uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF;

// Sixteen distinct entries, so a wrong index in the 4-bit case shows as a wrong colour: entry i is
// (16i, 255 - 16i, 3i), e.g. entry 15 is (240, 15, 45).
std::vector<Rgb> SixteenColours() {
  std::vector<Rgb> p;
  for (int i = 0; i < 16; ++i) {
    p.push_back(Rgb{static_cast<std::uint8_t>(i * 16), static_cast<std::uint8_t>(255 - i * 16),
                    static_cast<std::uint8_t>(i * 3)});
  }
  return p;
}
// Packs a palette entry like the expected rows, red highest: (240, 15, 45) becomes 0xF00F2D.
std::uint32_t Colour(const Rgb& c) {
  return (c.r << 16) | (c.g << 8) | c.b;
}

// The height goes into height_field as given, so a negative value describes a top-down file; the
// rows are the stored rows in file order.
BmpDesc Desc(int width, int height, int bits, std::vector<Rgb> palette, Rows rows,
             std::uint32_t colours_used = 0) {
  BmpDesc s;
  s.width = width;
  s.height_field = height;
  s.bit_count = static_cast<std::uint16_t>(bits);
  s.palette = std::move(palette);
  s.rows = std::move(rows);
  s.colours_used = colours_used;
  return s;
}

// Two stored rows of three pixels, used by the 24-bit, 32-bit and top-down cases and by the
// refused variants; a 24-bit row is 9 bytes, padded to 12.
const Rows kTrueColourRows{{0x112233, 0x445566, 0x778899}, {0xAABBCC, 0xDDEEFF, 0x010203}};

std::vector<BmpCase> Cases() {
  const std::vector<Rgb> p16 = SixteenColours();
  const std::vector<Rgb> six{{255, 0, 0}, {0, 255, 0}, {0, 0, 255},
                             {1, 2, 3},   {9, 8, 7},   {4, 5, 6}};
  // For example, in EightBitWithColoursUsed index 5 takes six[5] = (4, 5, 6), giving 0x040506, and
  // index 0 takes pure red, 0xFF0000.
  return {
      {"OneBit",
       Desc(3, 2, 1, {{0, 0, 0}, {255, 255, 255}}, {{1, 0, 1}, {0, 1, 1}}),
       {{kWhite, kBlack, kWhite}, {kBlack, kWhite, kWhite}}},
      // 9 pixels: the row spans two bytes, and the second byte's low bits are padding.
      {"OneBitAcrossBytes",
       Desc(9, 1, 1, {{0, 0, 0}, {255, 255, 255}}, {{1, 0, 0, 0, 0, 0, 0, 1, 1}}),
       {{kWhite, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kWhite, kWhite}}},
      {"FourBit",
       Desc(3, 2, 4, p16, {{15, 1, 2}, {3, 4, 5}}),
       {{Colour(p16[15]), Colour(p16[1]), Colour(p16[2])},
        {Colour(p16[3]), Colour(p16[4]), Colour(p16[5])}}},
      {"EightBitWithColoursUsed",
       Desc(3, 2, 8, six, {{5, 0, 3}, {2, 4, 1}}, 6),
       {{0x040506, 0xFF0000, 0x010203}, {0x0000FF, 0x090807, 0x00FF00}}},
      // Index 7 lies beyond a 2-entry table: black, never memory past the table.
      {"EightBitIndexPastTheTable",
       Desc(2, 1, 8, {{10, 20, 30}, {40, 50, 60}}, {{1, 7}}, 2),
       {{0x28323C, kBlack}}},
      {"TwentyFourBit", Desc(3, 2, 24, {}, kTrueColourRows), kTrueColourRows},
      {"ThirtyTwoBit", Desc(3, 2, 32, {}, kTrueColourRows), kTrueColourRows},
      // A top-down file: the stored order is kept, so its top row becomes the bottom row and
      // the picture shows upside down.
      {"NegativeHeightKeepsStoredOrder", Desc(3, -2, 24, {}, kTrueColourRows), kTrueColourRows},
  };
}

class BmpDecodeTest : public testing::TestWithParam<BmpCase> {};

TEST_P(BmpDecodeTest, RowsComeOutInStoredOrderAsBgr) {
  const BmpCase& c = GetParam();
  PicturePtr picture = Decode(WriteBmp(c.desc));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->kind, nx::kPictureBmp);
  const int height = static_cast<int>(c.expected.size());
  const int width = static_cast<int>(c.expected[0].size());
  EXPECT_EQ(picture->width, width);
  EXPECT_EQ(picture->height, height);
  // Three bytes per pixel with no row padding for every bit count, 32-bit included: a 3 x 2
  // picture is 18 bytes.
  EXPECT_EQ(picture->size, width * height * 3);
  // A BMP gives no icon handle.
  EXPECT_EQ(picture->icon, nullptr);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      EXPECT_EQ(PackedPixel(*picture, y, x), c.expected[y][x]) << "row " << y << " x " << x;
    }
  }
}

// Each case runs under its own name, so a failure names the bit count or variant.
INSTANTIATE_TEST_SUITE_P(Table, BmpDecodeTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<BmpCase>& info) {
                           return std::string(info.param.name);
                         });

// A byte image that Decode must refuse.
struct RefusedCase {
  const char* name;
  Bytes bytes;
};

// Writes a little-endian 32-bit field at byte offset `at`, lowest byte first, into a copy of the
// bytes.
Bytes WithField32(Bytes bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  return bytes;
}

// In the BMP layout, offset 10 holds the pixel data offset and 18 and 22 the width and height;
// 100000 x 100000 at three bytes a pixel would be 30 billion bytes.
std::vector<RefusedCase> RefusedCases() {
  const Bytes good = WriteBmp(Desc(3, 2, 24, {}, kTrueColourRows));
  BmpDesc sixteen = Desc(2, 1, 16, {}, {});
  BmpDesc rle = Desc(3, 2, 8, {{1, 2, 3}}, {{0, 0, 0}, {0, 0, 0}}, 1);
  // Compression 1 is 8-bit run-length encoding and 3 is bit fields in the BMP format; the table
  // expects both to be refused.
  rle.compression = 1;
  BmpDesc bitfields = Desc(3, 2, 32, {}, kTrueColourRows);
  bitfields.compression = 3;
  return {
      {"SixteenBit", WriteBmp(sixteen)},
      {"RunLengthEncoded", WriteBmp(rle)},
      {"BitFields", WriteBmp(bitfields)},
      {"HeaderCutShort", Bytes(good.begin(), good.begin() + 50)},
      {"PixelsCutShort", Bytes(good.begin(), good.end() - 8)},
      // The pixel offset lies inside the headers already read.
      {"PixelOffsetBehindTheHeader", WithField32(good, 10, 20)},
      {"PixelOffsetPastTheEnd", WithField32(good, 10, 5000)},
      {"HugeDimensions", WithField32(WithField32(good, 18, 100000), 22, 100000)},
  };
}

class BmpRefusedTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(BmpRefusedTest, YieldsNoPicture) {
  EXPECT_EQ(Decode(GetParam().bytes), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, BmpRefusedTest, testing::ValuesIn(RefusedCases()),
                         [](const testing::TestParamInfo<RefusedCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(BmpDecode, MissingPaddingAfterTheLastRowIsAccepted) {
  Bytes bytes = WriteBmp(Desc(3, 2, 24, {}, kTrueColourRows));
  // A 9-byte row is padded to 12, so cutting 3 bytes keeps every pixel byte and drops only padding
  // the decoder must not demand.
  bytes.resize(bytes.size() - 3);  // the 3 padding bytes of the last row
  PicturePtr picture = Decode(bytes);
  ASSERT_NE(picture, nullptr);
  // The last pixel of the last stored row, whose bytes end right before the cut.
  EXPECT_EQ(PackedPixel(*picture, 1, 2), 0x010203u);
}

}  // namespace
}  // namespace nxtest
