// The transparent label: its block read back, its clamps, and its text drawn over whatever lies
// behind it, with no trace of an old text or an old place after a change or a move.
#include <gtest/gtest.h>

#include "runtime/core/gates.h"
#include "runtime/units/picture_box.h"
#include "runtime/units/transparent_label.h"
#include "tests/units/display/display_fixtures.h"
#include "tests/units/display/display_windows.h"

namespace nxtest {
namespace {

// Turns a transparent-label property enum into its gate number, offset by 8 as all own properties
// are.
constexpr std::int32_t P(nx::TransparentLabelProperty p) {
  return 8 + p;
}

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kCyan = RGB(0, 255, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Each test reloads the main window. SetUp also gives the backdrop picture box a known two-colour
// picture for the label to be checked against.
class TransparentLabelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindows();
    ASSERT_TRUE(LoadWindow(kMainWindow));
    // The backdrop (200 x 80) shows a picture: magenta left of x = 100, cyan right of it. The
    // label lies at (10, 10), 150 x 50, with white text.
    WriteBytes(kBackdrop, 8 + nx::kPictureData, SplitBmp(200, 80, 100, kMagenta, kCyan));
  }
  void TearDown() override { ResetWindows(); }

  // Backdrop snapshots include whatever the label drew over the picture, which is what Drawn
  // measures.
  static HWND Backdrop() { return HandleOf(kMainWindow, kBackdrop); }
  // The pixels of the backdrop that are not its picture: whatever the label drew.
  static std::vector<POINT> Drawn(const Snapshot& shot) {
    // Compares each pixel with the colour the split picture has in that column. It returns points
    // row by row and left to right, the order that SamePoints depends on.
    std::vector<POINT> drawn;
    for (int y = 0; y < shot.Height(); ++y) {
      for (int x = 0; x < shot.Width(); ++x) {
        if (shot.At(x, y) != (x < 100 ? kMagenta : kCyan)) drawn.push_back({x, y});
      }
    }
    return drawn;
  }
  // The same after everything is painted afresh from the bottom up.
  static std::vector<POINT> DrawnAfterFullRepaint() {
    // Unit 0 is the window itself. Invalidating, erasing and updating all of its children at once
    // repaints everything in order, giving a reference with nothing left over from earlier partial
    // repaints.
    RedrawWindow(HandleOf(kMainWindow, 0), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return Drawn(Snapshot(Backdrop()));
  }
};

// POINT has no operator==, so the two vectors are compared member by member and in order. They
// match only when they are the same length.
bool SamePoints(const std::vector<POINT>& a, const std::vector<POINT>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](POINT p, POINT q) {
           return p.x == q.x && p.y == q.y;
         });
}

// kFullTransLabel's template sets every field to a value that differs from its default, so each
// read proves the block was read.
TEST_F(TransparentLabelTest, TheTemplateBlockReadsBackThroughThePropertyGate) {
  EXPECT_EQ(ReadText(kFullTransLabel, P(nx::kTransText)), "甲透明标签");
  EXPECT_EQ(ReadInt(kFullTransLabel, P(nx::kTransEffect)), 3);
  EXPECT_EQ(ReadFontFace(kFullTransLabel, P(nx::kTransFont)), "新宋体");
  // Member 2 of a font property is its italic flag, and 1 means the template font is italic.
  EXPECT_EQ(static_cast<std::int32_t>(
                nx::Gates().ReadProperty(kMainWindow, kFullTransLabel, P(nx::kTransFont), 2)),
            1)
      << "italic";
  EXPECT_EQ(ReadInt(kFullTransLabel, P(nx::kTransTextColour)), 0x00FFFF);
  EXPECT_EQ(ReadInt(kFullTransLabel, P(nx::kTransHorizontalAlign)), 2);
  EXPECT_EQ(ReadInt(kFullTransLabel, P(nx::kTransWordWrap)), 1);
  EXPECT_EQ(ReadInt(kFullTransLabel, P(nx::kTransVerticalAlign)), 0);
  HWND label = HandleOf(kMainWindow, kFullTransLabel);
  // The transparent extended style lets the sibling picture below paint first, so the label can
  // draw over it.
  EXPECT_NE(GetWindowLongPtrA(label, GWL_EXSTYLE) & WS_EX_TRANSPARENT, 0);
  char text[32] = {};
  // The caption of the window must carry the same text as the property.
  GetWindowTextA(label, text, sizeof text);
  EXPECT_STREQ(text, "甲透明标签");
}

// Clamps: effect is held to 0-3 and both alignments to 0-2, while word wrap and the text colour
// are kept as written.
TEST_F(TransparentLabelTest, WrittenValuesAreClampedToTheirRanges) {
  struct Case {
    nx::TransparentLabelProperty property;
    std::int32_t written, stored;
  };
  const Case cases[] = {
      {nx::kTransEffect, 5, 3},          {nx::kTransEffect, -2, 0},
      {nx::kTransHorizontalAlign, 3, 2}, {nx::kTransVerticalAlign, 4, 2},
      {nx::kTransWordWrap, 3, 3},        {nx::kTransTextColour, 0x123456, 0x123456},
  };
  for (const Case& c : cases) {
    WriteInt(kCanvasTransLabel, P(c.property), c.written);
    EXPECT_EQ(ReadInt(kCanvasTransLabel, P(c.property)), c.stored)
        << "property " << P(c.property) << " := " << c.written;
  }
}

// The label is 150 x 50 at (10, 10), so its 7500 pixels must all be text white or the backdrop's
// magenta or cyan. Label column 1 is backdrop column 11 (magenta), and column 148 is backdrop
// column 158 (cyan).
TEST_F(TransparentLabelTest, ItDrawsOnlyItsTextOverThePictureBehindIt) {
  Snapshot label(HandleOf(kMainWindow, kCanvasTransLabel));
  EXPECT_GT(label.Count(kWhite), 100) << "its text";
  EXPECT_EQ(label.Count(kWhite) + label.Count(kMagenta) + label.Count(kCyan), 150 * 50)
      << "nothing but its text over the picture";
  EXPECT_EQ(label.At(1, 1), kMagenta);
  EXPECT_EQ(label.At(148, 1), kCyan);
}

TEST_F(TransparentLabelTest, ChangingTheTextLeavesNoTraceOfTheOldOne) {
  const std::vector<POINT> before = Drawn(Snapshot(Backdrop()));
  ASSERT_GT(before.size(), 100u);
  // An empty text must erase every old glyph and leave the pure picture.
  WriteText(kCanvasTransLabel, P(nx::kTransText), "");
  EXPECT_TRUE(Drawn(Snapshot(Backdrop())).empty()) << "the empty text shows the picture only";
  WriteText(kCanvasTransLabel, P(nx::kTransText), "一");
  const std::vector<POINT> after = Drawn(Snapshot(Backdrop()));
  EXPECT_FALSE(after.empty());
  // The incrementally updated screen must match a full repaint pixel for pixel, which it cannot if
  // any part of the old text remains.
  EXPECT_TRUE(SamePoints(after, DrawnAfterFullRepaint()));
  // Right alignment moves the text, and again nothing may stay at its old place.
  WriteInt(kCanvasTransLabel, P(nx::kTransHorizontalAlign), 2);
  EXPECT_TRUE(SamePoints(Drawn(Snapshot(Backdrop())), DrawnAfterFullRepaint()))
      << "moved to the right";
}

TEST_F(TransparentLabelTest, AfterAMoveTheOldPlaceShowsThePictureAgain) {
  const std::vector<POINT> before = Drawn(Snapshot(Backdrop()));
  ASSERT_GT(before.size(), 100u);
  // Property 0 is the shared left coordinate.
  WriteInt(kCanvasTransLabel, 0, 40);  // left: 10 -> 40
  const std::vector<POINT> after = Drawn(Snapshot(Backdrop()));
  EXPECT_TRUE(SamePoints(after, DrawnAfterFullRepaint()));
  // The start value 200 is the backdrop's width, so any drawn pixel lowers it. A result of 40 or
  // more shows that columns 10-39 hold no text.
  int leftmost = 200;
  for (POINT p : after) leftmost = std::min<int>(leftmost, p.x);
  EXPECT_GE(leftmost, 40) << "nothing is left where the text was";
}

TEST_F(TransparentLabelTest, ResizingItInPlaceLeavesNoTraceOfTheOldLayout) {
  WriteInt(kCanvasTransLabel, P(nx::kTransHorizontalAlign),
           1);  // centred: a new width moves the text
  const std::vector<POINT> before = Drawn(Snapshot(Backdrop()));
  ASSERT_GT(before.size(), 100u);
  // Shrinks the label to 90 and then widens it back to 150. Each time, the centred text moves and
  // must match a full repaint.
  for (std::int32_t width : {90, 150}) {
    WriteInt(kCanvasTransLabel, 2, width);
    const std::vector<POINT> after = Drawn(Snapshot(Backdrop()));
    EXPECT_FALSE(after.empty());
    EXPECT_TRUE(SamePoints(after, DrawnAfterFullRepaint())) << "width " << width;
  }
}

}  // namespace
}  // namespace nxtest
