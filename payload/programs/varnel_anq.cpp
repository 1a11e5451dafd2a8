// VarnelAnq.exe, the suite's main program: a window titled "Varnel卫士" that shows the suite's
// version, how to use its tools, the Windows it runs on and when it was started, and stays
// until the user closes it. It reads nothing from the command line and writes no file or registry
// value.
#include <windows.h>

#include <string.h>

#include "payload/varnel_api.h"
#include "runtime/core/safe_dll_search.h"

namespace {

constexpr char kClassName[] = "VarnelAnqMain";
char g_started[32];
char g_system[96];

void Paint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  HGDIOBJ old_font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  char heading[64];
  wsprintfA(heading, "%s %s", VarnelSuiteName(), VarnelSuiteVersion());
  int y = 16;
  TextOutA(dc, 16, y, heading, lstrlenA(heading));
  y += 28;
  for (int i = 0;; ++i) {
    const char* line = VarnelUiText(i);
    if (!line) break;
    char text[160];
    lstrcpynA(text, line, sizeof text);
    if (i == 2) lstrcatA(text, g_system);   // "运行环境：" and the Windows version
    if (i == 3) lstrcatA(text, g_started);  // "启动时间：" and the time
    TextOutA(dc, 16, y, text, lstrlenA(text));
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
      return DefWindowProcA(window, msg, wp, lp);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  // Its own libraries are imports, bound before this line; nothing else is looked for beside it.
  nx::RestrictDllSearchToSystemFolder();
  VarnelFormatNow(g_started, sizeof g_started);
  VarnelWindowsVersion(g_system, sizeof g_system);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = &MainProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
  wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
  wc.lpszClassName = kClassName;
  if (!RegisterClassA(&wc)) return 1;
  const int width = 460, height = 200;
  HWND window = CreateWindowExA(0, kClassName, "Varnel卫士", WS_OVERLAPPEDWINDOW,
                                (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                                (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height,
                                nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  ShowWindow(window, show);
  UpdateWindow(window);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return static_cast<int>(msg.wParam);
}
