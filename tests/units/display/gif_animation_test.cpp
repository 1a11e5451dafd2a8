// Animated GIF data in a picture box: frames advance on the animation thread (also with a
// frame delay of 0), the disposal and transparency rules shape the composed frame, a single
// frame starts no thread, and the thread is gone before the picture box is.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "runtime/core/handles.h"
#include "runtime/units/gif_animator.h"
#include "runtime/units/picture_box.h"
#include "tests/support/import_patch.h"
#include "tests/units/display/display_fixtures.h"
#include "tests/units/display/display_windows.h"

namespace nxtest {
namespace {

constexpr std::int32_t kPictureData = 8 + nx::kPictureData;
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr DWORD kPatienceMs = 4000;  // generous: frames take 50-200 ms each

class GifAnimation : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindows();
    ASSERT_TRUE(LoadWindow(kMainWindow));
  }
  void TearDown() override {
    ResetWindows();
    EXPECT_EQ(nx::GifAnimator::RunningThreads(), 0);
  }

  static HWND Box() { return HandleOf(kMainWindow, kCanvasPicture); }
  // Shows `gif` (display mode 0: the 40 x 40 screen at the box's corner) and paints once,
  // which starts the animation of multi-frame data.
  static void Show(const Bytes& gif) {
    WriteBytes(kCanvasPicture, kPictureData, gif);
    FlushPainting();
  }
  // The pixel (x, y) of the box as it is on the screen now, without painting anything.
  static COLORREF PixelNow(int x, int y) {
    HDC dc = GetDC(Box());
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(Box(), dc);
    return c;
  }
  // Watches pixel (x, y) until every colour of `wanted` has shown.
  static bool SeesAll(std::set<COLORREF> wanted, int x, int y) {
    return PumpUntil(
        [&] {
          wanted.erase(PixelNow(x, y));
          return wanted.empty();
        },
        kPatienceMs);
  }
};

TEST_F(GifAnimation, AMultiFrameGifAdvancesItsFrames) {
  Show(TestGif(40, 40, {SolidFrame(40, 40, 0, 10), SolidFrame(40, 40, 1, 10)}));
  EXPECT_EQ(nx::GifAnimator::RunningThreads(), 1);
  EXPECT_TRUE(SeesAll({kRed, kBlue}, 20, 20));
  EXPECT_EQ(PixelNow(60, 20), kGreen) << "the background beside the 40 x 40 screen";
}

TEST_F(GifAnimation, AFrameDelayOfZeroStillAdvances) {
  Show(TestGif(40, 40, {SolidFrame(40, 40, 0, 0), SolidFrame(40, 40, 1, 0)}));
  EXPECT_TRUE(SeesAll({kRed, kBlue}, 20, 20)) << "delay 0 is served as 50 ms";
}

TEST_F(GifAnimation, DisposalRestoresWhatAFrameCoveredAndTransparentPixelsKeepIt) {
  // 40 x 40, 200 ms per frame:
  //   1: all red;
  //   2: a blue 20 x 20 square at the top-left, "restore to background" (given back as it was);
  //   3: a 20 x 20 square at the bottom-right, its left half transparent (index 3), its right
  //      half green.
  TestGifFrame square;
  square.width = square.height = 20;
  square.indices.assign(400, 1);
  square.delay = 20;
  square.disposal = 2;
  TestGifFrame patch;
  patch.left = patch.top = 20;
  patch.width = patch.height = 20;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) patch.indices.push_back(x < 10 ? 3 : 2);
  }
  patch.delay = 20;
  patch.transparent_index = 3;
  Show(TestGif(40, 40, {SolidFrame(40, 40, 0, 20), square, patch}));

  // The composed frame as three pixels: top-left square, the patch's transparent half, its
  // green half.
  using State = std::tuple<COLORREF, COLORREF, COLORREF>;
  std::set<State> seen;
  const State after_square = {kBlue, kRed, kRed}, after_patch = {kRed, kRed, kGreen};
  PumpUntil(
      [&] {
        seen.insert({PixelNow(10, 10), PixelNow(25, 30), PixelNow(35, 30)});
        return seen.count(after_square) && seen.count(after_patch) &&
               seen.count({kRed, kRed, kRed});
      },
      kPatienceMs);
  EXPECT_TRUE(seen.count(after_square)) << "the blue square is drawn";
  EXPECT_TRUE(seen.count(after_patch))
      << "the square is gone again and the patch shows its green half";
  // Before the first frame the box shows its green background; once the patch is drawn, the
  // square is gone and the patch's transparent half shows the red beneath it.
  for (const State& s : seen) {
    if (std::get<2>(s) != kGreen || s == State{kGreen, kGreen, kGreen}) continue;
    EXPECT_EQ(std::get<0>(s), kRed) << "the square outlived its frame";
    EXPECT_EQ(std::get<1>(s), kRed) << "transparent pixels leave what lies under them";
  }
}

// Stand-ins for the window DC the animation thread asks for, and a count of the threads started.
HDC WINAPI NoWindowDc(HWND, HRGN, DWORD) {
  return nullptr;
}
int g_threads_started = 0;
void* g_create_thread = nullptr;
HANDLE WINAPI CountedCreateThread(SECURITY_ATTRIBUTES* security, SIZE_T stack,
                                  LPTHREAD_START_ROUTINE start, void* argument, DWORD flags,
                                  DWORD* id) {
  ++g_threads_started;
  return reinterpret_cast<decltype(&CreateThread)>(g_create_thread)(security, stack, start,
                                                                    argument, flags, id);
}

TEST_F(GifAnimation, AnAnimationThatCannotGetTheWindowDcIsNotRestartedByEveryPaint) {
  ImportPatch no_dc("user32.dll", "GetDCEx", reinterpret_cast<void*>(&NoWindowDc));
  ImportPatch counted("kernel32.dll", "CreateThread",
                      reinterpret_cast<void*>(&CountedCreateThread));
  ASSERT_TRUE(no_dc.Active());
  ASSERT_TRUE(counted.Active());
  g_create_thread = counted.Original();
  g_threads_started = 0;
  Show(TestGif(40, 40, {SolidFrame(40, 40, 0, 10), SolidFrame(40, 40, 1, 10)}));
  for (int paint = 0; paint < 5; ++paint) {
    ASSERT_TRUE(PumpUntil([] { return nx::GifAnimator::RunningThreads() == 0; }, kPatienceMs));
    InvalidateRect(Box(), nullptr, FALSE);
    FlushPainting();
  }
  ASSERT_TRUE(PumpUntil([] { return nx::GifAnimator::RunningThreads() == 0; }, kPatienceMs));
  EXPECT_EQ(g_threads_started, 1) << "one attempt; later paints show the background only";
  EXPECT_EQ(PixelNow(20, 20), kGreen) << "the box's background";
  // New data is a new attempt.
  Show(TestGif(40, 40, {SolidFrame(40, 40, 0, 10), SolidFrame(40, 40, 1, 10)}));
  ASSERT_TRUE(PumpUntil([] { return nx::GifAnimator::RunningThreads() == 0; }, kPatienceMs));
  EXPECT_EQ(g_threads_started, 2);
}

TEST_F(GifAnimation, ASingleFrameGifIsShownWithoutAThread) {
  TestGifFrame frame = SolidFrame(20, 20, 2, 0);
  frame.left = frame.top = 10;
  Show(TestGif(40, 40, {frame}));
  PumpFor(200);
  EXPECT_EQ(nx::GifAnimator::RunningThreads(), 0);
  Snapshot shot(Box());
  EXPECT_EQ(shot.At(20, 20), kGreen);
  EXPECT_EQ(shot.Count(kGreen, {10, 10, 30, 30}), 400);
}

TEST_F(GifAnimation, DestroyingTheWindowReturnsOnlyAfterTheThreadHasStopped) {
  // Large frames with short delays: the thread spends most of its time inside a step, which it
  // finishes before it can notice the request to stop.
  Show(TestGif(600, 600, {SolidFrame(600, 600, 0, 1), SolidFrame(600, 600, 1, 1)}));
  ASSERT_EQ(nx::GifAnimator::RunningThreads(), 1);
  PumpFor(100);
  DestroyWindow(Box());
  EXPECT_EQ(nx::GifAnimator::RunningThreads(), 0);
}

// A 32-bit top-down DIB in a memory DC, for paints the test reads back without the screen.
class PaintTarget {
 public:
  PaintTarget(int width, int height) : width_(width) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<std::uint32_t*>(bits);
    dc_ = CreateCompatibleDC(nullptr);
    previous_ = SelectObject(dc_, bitmap_);
  }
  ~PaintTarget() {
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  PaintTarget(const PaintTarget&) = delete;
  PaintTarget& operator=(const PaintTarget&) = delete;
  HDC dc() const { return dc_; }
  COLORREF At(int x, int y) const {
    GdiFlush();
    const std::uint32_t p = bits_[y * width_ + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }

 private:
  int width_;
  HBITMAP bitmap_;
  std::uint32_t* bits_ = nullptr;
  HDC dc_;
  HGDIOBJ previous_;
};

TEST_F(GifAnimation, PaintsWhileTheThreadStepsShowOnlyWholeFrames) {
  // Large frames with the shortest delay: the thread spends most of its time inside a step,
  // drawing into the composed frame, while this (the window's) thread paints it again and
  // again. Every paint must copy one whole frame: never a frame half drawn, and never nothing
  // because the other side had the frame bitmap in use.
  constexpr int kSide = 600;
  constexpr COLORREF kWhite = RGB(255, 255, 255);  // the composed frame before the first step
  constexpr COLORREF kUnpainted = RGB(255, 0, 255);
  const Bytes gif =
      TestGif(kSide, kSide, {SolidFrame(kSide, kSide, 0, 1), SolidFrame(kSide, kSide, 1, 1)});
  nx::GifAnimator animator;
  ASSERT_TRUE(animator.Load(gif.data(), gif.size()));
  // The box's client area (120 x 80) is what a paint covers; the frame is copied at its corner.
  RECT client;
  GetClientRect(Box(), &client);
  PaintTarget target(client.right, client.bottom);
  nx::BrushHandle unpainted(CreateSolidBrush(kUnpainted));
  nx::BrushHandle background(CreateSolidBrush(kGreen));
  const POINT samples[] = {{0, 0},
                           {client.right - 1, 0},
                           {client.right / 2, client.bottom / 2},
                           {0, client.bottom - 1},
                           {client.right - 1, client.bottom - 1}};

  // The first paint finds no composed frame: it fills the area and starts the thread.
  animator.Paint(target.dc(), Box(), background.get());
  ASSERT_EQ(nx::GifAnimator::RunningThreads(), 1);
  std::set<COLORREF> frames;
  int paints = 0, bad = 0;
  PumpUntil(
      [&] {
        FillRect(target.dc(), &client, unpainted.get());
        animator.Paint(target.dc(), Box(), background.get());
        ++paints;
        std::set<COLORREF> colours;
        for (const POINT& p : samples) colours.insert(target.At(p.x, p.y));
        const COLORREF c = *colours.begin();
        if (colours.size() != 1 || (c != kRed && c != kBlue && c != kWhite)) {
          ++bad;
        } else {
          frames.insert(c);
        }
        return paints >= 300 && frames.count(kRed) && frames.count(kBlue);
      },
      kPatienceMs * 4);
  EXPECT_GE(paints, 300);
  EXPECT_EQ(bad, 0) << "paints that showed no whole frame, of " << paints;
  EXPECT_TRUE(frames.count(kRed) && frames.count(kBlue)) << "after " << paints << " paints";
  EXPECT_EQ(nx::GifAnimator::RunningThreads(), 1) << "the thread steps on throughout";
}

TEST_F(GifAnimation, ANewPictureStopsTheAnimation) {
  Show(TestGif(40, 40, {SolidFrame(40, 40, 0, 5), SolidFrame(40, 40, 1, 5)}));
  ASSERT_EQ(nx::GifAnimator::RunningThreads(), 1);
  WriteBytes(kCanvasPicture, kPictureData, SolidBmp(40, 40, kRed));
  EXPECT_EQ(nx::GifAnimator::RunningThreads(), 0);
  PumpFor(200);
  Snapshot shot(Box());
  EXPECT_EQ(shot.Count(kRed, {0, 0, 40, 40}), 1600) << "no frame of the old animation comes back";
}

}  // namespace
}  // namespace nxtest
