/*
 * Builds the windows and screen probes that the restyling tests share. SetLook calls the style
 * command through the library-command gate and calls PumpFor before returning its int result.
 * HostWindow creates one visible popup the first time it is needed and again only after that
 * window is gone. MakeControl puts each control on that popup unless it is given another parent.
 * PixelAt, Capture and ColourNear read through the window's own device context, so their
 * coordinates start at the outer corner of the window, frame included.
 */
#include "tests/libs/restyle/look_helpers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "runtime/core/gates.h"
#include "runtime/libs/restyle/xp_style_commands.h"

namespace nxtest {
namespace {

constexpr char kHostClass[] = "NxLookHost";

}  // namespace

std::int32_t SetLook(std::int32_t scheme) {
  nx::ArgSlot args[1] = {nx::ArgSlot::Int(scheme)};
  nx::ArgSlot result = nx::Gates().CallLibraryCommand(2, &nx::CmdSetControlLook, 1, args);
  EXPECT_EQ(result.kind, nx::kKindInt);
  PumpFor(60);
  return result.AsInt();
}

HWND HostWindow() {
  static HWND host = nullptr;
  if (host && IsWindow(host)) return host;
  WNDCLASSA wc = {};
  wc.lpfnWndProc = &DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  wc.lpszClassName = kHostClass;
  RegisterClassA(&wc);
  host = CreateWindowExA(0, kHostClass, "host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 460, 20,
                         500, 400, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  PumpFor(60);
  return host;
}

HWND MakeControl(const char* class_name, const char* text, DWORD style, int x, int y, int w, int h,
                 HWND parent, DWORD ex_style) {
  HWND control =
      CreateWindowExA(ex_style, class_name, text, style | WS_CHILD, x, y, w, h,
                      parent ? parent : HostWindow(), nullptr, GetModuleHandleA(nullptr), nullptr);
  PumpFor(30);
  return control;
}

COLORREF PixelAt(HWND window, int x, int y) {
  HDC dc = GetWindowDC(window);
  COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(window, dc);
  return c;
}

// The pixels are read one GetPixel call at a time in row order, so index y * w + x holds the pixel
// at (x, y).
std::vector<COLORREF> Capture(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  int w = r.right - r.left, h = r.bottom - r.top;
  std::vector<COLORREF> pixels;
  HDC dc = GetWindowDC(window);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) pixels.push_back(GetPixel(dc, x, y));
  }
  ReleaseDC(window, dc);
  return pixels;
}

::testing::AssertionResult ColourNear(COLORREF actual, COLORREF expected) {
  // Checks the three bytes at shifts 0, 8 and 16 one at a time. For example, 0x808080 against
  // 0x8A8080 passes with a difference of 10, but against 0x8B8080 it fails with 11.
  for (int shift = 0; shift <= 16; shift += 8) {
    int a = static_cast<int>((actual >> shift) & 0xFF);
    int e = static_cast<int>((expected >> shift) & 0xFF);
    if (std::abs(a - e) > 10) {
      return ::testing::AssertionFailure() << Hex(actual) << " is not near " << Hex(expected);
    }
  }
  return ::testing::AssertionSuccess();
}

std::string Hex(COLORREF c) {
  char text[16];
  // %06lX pads to six hex digits, so pure red prints as 0x0000FF.
  std::snprintf(text, sizeof text, "0x%06lX", static_cast<unsigned long>(c));
  return text;
}

WNDPROC ProcedureOf(HWND window) {
  // In the control's own character set: the other one shows a procedure of the other kind as
  // a handle standing for it.
  return reinterpret_cast<WNDPROC>(IsWindowUnicode(window)
                                       ? GetWindowLongPtrW(window, GWLP_WNDPROC)
                                       : GetWindowLongPtrA(window, GWLP_WNDPROC));
}

}  // namespace nxtest
