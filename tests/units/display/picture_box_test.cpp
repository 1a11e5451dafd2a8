// The picture box with still pictures: its template block read back through the property gate,
// the clamps on writing, and its display modes with a PNG over its background colour.
#include <gtest/gtest.h>

#include "runtime/units/gif_animator.h"
#include "runtime/units/picture_box.h"
#include "tests/support/dialogs.h"
#include "tests/units/display/display_fixtures.h"
#include "tests/units/display/display_windows.h"

namespace nxtest {
namespace {

// Turns a picture-box property enum into its gate number: a type's own properties are numbered
// from 8, so an enum value v is read and written as 8 + v.
constexpr std::int32_t P(nx::PictureBoxProperty p) {
  return 8 + p;
}

constexpr COLORREF kRed = RGB(255, 0, 0);
// The canvas picture box's background in the template, as the full-canvas green counts further
// down assume.
constexpr COLORREF kGreen = RGB(0, 255, 0);

// Every test starts from a freshly loaded main window, and TearDown resets the windows again, so a
// value written in one test cannot show up in the next.
class PictureBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindows();
    // ASSERT here ends the test before its body runs if the main window does not load.
    ASSERT_TRUE(LoadWindow(kMainWindow));
  }
  void TearDown() override { ResetWindows(); }

  // Captures the canvas picture box's pixels at the moment of the call, so a new Shot is needed
  // after each write that should change the picture.
  static Snapshot Shot() { return Snapshot(HandleOf(kMainWindow, kCanvasPicture)); }
  // Writes one own integer property of the canvas box only, never of the template-filled box.
  static void Set(nx::PictureBoxProperty p, std::int32_t v) { WriteInt(kCanvasPicture, P(p), v); }
};

// kFullPictureBox has every field of its template block set to a value that differs from the
// default, so each read proves the field was read from the block and not left at its default.
TEST_F(PictureBoxTest, TheTemplateBlockReadsBackThroughThePropertyGate) {
  EXPECT_EQ(ReadInt(kFullPictureBox, P(nx::kPictureBorderStyle)), 2);
  EXPECT_EQ(ReadInt(kFullPictureBox, P(nx::kPictureBackColour)), 0x123456);
  EXPECT_EQ(ReadBytes(kFullPictureBox, P(nx::kPictureData)), ResourcePicture("bar.jpg"));
  EXPECT_EQ(ReadInt(kFullPictureBox, P(nx::kPictureDisplayMode)), 2);
  EXPECT_EQ(ReadInt(kFullPictureBox, P(nx::kPictureAnimate)), 0);
  EXPECT_EQ(ReadText(kFullPictureBox, P(nx::kPictureDataSource)), "数据源乙");
  EXPECT_EQ(ReadText(kFullPictureBox, P(nx::kPictureDataColumn)), "列乙");
  HWND box = HandleOf(kMainWindow, kFullPictureBox);
  // Border style 2 shows up on the window as the dialog-modal-frame extended style.
  EXPECT_EQ(GetWindowLongPtrA(box, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME, WS_EX_DLGMODALFRAME)
      << "border style 2";
  EXPECT_EQ(ClassName(box), "_EL_PicBox");
}

// Each case pairs the value written with the value read back: border style is held to 0-5, display
// mode to 0-2 (3 becomes 2 here, though a template can hold 3), and animate and the colour are
// kept as written.
TEST_F(PictureBoxTest, WrittenValuesAreClampedToTheirRanges) {
  struct Case {
    nx::PictureBoxProperty property;
    std::int32_t written, stored;
  };
  const Case cases[] = {
      {nx::kPictureBorderStyle, 9, 5}, {nx::kPictureBorderStyle, -1, 0},
      {nx::kPictureDisplayMode, 3, 2}, {nx::kPictureDisplayMode, 1, 1},
      {nx::kPictureAnimate, 7, 7},     {nx::kPictureBackColour, 0x0000FF, 0x0000FF},
  };
  for (const Case& c : cases) {
    WriteInt(kCanvasPicture, P(c.property), c.written);
    EXPECT_EQ(ReadInt(kCanvasPicture, P(c.property)), c.stored)
        << "property " << P(c.property) << " := " << c.written;
  }
  // The loop's last border write stored 0, which leaves WS_BORDER off. Writing 5 then turns it on.
  EXPECT_EQ(GetWindowLongPtrA(HandleOf(kMainWindow, kCanvasPicture), GWL_STYLE) & WS_BORDER, 0);
  Set(nx::kPictureBorderStyle, 5);
  EXPECT_NE(GetWindowLongPtrA(HandleOf(kMainWindow, kCanvasPicture), GWL_STYLE) & WS_BORDER, 0);
}

TEST_F(PictureBoxTest, DisplayModesPlaceAPngOverTheBackgroundColour) {
  // 20 x 20, the left half opaque red, the right half transparent: the green background shows
  // through it and around it. The canvas is 120 x 80.
  WriteBytes(kCanvasPicture, P(nx::kPictureData), HalfTransparentPng(20, 20, kRed));
  struct Case {
    std::int32_t mode;
    int x, y;
    COLORREF expected;
    const char* what;
  };
  // With the 20 x 20 picture in the 120 x 80 canvas: mode 0 puts the red columns at 0-9 and the
  // clear ones at 10-19; mode 1 stretches it to 120 x 80, so red is 0-59; mode 2 centres it at
  // (120-20)/2 = 50 and (80-20)/2 = 30, so red is 50-59 and clear is 60-69.
  const Case cases[] = {
      {0, 5, 10, kRed, "natural size at the top-left corner"},
      {0, 15, 10, kGreen, "its transparent half"},
      {0, 40, 40, kGreen, "beside it"},
      {1, 30, 40, kRed, "stretched: the left half covers 0-59"},
      {1, 90, 40, kGreen, "stretched: the transparent half"},
      {2, 55, 40, kRed, "fitted: it fits, so natural size centred at 50-69, 30-49"},
      {2, 65, 40, kGreen, "fitted: its transparent half"},
      {2, 45, 40, kGreen, "fitted: beside it"},
  };
  for (const Case& c : cases) {
    // Only the mode changes between cases. The picture data written once above serves every one.
    Set(nx::kPictureDisplayMode, c.mode);
    EXPECT_EQ(Shot().At(c.x, c.y), c.expected) << "mode " << c.mode << ": " << c.what;
  }
}

// The two ratios are 120/240 = 0.5 and 80/40 = 2. The smaller, 0.5, gives 120 x 20, and (80 - 20)
// / 2 = 30 puts it at rows 30-49, so row 29 is still background.
TEST_F(PictureBoxTest, FittingScalesALargerPictureDownByTheSmallerRatio) {
  // 240 x 40 in 120 x 80: half size, 120 x 20, centred at rows 30-49.
  WriteBytes(kCanvasPicture, P(nx::kPictureData), SolidBmp(240, 40, kRed));
  Set(nx::kPictureDisplayMode, 2);
  Snapshot shot = Shot();
  // An exact count of 2400 red pixels means the scaled edges are not blended into the green.
  EXPECT_EQ(shot.Count(kRed), 120 * 20);
  EXPECT_EQ(shot.At(60, 30), kRed);
  EXPECT_EQ(shot.At(60, 29), kGreen);
}

TEST_F(PictureBoxTest, UndecodableDataLeavesTheBackgroundOnly) {
  WriteBytes(kCanvasPicture, P(nx::kPictureData), SolidBmp(20, 20, kRed));
  // The first picture must be drawn before the next step, so the green checks below show that the
  // old picture is dropped and not just never drawn.
  ASSERT_EQ(Shot().At(5, 5), kRed);
  // A GIF signature with nothing after it cannot be decoded. The box then paints its background
  // alone instead of keeping the earlier picture.
  WriteBytes(kCanvasPicture, P(nx::kPictureData), Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0});
  EXPECT_EQ(Shot().Count(kGreen), 120 * 80);
  // Empty data also leaves only the background, and it reads back as empty.
  WriteBytes(kCanvasPicture, P(nx::kPictureData), Bytes{});
  EXPECT_EQ(Shot().Count(kGreen), 120 * 80);
  EXPECT_TRUE(ReadBytes(kCanvasPicture, P(nx::kPictureData)).empty());
}

TEST_F(PictureBoxTest, ABackgroundColourChangeRepaints) {
  // A COLORREF keeps red in its low byte, so 0x0000FF paints the whole canvas red.
  Set(nx::kPictureBackColour, 0x0000FF);
  EXPECT_EQ(Shot().Count(kRed), 120 * 80);
  // The 0xFF000000 marker stands for the default colour and is painted as the system button face.
  Set(nx::kPictureBackColour, static_cast<std::int32_t>(0xFF000000));
  EXPECT_EQ(Shot().At(60, 40), GetSysColor(COLOR_BTNFACE))
      << "the default colour is the button face";
}

// kSizedPicture holds display mode 3 in its template, so the client area takes the picture's size.
// Its left and top are 0, so right and bottom are the width, 68, and the height, 78.
TEST_F(PictureBoxTest, DisplayModeThreeFromTheTemplateSizesTheBoxToItsPicture) {
  HWND box = HandleOf(kMainWindow, kSizedPicture);
  RECT client;
  GetClientRect(box, &client);
  EXPECT_EQ(client.right, 68);
  EXPECT_EQ(client.bottom, 78);
  RECT outer;
  GetWindowRect(box, &outer);
  EXPECT_GT(outer.right - outer.left, 68) << "the client edge is kept around it";
  // The template's 3 reads back unchanged, though writing 3 is clamped to 2.
  EXPECT_EQ(ReadInt(kSizedPicture, P(nx::kPictureDisplayMode)), 3) << "stored as read";
}

// The GIF frames are built as 40 x 40 solids. With animate off, the first frame is drawn still and
// no animator thread runs, even after 300 ms of pumping.
TEST_F(PictureBoxTest, TheAnimateSwitchReloadsGifData) {
  const Bytes gif = TestGif(40, 40, {SolidFrame(40, 40, 0, 10), SolidFrame(40, 40, 1, 10)});
  Set(nx::kPictureAnimate, 0);
  WriteBytes(kCanvasPicture, P(nx::kPictureData), gif);
  EXPECT_EQ(Shot().At(20, 20), kRed) << "the first frame, still";
  PumpFor(300);
  EXPECT_EQ(nx::GifAnimator::RunningThreads(), 0);
  EXPECT_EQ(Shot().At(20, 20), kRed);
  Set(nx::kPictureAnimate, 1);
  // Turning animate on starts the thread only at the next paint, so painting is flushed before the
  // thread count is checked.
  FlushPainting();
  EXPECT_EQ(nx::GifAnimator::RunningThreads(), 1) << "animated from the next paint on";
  Set(nx::kPictureAnimate, 0);
  // This check runs without any pumping, so switching back to the still frame must stop the thread
  // during the write itself.
  EXPECT_EQ(nx::GifAnimator::RunningThreads(), 0) << "showing the still frame stops the animation";
}

}  // namespace
}  // namespace nxtest
