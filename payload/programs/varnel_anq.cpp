// VarnelAnq.exe, the suite's main program: a window titled "Varnel卫士" that shows the suite's
// version, how to use its tools, the Windows it runs on and when it was started, and stays
// until the user closes it. It reads nothing from the command line and writes no file or registry
// value.
#include <windows.h>

#include <string>

#include "payload/varnel_api.h"
#include "runtime/core/safe_dll_search.h"
#include "runtime/core/wide_text.h"

namespace {

constexpr wchar_t kClassName[] = L"VarnelAnqMain";
char g_started[32];
char g_system[96];

// The suite's texts are GB18030; drawn as UTF-16 they read right under any ANSI code page.
void DrawLine(HDC dc, int y, const std::string& text) {
  const std::wstring wide = nx::Wide(text);
  TextOutW(dc, 16, y, wide.c_str(), static_cast<int>(wide.size()));
}

void Paint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  HGDIOBJ old_font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  int y = 16;
  DrawLine(dc, y, std::string(VarnelSuiteName()) + " " + VarnelSuiteVersion());
  y += 28;
  for (int i = 0;; ++i) {
    const char* line = VarnelUiText(i);
    if (!line) break;
    std::string text = line;
    if (i == 2) text += g_system;   // "运行环境：" and the Windows version
    if (i == 3) text += g_started;  // "启动时间：" and the time
    DrawLine(dc, y, text);
    y += 20;
  }
  SelectObject(dc, old_font);
  EndPaint(window, &ps);
}

LRESULT CALLBACK MainProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, msg, wp, lp);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  // Its own libraries are imports, bound before this line; nothing else is looked for beside it.
  nx::RestrictDllSearchToSystemFolder();
  VarnelFormatNow(g_started, sizeof g_started);
  VarnelWindowsVersion(g_system, sizeof g_system);
  // A Unicode window: an ANSI one would have its title converted through the ANSI code page.
  WNDCLASSW wc = {};
  wc.lpfnWndProc = &MainProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
  wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
  wc.lpszClassName = kClassName;
  if (!RegisterClassW(&wc)) return 1;
  const int width = 460, height = 200;
  HWND window = CreateWindowExW(0, kClassName, nx::Wide("Varnel卫士").c_str(),
                                WS_OVERLAPPEDWINDOW, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                                (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height,
                                nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  ShowWindow(window, show);
  UpdateWindow(window);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}
