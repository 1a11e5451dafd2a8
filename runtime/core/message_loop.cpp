#include "runtime/core/message_loop.h"

#include <algorithm>
#include <vector>

#include "runtime/core/application.h"
#include "runtime/core/event_call.h"
#include "runtime/core/event_numbers.h"

namespace nx {
namespace {

// Three parallel lists, as units register them.
struct IdleLists {
  std::vector<HWND> windows;
  std::vector<IdleProcedure> procedures;
  std::vector<Word> arguments;
};
IdleLists g_idle;

// State of the idle handler between calls.
struct IdleState {
  DWORD start_tick = 0;
  bool framework_phase = false;
  std::vector<std::uint32_t> finished;  // windows whose idle procedure asked for no more
  POINT last_mouse = {-1, -1};
  UINT last_mouse_message = 0;
};
IdleState g_idle_state;

// The framework's own idle work: nothing to do in this layer.
bool FrameworkIdle(long /*count*/) {
  return false;
}

bool IdleHandler(long count) {
  Application& app = Application::Get();
  if (count == 0) {
    g_idle_state.start_tick = GetTickCount();
    g_idle_state.framework_phase = true;
    g_idle_state.finished.clear();
  }
  if (g_idle_state.framework_phase) {
    if (!FrameworkIdle(count)) g_idle_state.framework_phase = false;
    return true;
  }
  if (count == 1) return true;

  bool more = false;
  WindowSystem& windows = app.Windows();
  for (std::int32_t i = 0; i < windows.LoadedWindowCount(); ++i) {
    std::uint32_t id = windows.LoadedWindowId(i);
    if (!IsWindow(windows.LoadedWindowHandle(i))) continue;
    auto& done = g_idle_state.finished;
    if (std::find(done.begin(), done.end(), id) != done.end()) continue;
    SimpleEventRecord record = {};
    record.window_id = id;
    record.unit_id = 0;
    record.event = kWindowIdle;
    record.argument_count = 1;
    record.arguments[0] = GetTickCount() - g_idle_state.start_tick;
    if (RaiseSimpleEvent(&record) && record.has_result && record.result != 0) {
      more = true;
    } else {
      done.push_back(id);
    }
  }
  return more;
}

// Messages after which idle work starts again: anything but paint, the caret blink timer and
// a mouse move that did not move.
bool RestartsIdle(const MSG& msg) {
  if (msg.message == WM_PAINT || msg.message == 0x0118 /* WM_SYSTIMER */) return false;
  if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
    bool same = g_idle_state.last_mouse_message == msg.message &&
                g_idle_state.last_mouse.x == msg.pt.x && g_idle_state.last_mouse.y == msg.pt.y;
    g_idle_state.last_mouse = msg.pt;
    g_idle_state.last_mouse_message = msg.message;
    return !same;
  }
  return true;
}

// One message from the queue through pre-translation and dispatch. False on the quit message.
bool PumpMessage(MSG* msg) {
  if (!GetMessageW(msg, nullptr, 0, 0)) return false;
  // Thread messages (no window): nothing in this layer handles them, so they pass through.
  if (!Application::Get().Windows().PreTranslateMessage(msg)) {
    TranslateMessage(msg);
    DispatchMessageW(msg);
  }
  return true;
}

}  // namespace

void RegisterIdleProcedure(HWND window, IdleProcedure procedure, Word argument) {
  if (!window || !IsWindow(window)) return;
  for (HWND h : g_idle.windows) {
    if (h == window) return;
  }
  g_idle.windows.push_back(window);
  g_idle.procedures.push_back(procedure);
  g_idle.arguments.push_back(argument);
}

void UnregisterIdleProcedure(HWND window) {
  for (std::size_t i = 0; i < g_idle.windows.size(); ++i) {
    if (g_idle.windows[i] == window) {
      g_idle.windows.erase(g_idle.windows.begin() + static_cast<std::ptrdiff_t>(i));
      g_idle.procedures.erase(g_idle.procedures.begin() + static_cast<std::ptrdiff_t>(i));
      g_idle.arguments.erase(g_idle.arguments.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

void ClearIdleLists() {
  g_idle.windows.clear();
  g_idle.procedures.clear();
  g_idle.arguments.clear();
}

std::size_t IdleListSize() {
  return g_idle.windows.size();
}

void RunIdleLists() {
  // A procedure may unregister any entry, its own or another, or register new ones: positions
  // shift under the pass. The pass therefore walks the windows as they were when it began,
  // last first, and finds each one's entry afresh: an entry removed meanwhile is skipped, none
  // is visited twice, and one added meanwhile waits for the next pass.
  const std::vector<HWND> pass = g_idle.windows;
  for (std::size_t k = pass.size(); k-- > 0;) {
    auto at = std::find(g_idle.windows.begin(), g_idle.windows.end(), pass[k]);
    if (at == g_idle.windows.end()) continue;
    auto i = at - g_idle.windows.begin();
    if (IsWindow(pass[k])) {
      g_idle.procedures[static_cast<std::size_t>(i)](g_idle.arguments[static_cast<std::size_t>(i)]);
    } else {
      g_idle.windows.erase(at);
      g_idle.procedures.erase(g_idle.procedures.begin() + i);
      g_idle.arguments.erase(g_idle.arguments.begin() + i);
    }
  }
}

void RunLoop(LoopMode mode) {
  Application& app = Application::Get();
  bool idle = true;
  long idle_count = 0;
  MSG msg = {};
  for (;;) {
    // 1. Idle work while nothing waits.
    while (idle && !PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      RunIdleLists();
      bool more = IdleHandler(idle_count++);
      if (mode == LoopMode::kModal && app.modal_window_id == 0) return;
      if (!more) idle = false;
    }
    // 2. Messages until the queue is empty.
    do {
      if (mode == LoopMode::kModal && msg.message == WM_QUIT) return;
      if (!PumpMessage(&msg)) {
        // The quit message ends the main loop; a modal loop leaves it for the main loop.
        if (mode == LoopMode::kModal) PostQuitMessage(static_cast<int>(msg.wParam));
        return;
      }
      if (mode == LoopMode::kModal && app.modal_window_id == 0) return;
      if (RestartsIdle(msg)) {
        idle = true;
        idle_count = 0;
      }
    } while (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
  }
}

void ProcessPendingMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
    if (msg.message == WM_QUIT) return;
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return;
    if (!Application::Get().Windows().PreTranslateMessage(&msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
}

}  // namespace nx
