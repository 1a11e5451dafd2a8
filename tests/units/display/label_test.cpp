// The label: its template block read back through the property gate, the clamps on writing,
// the border styles, and what it paints: text and background, effects, alignment, gradient
// backgrounds, the gradient frame and background pictures.
#include <gtest/gtest.h>

#include "runtime/core/gates.h"
#include "runtime/units/label.h"
#include "tests/support/dialogs.h"
#include "tests/units/display/display_fixtures.h"
#include "tests/units/display/display_windows.h"

namespace nxtest {
namespace {

// Maps a label property to the index the read and write helpers take: the property's value plus 8.
// Every property access in these tests goes through it.
constexpr std::int32_t P(nx::LabelProperty p) {
  return 8 + p;
}

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
// Written to a colour slot, this value marks the slot empty: gradients skip such slots, and as the
// back colour it gives the button-face default.
constexpr std::int32_t kEmptySlot = static_cast<std::int32_t>(0xFF000000);

COLORREF Grey(int v) {
  return RGB(v, v, v);
}

// The bounding box of the pixels of one colour; empty when there are none.
RECT BoundsOf(const Snapshot& shot, COLORREF colour) {
  // Starts inverted (left = width, right = 0), so a colour with no pixels leaves left >= right,
  // which callers test; right and bottom are exclusive, so red at columns 3..5 gives left 3, right
  // 6.
  RECT r = {shot.Width(), shot.Height(), 0, 0};
  for (int y = 0; y < shot.Height(); ++y) {
    for (int x = 0; x < shot.Width(); ++x) {
      if (shot.At(x, y) != colour) continue;
      r.left = std::min<LONG>(r.left, x);
      r.top = std::min<LONG>(r.top, y);
      r.right = std::max<LONG>(r.right, x + 1);
      r.bottom = std::max<LONG>(r.bottom, y + 1);
    }
  }
  return r;
}

// Each test loads the main window afresh and resets it afterwards, so no property written in one
// test carries into the next.
class LabelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindows();
    ASSERT_TRUE(LoadWindow(kMainWindow));
  }
  void TearDown() override { ResetWindows(); }

  static HWND Canvas() { return HandleOf(kMainWindow, kCanvasLabel); }
  static Snapshot Shot() { return Snapshot(Canvas()); }
  // Writes go to kCanvasLabel, the 120 x 80 label with red text on green, whose pixels Shot
  // captures.
  static void Set(nx::LabelProperty p, std::int32_t v) { WriteInt(kCanvasLabel, P(p), v); }
  // Writes all three colours every time, so a case's empty slots replace whatever an earlier case
  // left; the mode goes last.
  static void Gradient(std::int32_t mode, std::int32_t c1, std::int32_t c2, std::int32_t c3) {
    Set(nx::kLabelGradientColour1, c1);
    Set(nx::kLabelGradientColour2, c2);
    Set(nx::kLabelGradientColour3, c3);
    Set(nx::kLabelGradientMode, mode);
  }
};

TEST_F(LabelTest, TheTemplateBlockReadsBackThroughThePropertyGate) {
  EXPECT_EQ(ReadText(kFullLabel, P(nx::kLabelText)), "甲标签");
  EXPECT_EQ(ReadInt(kFullLabel, P(nx::kLabelEffect)), 2);
  EXPECT_EQ(ReadInt(kFullLabel, P(nx::kLabelBorderStyle)), 3);
  EXPECT_EQ(ReadInt(kFullLabel, P(nx::kLabelFrameWidth)), 7);
  EXPECT_EQ(ReadInt(kFullLabel, P(nx::kLabelFrameColour1)), 0x010203);
  EXPECT_EQ(ReadInt(kFullLabel, P(nx::kLabelFrameColour2)), 0x040506);
  EXPECT_EQ(ReadInt(kFullLabel, P(nx::kLabelFrameColour3)), 0x070809);
  EXPECT_EQ(ReadFontFace(kFullLabel, P(nx::kLabelFont)), "宋体");
  EXPECT_EQ(static_cast<std::int32_t>(
                nx::Gates().ReadProperty(kMainWindow, kFullLabel, P(nx::kLabelFont), 1)),
            1)
      << "weight 700 reads as bold";
  EXPECT_EQ(ReadInt(kFullLabel, P(nx::kLabelTextColour)), 0x0000FF);
  EXPECT_EQ(ReadInt(kFullLabel, P(nx::kLabelBackColour)), 0x00FF00);
  EXPECT_EQ(ReadBytes(kFullLabel, P(nx::kLabelPicture)), ResourcePicture("logo.png"));
  EXPECT_EQ(ReadInt(kFullLabel, P(nx::kLabelPictureLayout)), 2);
  EXPECT_EQ(ReadInt(kFullLabel, P(nx::kLabelGradientMode)), 4);
  EXPECT_EQ(ReadInt(kFullLabel, P(nx::kLabelGradientColour1)), 0x111111);
  EXPECT_EQ(ReadInt(kFullLabel, P(nx::kLabelGradientColour2)), 0x222222);
  EXPECT_EQ(ReadInt(kFullLabel, P(nx::kLabelGradientColour3)), 0x333333);
  EXPECT_EQ(ReadInt(kFullLabel, P(nx::kLabelHorizontalAlign)), 1);
  EXPECT_EQ(ReadInt(kFullLabel, P(nx::kLabelWordWrap)), 1);
  EXPECT_EQ(ReadInt(kFullLabel, P(nx::kLabelVerticalAlign)), 2);
  EXPECT_EQ(ReadText(kFullLabel, P(nx::kLabelDataSource)), "数据源甲");
  EXPECT_EQ(ReadText(kFullLabel, P(nx::kLabelDataColumn)), "列甲");
  // The block's border style is applied at creation, and its text is the window text.
  HWND label = HandleOf(kMainWindow, kFullLabel);
  EXPECT_EQ(GetWindowLongPtrA(label, GWL_EXSTYLE) & WS_EX_STATICEDGE, WS_EX_STATICEDGE);
  char text[32] = {};
  GetWindowTextA(label, text, sizeof text);
  EXPECT_STREQ(text, "甲标签");
  EXPECT_EQ(ClassName(label), "_EL_Label");
}

TEST_F(LabelTest, WrittenValuesAreClampedToTheirRanges) {
  struct Case {
    nx::LabelProperty property;
    std::int32_t written, stored;
  };
  // Each row is written, then read back. Effect is held to 0..3, border style to at most 6, frame
  // width to at least 5 (0 and 4 both become 5, 12 stays), layout to at most 2, gradient mode to
  // at most 8 and both alignments to at most 2; word wrap and the text colour are stored as
  // written.
  const Case cases[] = {
      {nx::kLabelEffect, 5, 3},          {nx::kLabelEffect, -1, 0},
      {nx::kLabelBorderStyle, 7, 6},     {nx::kLabelFrameWidth, 0, 5},
      {nx::kLabelFrameWidth, 4, 5},      {nx::kLabelFrameWidth, 12, 12},
      {nx::kLabelPictureLayout, 3, 2},   {nx::kLabelGradientMode, 9, 8},
      {nx::kLabelHorizontalAlign, 3, 2}, {nx::kLabelVerticalAlign, 5, 2},
      {nx::kLabelWordWrap, 7, 7},        {nx::kLabelTextColour, 0x123456, 0x123456},
  };
  for (const Case& c : cases) {
    WriteInt(kCanvasLabel, P(c.property), c.written);
    EXPECT_EQ(ReadInt(kCanvasLabel, P(c.property)), c.stored)
        << "property " << P(c.property) << " := " << c.written;
  }
  WriteText(kCanvasLabel, P(nx::kLabelText), "新");
  EXPECT_EQ(ReadText(kCanvasLabel, P(nx::kLabelText)), "新");
  char text[8] = {};
  GetWindowTextA(Canvas(), text, sizeof text);
  EXPECT_STREQ(text, "新") << "the text is also the window text";
}

TEST_F(LabelTest, BorderStylesSetTheWindowEdgesAndTheGradientFrameHasNone) {
  struct Case {
    std::int32_t style;
    LONG_PTR ex_style;
    bool single_line;
  };
  // Styles 1 to 4 map to extended edge styles, with 4 combining two of them; 5 is a plain
  // single-line WS_BORDER; 0 and the gradient frame 6 set neither.
  const Case cases[] = {
      {0, 0, false},
      {1, WS_EX_CLIENTEDGE, false},
      {2, WS_EX_DLGMODALFRAME, false},
      {3, WS_EX_STATICEDGE, false},
      {4, WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME, false},
      {5, 0, true},
      {6, 0, false},
  };
  // Only the three edge bits are compared, so any other extended style the window carries does not
  // matter.
  constexpr LONG_PTR kEdges = WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME | WS_EX_STATICEDGE;
  for (const Case& c : cases) {
    Set(nx::kLabelBorderStyle, c.style);
    EXPECT_EQ(GetWindowLongPtrA(Canvas(), GWL_EXSTYLE) & kEdges, c.ex_style) << "style " << c.style;
    EXPECT_EQ((GetWindowLongPtrA(Canvas(), GWL_STYLE) & WS_BORDER) != 0, c.single_line)
        << "style " << c.style;
  }
}

TEST_F(LabelTest, PaintsItsTextInTheTextColourOverItsBackground) {
  Snapshot empty = Shot();
  EXPECT_EQ(empty.At(0, 0), kGreen);
  EXPECT_EQ(empty.Count(kGreen), 120 * 80) << "an empty text paints background only";

  WriteText(kCanvasLabel, P(nx::kLabelText), "WM");
  Snapshot shot = Shot();
  EXPECT_EQ(shot.At(0, 0), kGreen);
  EXPECT_GT(shot.Count(kRed), 100);
  EXPECT_EQ(shot.Count(kRed) + shot.Count(kGreen), 120 * 80)
      << "an unsmoothed font: only the two colours";

  // Colours are written in COLORREF order, 0x00BBGGRR, so 0x00FF0000 is blue and the template's
  // 0x0000FF is red.
  Set(nx::kLabelTextColour, 0x00FF0000);  // blue
  Set(nx::kLabelBackColour, 0x00FFFFFF);
  Snapshot recoloured = Shot();
  EXPECT_EQ(recoloured.Count(kRed), 0);
  // The same glyph in a new colour: the blue count must equal the red count of the previous paint.
  EXPECT_EQ(recoloured.Count(kBlue), shot.Count(kRed));
  EXPECT_EQ(recoloured.At(0, 0), kWhite);
}

TEST_F(LabelTest, TheDefaultBackgroundIsTheButtonFace) {
  Set(nx::kLabelBackColour, kEmptySlot);
  EXPECT_EQ(Shot().At(0, 0), GetSysColor(COLOR_BTNFACE));
}

TEST_F(LabelTest, TextEffectsDrawAnEdgeOffsetFromTheText) {
  WriteText(kCanvasLabel, P(nx::kLabelText), "H");
  const RECT plain = BoundsOf(Shot(), kRed);
  ASSERT_LT(plain.left, plain.right);
  struct Case {
    std::int32_t effect;
    COLORREF edge;
    int dx;  // where the edge lies relative to the main text
  };
  // Effect 1 puts a white edge one pixel right and down, 2 puts it one pixel left and up, and 3
  // puts a black shadow two pixels right and down. dx is checked on both axes.
  const Case cases[] = {{1, kWhite, 1}, {2, kWhite, -1}, {3, kBlack, 2}};
  for (const Case& c : cases) {
    Set(nx::kLabelEffect, c.effect);
    Snapshot shot = Shot();
    const RECT text = BoundsOf(shot, kRed), edge = BoundsOf(shot, c.edge);
    ASSERT_LT(edge.left, edge.right) << "effect " << c.effect << " draws its edge";
    // The main text is drawn last and lies at the plain place, or one pixel in for sunken.
    EXPECT_EQ(text.right, plain.right + (c.dx < 0 ? 1 : 0)) << "effect " << c.effect;
    EXPECT_EQ(edge.right - text.right, c.dx) << "effect " << c.effect;
    EXPECT_EQ(edge.bottom - text.bottom, c.dx) << "effect " << c.effect;
  }
  Set(nx::kLabelEffect, 0);
  Snapshot none = Shot();
  // With no effect, neither edge colour appears anywhere.
  EXPECT_EQ(none.Count(kWhite) + none.Count(kBlack), 0);
}

TEST_F(LabelTest, AlignmentPlacesTheTextAndWordWrapIgnoresTheVerticalOne) {
  WriteText(kCanvasLabel, P(nx::kLabelText), "I");
  struct Case {
    std::int32_t horizontal, vertical, wrap;
    bool left, right, top, bottom;  // which edges the text lies near (within 16 pixels)
  };
  // Near means within 16 pixels of an edge: r.left < 16, r.right > 104 (120 - 16), r.top < 16,
  // r.bottom > 64 (80 - 16). The last row asks for bottom alignment with word wrap on and still
  // finds the text at the top.
  const Case cases[] = {
      {0, 0, 0, true, false, true, false},
      {2, 2, 0, false, true, false, true},
      {1, 1, 0, false, false, false, false},
      {0, 2, 1, true, false, true, false},
  };
  for (const Case& c : cases) {
    Set(nx::kLabelHorizontalAlign, c.horizontal);
    Set(nx::kLabelVerticalAlign, c.vertical);
    Set(nx::kLabelWordWrap, c.wrap);
    const RECT r = BoundsOf(Shot(), kRed);
    const std::string what = "h" + std::to_string(c.horizontal) + " v" +
                             std::to_string(c.vertical) + " wrap" + std::to_string(c.wrap);
    ASSERT_LT(r.left, r.right) << what;
    EXPECT_EQ(r.left < 16, c.left) << what;
    EXPECT_EQ(r.right > 104, c.right) << what;
    EXPECT_EQ(r.top < 16, c.top) << what;
    EXPECT_EQ(r.bottom > 64, c.bottom) << what;
  }
}

TEST_F(LabelTest, GradientBackgroundsFollowTheirModes) {
  // The canvas is 120 x 80. Two colours make one segment over the whole length; three make
  // two; an empty slot (0xFF000000) is skipped.
  struct Case {
    std::int32_t mode, c1, c2, c3;
    int x, y;
    COLORREF expected;
  };
  // Each expected grey is 255 * position / length rounded down: 40 / 80 gives 127.5, read as 127;
  // 55 / 120 gives 116.9, read as 116; 79 / 80 gives 251.8, read as 251. Colours are in 0x00BBGGRR
  // order, so 0x0000FF is red.
  const Case cases[] = {
      {1, 0x000000, 0xFFFFFF, kEmptySlot, 60, 0, Grey(0)},
      {1, 0x000000, 0xFFFFFF, kEmptySlot, 60, 40, Grey(127)},   // 40 / 80
      {2, 0x000000, 0xFFFFFF, kEmptySlot, 55, 10, Grey(116)},   // 55 / 120, second 50-pixel tile
      {2, 0x000000, 0xFFFFFF, kEmptySlot, 119, 70, Grey(252)},  // 119 / 120
      {5, 0x000000, 0xFFFFFF, kEmptySlot, 60, 79, Grey(0)},
      {5, 0x000000, 0xFFFFFF, kEmptySlot, 60, 0, Grey(251)},  // 79 / 80
      {6, 0x000000, 0xFFFFFF, kEmptySlot, 119, 5, Grey(0)},
      {3, 0x000000, 0xFFFFFF, kEmptySlot, 10, 20, Grey(47)},  // 30 / 160
      {4, 0x000000, 0xFFFFFF, kEmptySlot, 110, 0, Grey(14)},  // 9 / 160
      {7, 0x000000, 0xFFFFFF, kEmptySlot, 119, 79, Grey(0)},
      {8, 0x000000, 0xFFFFFF, kEmptySlot, 100, 0, Grey(255)},  // past the length: the last colour
      {1, 0x0000FF, 0x00FF00, 0xFF0000, 60, 20, RGB(128, 127, 0)},  // half of the first segment
      {1, 0x0000FF, 0x00FF00, 0xFF0000, 60, 60, RGB(0, 128, 127)},  // half of the second
      {2, 0x0000FF, kEmptySlot, 0xFF0000, 60, 10, RGB(128, 0, 127)},
      {1, 0x0000FF, kEmptySlot, kEmptySlot, 60, 40, kGreen},  // one colour: no gradient
  };
  // With three colours, mode 1 splits the 80 rows into two 40-row segments: row 20 is 20 / 40 of
  // the way from red to green, so green is 127 and red is 255 - 127 = 128. With the middle slot
  // empty, mode 2 runs red to blue over all 120 columns, giving RGB(128, 0, 127) at column 60. A
  // single colour draws no gradient, so the plain green background shows.
  for (const Case& c : cases) {
    Gradient(c.mode, c.c1, c.c2, c.c3);
    EXPECT_EQ(Shot().At(c.x, c.y), c.expected)
        << "mode " << c.mode << " at (" << c.x << ", " << c.y << ")";
  }
}

TEST_F(LabelTest, TheGradientFrameRunsAlongTheEdgesAndMeetsOnTheDiagonals) {
  // A 10-pixel frame from black to white. Each band runs along its own axis in screen direction,
  // not from the outside in: the top band goes from 0 at row 0 to 127 at row 5, while the bottom
  // band is 0 at its inner row 70 and 229 at row 79 (9 / 10 of 255 = 229.5, rounded down).
  Set(nx::kLabelFrameWidth, 10);
  Set(nx::kLabelFrameColour1, 0x000000);
  Set(nx::kLabelFrameColour2, 0xFFFFFF);
  Set(nx::kLabelFrameColour3, kEmptySlot);
  Set(nx::kLabelBorderStyle, 6);
  Snapshot shot = Shot();
  struct Point {
    int x, y;
    COLORREF expected;
    const char* what;
  };
  // In a corner the diagonal decides the band, and the pixel takes that band's value: (6, 1) lies
  // above it, so it reads the top band at row 1, 255 / 10 = 25.5, read as 25; (1, 6) reads the
  // left band at column 1 in the same way.
  const Point points[] = {
      {60, 0, Grey(0), "top band, outer edge"},
      {60, 5, Grey(127), "top band, middle"},
      {5, 40, Grey(127), "left band, middle"},
      {60, 70, Grey(0), "bottom band, inner edge"},
      {60, 79, Grey(229), "bottom band, outer edge"},
      {110, 40, Grey(0), "right band, inner edge"},
      {6, 1, Grey(25), "top-left corner above the diagonal: top band"},
      {1, 6, Grey(25), "top-left corner below the diagonal: left band"},
      {60, 40, kGreen, "inside: the background"},
  };
  for (const Point& p : points) EXPECT_EQ(shot.At(p.x, p.y), p.expected) << p.what;

  // The background inside the frame starts at the frame's inner edge.
  Gradient(1, 0x0000FF, 0xFF0000, kEmptySlot);
  // Inside the frame the gradient spans rows 10 to 70: row 10 is pure red, and row 40, 30 of 60,
  // is halfway to blue.
  Snapshot inner = Shot();
  EXPECT_EQ(inner.At(60, 10), kRed);
  EXPECT_EQ(inner.At(60, 40), RGB(128, 0, 127)) << "row 30 of the 60 inside the frame";
}

TEST_F(LabelTest, TheGradientFrameNeedsTwoColours) {
  Set(nx::kLabelFrameColour1, 0x000000);
  Set(nx::kLabelFrameColour2, kEmptySlot);
  Set(nx::kLabelFrameColour3, kEmptySlot);
  Set(nx::kLabelBorderStyle, 6);
  // With one colour and two empty slots, style 6 draws no frame at all: all 9600 pixels stay
  // green.
  EXPECT_EQ(Shot().Count(kGreen), 120 * 80);
}

TEST_F(LabelTest, BackgroundPicturesFollowTheirLayout) {
  // A 20 x 20 red picture on the green background. A gradient is ignored while there is a
  // picture.
  WriteBytes(kCanvasLabel, P(nx::kLabelPicture), SolidBmp(20, 20, kRed));
  Gradient(1, 0x000000, 0xFFFFFF, kEmptySlot);
  struct Case {
    std::int32_t layout;
    int x, y;
    COLORREF expected;
  };
  // Layout 0 draws the picture at natural size at the top-left; 1 tiles it over the whole label; 2
  // centres it at ((120 - 20) / 2, (80 - 20) / 2) = (50, 30).
  const Case cases[] = {
      {0, 5, 5, kRed},   {0, 30, 30, kGreen},  // top-left, natural size
      {1, 30, 30, kRed}, {1, 115, 75, kRed},   // tiled: nothing left to fill
      {2, 60, 40, kRed}, {2, 45, 40, kGreen},  // centred at 50..70, 30..50
  };
  for (const Case& c : cases) {
    Set(nx::kLabelPictureLayout, c.layout);
    EXPECT_EQ(Shot().At(c.x, c.y), c.expected)
        << "layout " << c.layout << " at (" << c.x << ", " << c.y << ")";
  }
  // A picture larger than the label is fitted by the smaller ratio: 240 x 40 becomes 120 x 20.
  WriteBytes(kCanvasLabel, P(nx::kLabelPicture), SolidBmp(240, 40, kRed));
  // Layout 2 is still set from the last case. The ratios are 120 / 240 = 0.5 and 80 / 40 = 2;
  // taking 0.5 gives 120 x 20, centred at rows 30..50, so row 40 is red, row 25 is green and 2400
  // pixels are red.
  Snapshot fitted = Shot();
  EXPECT_EQ(fitted.At(60, 40), kRed);
  EXPECT_EQ(fitted.At(60, 25), kGreen);
  EXPECT_EQ(fitted.Count(kRed), 120 * 20);
}

TEST_F(LabelTest, AnUndecodablePictureIsDroppedAndTheBackgroundShows) {
  // Starts like a BMP but cannot be decoded; the label keeps nothing, so the property reads back
  // empty.
  const Bytes garbage = {'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8};
  WriteBytes(kCanvasLabel, P(nx::kLabelPicture), garbage);
  EXPECT_EQ(Shot().Count(kGreen), 120 * 80);
  EXPECT_TRUE(ReadBytes(kCanvasLabel, P(nx::kLabelPicture)).empty());
}

TEST_F(LabelTest, ItsPrivateMessageRaisesEventZeroWithTwoIntegers) {
  constexpr UINT kRaiseEvent = WM_APP + 0x75;
  struct Case {
    std::int32_t first, second;
    LRESULT expected;  // the procedure's sum, as an integer result
  };
  // The two integers travel as wParam and lParam. kFullLabel is bound to OnLabelEvent, which
  // returns their sum; the negative cases show the result read back as a signed integer.
  const Case cases[] = {{7, 9, 16}, {0, 0, 0}, {-5, 2, -3}, {-1, 0, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(SendMessageA(HandleOf(kMainWindow, kFullLabel), kRaiseEvent,
                           static_cast<WPARAM>(c.first), static_cast<LPARAM>(c.second)),
              c.expected)
        << c.first << " + " << c.second;
  }
  EXPECT_EQ(SendMessageA(Canvas(), kRaiseEvent, 7, 9), 0) << "no procedure bound";
}

}  // namespace
}  // namespace nxtest
