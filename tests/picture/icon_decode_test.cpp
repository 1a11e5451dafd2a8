// Icons and cursors: which directory entry is chosen, and the handle made from it.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/picture/draw.h"
#include "tests/picture/picture_test_support.h"

namespace nxtest {
namespace {

IconEntryDesc Entry(int size, std::uint8_t colours, Rgb colour) {
  IconEntryDesc e;
  e.width = e.height = size;
  e.colour_count = colours;
  e.colour = colour;
  return e;
}

// The colour the icon draws at its centre, which tells the entries apart.
COLORREF CentreColour(const nx::DecodedPicture& picture) {
  Canvas canvas(64, 64, RGB(1, 2, 3));
  nx::DrawPicture(&picture, canvas.dc(), 0, 0, -1, -1, 0);
  return canvas.At(picture.width / 2, picture.height / 2);
}

struct EntryCase {
  const char* name;
  std::vector<IconEntryDesc> entries;
  int chosen_size;
  COLORREF chosen_colour;
};

class IconEntryTest : public testing::TestWithParam<EntryCase> {};

TEST_P(IconEntryTest, ChoosesTheEntryByTheDirectoryRule) {
  const EntryCase& c = GetParam();
  PicturePtr picture = Decode(WriteIconFile(1, c.entries));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->kind, nx::kPictureIcon);
  EXPECT_NE(picture->icon, nullptr);
  EXPECT_EQ(picture->pixels, nullptr);
  EXPECT_EQ(picture->size, 0);
  EXPECT_EQ(picture->width, c.chosen_size);
  EXPECT_EQ(picture->height, c.chosen_size);
  EXPECT_EQ(CentreColour(*picture), c.chosen_colour);
}

INSTANTIATE_TEST_SUITE_P(
    Table, IconEntryTest,
    testing::Values(
        // 256-colour and true-colour entries have colour count 0: none matches, the last wins.
        EntryCase{"AllDeepColourUsesTheLast",
                  {Entry(16, 0, {255, 0, 0}), Entry(32, 0, {0, 255, 0}), Entry(48, 0, {0, 0, 255})},
                  48,
                  RGB(0, 0, 255)},
        EntryCase{
            "First32PixelEntryWithSixteenColours",
            {Entry(16, 16, {255, 0, 0}), Entry(32, 16, {0, 255, 0}), Entry(48, 0, {0, 0, 255})},
            32,
            RGB(0, 255, 0)},
        EntryCase{"FewerThanSixteenColoursDoesNotMatch",
                  {Entry(32, 2, {255, 0, 0}), Entry(24, 0, {0, 0, 255})},
                  24,
                  RGB(0, 0, 255)}),
    [](const testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

TEST(IconDecode, CursorFileIsKindFour) {
  PicturePtr picture = Decode(WriteIconFile(2, {Entry(32, 0, {9, 9, 9})}));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->kind, nx::kPictureCursor);
  EXPECT_NE(picture->icon, nullptr);
  EXPECT_EQ(picture->width, 32);
}

TEST(IconDecode, EntryReachingPastTheDataFails) {
  Bytes bytes = WriteIconFile(1, {Entry(16, 0, {1, 1, 1})});
  bytes.resize(bytes.size() - 1);
  EXPECT_EQ(Decode(bytes), nullptr);
  Bytes bad_offset = WriteIconFile(1, {Entry(16, 0, {1, 1, 1})});
  bad_offset[6 + 12] = 0xF0;  // image offset far past the end
  EXPECT_EQ(Decode(bad_offset), nullptr);
}

TEST(IconDecode, DirectoryCutShortFails) {
  Bytes bytes = WriteIconFile(1, {Entry(16, 0, {1, 1, 1}), Entry(16, 0, {1, 1, 1})});
  bytes.resize(6 + 16 + 8);  // the second entry is incomplete
  EXPECT_EQ(Decode(bytes), nullptr);
}

TEST(IconDecode, ImageTheSystemCannotReadFails) {
  Bytes bytes = WriteIconFile(1, {Entry(16, 0, {1, 1, 1})});
  // Overwrite the image's header size and bit count with nonsense.
  const std::size_t image = 6 + 16;
  for (std::size_t i = 0; i < 40; ++i) bytes[image + i] = 0xEE;
  EXPECT_EQ(Decode(bytes), nullptr);
}

}  // namespace
}  // namespace nxtest
