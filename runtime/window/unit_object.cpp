#include "runtime/window/unit_object.h"

#include "runtime/window/event_raise.h"
#include "runtime/window/window_manager.h"

namespace nx {

LRESULT UnitObject::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT result = UnitProc(msg, wp, lp);
  if (msg == WM_SETFOCUS) {
    RaiseEvent(window_id_, unit_id_, kGotFocus);
  } else if (msg == WM_KILLFOCUS) {
    RaiseEvent(window_id_, unit_id_, kLostFocus);
  }
  return result;
}

void UnitObject::OnFinalMessage() {
  // Only the slot that still holds this object is emptied: a rebuild may have put a new
  // object there, whose events must go on.
  WindowManager::Get().ReleaseSlot(window_id_, unit_id_, this);
  delete this;
}

}  // namespace nx
