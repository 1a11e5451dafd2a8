// The shape box: its template block read back, the clamps on writing, its shapes with line
// styles, widths, fills and 3-D edges, and the notifications of the units it holds.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/core/wnd.h"
#include "runtime/units/shape_box.h"
#include "tests/support/dialogs.h"
#include "tests/units/display/display_windows.h"

namespace nxtest {
namespace {

// Turns a shape-box property enum into its gate number, offset by 8 as all own properties are.
constexpr std::int32_t P(nx::ShapeBoxProperty p) {
  return 8 + p;
}

constexpr COLORREF kRed = RGB(255, 0, 0);        // the canvas's fill
constexpr COLORREF kBlue = RGB(0, 0, 255);       // the canvas's line
constexpr COLORREF kWhite = RGB(255, 255, 255);  // the canvas's background
constexpr COLORREF kBlack = RGB(0, 0, 0);
// The 0xFF000000 marker: as the fill it means no fill, and as the background it means the default
// button face.
constexpr std::int32_t kNoFill = static_cast<std::int32_t>(0xFF000000);

// Each test starts from a freshly loaded main window, and TearDown resets the windows again so
// that nothing carries over.
class ShapeBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindows();
    ASSERT_TRUE(LoadWindow(kMainWindow));
  }
  void TearDown() override { ResetWindows(); }

  // Captures the canvas shape box at the moment of the call. The paint checks take a fresh one
  // after setting every field.
  static Snapshot Shot() { return Snapshot(HandleOf(kMainWindow, kCanvasShape)); }
  static void Set(nx::ShapeBoxProperty p, std::int32_t v) { WriteInt(kCanvasShape, P(p), v); }
};

// kFullShapeBox's template sets every field to a value that differs from its default, so each read
// proves the block was read.
TEST_F(ShapeBoxTest, TheTemplateBlockReadsBackThroughThePropertyGate) {
  EXPECT_EQ(ReadInt(kFullShapeBox, P(nx::kShapeBackColour)), 0x654321);
  EXPECT_EQ(ReadInt(kFullShapeBox, P(nx::kShapeShape)), 4);
  EXPECT_EQ(ReadInt(kFullShapeBox, P(nx::kShapeEdge)), 1);
  EXPECT_EQ(ReadInt(kFullShapeBox, P(nx::kShapeLineStyle)), 2);
  EXPECT_EQ(ReadInt(kFullShapeBox, P(nx::kShapeLineWidth)), 3);
  EXPECT_EQ(ReadInt(kFullShapeBox, P(nx::kShapeLineColour)), 0x0000FF);
  EXPECT_EQ(ReadInt(kFullShapeBox, P(nx::kShapeFillColour)), 0x00FF00);
  EXPECT_EQ(ClassName(HandleOf(kMainWindow, kFullShapeBox)), "_EL_ShapeBox");
}

// Clamps: shape is held to 0-7, edge to 0-2 and line style to 0-5. Width has a lower bound of 0
// and keeps 40, and the no-fill marker is kept as is.
TEST_F(ShapeBoxTest, WrittenValuesAreClampedToTheirRanges) {
  struct Case {
    nx::ShapeBoxProperty property;
    std::int32_t written, stored;
  };
  const Case cases[] = {
      {nx::kShapeShape, 9, 7},       {nx::kShapeEdge, 3, 2},
      {nx::kShapeLineStyle, 6, 5},   {nx::kShapeLineWidth, -3, 0},
      {nx::kShapeLineWidth, 40, 40}, {nx::kShapeFillColour, kNoFill, kNoFill},
  };
  for (const Case& c : cases) {
    Set(c.property, c.written);
    EXPECT_EQ(ReadInt(kCanvasShape, P(c.property)), c.stored)
        << "property " << P(c.property) << " := " << c.written;
  }
}

// The fill value 0x0000FF is red as a COLORREF, so kRed marks the fill, kBlue the line and kWhite
// the uncovered background.
TEST_F(ShapeBoxTest, ShapesLinesFillsAndEdgesPaintAsSet) {
  // The canvas is 120 x 80, white, with a blue line and a red fill.
  struct Case {
    const char* what;
    std::int32_t shape, edge, style, width, fill;
    std::vector<std::tuple<int, int, COLORREF>> pixels;
  };
  // Worked cases in the 120 x 80 canvas. A 5-pixel solid line covers columns 0-4 and 115-119. A
  // dashed style or any edge draws the line one pixel wide. The square and the circle take the
  // smaller side, 80, centred at (120-80)/2 = 20, so they cover 20-99. The sunken edge is black
  // then white on the left and the reverse on the right, and the raised edge is the opposite. The
  // line shapes lie along row 0 or column 0.
  const Case cases[] = {
      {"rectangle",
       0,
       0,
       1,
       1,
       0x0000FF,
       {{0, 0, kBlue}, {119, 79, kBlue}, {1, 1, kRed}, {60, 40, kRed}}},
      {"hollow rectangle", 0, 0, 1, 1, kNoFill, {{0, 40, kBlue}, {60, 40, kWhite}}},
      {"no line, filled", 0, 0, 0, 1, 0x0000FF, {{0, 0, kRed}, {60, 40, kRed}}},
      {"wide solid line", 0, 0, 1, 5, 0x0000FF, {{4, 40, kBlue}, {5, 40, kRed}, {115, 40, kBlue}}},
      {"a dashed line is one pixel wide", 0, 0, 2, 5, 0x0000FF, {{2, 40, kRed}}},
      {"an edge keeps the line one pixel wide", 0, 1, 1, 5, 0x0000FF, {{3, 40, kRed}}},
      {"sunken edge",
       0,
       1,
       1,
       1,
       0x0000FF,
       {{0, 40, kBlack}, {1, 40, kWhite}, {118, 40, kBlack}, {119, 40, kWhite}, {60, 40, kRed}}},
      {"raised edge", 0, 2, 1, 1, 0x0000FF, {{0, 40, kWhite}, {1, 40, kBlack}, {119, 40, kBlack}}},
      {"square",
       1,
       0,
       1,
       1,
       0x0000FF,
       {{10, 40, kWhite}, {20, 40, kBlue}, {21, 40, kRed}, {100, 40, kWhite}}},
      {"ellipse", 2, 0, 1, 1, 0x0000FF, {{2, 2, kWhite}, {60, 40, kRed}, {60, 0, kBlue}}},
      {"circle",
       3,
       0,
       1,
       1,
       0x0000FF,
       {{15, 40, kWhite}, {25, 40, kRed}, {95, 40, kRed}, {105, 40, kWhite}}},
      {"rounded rectangle", 4, 0, 1, 1, 0x0000FF, {{0, 0, kWhite}, {60, 0, kBlue}, {60, 40, kRed}}},
      {"horizontal line",
       6,
       0,
       1,
       1,
       0x0000FF,
       {{60, 0, kBlue}, {60, 1, kWhite}, {60, 40, kWhite}}},
      {"vertical line", 7, 0, 1, 1, 0x0000FF, {{0, 40, kBlue}, {1, 40, kWhite}}},
      {"sunken horizontal line",
       6,
       1,
       1,
       1,
       0x0000FF,
       {{60, 0, kBlack}, {60, 1, kWhite}, {60, 2, kWhite}}},
  };
  // Each case writes all five fields, so no case depends on what the one before it left behind.
  for (const Case& c : cases) {
    Set(nx::kShapeShape, c.shape);
    Set(nx::kShapeEdge, c.edge);
    Set(nx::kShapeLineStyle, c.style);
    Set(nx::kShapeLineWidth, c.width);
    Set(nx::kShapeFillColour, c.fill);
    Snapshot shot = Shot();
    for (const auto& [x, y, colour] : c.pixels) {
      EXPECT_EQ(shot.At(x, y), colour) << c.what << " at (" << x << ", " << y << ")";
    }
  }
}

TEST_F(ShapeBoxTest, ACircleInAWideBoxIsCentredHorizontally) {
  // Properties below 8 are the shared position and size: 2 is the width and 3 the height.
  WriteInt(kCanvasShape, 2, 100);  // width
  WriteInt(kCanvasShape, 3, 60);   // height
  Set(nx::kShapeShape, 3);
  // A circle takes the smaller side, 60, centred at (100-60)/2 = 20, so its one-pixel outline is
  // at columns 20 and 79 and rows 0 and 59, with the fill inside.
  Snapshot shot = Shot();
  // A 60 x 60 circle at 20-79.
  EXPECT_EQ(shot.At(18, 30), kWhite);
  EXPECT_EQ(shot.At(20, 30), kBlue);
  EXPECT_EQ(shot.At(23, 30), kRed);
  EXPECT_EQ(shot.At(79, 30), kBlue);
  EXPECT_EQ(shot.At(81, 30), kWhite);
  EXPECT_EQ(shot.At(50, 0), kBlue);
  EXPECT_EQ(shot.At(50, 59), kBlue);
}

TEST_F(ShapeBoxTest, AnEdgeBeyondTheRangeFromTheTemplatePaintsAsTheRaisedEdge) {
  // Two boxes of window 0x52010021 alike but for their edge: 3 (from the template block, which
  // no clamp reaches) and 2. Both have a solid 5-pixel blue line and a red fill. The width rule
  // and the edge drawing must agree on what 3 is: the raised edge, its lines one pixel wide.
  constexpr std::uint32_t kEdgeWindow = 0x52010021;
  ASSERT_TRUE(LoadWindow(kEdgeWindow));
  // The two boxes of the edge window differ only in their template edge value, 3 and 2.
  Snapshot three(HandleOf(kEdgeWindow, 0x16002101));
  Snapshot two(HandleOf(kEdgeWindow, 0x16002102));
  // Equal widths make a pixel-for-pixel comparison meaningful.
  ASSERT_EQ(three.Width(), 60);
  ASSERT_EQ(two.Width(), 60);
  EXPECT_EQ(two.At(0, 20), kWhite) << "the raised edge: white outside";
  EXPECT_EQ(two.At(1, 20), kBlack) << "black inside";
  EXPECT_EQ(two.At(3, 20), kRed) << "one pixel wide, then the fill";
  // Checks every third row and each column in it. ASSERT stops at the first difference rather than
  // report hundreds of them.
  for (int y = 0; y < 40; y += 3) {
    for (int x = 0; x < 60; ++x) {
      ASSERT_EQ(three.At(x, y), two.At(x, y)) << "at (" << x << ", " << y << ")";
    }
  }
}

TEST_F(ShapeBoxTest, TheDefaultBackgroundIsTheButtonFace) {
  ASSERT_TRUE(LoadWindow(kDefaultsWindow));
  // Unit 0x16000203 of the defaults window has no block, so every field is at its default.
  Snapshot shot(HandleOf(kDefaultsWindow, 0x16000203));
  EXPECT_EQ(shot.At(20, 10), GetSysColor(COLOR_BTNFACE))
      << "not filled, over the default background";
  // The default line is solid, one pixel wide and colour 0, which is black.
  EXPECT_EQ(shot.At(0, 10), kBlack) << "a solid black line by default";
}

// A unit inside a container hears its own notifications, which its parent reflects to it.
class NotifiedChild final : public nx::Wnd {
 public:
  // Every reflected message the child received, in arrival order, whether it answered it or not.
  std::vector<UINT> heard;

 protected:
  // Answers a reflected message by returning true with 0x1234 as the result. It returns false for
  // WM_CTLCOLORSTATIC so that the container falls back to default processing, whose result is not
  // 0x1234.
  bool OnReflectedMessage(UINT msg, WPARAM, LPARAM, LRESULT* result) override {
    heard.push_back(msg);
    if (msg == WM_CTLCOLORSTATIC) return false;  // unanswered: default processing
    *result = 0x1234;
    return true;
  }
};

TEST_F(ShapeBoxTest, ContainersReflectTheNotificationsOfTheirUnitsBackToThem) {
  // The class must be registered before Create can use it. The white brush and arrow cursor are
  // only there to make it a complete class.
  nx::Wnd::RegisterWndClass("NXTestNotifiedChild", 0, LoadCursorA(nullptr, IDC_ARROW),
                            static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // Runs the same checks on a shape box and on a picture box that act as containers.
  for (std::uint32_t container : {kHoldingShape, kHoldingPicture}) {
    HWND parent = HandleOf(kMainWindow, container);
    auto child = std::make_unique<NotifiedChild>();
    // Control id 7 is passed as the HMENU. WM_COMMAND and WM_DRAWITEM carry that id back in their
    // wParam.
    ASSERT_TRUE(child->Create(0, "NXTestNotifiedChild", "", WS_CHILD | WS_VISIBLE, 5, 5, 20, 20,
                              parent, reinterpret_cast<HMENU>(7)));
    HWND hwnd = child->Handle();
    const LPARAM from = reinterpret_cast<LPARAM>(hwnd);
    // lParam names the child. Getting 0x1234 back through the parent proves the message reached
    // the child and that the child's answer was returned.
    EXPECT_EQ(SendMessageA(parent, WM_COMMAND, MAKEWPARAM(7, BN_CLICKED), from), 0x1234);
    EXPECT_EQ(SendMessageA(parent, WM_HSCROLL, SB_LINEDOWN, from), 0x1234);
    // WM_DRAWITEM names its sender through hwndItem in the struct, not through lParam.
    DRAWITEMSTRUCT draw = {};
    draw.CtlType = ODT_BUTTON;
    draw.hwndItem = hwnd;
    EXPECT_EQ(SendMessageA(parent, WM_DRAWITEM, 7, reinterpret_cast<LPARAM>(&draw)), 0x1234);
    // WM_CTLCOLORSTATIC is sent with a real device context of the child, which is released right
    // after.
    HDC dc = GetDC(hwnd);
    EXPECT_NE(SendMessageA(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), from), 0x1234)
        << "unanswered, it takes its default course";
    ReleaseDC(hwnd, dc);
    // The unanswered WM_CTLCOLORSTATIC is still recorded, so the order shows all four messages
    // were reflected.
    EXPECT_EQ(child->heard,
              (std::vector<UINT>{WM_COMMAND, WM_HSCROLL, WM_DRAWITEM, WM_CTLCOLORSTATIC}))
        << std::hex << container;
    // Destroys the window before the unique_ptr frees its object at the end of the loop pass, so
    // the next container starts with no extra child.
    DestroyWindow(hwnd);
  }
}

}  // namespace
}  // namespace nxtest
