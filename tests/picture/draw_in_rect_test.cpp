// DrawPictureInRect: the three layouts, checked at chosen pixels of a canvas, and what each
// leaves of the caller's region.
#include "runtime/picture/draw.h"

#include <gtest/gtest.h>

#include "tests/picture/picture_test_support.h"

namespace nxtest {
namespace {

// A canvas colour no picture pixel uses, so an unpainted pixel is told apart.
constexpr COLORREF kBackground = RGB(0x10, 0x20, 0x30);

// 4 x 3, every pixel its own colour.
COLORREF Cell(int x, int y) {
  // Every pixel distinct: each step in x adds 40 to red and each step in y adds 50 to green, so
  // Cell(3, 2) is RGB(130, 120, 200).
  return RGB(10 + x * 40, 20 + y * 50, 200);
}

PicturePtr Cells() {
  BmpDesc desc;
  desc.width = 4;
  desc.height_field = 3;
  // The decoded BMP keeps stored order, so rows are written from y = 2 down to 0 to draw Cell(x,
  // 0) as the top row.
  for (int y = 2; y >= 0; --y) {  // stored bottom row first
    std::vector<std::uint32_t> row;
    for (int x = 0; x < 4; ++x) {
      const COLORREF c = Cell(x, y);
      // Repacked as 0x00RRGGBB, since a COLORREF keeps red in its low byte.
      row.push_back((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
    }
    desc.rows.push_back(row);
  }
  return Decode(WriteBmp(desc));
}

// 8 x 4: left half red, right half green.
PicturePtr Halves() {
  BmpDesc desc;
  desc.width = 8;
  desc.height_field = 4;
  // Every row is the same, so row order cannot matter.
  for (int y = 0; y < 4; ++y) {
    desc.rows.push_back(
        {0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 0x00FF00, 0x00FF00, 0x00FF00, 0x00FF00});
  }
  return Decode(WriteBmp(desc));
}

// Owns a GDI region and deletes it on destruction; Has and Empty query it with PtInRegion and
// GetRgnBox.
class Region {
 public:
  Region(int left, int top, int right, int bottom)
      : region_(CreateRectRgn(left, top, right, bottom)) {}
  ~Region() { DeleteObject(region_); }
  Region(const Region&) = delete;
  Region& operator=(const Region&) = delete;
  HRGN get() const { return region_; }
  bool Has(int x, int y) const { return PtInRegion(region_, x, y) != 0; }
  bool Empty() const {
    RECT box;
    return GetRgnBox(region_, &box) == NULLREGION;
  }

 private:
  HRGN region_;
};

TEST(DrawPictureInRect, TopLeftDrawsNaturalSizeAndTakesItOutOfTheRegion) {
  PicturePtr picture = Cells();
  ASSERT_NE(picture, nullptr);
  Canvas canvas(40, 30, kBackground);
  Region region(0, 0, 40, 30);
  // The target is far larger than the 4 x 3 picture, so natural size paints only x 5 to 8 and y 6
  // to 8; (9, 6) and (5, 9) stay background.
  const RECT target{5, 6, 35, 26};
  nx::DrawPictureInRect(nx::kLayoutTopLeft, canvas.dc(), picture.get(), &target, &target,
                        region.get(), 0);
  EXPECT_EQ(canvas.At(5, 6), Cell(0, 0));
  EXPECT_EQ(canvas.At(8, 8), Cell(3, 2));
  EXPECT_EQ(canvas.At(9, 6), kBackground);
  EXPECT_EQ(canvas.At(5, 9), kBackground);
  EXPECT_FALSE(region.Has(5, 6));
  EXPECT_FALSE(region.Has(8, 8));
  EXPECT_TRUE(region.Has(9, 6));
  EXPECT_TRUE(region.Has(5, 9));
  // (4, 6) lies outside the target and stays in the region: only the painted rectangle is removed.
  EXPECT_TRUE(region.Has(4, 6));
}

TEST(DrawPictureInRect, TileRepeatsFromTheCornerAndSkipsTilesOutsideTheClip) {
  PicturePtr picture = Cells();
  ASSERT_NE(picture, nullptr);
  Canvas canvas(20, 20, kBackground);
  Region region(2, 2, 12, 9);
  const RECT target{2, 2, 12, 9};
  // Tiles start at x 2, 6, 10 and y 2, 5, 8; only (2,2) and (6,2) meet this clip.
  const RECT clip{2, 2, 7, 5};
  nx::DrawPictureInRect(nx::kLayoutTile, canvas.dc(), picture.get(), &target, &clip, region.get(),
                        0);
  EXPECT_EQ(canvas.At(2, 2), Cell(0, 0));
  EXPECT_EQ(canvas.At(6, 2), Cell(0, 0));
  // (9, 4) is offset (3, 2) in the tile at (6, 2) yet lies past the clip's right edge 7: a tile
  // that meets the clip is drawn whole.
  EXPECT_EQ(canvas.At(9, 4), Cell(3, 2));
  EXPECT_EQ(canvas.At(10, 2), kBackground);
  EXPECT_EQ(canvas.At(2, 5), kBackground);
  // The region is left empty (and still usable by the caller), since tiling covers it all.
  EXPECT_TRUE(region.Empty());
  // GetObjectType gives 0 for a handle that is no longer valid, so a nonzero type shows the region
  // was not deleted.
  EXPECT_NE(GetObjectType(region.get()), 0u);
}

TEST(DrawPictureInRect, TileWithoutClipCoversTheWholeTarget) {
  PicturePtr picture = Cells();
  ASSERT_NE(picture, nullptr);
  Canvas canvas(20, 20, kBackground);
  const RECT target{2, 2, 12, 9};
  nx::DrawPictureInRect(nx::kLayoutTile, canvas.dc(), picture.get(), &target, nullptr, nullptr, 0);
  // (10, 8) is the corner of the last tile and (11, 8) one pixel into it; (7, 6) is offset (1, 1)
  // in the tile at (6, 5).
  EXPECT_EQ(canvas.At(10, 8), Cell(0, 0));
  EXPECT_EQ(canvas.At(11, 8), Cell(1, 0));
  EXPECT_EQ(canvas.At(7, 6), Cell(1, 1));
}

TEST(DrawPictureInRect, FitCentresASmallerPictureAtNaturalSize) {
  PicturePtr picture = Cells();
  ASSERT_NE(picture, nullptr);
  Canvas canvas(20, 20, kBackground);
  Region region(0, 0, 20, 20);
  const RECT target{0, 0, 20, 20};
  nx::DrawPictureInRect(nx::kLayoutFit, canvas.dc(), picture.get(), &target, &target, region.get(),
                        0);
  // (20 - 4) / 2 = 8 across, (20 - 3) / 2 = 8 down.
  EXPECT_EQ(canvas.At(8, 8), Cell(0, 0));
  // The picture's last pixel, at 8 + 3 across and 8 + 2 down.
  EXPECT_EQ(canvas.At(11, 10), Cell(3, 2));
  EXPECT_EQ(canvas.At(7, 8), kBackground);
  EXPECT_EQ(canvas.At(12, 8), kBackground);
  EXPECT_FALSE(region.Has(8, 8));
  EXPECT_FALSE(region.Has(11, 10));
  EXPECT_TRUE(region.Has(7, 8));
  // (8, 11) lies just below the three painted rows 8 to 10.
  EXPECT_TRUE(region.Has(8, 11));
}

struct FitCase {
  RECT target;
  RECT expected;  // the painted rectangle
};

TEST(DrawPictureInRect, FitScalesALargerPictureByTheSmallerRatio) {
  PicturePtr picture = Halves();
  ASSERT_NE(picture, nullptr);
  const FitCase cases[] = {
      // min(4/8, 10/4) = 0.5: 4 x 2, centred vertically at (10 - 2) / 2 = 4.
      {{0, 0, 4, 10}, {0, 4, 4, 6}},
      // min(10/8, 3/4) = 0.75: 6 x 3, centred horizontally at (10 - 6) / 2 = 2.
      {{0, 0, 10, 3}, {2, 0, 8, 3}},
  };
  for (const FitCase& c : cases) {
    Canvas canvas(12, 12, kBackground);
    Region region(0, 0, 12, 12);
    nx::DrawPictureInRect(nx::kLayoutFit, canvas.dc(), picture.get(), &c.target, &c.target,
                          region.get(), 0);
    const RECT& e = c.expected;
    // Scaling can change pixel values, so colours are compared with a tolerance; red at the
    // top-left and green at the bottom-right show the picture is not mirrored.
    EXPECT_LE(ColourDistance(canvas.At(e.left, e.top), RGB(255, 0, 0)), 40);
    EXPECT_LE(ColourDistance(canvas.At(e.right - 1, e.bottom - 1), RGB(0, 255, 0)), 40);
    // `right` and `bottom` are exclusive, so these pixels lie just outside the painted rectangle.
    EXPECT_EQ(canvas.At(e.left, e.bottom), kBackground);
    // The pixel left of or above the rectangle is checked only when it lies on the canvas.
    if (e.left > 0) {
      EXPECT_EQ(canvas.At(e.left - 1, e.top), kBackground);
    }
    if (e.top > 0) {
      EXPECT_EQ(canvas.At(e.left, e.top - 1), kBackground);
    }
    EXPECT_EQ(canvas.At(e.right, e.top), kBackground);
    EXPECT_FALSE(region.Has(e.left, e.top));
    EXPECT_FALSE(region.Has(e.right - 1, e.bottom - 1));
    EXPECT_TRUE(region.Has(e.right, e.top));
    EXPECT_TRUE(region.Has(e.left, e.bottom));
  }
}

TEST(DrawPictureInRect, NothingHappensWithoutAPictureOrWithAnUnknownLayout) {
  PicturePtr picture = Cells();
  ASSERT_NE(picture, nullptr);
  Canvas canvas(10, 10, kBackground);
  Region region(0, 0, 10, 10);
  const RECT target{0, 0, 10, 10};
  nx::DrawPictureInRect(nx::kLayoutTopLeft, canvas.dc(), nullptr, &target, &target, region.get(),
                        0);
  // 5 is outside the three layouts used in the other tests; like a null picture, it must leave
  // both the canvas and the region untouched.
  nx::DrawPictureInRect(5, canvas.dc(), picture.get(), &target, &target, region.get(), 0);
  EXPECT_EQ(canvas.At(0, 0), kBackground);
  EXPECT_TRUE(region.Has(0, 0));
}

}  // namespace
}  // namespace nxtest
