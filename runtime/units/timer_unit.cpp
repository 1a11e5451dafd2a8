/*
 * Runs a Windows timer for the timer unit and raises its tick event from WM_TIMER. The timer
 * starts on WM_CREATE and is killed on WM_DESTROY. running_ records whether SetTimer succeeded, so
 * Stop kills only a timer that was set. A changed property restarts the timer with the current
 * interval; an interval of 0 or less leaves it stopped.
 */
#include "runtime/units/timer_unit.h"

#include <windows.h>

#include "runtime/window/event_raise.h"
#include "runtime/window/unit_entry_points.h"
#include "runtime/window/unit_object.h"

namespace nx {
namespace {

constexpr char kClassName[] = "_EL_Timer";
// The unit's only timer id; a WM_TIMER with another id raises nothing.
constexpr UINT_PTR kTimerId = 1000;

class Timer final : public UnitObject {
 public:
  Timer(std::uint32_t window_id, std::uint32_t unit_id, TimerBlock block)
      : UnitObject(window_id, unit_id), p_(block) {}

  bool Create(DWORD style, HWND parent, UINT id, int left, int top, int width, int height) {
    if (!RegisterWndClass(kClassName, CS_DBLCLKS, SystemCursor(IDC_ARROW),
                          static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)))) {
      return false;
    }
    return Wnd::Create(0, kClassName, "", style | WS_CHILD | WS_CLIPSIBLINGS, left, top, width,
                       height, parent,
                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id))) != nullptr;
  }

  TimerBlock& Properties() { return p_; }

  // A new interval restarts the count; setting the value it already has keeps the running one.
  std::int32_t AfterSet(std::int32_t /*property*/, bool changed) {
    if (changed) {
      // Stop first, so that when the new interval is 0 the old timer is killed and running_ is
      // left false.
      Stop();
      Start();
    }
    return 0;
  }

 protected:
  LRESULT UnitProc(UINT msg, WPARAM wp, LPARAM lp) override {
    switch (msg) {
      case WM_CREATE:
        Start();
        return Default(msg, wp, lp);
      case WM_TIMER: {
        // Default runs before the event is raised, and its result is returned afterwards.
        LRESULT result = Default(msg, wp, lp);
        if (wp == kTimerId) RaiseEvent(WindowId(), UnitId(), kTimerTicked);
        return result;
      }
      case WM_DESTROY:
        Stop();
        return Default(msg, wp, lp);
      default:
        return Default(msg, wp, lp);
    }
  }

 private:
  void Start() {
    // No timer is set without a window or a positive interval; a failed SetTimer leaves running_
    // false.
    if (p_.interval > 0 && hwnd_)
      running_ = SetTimer(hwnd_, kTimerId, static_cast<UINT>(p_.interval), nullptr) != 0;
  }
  void Stop() {
    if (running_ && hwnd_) KillTimer(hwnd_, kTimerId);
    running_ = false;
  }

  TimerBlock p_;
  bool running_ = false;
};

}  // namespace

void* TimerInterface(std::int32_t code) {
  return UnitInterface<Timer, kTimerFields>(code);
}

}  // namespace nx
