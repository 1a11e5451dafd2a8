// A window's life after loading: its icon and shape, asking before it closes, Esc, and the end
// of the program's main loop when its last window closes.
#include <gtest/gtest.h>

#include "runtime/core/application.h"
#include "runtime/core/gates.h"
#include "runtime/core/memory.h"
#include "runtime/core/service.h"
#include "runtime/window/window_manager.h"
#include "tests/picture/picture_writers.h"
#include "tests/support/child_process.h"
#include "tests/support/test_paths.h"
#include "tests/window/creation/test_windows.h"

namespace nxtest {
namespace {

// Resets the windows and the close answer both before and after each test, so a test that sets the
// answer to 0 cannot leak it.
class WindowLifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindows();
    g_may_close_answer = 1;
  }
  void TearDown() override {
    g_may_close_answer = 1;
    ResetWindows();
  }
  // Asks the runtime service to load the window with a three-word argument whose first word is the
  // window id, expects 0, pumps briefly and returns the window's handle, which is null if nothing
  // was loaded.
  static HWND Load(std::uint32_t window_id) {
    nx::Word three[3] = {window_id, 0, 0};
    EXPECT_EQ(nx::RuntimeService(nx::kSvcLoadWindow, reinterpret_cast<nx::Word>(three), 0), 0u);
    PumpFor(30);
    return HandleOf(window_id, 0);
  }
};

// With no icon bytes written, both the big and the small icon are the runtime's default icons.
TEST_F(WindowLifecycle, AWindowWithoutIconBytesShowsTheProgramIcon) {
  HWND window = Load(kMainWindow);
  ASSERT_NE(window, nullptr);
  HICON big = nx::WindowManager::Get().DefaultIcon(true);
  ASSERT_NE(big, nullptr) << "the test program carries a DEFAULT_ICON resource";
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, ICON_BIG, 0)), big);
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, ICON_SMALL, 0)),
            nx::WindowManager::Get().DefaultIcon(false));
}

// An icon's size and the colour it draws at its centre.
struct IconLook {
  int width = 0, height = 0;
  COLORREF centre = CLR_INVALID;
};
// The size comes from the colour bitmap, or from the mask, whose height holds both halves and is
// halved. The icon is drawn at its own size on a black 64 by 64 canvas and its centre pixel
// sampled; a null icon or a failed GetIconInfo gives 0 by 0 and CLR_INVALID. The bitmaps
// GetIconInfo returns are deleted here.
IconLook LookOf(HICON icon) {
  IconLook look;
  ICONINFO info = {};
  if (!icon || !GetIconInfo(icon, &info)) return look;
  BITMAP bm = {};
  GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bm, &bm);
  look.width = bm.bmWidth;
  look.height = info.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP canvas = CreateCompatibleBitmap(screen, 64, 64);
  HGDIOBJ old = SelectObject(dc, canvas);
  PatBlt(dc, 0, 0, 64, 64, BLACKNESS);
  DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
  look.centre = GetPixel(dc, look.width / 2, look.height / 2);
  SelectObject(dc, old);
  DeleteObject(canvas);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return look;
}

// Writes the bytes as window property 20 (unit 0) in a runtime byte array and frees the array at
// once, so the window's icon cannot depend on that block afterwards.
void WriteWindowIcon(const std::vector<std::uint8_t>& bytes) {
  void* block = nx::NewByteArray(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  nx::Gates().WriteProperty(kMainWindow, 0, 20, -1, reinterpret_cast<nx::Word>(block), 0);
  nx::Gates().MemFree(block);
}

IconEntryDesc IconEntry(int size, std::uint8_t colours, Rgb colour) {
  IconEntryDesc e;
  e.width = e.height = size;
  e.colour_count = colours;
  e.colour = colour;
  return e;
}

// The rule takes the first 32-pixel entry with at least 16 colours, and otherwise the last entry;
// both icons are made from that one entry at the system's big and small sizes.
TEST_F(WindowLifecycle, IconBytesGiveBothIconsFromTheEntryTheDirectoryRulePicks) {
  HWND window = Load(kMainWindow);
  ASSERT_NE(window, nullptr);
  const int big_size = GetSystemMetrics(SM_CXICON), small_size = GetSystemMetrics(SM_CXSMICON);
  struct Case {
    const char* what;
    std::vector<IconEntryDesc> entries;
    COLORREF colour;
  } cases[] = {
      {"the first 32-pixel entry of at least 16 colours",
       {IconEntry(16, 0, {255, 0, 0}), IconEntry(32, 16, {0, 255, 0}),
        IconEntry(48, 0, {0, 0, 255})},
       RGB(0, 255, 0)},
      {"no such entry: the last",
       {IconEntry(32, 0, {255, 0, 0}), IconEntry(16, 0, {0, 255, 0}),
        IconEntry(48, 0, {0, 0, 255})},
       RGB(0, 0, 255)},
      {"one entry", {IconEntry(24, 0, {200, 100, 50})}, RGB(200, 100, 50)},
  };
  for (const Case& c : cases) {
    WriteWindowIcon(WriteIconFile(1, c.entries));
    auto big = reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, ICON_BIG, 0));
    auto small = reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, ICON_SMALL, 0));
    ASSERT_NE(big, nx::WindowManager::Get().DefaultIcon(true)) << c.what;
    ASSERT_NE(small, nx::WindowManager::Get().DefaultIcon(false)) << c.what;
    const IconLook big_look = LookOf(big), small_look = LookOf(small);
    EXPECT_EQ(big_look.width, big_size) << c.what;
    EXPECT_EQ(small_look.width, small_size) << c.what;
    EXPECT_EQ(big_look.centre, c.colour) << c.what;
    EXPECT_EQ(small_look.centre, c.colour) << c.what;
  }
}

TEST_F(WindowLifecycle, IconBytesThatDoNotHoldAnIconGiveTheProgramIcon) {
  HWND window = Load(kMainWindow);
  ASSERT_NE(window, nullptr);
  const std::vector<std::uint8_t> good = WriteIconFile(1, {IconEntry(32, 16, {0, 255, 0})});
  // Overwrites four bytes at the given offset, least significant byte first.
  auto with_dword = [&](std::size_t at, std::uint32_t value) {
    std::vector<std::uint8_t> b = good;
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    return b;
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"only the directory header", {good.begin(), good.begin() + 6}},
      {"more entries than the bytes hold",
       [&] {
         // Keeps the 6-byte header and one 16-byte entry, then sets the entry count to 0xFFFF, far
         // more entries than 22 bytes hold.
         std::vector<std::uint8_t> b(good.begin(), good.begin() + 22);
         b[4] = b[5] = 0xFF;
         return b;
       }()},
      {"the image beyond the bytes", with_dword(6 + 12, 0x7FFFFFF0)},
      {"the image size beyond the bytes", with_dword(6 + 8, 0x7FFFFFF0)},
      {"cut inside the image", {good.begin(), good.end() - 40}},
      {"not an icon file", std::vector<std::uint8_t>(64, 0x5A)},
  };
  for (const Case& c : cases) {
    // A valid own icon is set before each bad case, so falling back to the program icon is a real
    // change.
    WriteWindowIcon(WriteIconFile(1, {IconEntry(16, 0, {1, 2, 3})}));  // an own icon first
    WriteWindowIcon(c.bytes);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, ICON_BIG, 0)),
              nx::WindowManager::Get().DefaultIcon(true))
        << c.what;
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, ICON_SMALL, 0)),
              nx::WindowManager::Get().DefaultIcon(false))
        << c.what;
  }
}

// Property 28 is the shape: 0 leaves no region, larger values set one. The test points are in
// window coordinates, the coordinates GetWindowRgn uses.
TEST_F(WindowLifecycle, TheShapePropertySetsTheWindowRegion) {
  HWND window = Load(kMainWindow);
  ASSERT_NE(window, nullptr);
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(window, region), ERROR) << "shape 0: no region";
  struct Case {
    int shape;
    POINT inside, outside;
  } cases[] = {
      {1, {176, 143}, {2, 2}},     // ellipse
      {2, {5, 143}, {0, 0}},       // rounded rectangle: the corner is cut
      {3, {20, 143}, {176, 143}},  // ring: the middle is open
  };
  for (const Case& c : cases) {
    nx::Gates().WriteProperty(kMainWindow, 0, 28, -1, static_cast<nx::Word>(c.shape), 0);
    ASSERT_NE(GetWindowRgn(window, region), ERROR) << "shape " << c.shape;
    EXPECT_TRUE(PtInRegion(region, c.inside.x, c.inside.y)) << "shape " << c.shape;
    EXPECT_FALSE(PtInRegion(region, c.outside.x, c.outside.y)) << "shape " << c.shape;
    EXPECT_EQ(nx::Gates().ReadProperty(kMainWindow, 0, 28, -1),
              static_cast<std::uint64_t>(c.shape));
  }
  // Writing 40 reads back 29, the highest shape the table holds.
  nx::Gates().WriteProperty(kMainWindow, 0, 28, -1, 40, 0);
  EXPECT_EQ(nx::Gates().ReadProperty(kMainWindow, 0, 28, -1), 29u)
      << "clamped to the table's range";
  DeleteObject(region);
}

// On WM_CLOSE the asking window raises OnCloseRequested then OnMayClose; an answer of 0 keeps the
// window, and 1 lets it be destroyed, after which HandleOf finds no handle.
TEST_F(WindowLifecycle, AProcedureThatReturns0CancelsTheClose) {
  HWND window = Load(kAskingWindow);
  ASSERT_NE(window, nullptr);
  g_may_close_answer = 0;
  SendMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(window));
  EXPECT_TRUE(EventsAre({{kAskingWindow, kWindowItem, "OnCloseRequested"},
                         {kAskingWindow, kWindowItem, "OnMayClose"}}));
  g_may_close_answer = 1;
  SendMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(HandleOf(kAskingWindow, 0), nullptr);
}

TEST_F(WindowLifecycle, EscClosesAWindowThatSaysSo) {
  HWND window = Load(kAskingWindow);
  ASSERT_NE(window, nullptr);
  SetForegroundWindow(window);
  ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == window; }));
  INPUT keys[2] = {};
  keys[0].type = keys[1].type = INPUT_KEYBOARD;
  keys[0].ki.wVk = keys[1].ki.wVk = VK_ESCAPE;
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, keys, sizeof(INPUT));
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(window); }));
  // Esc goes through the same asking path, so OnMayClose runs exactly once.
  EXPECT_EQ(EventCount("OnMayClose"), 1);
}

// Seen from inside the modal loop, by a timer that then closes the modal window.
struct ModalView {
  bool main_enabled = true;
  std::uint32_t modal_id = 0;
  bool closed = false;
};
ModalView g_modal_view;

// A thread timer callback that returns until the modal window exists, then kills its timer,
// records what it sees and posts WM_CLOSE so the modal loop can end.
void CALLBACK CloseModal(HWND, UINT, UINT_PTR id, DWORD) {
  HWND modal = HandleOf(kAskingWindow, 0);
  if (!modal) return;
  KillTimer(nullptr, id);
  g_modal_view.main_enabled = IsWindowEnabled(HandleOf(kMainWindow, 0)) != 0;
  g_modal_view.modal_id = nx::Application::Get().modal_window_id;
  g_modal_view.closed = true;
  PostMessageA(modal, WM_CLOSE, 0, 0);
}

TEST_F(WindowLifecycle, AModalWindowMakesTheOthersInertUntilItCloses) {
  HWND main_window = Load(kMainWindow);
  ASSERT_NE(main_window, nullptr);
  g_modal_view = {};
  // Set before RunModal so it fires inside the modal loop, whose message pumping runs it.
  SetTimer(nullptr, 0, 100, CloseModal);
  ASSERT_TRUE(nx::WindowManager::Get().RunModal(kAskingWindow));
  // RunModal returned: the modal loop ended when its window went.
  EXPECT_TRUE(g_modal_view.closed);
  EXPECT_FALSE(g_modal_view.main_enabled) << "the main window is inert while the modal one runs";
  EXPECT_EQ(g_modal_view.modal_id, kAskingWindow);
  EXPECT_EQ(HandleOf(kAskingWindow, 0), nullptr);
  EXPECT_TRUE(IsWindowEnabled(main_window));
  // After RunModal the main window is enabled again and modal_window_id is back to 0.
  EXPECT_EQ(nx::Application::Get().modal_window_id, 0u);
}

// The child shows its window and writes the marker file; the test finds the child's top-level
// NXWindow by process id, closes it, and expects the program to exit with code 0.
TEST(ProgramWindows, ClosingTheLastWindowEndsTheProgramWithCode0) {
  TempFolder temp;
  std::string marker = temp.File("shown");
  ChildProcess child = ChildProcess::Start("window_probe.exe", "show " + marker);
  ASSERT_TRUE(child.Started());
  DWORD start = GetTickCount();
  while (!FileExists(marker) && GetTickCount() - start < 20000) Sleep(50);
  ASSERT_TRUE(FileExists(marker));
  HWND window = nullptr;
  // Both waiting loops share one 20000 ms deadline counted from start.
  while (!window && GetTickCount() - start < 20000) {
    for (HWND h = FindWindowExA(nullptr, nullptr, "NXWindow", nullptr); h;
         h = FindWindowExA(nullptr, h, "NXWindow", nullptr)) {
      DWORD pid = 0;
      GetWindowThreadProcessId(h, &pid);
      if (pid == child.Id()) window = h;
    }
  }
  ASSERT_NE(window, nullptr);
  PostMessageA(window, WM_CLOSE, 0, 0);
  ASSERT_TRUE(child.Wait(20000));
  EXPECT_EQ(child.ExitCode(), 0u);
}

}  // namespace
}  // namespace nxtest
