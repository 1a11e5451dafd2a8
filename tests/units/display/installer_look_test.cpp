// The installer's window as the display units paint it: the blue frame, the blue heading area
// with the logo, heading and slogan, the white panel with its labels, and the progress bar
// once it is shown. The window is loaded from the installer's own template with the program's
// library table; its procedures do nothing here.
#include <gtest/gtest.h>

#include "resources/installer_template.h"
#include "runtime/libs/library_table.h"
#include "runtime/window/window_manager.h"
#include "tests/support/live_windows.h"
#include "tests/support/unit_properties.h"
#include "tests/support/window_program.h"

namespace nxtest {
namespace {

constexpr std::uint32_t kSlogan = 0x1601281B;
constexpr std::uint32_t kProgressFrame = 0x16012819;

constexpr COLORREF kFrameBlue = RGB(0, 96, 192);  // the outer shape box's line
constexpr COLORREF kHeadBlue = RGB(0, 136, 255);  // the heading label's 0x00FF8800
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kTextBlue = RGB(0, 0, 255);  // "安装目录："

const bool kAttached = RunInProcess(
    {WindowProgramHeader(nx::InstallerTemplateSegment().data(),
                         static_cast<std::uint32_t>(nx::InstallerTemplateSegment().size()),
                         nx::kLibraryCount, nx::kLibraryTable, 0),
     &nx::WindowManager::Get()});

class InstallerLook : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindows();
    ASSERT_TRUE(LoadWindow(kMainWindow));
  }
  void TearDown() override { ResetWindows(); }

  static Snapshot Window() { return Snapshot(HandleOf(kMainWindow, 0)); }
  // The pixels of the slogan's place that are not the heading area's blue.
  static std::vector<std::pair<int, int>> SloganInk() {
    Snapshot shot = Window();
    std::vector<std::pair<int, int>> ink;
    for (int y = 120; y < 152; ++y) {
      for (int x = 9; x < 344; ++x) {
        if (shot.At(x, y) != kHeadBlue) ink.emplace_back(x, y);
      }
    }
    return ink;
  }
};

TEST_F(InstallerLook, ABlueFrameHoldsTheBlueHeadingAreaAndTheWhitePanel) {
  Snapshot shot = Window();
  ASSERT_EQ(shot.Width(), 353);
  ASSERT_EQ(shot.Height(), 287);
  for (auto [x, y] : {std::pair{0, 0}, {352, 0}, {0, 286}, {352, 286}, {176, 0}, {0, 150}}) {
    EXPECT_EQ(shot.At(x, y), kFrameBlue) << "the frame at (" << x << ", " << y << ")";
  }
  EXPECT_EQ(shot.At(1, 1), kHeadBlue);
  EXPECT_EQ(shot.At(5, 191), kHeadBlue) << "the heading area's last row";
  EXPECT_EQ(shot.At(5, 192), kWhite) << "the panel below it";
  EXPECT_EQ(shot.At(340, 280), kWhite);
}

TEST_F(InstallerLook, TheLogoHeadingAndSloganShowOverTheHeadingArea) {
  Snapshot shot = Window();
  // The logo box (141, 32), 72 x 80, shows its 68 x 78 picture at its corner.
  const RECT logo = {141, 32, 209, 110};
  const int logo_area = 68 * 78;
  EXPECT_GT(logo_area - shot.Count(kHeadBlue, logo), logo_area / 3) << "the shield is drawn";
  EXPECT_EQ(shot.At(211, 111), kHeadBlue) << "the box's own background beside the picture";
  // White text over the heading area's blue, which shows through around it.
  const RECT heading = {8, 8, 152, 24}, slogan = {9, 120, 344, 152};
  EXPECT_GT(shot.Count(kWhite, heading, 40), 40) << "the heading";
  EXPECT_GT(shot.Count(kWhite, slogan, 40), 200) << "the slogan";
  EXPECT_GT(shot.Count(kHeadBlue, slogan), 335 * 32 / 2)
      << "the slogan has no background of its own";
}

TEST_F(InstallerLook, TheLabelsShowTheirTextsInTheirColours) {
  Snapshot shot = Window();
  // "同意Varnel卫士的": white on the label's blue, beside the agreement box.
  const RECT agree = {40, 160, 127, 176};
  EXPECT_EQ(shot.At(40, 160), kHeadBlue);
  EXPECT_GT(shot.Count(kWhite, agree, 40), 30);
  // "安装目录：": blue on white in the panel.
  const RECT folder = {9, 201, 65, 232};
  EXPECT_EQ(shot.At(9, 201), kWhite);
  EXPECT_GT(shot.Count(kTextBlue, folder, 60), 20);
}

TEST_F(InstallerLook, TheProgressBarShowsWhenItsFrameIsMadeVisible) {
  const RECT bar = {2, 180, 352, 190};
  ASSERT_EQ(Window().Count(kFrameBlue, bar, 8), 0) << "hidden at first";
  WriteInt(kProgressFrame, 5, 1);
  Snapshot shot = Window();
  EXPECT_EQ(shot.At(100, 180), kFrameBlue) << "the frame picture's border row";
  EXPECT_NE(shot.At(100, 184), kHeadBlue) << "the moving bar inside it";
  EXPECT_NE(shot.At(100, 184), kWhite);
}

TEST_F(InstallerLook, TheCompletionTextReplacesTheSloganWithoutATrace) {
  const auto slogan = SloganInk();
  ASSERT_GT(slogan.size(), 200u);
  WriteText(kSlogan, 8, "恭喜您！《Varnel卫士》 已经安装完成！");
  const auto replaced = SloganInk();
  ASSERT_GT(replaced.size(), 200u) << "the new text shows";
  ASSERT_NE(replaced, slogan);
  // Cover the window with another one and take it away again: the whole window paints afresh.
  HWND main = HandleOf(kMainWindow, 0);
  RECT place;
  GetWindowRect(main, &place);
  HWND cover = CreateWindowExA(WS_EX_TOPMOST, "STATIC", "", WS_POPUP | WS_VISIBLE, place.left,
                               place.top, place.right - place.left, place.bottom - place.top,
                               nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(cover, nullptr);
  FlushPainting();
  DestroyWindow(cover);
  EXPECT_EQ(replaced, SloganInk()) << "what shows is what a fresh paint of the new text shows";
}

}  // namespace
}  // namespace nxtest
