// The window system of a program without windows.
#include "runtime/core/runtime_error.h"
#include "runtime/core/window_system.h"

namespace nx {
namespace {

// Every query answers empty (count 0, null handle, id 0, false), so loops over LoadedWindowCount
// run zero times. Only event-target lookup and property access, which need a loaded window, end
// the program.
class NoWindowSystem final : public WindowSystem {
 public:
  bool LoadWindowMap(const void*, std::uint32_t, Word, std::uint32_t) override { return false; }
  bool LoadWindow(std::uint32_t, void*, std::int32_t) override { return false; }
  bool AnyWindowAlive() override { return false; }
  void DestroyAllWindows() override {}
  void ReleaseSharedResources() override {}
  std::int32_t LoadedWindowCount() override { return 0; }
  HWND LoadedWindowHandle(std::int32_t) override { return nullptr; }
  std::uint32_t LoadedWindowId(std::int32_t) override { return 0; }
  bool PreTranslateMessage(MSG*) override { return false; }
  void* FindWindowObject(std::uint32_t, std::uint32_t) override { return nullptr; }
  std::uint32_t UnitTypeId(std::uint32_t, std::uint32_t) override { return 0; }
  void WindowDestroyed(std::uint32_t, std::uint32_t) override {}
  bool Service(std::int32_t, Word, Word, Word*) override { return false; }
  // No return follows in these three methods: ReportRuntimeError is [[noreturn]], so control never
  // reaches their end.
  EventTarget FindEventTarget(std::uint32_t, std::uint32_t, std::int32_t) override {
    ReportRuntimeError(kMsgEventNoWindow, 0);
  }
  std::uint64_t ReadProperty(std::uint32_t, std::uint32_t, std::int32_t, std::int32_t) override {
    ReportRuntimeError(kMsgPropertyNoWindow, 0);
  }
  void WriteProperty(std::uint32_t, std::uint32_t, std::int32_t, std::int32_t, Word,
                     std::uint32_t) override {
    ReportRuntimeError(kMsgPropertyNoWindow, 0);
  }
};

}  // namespace

// A function-local static, built on the first call and shared by every caller for the rest of the
// process.
WindowSystem& NoWindows() {
  static NoWindowSystem none;
  return none;
}

}  // namespace nx
