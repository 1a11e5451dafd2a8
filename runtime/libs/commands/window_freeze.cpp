/*
 * Disables each parentless window the runtime service lists while a WindowFreeze lives, recording
 * its enabled state and the active and foreground windows; the destructor restores those states
 * and reactivates the ones still present.
 */
#include "runtime/libs/commands/window_freeze.h"

#include "runtime/core/service.h"

namespace nx {

WindowFreeze::WindowFreeze(const LibraryService& service) {
  HWND active = GetActiveWindow();
  active_ = IsWindow(active) ? active : nullptr;
  foreground_ = GetForegroundWindow();
  auto count = static_cast<std::int32_t>(service.Call(kSvcWindowCount));
  for (std::int32_t i = 0; i < count; ++i) {
    auto window = reinterpret_cast<HWND>(service.Call(kSvcWindowHandle, static_cast<Word>(i)));
    if (!window || GetParent(window)) continue;
    frozen_.push_back({window, IsWindowEnabled(window) ? TRUE : FALSE});
    EnableWindow(window, FALSE);
  }
}

WindowFreeze::~WindowFreeze() {
  // Each window gets back its own earlier state, so one that was already disabled stays disabled.
  for (const Frozen& entry : frozen_) EnableWindow(entry.window, entry.was_enabled);
  if (foreground_ && IsWindow(foreground_)) SetForegroundWindow(foreground_);
  if (active_ && IsWindow(active_)) SetActiveWindow(active_);
}

}  // namespace nx
