// What a window draws and owns: its background picture in each layout, as the screen shows it,
// and the icons and cursors it makes, which are destroyed exactly when nothing uses them any more.
#include <gtest/gtest.h>

#include <cstdlib>

#include "runtime/core/gates.h"
#include "runtime/core/memory.h"
#include "runtime/core/service.h"
#include "runtime/window/window_manager.h"
#include "tests/picture/picture_writers.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/live_windows.h"
#include "tests/window/creation/test_windows.h"

namespace nxtest {
namespace {

// Window properties are numbered after the eight common ones.
constexpr std::int32_t kBackColourProperty = 8 + 2;
constexpr std::int32_t kPictureProperty = 8 + 3;
constexpr std::int32_t kPictureLayoutProperty = 8 + 4;
constexpr std::int32_t kIconProperty = 8 + 12;
constexpr std::int32_t kMousePointerProperty = 7;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);

bool Near(COLORREF a, COLORREF b) {
  const int tolerance = 8;
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance &&
         std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// A 24-bit picture whose left half is red and right half blue.
Bytes HalvesPicture(int width, int height) {
  BmpDesc bmp;
  bmp.width = width;
  bmp.height_field = height;
  bmp.bit_count = 24;
  std::vector<std::uint32_t> row(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x)
    row[static_cast<std::size_t>(x)] = x < width / 2 ? 0xFF0000 : 0x0000FF;
  bmp.rows.assign(static_cast<std::size_t>(height), row);
  return WriteBmp(bmp);
}

void WriteBytes(std::uint32_t window_id, std::uint32_t unit_id, std::int32_t property,
                const Bytes& bytes) {
  void* block = nx::NewByteArray(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  nx::Gates().WriteProperty(window_id, unit_id, property, -1, reinterpret_cast<nx::Word>(block), 0);
  nx::Gates().MemFree(block);
}

void WriteNumber(std::uint32_t window_id, std::int32_t property, std::uint32_t value) {
  nx::Gates().WriteProperty(window_id, 0, property, -1, value, 0);
}

// Whether the handle still names an icon or cursor (a destroyed one has no icon information).
bool IconAlive(HICON icon) {
  ICONINFO info = {};
  if (!icon || !GetIconInfo(icon, &info)) return false;
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  return true;
}

class WindowResources : public ::testing::Test {
 protected:
  void SetUp() override { ResetWindows(); }
  void TearDown() override {
    ResetWindows();
    // Mouse pointers are kept in the stored record: the next test starts without one.
    WriteBytes(kLifeWindow, kContainerBox, kMousePointerProperty, Bytes{});
  }
  static HWND Load(std::uint32_t window_id) {
    nx::Word three[3] = {window_id, 0, 0};
    EXPECT_EQ(nx::RuntimeService(nx::kSvcLoadWindow, reinterpret_cast<nx::Word>(three), 0), 0u);
    PumpFor(30);
    return HandleOf(window_id, 0);
  }
  static void Repaint(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    PumpFor(30);
  }
  static void* CursorSlot(std::uint32_t window_id, std::uint32_t unit_id) {
    nx::WindowRecord* record = nx::WindowManager::Get().FindRecord(window_id);
    if (!record) return nullptr;
    auto position = nx::WindowManager::PositionOf(*record, unit_id);
    return position && *position < record->cursors.size() ? record->cursors[*position] : nullptr;
  }
};

TEST_F(WindowResources, TheBackgroundPictureFollowsItsLayout) {
  HWND window = Load(kAskingWindow);
  ASSERT_NE(window, nullptr);
  RECT client;
  GetClientRect(window, &client);
  const int cw = client.right, ch = client.bottom;
  ASSERT_GT(cw, 100);
  ASSERT_GT(ch, 45);
  // The large picture is fitted by its width: 400 x 40 becomes cw x (40 * cw / 400), centred.
  const int fitted_height = 40 * cw / 400;
  const int fitted_top = (ch - fitted_height) / 2;
  struct Spot {
    int x, y;
    COLORREF colour;
  };
  struct Case {
    const char* what;
    int layout;
    Bytes picture;
    std::vector<Spot> spots;
    bool background_left;  // whether any background-coloured pixel remains
  } cases[] = {
      {"top-left: natural size, the rest background",
       0,
       HalvesPicture(40, 20),
       {{5, 5, kRed}, {35, 15, kBlue}, {45, 5, kGreen}, {5, 25, kGreen}, {cw - 3, ch - 3, kGreen}},
       true},
      {"tiled from the corner over everything",
       1,
       HalvesPicture(40, 20),
       {{5, 5, kRed},
        {45, 25, kRed},
        {65, 45, kBlue},
        {cw - 3, ch - 3, cw % 40 <= 20 ? kRed : kBlue}},
       false},
      {"fitted: a small picture centred at natural size",
       2,
       HalvesPicture(40, 20),
       {{(cw - 40) / 2 + 5, (ch - 20) / 2 + 5, kRed},
        {(cw - 40) / 2 + 35, (ch - 20) / 2 + 15, kBlue},
        {2, 2, kGreen},
        {cw - 3, ch - 3, kGreen}},
       true},
      {"fitted: a large picture scaled down by the smaller ratio",
       2,
       HalvesPicture(400, 40),
       {{cw / 4, fitted_top + fitted_height / 2, kRed},
        {3 * cw / 4, fitted_top + fitted_height / 2, kBlue},
        {cw / 2, fitted_top - 3, kGreen},
        {cw / 2, fitted_top + fitted_height + 3, kGreen}},
       true},
      {"stretched over the whole client area",
       3,
       HalvesPicture(40, 20),
       {{2, 2, kRed}, {cw / 4, ch - 3, kRed}, {3 * cw / 4, 2, kBlue}, {cw - 3, ch - 3, kBlue}},
       false},
  };
  WriteNumber(kAskingWindow, kBackColourProperty, kGreen);
  for (const Case& c : cases) {
    WriteBytes(kAskingWindow, 0, kPictureProperty, c.picture);
    WriteNumber(kAskingWindow, kPictureLayoutProperty, static_cast<std::uint32_t>(c.layout));
    Repaint(window);
    ScreenPixels screen(window);
    ASSERT_EQ(screen.Width(), cw) << c.what;
    for (const Spot& spot : c.spots) {
      EXPECT_TRUE(Near(screen.At(spot.x, spot.y), spot.colour))
          << c.what << ": at (" << spot.x << ", " << spot.y << ") 0x" << std::hex
          << screen.At(spot.x, spot.y) << ", expected 0x" << spot.colour;
    }
    EXPECT_EQ(screen.Count(kGreen) > 0, c.background_left) << c.what;
  }
}

TEST_F(WindowResources, WithoutAPictureTheBackgroundColourFillsTheWindow) {
  HWND window = Load(kAskingWindow);
  ASSERT_NE(window, nullptr);
  WriteNumber(kAskingWindow, kBackColourProperty, kBlue);
  WriteBytes(kAskingWindow, 0, kPictureProperty, Bytes(16, 0x5A));  // no picture in these bytes
  Repaint(window);
  ScreenPixels screen(window);
  EXPECT_EQ(screen.Count(kBlue), screen.Width() * screen.Height());
}

TEST_F(WindowResources, AWindowsOwnIconsAreDestroyedWhenReplacedAndWhenTheWindowGoes) {
  HWND window = Load(kMainWindow);
  ASSERT_NE(window, nullptr);
  IconEntryDesc entry;
  entry.width = entry.height = 32;
  entry.colour = {0, 255, 0};
  WriteBytes(kMainWindow, 0, kIconProperty, WriteIconFile(1, {entry}));
  HICON first = reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, ICON_BIG, 0));
  ASSERT_TRUE(IconAlive(first));
  ASSERT_NE(first, nx::WindowManager::Get().DefaultIcon(true));

  entry.colour = {255, 0, 0};
  WriteBytes(kMainWindow, 0, kIconProperty, WriteIconFile(1, {entry}));
  HICON second = reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, ICON_BIG, 0));
  EXPECT_NE(second, first);
  EXPECT_TRUE(IconAlive(second)) << "the icon the window shows";
  EXPECT_FALSE(IconAlive(first)) << "the replaced icon";

  ResetWindows();
  EXPECT_FALSE(IconAlive(second)) << "the icon of a window that is gone";
  EXPECT_TRUE(IconAlive(nx::WindowManager::Get().DefaultIcon(true)))
      << "the program's shared icon stays";
}

TEST_F(WindowResources, AUnitsMousePointerIsTheFirstCursorImageWithItsHotSpot) {
  HWND window = Load(kLifeWindow);
  ASSERT_NE(window, nullptr);
  // Two images; the first one (24 pixels) is the cursor, whatever a later one offers.
  IconEntryDesc small, large;
  small.width = small.height = 24;
  large.width = large.height = 32;
  large.colour_count = 16;
  Bytes bytes = {0xFF, 0xFF, 0xFF, 0xFF};  // -1: a cursor file follows
  const Bytes file = WriteIconFile(2, {small, large});
  bytes.insert(bytes.end(), file.begin(), file.end());
  WriteBytes(kLifeWindow, kContainerBox, kMousePointerProperty, bytes);

  auto cursor = static_cast<HCURSOR>(CursorSlot(kLifeWindow, kContainerBox));
  ICONINFO info = {};
  ASSERT_TRUE(cursor && GetIconInfo(cursor, &info));
  BITMAP mask = {};
  GetObjectA(info.hbmMask, sizeof mask, &mask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  EXPECT_FALSE(info.fIcon);
  EXPECT_EQ(mask.bmWidth, 24);
  // The writer puts planes 1 and 32 bits per pixel in each entry: for a cursor, the hot spot.
  EXPECT_EQ(info.xHotspot, 1u);
  EXPECT_EQ(info.yHotspot, 32u);
}

TEST_F(WindowResources, CursorsAreDestroyedWhenReplacedAndWhenTheirWindowGoes) {
  HWND window = Load(kLifeWindow);
  ASSERT_NE(window, nullptr);
  const Bytes cross = {2, 0, 0, 0}, wait = {11, 0, 0, 0};
  WriteBytes(kLifeWindow, kContainerBox, kMousePointerProperty, cross);
  auto first = static_cast<HICON>(CursorSlot(kLifeWindow, kContainerBox));
  ASSERT_TRUE(IconAlive(first));
  WriteBytes(kLifeWindow, kContainerBox, kMousePointerProperty, wait);
  auto second = static_cast<HICON>(CursorSlot(kLifeWindow, kContainerBox));
  EXPECT_TRUE(IconAlive(second));
  EXPECT_FALSE(IconAlive(first)) << "the replaced cursor";
  ResetWindows();
  EXPECT_FALSE(IconAlive(second)) << "the cursor of a window that is gone";
}

// A mouse pointer written while the window is not loaded is made at once (it is the record's);
// loading the window makes the cursors afresh from the stored bytes, so the one made before
// must go then rather than be forgotten.
TEST_F(WindowResources, ACursorMadeBeforeTheWindowLoadsIsNotLeftBehindByTheLoad) {
  ASSERT_EQ(HandleOf(kLifeWindow, 0), nullptr);
  WriteBytes(kLifeWindow, kContainerBox, kMousePointerProperty, Bytes{2, 0, 0, 0});
  auto before_load = static_cast<HICON>(CursorSlot(kLifeWindow, kContainerBox));
  ASSERT_TRUE(IconAlive(before_load));

  ASSERT_NE(Load(kLifeWindow), nullptr);
  auto loaded = static_cast<HICON>(CursorSlot(kLifeWindow, kContainerBox));
  EXPECT_TRUE(IconAlive(loaded)) << "the window's cursor, made from the stored bytes";
  EXPECT_FALSE(IconAlive(before_load)) << "the cursor made before the load leaked";
}

}  // namespace
}  // namespace nxtest
