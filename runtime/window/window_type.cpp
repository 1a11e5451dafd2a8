#include "runtime/window/window_type.h"

#include <algorithm>
#include <string>
#include <vector>
#include "runtime/core/wide_text.h"
#include "runtime/window/block_memory.h"
#include "runtime/window/unit_interface.h"
#include <windows.h>
#include "runtime/window/unit_entry_points.h"
#include "runtime/window/window_object.h"

namespace nx {

// The side effects of a window property just stored. A window is never rebuilt.
std::int32_t WindowObject::AfterSet(std::int32_t property, bool /*changed*/) {
  WindowProperties& p = properties_;
  switch (property - kCommonPropertyCount) {
    case kWindowTitle:
      SetWindowTextW(hwnd_, Wide(p.title).c_str());
      ApplyCaptionStyles();
      break;
    case kWindowBorderStyle:
      ApplyBorderStyle();
      break;
    case kWindowBackColour:
      InvalidateRect(hwnd_, nullptr, FALSE);
      break;
    case kWindowPicture:
      DropBackgroundPicture();
      InvalidateRect(hwnd_, nullptr, FALSE);
      break;
    case kWindowPictureLayout:
      if (!p.background_picture.empty()) InvalidateRect(hwnd_, nullptr, FALSE);
      break;
    case kWindowControlBox:
    case kWindowMaximizeBox:
    case kWindowMinimizeBox:
      ApplyCaptionStyles();
      break;
    case kWindowCloseAllowed:
      ApplyCloseAllowed();
      break;
    case kWindowIcon:
      ApplyIcons();
      break;
    case kWindowShape:
      ApplyShape();
      break;
    case kWindowAlwaysOnTop:
      ApplyTopmost();
      break;
    default:
      // The background sound is kept (this runtime plays none); the others act when they are
      // next needed: at a key, a drag, or the next creation.
      break;
  }
  return 0;
}

// The start position: stored clamped and applied at once; read back as the window's state.
std::int32_t WindowObject::SetOwn(std::int32_t property, const UnitValue& value) {
  if (property == OwnIndex(kWindowStartPosition)) {
    properties_.start_position = std::clamp(static_cast<std::int32_t>(value.number), 0, 3);
    ApplyStartPosition();
  }
  return 0;
}

std::int32_t WindowObject::GetOwn(std::int32_t property, UnitValue* out) {
  if (property != OwnIndex(kWindowStartPosition)) return 0;
  out->number = IsIconic(hwnd_) ? 2 : IsZoomed(hwnd_) ? 3 : 0;
  return 1;
}

void* WindowTypeInterface(std::int32_t code) {
  return UnitInterface<WindowObject, kWindowFields>(code);
}

}  // namespace nx
