// GIF: the still picture's DIB block, colour tables, interlacing, transparency, the LZW
// decoder on real and damaged data, and the block walk the animation steps through.
#include "runtime/picture/gif_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "runtime/picture/gif_lzw.h"
#include "tests/picture/picture_test_support.h"

namespace nxtest {
namespace {

const std::vector<Rgb> kGlobal{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

GifFrameDesc Frame(int width, int height, std::vector<std::uint8_t> indices) {
  GifFrameDesc f;
  f.width = width;
  f.height = height;
  f.indices = std::move(indices);
  return f;
}

const nx::DibHeader& HeaderOf(const std::uint8_t* block) {
  return *reinterpret_cast<const nx::DibHeader*>(block);
}
const std::uint8_t* RowOf(const std::uint8_t* block, int width, int y) {
  return block + nx::kDibPixelOffset + nx::DibStride8(width) * y;
}

TEST(GifDecode, StillPictureIsTheFirstFrameAsADibBlock) {
  GifDesc desc;
  desc.width = 7;  // the logical screen is larger than the frame
  desc.height = 4;
  desc.global_table = kGlobal;
  desc.frames = {Frame(5, 3, {0, 1, 2, 3, 0, /**/ 1, 1, 1, 1, 1, /**/ 3, 2, 1, 0, 3})};
  desc.frames.push_back(Frame(5, 3, std::vector<std::uint8_t>(15, 2)));
  PicturePtr picture = Decode(WriteGif(desc));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->kind, nx::kPictureGif);
  EXPECT_EQ(picture->width, 7);
  EXPECT_EQ(picture->height, 4);
  // Header, 3 rows of stride 8, and the LZW string table.
  EXPECT_EQ(picture->size, 1064 + 8 * 3 + 24576);

  const nx::DibHeader& h = HeaderOf(picture->pixels);
  EXPECT_EQ(h.size, 40u);
  EXPECT_EQ(h.width, 5);
  EXPECT_EQ(h.height, -3);
  EXPECT_EQ(h.planes, 1);
  EXPECT_EQ(h.bit_count, 8);
  EXPECT_EQ(h.compression, 0u);
  EXPECT_EQ(h.colours_used, 256u);
  EXPECT_EQ(h.colours_important, 256u);

  const std::uint8_t* table = picture->pixels + 40;
  const std::uint8_t expected_table[16] = {0,   0, 255, 0, 0,   255, 0,   0,
                                           255, 0, 0,   0, 255, 255, 255, 0};
  EXPECT_EQ(std::memcmp(table, expected_table, 16), 0);
  EXPECT_EQ(table[4 * 4], 0);  // entries past the file's table stay zero

  const std::uint8_t rows[3][8] = {
      {0, 1, 2, 3, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 0, 0, 0}, {3, 2, 1, 0, 3, 0, 0, 0}};
  for (int y = 0; y < 3; ++y) {
    EXPECT_EQ(std::memcmp(RowOf(picture->pixels, 5, y), rows[y], 8), 0) << "row " << y;
  }
}

TEST(GifDecode, LocalTableReplacesTheGlobalOne) {
  GifDesc desc;
  desc.width = desc.height = 2;
  desc.global_table = kGlobal;
  GifFrameDesc f = Frame(2, 2, {0, 1, 1, 0});
  f.local_table = {{10, 20, 30}, {40, 50, 60}};
  desc.frames = {f};
  PicturePtr picture = Decode(WriteGif(desc));
  ASSERT_NE(picture, nullptr);
  const std::uint8_t expected[8] = {30, 20, 10, 0, 60, 50, 40, 0};
  EXPECT_EQ(std::memcmp(picture->pixels + 40, expected, 8), 0);
}

TEST(GifDecode, InterlacedRowsLandInNaturalOrder) {
  GifDesc desc;
  desc.width = 3;
  desc.height = 11;
  desc.global_table = std::vector<Rgb>(16, Rgb{1, 1, 1});
  std::vector<std::uint8_t> indices;
  for (int y = 0; y < 11; ++y) indices.insert(indices.end(), 3, static_cast<std::uint8_t>(y));
  GifFrameDesc f = Frame(3, 11, indices);
  f.interlaced = true;
  desc.frames = {f};
  PicturePtr picture = Decode(WriteGif(desc));
  ASSERT_NE(picture, nullptr);
  for (int y = 0; y < 11; ++y) {
    const std::uint8_t* row = RowOf(picture->pixels, 3, y);
    EXPECT_EQ(row[0], y);
    EXPECT_EQ(row[2], y);
  }
}

// Large enough to fill the 4096-entry string table several times (clear codes, 12-bit codes,
// strings that span rows and strings copied from earlier output), for both table sizes, rows
// with and without padding (123 and 128 wide), and interlaced order.
TEST(GifDecode, LzwRoundTripOfNoisyAndRepetitivePictures) {
  std::mt19937 random(7);
  for (const int colours : {4, 256}) {
    for (const int width : {123, 128}) {
      for (const bool interlaced : {false, true}) {
        const int height = 97;
        std::vector<std::uint8_t> indices(width * height);
        for (int i = 0; i < width * height; ++i) {
          // Stretches of noise between long runs.
          indices[i] = (i / 500) % 2 ? static_cast<std::uint8_t>(random() % colours)
                                     : static_cast<std::uint8_t>((i / 37) % colours);
        }
        GifDesc desc;
        desc.width = width;
        desc.height = height;
        desc.global_table = std::vector<Rgb>(colours, Rgb{0, 0, 0});
        GifFrameDesc frame = Frame(width, height, indices);
        frame.interlaced = interlaced;
        desc.frames = {frame};
        PicturePtr picture = Decode(WriteGif(desc));
        ASSERT_NE(picture, nullptr);
        for (int y = 0; y < height; ++y) {
          ASSERT_EQ(std::memcmp(RowOf(picture->pixels, width, y), &indices[y * width], width), 0)
              << colours << " colours, width " << width << ", interlaced " << interlaced << ", row "
              << y;
        }
      }
    }
  }
}

struct RefusedGif {
  const char* name;
  Bytes bytes;
};

Bytes Truncated(Bytes b, std::size_t size) {
  b.resize(size);
  return b;
}

std::vector<RefusedGif> RefusedGifs() {
  GifDesc desc;
  desc.width = desc.height = 2;
  desc.global_table = kGlobal;
  desc.frames = {Frame(2, 2, {0, 1, 2, 3})};
  const Bytes good = WriteGif(desc);
  // Header claiming a 256-entry global table in 30 bytes of data.
  Bytes table_past_end = Truncated(good, 30);
  table_past_end[10] = 0x87;
  // The table exactly reaches the end: no block can follow.
  Bytes table_to_end = Truncated(good, 13 + 12);
  Bytes only_trailer{'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0, 0, 0, 0x3B};
  Bytes bad_extension = only_trailer;
  bad_extension.back() = 0x21;
  bad_extension.insert(bad_extension.end(), {0x77, 0x00, 0x3B});
  Bytes bad_block = only_trailer;
  bad_block.back() = 0x99;
  Bytes code_size_zero = only_trailer;
  code_size_zero.back() = 0x2C;
  code_size_zero.insert(code_size_zero.end(),
                        {0, 0, 0, 0, 1, 0, 1, 0, 0, /*code size*/ 0, 1, 0xFF, 0});
  Bytes code_size_nine = code_size_zero;
  code_size_nine[13 + 10] = 9;
  return {
      {"TooShort", Truncated(good, 13)},
      {"NotAGif", Bytes{'G', 'I', 'F', '8', '8', 'a', 2, 0, 2, 0, 0, 0, 0, 0x3B}},
      {"GlobalTablePastTheEnd", table_past_end},
      {"GlobalTableToTheEnd", table_to_end},
      {"NoImageAtAll", only_trailer},
      {"UnknownExtension", bad_extension},
      {"UnknownBlock", bad_block},
      {"DescriptorCutShort", Truncated(good, 13 + 12 + 5)},
      {"CodeSizeZero", code_size_zero},
      {"CodeSizeNine", code_size_nine},
  };
}

class GifRefusedTest : public testing::TestWithParam<RefusedGif> {};

TEST_P(GifRefusedTest, YieldsNoPicture) {
  EXPECT_EQ(Decode(GetParam().bytes), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, GifRefusedTest, testing::ValuesIn(RefusedGifs()),
                         [](const testing::TestParamInfo<RefusedGif>& info) {
                           return std::string(info.param.name);
                         });

// Hand-made image data: code size 2 (clear 4, end 5), codes 3-bit wide.
Bytes PackCodes3(const std::vector<unsigned>& codes) {
  Bytes data;
  std::uint32_t bits = 0;
  unsigned count = 0;
  for (unsigned c : codes) {
    bits |= c << count;
    count += 3;
    while (count >= 8) {
      data.push_back(static_cast<std::uint8_t>(bits));
      bits >>= 8;
      count -= 8;
    }
  }
  if (count) data.push_back(static_cast<std::uint8_t>(bits));
  Bytes out(2 + data.size());
  out[0] = 2;  // code size
  out[1] = static_cast<std::uint8_t>(data.size());
  std::copy(data.begin(), data.end(), out.begin() + 2);
  out.push_back(0);
  return out;
}

TEST(GifLzw, DamagedCodeEndsTheFrameAndKeepsWhatWasDecoded) {
  // clear, 1, then 7: after a single index the next free code is 6, so 7 is undefined.
  const Bytes data = PackCodes3({4, 1, 7, 2, 2, 5});
  std::vector<std::uint8_t> pixels(8, 0xAA);
  std::vector<nx::LzwEntry> table(nx::kLzwTableEntries);
  std::size_t cursor = 0;
  ASSERT_TRUE(nx::DecodeLzwImage(data.data(), data.size(), &cursor,
                                 nx::LzwTarget{pixels.data(), 8, 1, 8, false}, table.data()));
  EXPECT_EQ(pixels[0], 1);
  EXPECT_EQ(pixels[1], 0xAA);      // nothing written after the damage
  EXPECT_EQ(cursor, data.size());  // the rest of the image data is skipped
}

TEST(GifLzw, KwKwKCodeRepeatsThePreviousStringsFirstIndex) {
  // clear, 3, 6 (the code being defined: "3 3"), end.
  const Bytes data = PackCodes3({4, 3, 6, 5});
  std::vector<std::uint8_t> pixels(3, 0);
  std::vector<nx::LzwEntry> table(nx::kLzwTableEntries);
  std::size_t cursor = 0;
  ASSERT_TRUE(nx::DecodeLzwImage(data.data(), data.size(), &cursor,
                                 nx::LzwTarget{pixels.data(), 3, 1, 4, false}, table.data()));
  EXPECT_EQ(pixels, (std::vector<std::uint8_t>{3, 3, 3}));
}

TEST(GifLzw, DataEndingEarlyIsPaddedWithOnesNotOverrun) {
  // The sub-block claims 9 bytes but the data holds 1: codes clear and 1, then two bits of a
  // third code whose missing bit reads as 1, making 7, a code not yet defined.
  const Bytes data{2, 9, 0xCC};
  std::vector<std::uint8_t> pixels(4, 0xAA);
  std::vector<nx::LzwEntry> table(nx::kLzwTableEntries);
  std::size_t cursor = 0;
  ASSERT_TRUE(nx::DecodeLzwImage(data.data(), data.size(), &cursor,
                                 nx::LzwTarget{pixels.data(), 4, 1, 4, false}, table.data()));
  EXPECT_EQ(pixels, (std::vector<std::uint8_t>{1, 0xAA, 0xAA, 0xAA}));
  EXPECT_EQ(cursor, data.size());
}

GifDesc Animation() {
  GifDesc desc;
  desc.width = 4;
  desc.height = 2;
  desc.global_table = kGlobal;
  desc.comment = true;
  desc.loop_extension = true;
  GifFrameDesc a = Frame(4, 2, std::vector<std::uint8_t>(8, 0));
  a.control = true;
  a.disposal = 2;  // restore to background
  a.delay = 7;
  GifFrameDesc b = Frame(2, 1, {1, 2});
  b.left = 2;
  b.top = 1;
  b.control = true;
  b.disposal = 3;  // restore to previous
  b.transparent_index = 2;
  GifFrameDesc c = Frame(1, 1, {3});
  c.control = true;
  c.delay = 0;
  desc.frames = {a, b, c};
  return desc;
}

TEST(GifStream, StepsThroughFramesWithTheirControlValuesAndLoops) {
  const Bytes bytes = WriteGif(Animation());
  nx::MemorySource source(bytes.data(), bytes.size());
  nx::GifStream stream;
  ASSERT_TRUE(stream.Open(source));
  EXPECT_EQ(stream.Width(), 4);
  EXPECT_EQ(stream.GlobalColourCount(), 4u);

  nx::GifFrame frame;
  ASSERT_TRUE(stream.NextFrame(&frame));
  EXPECT_EQ(frame.width, 4);
  EXPECT_EQ(frame.control.disposal, nx::kGifDisposeToBackground);
  EXPECT_EQ(frame.control.delay, 7);
  EXPECT_FALSE(frame.control.transparent);
  EXPECT_TRUE(stream.ImageAhead());

  ASSERT_TRUE(stream.NextFrame(&frame));
  EXPECT_EQ(frame.left, 2);
  EXPECT_EQ(frame.top, 1);
  EXPECT_EQ(frame.width, 2);
  EXPECT_EQ(frame.height, 1);
  EXPECT_EQ(frame.control.disposal, nx::kGifDisposeToPrevious);
  EXPECT_TRUE(frame.control.transparent);
  EXPECT_EQ(frame.control.transparent_index, 2);
  EXPECT_EQ(frame.transparent_colour, 0x00FF0000u);  // table entry 2, blue, as a COLORREF
  EXPECT_EQ(frame.block_size, 1064u + 4 + 24576);
  EXPECT_EQ(RowOf(frame.block.get(), 2, 0)[1], 2);

  ASSERT_TRUE(stream.NextFrame(&frame));
  EXPECT_EQ(frame.control.delay, 0);
  EXPECT_FALSE(stream.ImageAhead());  // only the trailer is left

  // The trailer rewinds the walk: the fourth step is the first frame again.
  ASSERT_TRUE(stream.NextFrame(&frame));
  EXPECT_EQ(frame.width, 4);
  EXPECT_EQ(frame.control.delay, 7);
}

TEST(GifStream, SingleFrameDataHasNoImageAhead) {
  GifDesc desc;
  desc.width = desc.height = 1;
  desc.global_table = kGlobal;
  desc.frames = {Frame(1, 1, {1})};
  const Bytes bytes = WriteGif(desc);
  nx::MemorySource source(bytes.data(), bytes.size());
  nx::GifStream stream;
  ASSERT_TRUE(stream.Open(source));
  nx::GifFrame frame;
  ASSERT_TRUE(stream.NextFrame(&frame));
  EXPECT_FALSE(stream.ImageAhead());
}

TEST(GifStream, DataWithoutImagesEndsTheStepInsteadOfLoopingForever) {
  const Bytes bytes{'G', 'I', 'F', '8',  '9',  'a',  1,   0,    1,   0,
                    0,   0,   0,   0x21, 0xFE, 0x01, 'x', 0x00, 0x3B};
  nx::MemorySource source(bytes.data(), bytes.size());
  nx::GifStream stream;
  ASSERT_TRUE(stream.Open(source));
  nx::GifFrame frame;
  EXPECT_FALSE(stream.NextFrame(&frame));
}

}  // namespace
}  // namespace nxtest
