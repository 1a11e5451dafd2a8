#include "runtime/window/unit_object.h"

#include "runtime/core/service.h"
#include "runtime/window/event_raise.h"

namespace nx {

LRESULT UnitObject::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT result = UnitProc(msg, wp, lp);
  if (msg == WM_SETFOCUS) {
    RaiseEvent(window_id_, unit_id_, -7);
  } else if (msg == WM_KILLFOCUS) {
    RaiseEvent(window_id_, unit_id_, -8);
  }
  return result;
}

void UnitObject::OnFinalMessage() {
  RuntimeService(kSvcUnitDestroyed, window_id_, unit_id_);
  delete this;
}

}  // namespace nx
