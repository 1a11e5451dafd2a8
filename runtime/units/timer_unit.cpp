#include "runtime/units/timer_unit.h"

#include <windows.h>

#include <algorithm>

#include "runtime/units/unit_block.h"
#include "runtime/window/block_reader.h"
#include "runtime/window/event_raise.h"
#include "runtime/window/unit_interface.h"
#include "runtime/window/unit_object.h"

namespace nx {
namespace {

constexpr char kClassName[] = "_EL_Timer";
constexpr std::uint32_t kHighestVersion = 1;
constexpr UINT_PTR kTimerId = 1000;

class Timer final : public UnitObject {
 public:
  Timer(std::uint32_t window_id, std::uint32_t unit_id, std::int32_t interval)
      : UnitObject(window_id, unit_id), interval_(interval) {}

  std::int32_t Interval() const { return interval_; }

  void SetInterval(std::int32_t interval) {
    interval = std::max(interval, 0);
    // Setting the value it already has keeps the running count.
    if (interval == interval_) return;
    interval_ = interval;
    Stop();
    Start();
  }

 protected:
  LRESULT UnitProc(UINT msg, WPARAM wp, LPARAM lp) override {
    switch (msg) {
      case WM_CREATE:
        Start();
        return Default(msg, wp, lp);
      case WM_TIMER: {
        LRESULT result = Default(msg, wp, lp);
        if (wp == kTimerId) RaiseEvent(WindowId(), UnitId(), 0);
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
    if (interval_ > 0 && hwnd_)
      running_ = SetTimer(hwnd_, kTimerId, static_cast<UINT>(interval_), nullptr) != 0;
  }
  void Stop() {
    if (running_ && hwnd_) KillTimer(hwnd_, kTimerId);
    running_ = false;
  }

  std::int32_t interval_;
  bool running_ = false;
};

Timer* AsTimer(Wnd* unit) {
  return static_cast<Timer*>(unit);
}

Wnd* CreateTimer(const std::uint8_t* block, std::int32_t length, DWORD style, HWND parent,
                 UINT control_id, HMENU /*menu*/, int left, int top, int width, int height,
                 std::uint32_t window_id, std::uint32_t unit_id, std::uint32_t /*flag1*/,
                 std::uint32_t /*flag2*/) {
  BlockReader r(BlockSpan(block, length), kHighestVersion);
  std::int32_t interval = 0;
  if (r.Present()) {
    if (!r.Ok()) return nullptr;
    interval = r.Int();
    if (!r.Ok()) return nullptr;
  }
  if (!Wnd::RegisterWndClass(kClassName, CS_DBLCLKS, LoadCursorA(nullptr, IDC_ARROW),
                             static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)))) {
    return nullptr;
  }
  auto* timer = new Timer(window_id, unit_id, interval);
  if (!timer->Create(0, kClassName, "", style | WS_CHILD | WS_CLIPSIBLINGS, left, top, width,
                     height, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(control_id)))) {
    delete timer;
    return nullptr;
  }
  return timer;
}

std::int32_t SetTimerProperty(Wnd* unit, std::int32_t index, const UnitValue& value) {
  if (index == kTimerInterval) AsTimer(unit)->SetInterval(static_cast<std::int32_t>(value.number));
  return 0;
}

std::int32_t GetTimerProperty(Wnd* unit, std::int32_t index, UnitValue* out) {
  if (index != kTimerInterval) return 0;
  out->number = AsTimer(unit)->Interval();
  return 1;
}

HGLOBAL GetTimerBlock(Wnd* unit) {
  BlockWriter w(kHighestVersion);
  w.Int(AsTimer(unit)->Interval());
  return BlockToGlobal(w.Data());
}

}  // namespace

extern const std::array<PropertyDescriptor, kTimerPropertyCount> kTimerProperties =
    UnitPropertyTable({
        kPropInt,  // 8 interval
    });

void* TimerInterface(std::int32_t code) {
  switch (code) {
    case kIfCreate:
      return reinterpret_cast<void*>(&CreateTimer);
    case kIfSetProperty:
      return reinterpret_cast<void*>(&SetTimerProperty);
    case kIfGetBlock:
      return reinterpret_cast<void*>(&GetTimerBlock);
    case kIfGetProperty:
      return reinterpret_cast<void*>(&GetTimerProperty);
    default:
      return nullptr;
  }
}

}  // namespace nx
