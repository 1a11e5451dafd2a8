/*
 * Attaches the runtime in-process for the restyling tests and gives them helpers to drive it and
 * read the screen. A global test environment runs once before the first test: it registers the
 * common-control classes, attaches the application with a program header built from the linked-in
 * window segment, library table and event entries, and then calls the initialise helper. SetLook
 * reaches the look command through the library-command gate. The window-loading helpers,
 * HostWindow and MakeControl pump pending messages after they act, so creation, restyling and
 * repaints have happened before a test reads pixels. The button procedure records the unit whose
 * click ran, in ClickedUnits.
 */
#include "tests/libs/restyle/restyle_runtime.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>

#include "runtime/core/application.h"
#include "runtime/core/gates.h"
#include "runtime/core/message_loop.h"
#include "runtime/core/service.h"
#include "runtime/core/wnd.h"
#include "runtime/libs/library_table.h"
#include "runtime/libs/restyle/xp_style_commands.h"
#include "runtime/window/window_manager.h"

extern "C" {
nx::ProcResult NX_STDCALL OnLookButtonClicked() asm("nx_OnLookButtonClicked");
extern const unsigned char nx_restyle_windows_segment[];
extern const std::uint32_t nx_restyle_windows_length;
extern const char nx_event_entries[] asm("nx_event_entries");
extern const std::uint32_t nx_event_entry_count asm("nx_event_entry_count");
}

namespace nxtest {
namespace {

// Fields are positional; the event entry table goes in as a Word address, with its count as the
// last field.
nx::ProgramHeader MakeHeader() {
  return {3,
          0,
          111968,
          reinterpret_cast<nx::Word>(nx_event_entries),
          nullptr,
          0,
          nx_restyle_windows_segment,
          nx_restyle_windows_length,
          nx::kLibraryCount,
          nx::kLibraryTable,
          0,
          nullptr,
          nullptr,
          nx_event_entry_count};
}
// Built during static initialisation, before the environment's SetUp reads it from within the test
// run.
const nx::ProgramHeader kHeader = MakeHeader();

class RestyleEnvironment : public ::testing::Environment {
 public:
  // Classes are registered before the attach, so controls of those classes made once the runtime
  // is attached find their class; the initialise helper comes only after the attach.
  void SetUp() override {
    INITCOMMONCONTROLSEX classes = {sizeof classes,
                                    ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_INTERNET_CLASSES};
    InitCommonControlsEx(&classes);
    nx::Application::Get().Attach(kHeader, &nx::WindowManager::Get());
    nx::Gates().CallHelper(nx::kHelperInitialize, 0, 0, 0, 0, 0, 0);
  }
};
// Google Test owns the environment from here and runs its SetUp once, before any test.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new RestyleEnvironment);

constexpr char kHostClass[] = "NxLookHost";

}  // namespace

// The scheme is the only argument, as one int slot passed to library 2's command. The result must
// come back as an int. The tests expect 1 for schemes 1 to 3 and nonzero for 0. The pump lets the
// restyled repaints land before the caller samples pixels.
std::int32_t SetLook(std::int32_t scheme) {
  nx::ArgSlot args[1] = {nx::ArgSlot::Int(scheme)};
  nx::ArgSlot result = nx::Gates().CallLibraryCommand(2, &nx::CmdSetControlLook, 1, args);
  EXPECT_EQ(result.kind, nx::kKindInt);
  Pump();
  return result.AsInt();
}

bool LoadTestWindow(std::uint32_t window_id) {
  bool ok = nx::WindowManager::Get().LoadWindow(window_id, nullptr, 0);
  Pump();
  return ok;
}

// Unit 0's handle is the window itself; when the window is not loaded, nothing is destroyed and
// only the pump runs.
void UnloadTestWindow(std::uint32_t window_id) {
  if (HWND window = UnitHandle(window_id, 0)) DestroyWindow(window);
  Pump();
}

HWND UnitHandle(std::uint32_t window_id, std::uint32_t unit_id) {
  // The window-object service answers zero for an unknown window or unit, which becomes a null
  // handle.
  auto* object =
      reinterpret_cast<nx::Wnd*>(nx::RuntimeService(nx::kSvcWindowObject, window_id, unit_id));
  return object ? object->Handle() : nullptr;
}

std::vector<std::uint32_t>& ClickedUnits() {
  // One list for the whole run, made on first use; nothing here clears it between tests.
  static std::vector<std::uint32_t> units;
  return units;
}

HWND HostWindow() {
  static HWND host = nullptr;
  // The host is made lazily and made again if it has been destroyed.
  if (host && IsWindow(host)) return host;
  WNDCLASSA wc = {};
  wc.lpfnWndProc = &DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  wc.lpszClassName = kHostClass;
  // When the host is made again, this registration fails because the class already exists, and the
  // existing class is used.
  RegisterClassA(&wc);
  host = CreateWindowExA(0, kHostClass, "host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 460, 20,
                         500, 400, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  Pump();
  return host;
}

HWND MakeControl(const char* class_name, const char* text, DWORD style, int x, int y, int w, int h,
                 HWND parent, DWORD ex_style) {
  // WS_CHILD is always added, and a null parent means the host, so every control made here is a
  // child window.
  HWND control =
      CreateWindowExA(ex_style, class_name, text, style | WS_CHILD, x, y, w, h,
                      parent ? parent : HostWindow(), nullptr, GetModuleHandleA(nullptr), nullptr);
  Pump(30);
  return control;
}

void Pump(DWORD ms) {
  DWORD start = GetTickCount();
  // do-while, so even a zero ms makes one pass. The unsigned tick difference stays right when the
  // count wraps.
  do {
    nx::ProcessPendingMessages();
    Sleep(5);
  } while (GetTickCount() - start < ms);
}

COLORREF PixelAt(HWND window, int x, int y) {
  // A window DC, so (0, 0) is the top-left of the whole window rectangle, border included.
  HDC dc = GetWindowDC(window);
  COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(window, dc);
  return c;
}

std::vector<COLORREF> Capture(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  int w = r.right - r.left, h = r.bottom - r.top;
  std::vector<COLORREF> pixels;
  HDC dc = GetWindowDC(window);
  for (int y = 0; y < h; ++y) {
    // Row by row, so pixel (x, y) sits at index y * width + x; the look test reads own[1 * kW + kW
    // / 2] this way.
    for (int x = 0; x < w; ++x) pixels.push_back(GetPixel(dc, x, y));
  }
  ReleaseDC(window, dc);
  return pixels;
}

::testing::AssertionResult ColourNear(COLORREF actual, COLORREF expected) {
  // Shifts 0, 8 and 16 take red, green and blue out of the COLORREF. With 0xFBFCFC expected,
  // 0xF5FCFC differs by 6 in red and passes, while 0xF0FCFC differs by 11 and fails.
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
  // A COLORREF holds 0x00BBGGRR, so the printed digits run blue, green, red.
  std::snprintf(text, sizeof text, "0x%06lX", static_cast<unsigned long>(c));
  return text;
}

WNDPROC ProcedureOf(HWND window) {
  return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC));
}

}  // namespace nxtest

nx::ProcResult NX_STDCALL OnLookButtonClicked() {
  std::uint32_t source[2] = {0, 0};  // window id, unit id
  // The event-source service writes the window and unit ids of the event being handled into
  // source; only the unit id is kept.
  nx::RuntimeService(nx::kSvcEventSource, reinterpret_cast<nx::Word>(source), 0);
  nxtest::ClickedUnits().push_back(source[1]);
  return {0, 0};
}
