// Rebuilding a unit's control after a property change its type cannot apply in place: a new
// control made from the unit's current per-type block replaces the old one at the same place.
#include "runtime/core/handles.h"
#include "runtime/window/unit_interface.h"
#include "runtime/window/window_manager.h"
#include "runtime/window/window_object.h"

namespace nx {
namespace {

BOOL CALLBACK CollectChild(HWND child, LPARAM lp) {
  auto* children = reinterpret_cast<std::vector<HWND>*>(lp);
  children->push_back(child);
  return TRUE;
}

}  // namespace

void WindowManager::RebuildUnit(WindowRecord& record, std::uint32_t position) {
  auto unit = record.units.UnitAt(position);
  const TypeDescriptor* type = unit ? TypeOf(unit->type_id) : nullptr;
  if (!type || (type->flags & kTypeNoRebuild)) return;
  Wnd* old_object = LiveObject(record, position);
  HWND old_control = old_object ? old_object->Handle() : nullptr;
  CreateFn create = EntryOf<CreateFn>(type, kIfCreate);
  GetBlockFn get_block = EntryOf<GetBlockFn>(type, kIfGetBlock);
  if (!old_control || !create || !get_block) return;

  LockedGlobalBlock block(get_block(old_object));  // the type hands the block over
  HWND focus = GetFocus();
  bool had_focus = focus == old_control || IsChild(old_control, focus);
  bool was_visible = (GetWindowLongPtrW(old_control, GWL_STYLE) & WS_VISIBLE) != 0;
  HWND parent = GetParent(old_control);
  RECT r;
  GetWindowRect(old_control, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  DWORD style = IsWindowEnabled(old_control) ? 0 : WS_DISABLED;
  if (!(type->flags & kTypeNeverShown) && (unit->unit_flags & kUnitTabStop)) style |= WS_TABSTOP;

  UnitPlacement at;
  at.style = style;
  at.parent = parent;
  at.control_id = static_cast<UINT>(GetDlgCtrlID(old_control));
  at.left = r.left;
  at.top = r.top;
  at.width = r.right - r.left;
  at.height = r.bottom - r.top;
  at.window_id = record.window_id;
  at.unit_id = record.units.IdAt(position);
  Wnd* object = CreateUnitObject(
      create, {static_cast<const std::uint8_t*>(block.Data()), block.Size()}, at);
  if (!object) return;
  HWND control = object->Handle();
  // The windows inside the old control move into the new one. For a container this is what its
  // type asks for; for any other unit they are the controls of the units placed inside it (and
  // their companions, such as an edit box's spin), which must outlive the change of their
  // parent's control rather than die with it.
  std::vector<HWND> children;
  EnumChildWindows(old_control, CollectChild, reinterpret_cast<LPARAM>(&children));
  for (HWND child : children) {
    if (GetParent(child) == old_control) SetParent(child, control);
  }
  record.live_objects[position] = object;

  PlaceAmongSiblings(record, position);
  SendMessageW(control, kMsgLoaded, 0, 0);
  SendMessageW(control, kMsgFocusReady, 0, 0);
  if (type->flags & kTypeDocked) SendMessageW(parent, kMsgLayoutDocked, 0, 0);
  if (was_visible) ShowWindow(control, SW_SHOWNA);

  // The old object's final message may come only when the handler that raised the event
  // behind this rebuild returns; it finds the slot holding the new object and leaves it alone.
  DestroyWindow(old_control);

  if (had_focus) {
    SetFocus(control);
  } else if (focus && IsWindow(focus)) {
    SetFocus(focus);
  }
}

}  // namespace nx
