// A window's life after loading: its icon and shape, asking before it closes, Esc, and the end
// of the program's main loop when its last window closes.
#include <gtest/gtest.h>

#include "runtime/core/application.h"
#include "runtime/core/gates.h"
#include "runtime/core/service.h"
#include "runtime/window/window_manager.h"
#include "tests/support/child_process.h"
#include "tests/support/test_paths.h"
#include "tests/window/creation/window_test_runtime.h"

namespace nxtest {
namespace {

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
  static HWND Load(std::uint32_t window_id) {
    nx::Word three[3] = {window_id, 0, 0};
    EXPECT_EQ(nx::RuntimeService(nx::kSvcLoadWindow, reinterpret_cast<nx::Word>(three), 0), 0u);
    PumpFor(30);
    return HandleOf(window_id, 0);
  }
};

TEST_F(WindowLifecycle, AWindowWithoutIconBytesShowsTheProgramIcon) {
  HWND window = Load(kMainWindow);
  ASSERT_NE(window, nullptr);
  HICON big = nx::WindowManager::Get().DefaultIcon(true);
  ASSERT_NE(big, nullptr) << "the test program carries a DEFAULT_ICON resource";
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, ICON_BIG, 0)), big);
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, ICON_SMALL, 0)),
            nx::WindowManager::Get().DefaultIcon(false));
}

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
  nx::Gates().WriteProperty(kMainWindow, 0, 28, -1, 40, 0);
  EXPECT_EQ(nx::Gates().ReadProperty(kMainWindow, 0, 28, -1), 29u)
      << "clamped to the table's range";
  DeleteObject(region);
}

TEST_F(WindowLifecycle, AProcedureThatReturns0CancelsTheClose) {
  HWND window = Load(kAskingWindow);
  ASSERT_NE(window, nullptr);
  g_may_close_answer = 0;
  SendMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(window));
  ASSERT_EQ(Calls().size(), 2u);
  EXPECT_STREQ(Calls()[0].name, "OnCloseRequested");
  EXPECT_STREQ(Calls()[1].name, "OnMayClose");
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
  EXPECT_EQ(CallCount("OnMayClose"), 1);
}

// Seen from inside the modal loop, by a timer that then closes the modal window.
struct ModalView {
  bool main_enabled = true;
  std::uint32_t modal_id = 0;
  bool closed = false;
};
ModalView g_modal_view;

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
  SetTimer(nullptr, 0, 100, CloseModal);
  ASSERT_TRUE(nx::WindowManager::Get().RunModal(kAskingWindow));
  // RunModal returned: the modal loop ended when its window went.
  EXPECT_TRUE(g_modal_view.closed);
  EXPECT_FALSE(g_modal_view.main_enabled) << "the main window is inert while the modal one runs";
  EXPECT_EQ(g_modal_view.modal_id, kAskingWindow);
  EXPECT_EQ(HandleOf(kAskingWindow, 0), nullptr);
  EXPECT_TRUE(IsWindowEnabled(main_window));
  EXPECT_EQ(nx::Application::Get().modal_window_id, 0u);
}

TEST(ProgramWindows, ClosingTheLastWindowEndsTheProgramWithCode0) {
  TempFolder temp;
  std::string marker = temp.File("shown");
  ChildProcess child = ChildProcess::Start("window_probe.exe", "show " + marker);
  ASSERT_TRUE(child.Started());
  DWORD start = GetTickCount();
  while (!FileExists(marker) && GetTickCount() - start < 20000) Sleep(50);
  ASSERT_TRUE(FileExists(marker));
  HWND window = nullptr;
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
