// A window system for testing the runtime core before units exist: one plain top-level window
// per loaded id, and event bindings set by the test.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "runtime/core/window_system.h"
#include "runtime/core/wnd.h"

namespace nxtest {

class StubWindowSystem final : public nx::WindowSystem {
 public:
  // Binds procedure `handler` to (window, unit, event).
  void Bind(std::uint32_t window_id, std::uint32_t unit_id, std::int32_t event, nx::Word handler);
  // Ids LoadWindow accepts.
  void AddWindowId(std::uint32_t window_id) { known_.push_back(window_id); }
  HWND HandleOf(std::uint32_t window_id) const;

  bool LoadWindowMap(const void*, std::uint32_t, nx::Word, std::uint32_t) override { return true; }
  bool LoadWindow(std::uint32_t window_id, void* owner, std::int32_t mode) override;
  bool AnyWindowAlive() override;
  void DestroyAllWindows() override;
  void ReleaseSharedResources() override {}
  std::int32_t LoadedWindowCount() override { return static_cast<std::int32_t>(loaded_.size()); }
  HWND LoadedWindowHandle(std::int32_t index) override { return loaded_.at(index).second; }
  std::uint32_t LoadedWindowId(std::int32_t index) override { return loaded_.at(index).first; }
  bool PreTranslateMessage(MSG*) override { return false; }
  // The window object of a loaded window (units are not modelled).
  void* FindWindowObject(std::uint32_t window_id, std::uint32_t unit_id) override;
  std::uint32_t UnitTypeId(std::uint32_t, std::uint32_t) override { return 0; }
  void WindowDestroyed(std::uint32_t, std::uint32_t) override {}
  bool Service(std::int32_t, nx::Word, nx::Word, nx::Word*) override { return false; }
  nx::EventTarget FindEventTarget(std::uint32_t window_id, std::uint32_t unit_id,
                                  std::int32_t event) override;
  std::uint64_t ReadProperty(std::uint32_t, std::uint32_t, std::int32_t, std::int32_t) override {
    return 0;
  }
  void WriteProperty(std::uint32_t, std::uint32_t, std::int32_t, std::int32_t, nx::Word,
                     std::uint32_t) override {}

 private:
  std::map<std::tuple<std::uint32_t, std::uint32_t, std::int32_t>, nx::Word> bindings_;
  std::vector<std::uint32_t> known_;
  struct StubWnd : nx::Wnd {
    explicit StubWnd(HWND h) { hwnd_ = h; }
  };
  std::vector<std::pair<std::uint32_t, HWND>> loaded_;
  std::vector<std::unique_ptr<StubWnd>> objects_;
};

}  // namespace nxtest
