/*
 * Stands in for the runtime's window system with plain top-level windows. Only ids added with
 * AddWindowId load, and each load makes one window whose user data points back at the system.
 * loaded_ and objects_ grow together, so an index into one names the same window in the other.
 * Event lookups answer from the bindings map, and the window procedure may end the main loop when
 * a window is destroyed.
 */
#include "tests/support/stub_windows.h"

#include "runtime/core/application.h"
#include "runtime/core/runtime_error.h"

namespace nxtest {
namespace {

constexpr char kStubClass[] = "NxStubWindow";

LRESULT CALLBACK StubProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCDESTROY) {
    // The last window gone ends the main loop, as closing a real program's window does.
    nx::Application& app = nx::Application::Get();
    // The user data is cleared so the system is no longer reached through this handle.
    auto* self = reinterpret_cast<StubWindowSystem*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    // Quit is posted only when AnyWindowAlive reports no loaded window left and the main loop has
    // been entered.
    if (self && !self->AnyWindowAlive() && app.main_loop_entered) PostQuitMessage(0);
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

}  // namespace

void StubWindowSystem::Bind(std::uint32_t window_id, std::uint32_t unit_id, std::int32_t event,
                            nx::Word handler) {
  // Binding the same (window, unit, event) triple again replaces the handler.
  bindings_[{window_id, unit_id, event}] = handler;
}

HWND StubWindowSystem::HandleOf(std::uint32_t window_id) const {
  for (const auto& [id, hwnd] : loaded_) {
    if (id == window_id && IsWindow(hwnd)) return hwnd;
  }
  return nullptr;
}

bool StubWindowSystem::LoadWindow(std::uint32_t window_id, void*, std::int32_t) {
  bool known = false;
  for (std::uint32_t id : known_) known = known || id == window_id;
  if (!known) return false;
  // The class is registered once per process. A failed registration is tried again on the next
  // load.
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = StubProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kStubClass;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    registered = RegisterClassA(&wc) != 0;
  }
  HWND hwnd = CreateWindowExA(0, kStubClass, "stub", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100, nullptr,
                              nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!hwnd) return false;
  SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  // Loading an id twice adds a second entry, and lookups by id take the first one that is still a
  // window.
  loaded_.push_back({window_id, hwnd});
  objects_.push_back(std::make_unique<StubWnd>(hwnd));
  return true;
}

void* StubWindowSystem::FindWindowObject(std::uint32_t window_id, std::uint32_t unit_id) {
  // Units are not modelled, so only unit 0, the window itself, has an object.
  if (unit_id != 0) return nullptr;
  for (std::size_t i = 0; i < loaded_.size(); ++i) {
    if (loaded_[i].first == window_id && IsWindow(loaded_[i].second)) return objects_[i].get();
  }
  return nullptr;
}

bool StubWindowSystem::AnyWindowAlive() {
  for (const auto& entry : loaded_) {
    if (IsWindow(entry.second)) return true;
  }
  return false;
}

void StubWindowSystem::DestroyAllWindows() {
  for (const auto& entry : loaded_) {
    if (IsWindow(entry.second)) DestroyWindow(entry.second);
  }
}

nx::EventTarget StubWindowSystem::FindEventTarget(std::uint32_t window_id, std::uint32_t unit_id,
                                                  std::int32_t event) {
  bool known = false;
  for (std::uint32_t id : known_) known = known || id == window_id;
  if (!known) nx::ReportRuntimeError(nx::kMsgEventNoWindow, 0);
  auto it = bindings_.find({window_id, unit_id, event});
  // An unbound event gives handler 0 with the unit id unchanged.
  return {it == bindings_.end() ? 0 : it->second, unit_id};
}

}  // namespace nxtest
