// Loading a window: the window item's window and one control per unit, with parents, z-order,
// cursors, visibility and focus as the template says, then the window's first events.
#include <vector>

#include "runtime/core/application.h"
#include "runtime/core/handles.h"
#include "runtime/core/service.h"
#include "runtime/window/cursors.h"
#include "runtime/window/event_raise.h"
#include "runtime/window/unit_interface.h"
#include "runtime/window/window_manager.h"
#include "runtime/window/window_object.h"

namespace nx {
namespace {

constexpr UINT kFirstControlId = 100;
constexpr UINT kControlIdStep = 10;

// What the loader decided for one item while creating it.
struct ItemPlan {
  bool shown = false;
  bool multi_page = false;
};

// Destroys what a failed load created, so no half-built window stays behind.
void AbandonLoad(WindowRecord& record, HMENU menu) {
  HWND window = WindowManager::LiveHandle(record, 0);
  if (window && IsWindow(window)) {
    DestroyWindow(window);
  } else {
    MenuHandle never_attached(menu);  // no window took the menu bar: it is still ours
  }
  for (std::uint32_t p = 1; p < record.live_objects.size(); ++p) {
    HWND control = WindowManager::LiveHandle(record, p);
    if (control && IsWindow(control)) DestroyWindow(control);
  }
  record.working = UnitTable();
}

bool WindowStillThere(const WindowRecord& record, HWND hwnd) {
  return IsWindow(hwnd) && WindowManager::LiveHandle(record, 0) == hwnd;
}

}  // namespace

bool WindowManager::Load(WindowRecord& record, std::int32_t option, bool modal, HWND owner) {
  // 1. A window that is already there is brought to the front instead. A record holds one live
  // window: a load with another option would create a second one over the first one's live
  // objects and cursors, orphaning them, so it is refused.
  HWND existing = LiveHandle(record, 0);
  if (existing && IsWindow(existing)) {
    if (option != 0) return false;
    if (IsIconic(existing)) {
      ShowWindow(existing, SW_RESTORE);
    } else {
      SetActiveWindow(existing);
      SetForegroundWindow(existing);
    }
    return true;
  }
  // 2. The owner.
  if (modal) {
    owner = nullptr;
  } else if (owner && !IsWindow(owner)) {
    return false;
  }

  // 3., 4. Busy while loading; the working copy is made afresh.
  RuntimeService(kSvcEnterBusy, 0, 0);
  record.RefreshWorkingCopy();
  std::uint32_t count = record.working.Count();
  record.live_objects.assign(count, nullptr);
  for (void*& cursor : record.cursors) ReplaceUnitCursor(cursor, nullptr);
  record.cursors.assign(count, nullptr);

  // 5. The menu bar.
  HMENU menu = BuildMenuBar(record.working);

  // 6. The window item first, then the units from the last item down.
  std::vector<ItemPlan> plans(count);
  UINT next_control_id = kFirstControlId;
  loading_modal = modal;
  bool failed = false;
  std::vector<std::uint32_t> order = {0};
  for (std::uint32_t p = count; p-- > 1;) order.push_back(p);
  for (std::uint32_t p : order) {
    if (record.working.IsMenuItemAt(p)) continue;
    auto unit = record.working.UnitAt(p);
    const TypeDescriptor* type = unit ? TypeOf(unit->type_id) : nullptr;
    CreateFn create = EntryOf<CreateFn>(type, kIfCreate);
    if (!create) {
      failed = true;
      break;
    }
    plans[p].multi_page = (type->flags & kTypeMultiPage) != 0;
    DWORD style = 0;
    if (type->flags & kTypeNeverShown) {
      plans[p].shown = false;
    } else {
      plans[p].shown = (unit->unit_flags & 0x1) != 0 || (p == 0 && option != 0);
      if (unit->unit_flags & 0x2) style |= WS_DISABLED;
      if (unit->unit_flags & 0x4) style |= WS_TABSTOP;
    }
    auto block = record.working.BlockAt(p);
    Wnd* object;
    if (p == 0) {
      object = create(block.data(), static_cast<std::int32_t>(block.size()), style, owner, 0, menu,
                      unit->left, unit->top, unit->width, unit->height, record.window_id,
                      record.working.IdAt(0), 0, 0);
    } else {
      HWND window = LiveHandle(record, 0);
      object = create(block.data(), static_cast<std::int32_t>(block.size()), style, window,
                      next_control_id, nullptr, unit->left, unit->top, unit->width, unit->height,
                      record.window_id, record.working.IdAt(p), 0, 0);
      next_control_id += kControlIdStep;
    }
    if (!object) {
      failed = true;
      break;
    }
    record.live_objects[p] = object;
    if (p == 0) static_cast<WindowObject*>(object)->load_option = option;
  }
  loading_modal = false;
  if (failed) {
    AbandonLoad(record, menu);
    RuntimeService(kSvcLeaveBusy, 0, 0);
    return false;
  }
  HWND window = LiveHandle(record, 0);

  // 7. Parents; the later pages of multi-page containers start hidden.
  for (std::uint32_t p = 1; p < count; ++p) {
    auto unit = record.working.UnitAt(p);
    HWND control = LiveHandle(record, p);
    if (!unit || !control) continue;
    HWND parent = window;
    if (unit->parent_id != 0) {
      auto parent_position = record.working.FindPosition(unit->parent_id);
      if (parent_position && LiveHandle(record, *parent_position))
        parent = LiveHandle(record, *parent_position);
    }
    if (GetParent(control) != parent) SetParent(control, parent);
    if (plans[p].multi_page) {
      bool after_separator = false;
      for (std::uint32_t c = 0; c < unit->child_count; ++c) {
        std::uint32_t child = unit->ChildAt(c);
        if (child == 0) {
          after_separator = true;
        } else if (after_separator) {
          if (auto cp = record.working.FindPosition(child)) plans[*cp].shown = false;
        }
      }
    }
  }

  // 8. Z-order: siblings stack in template order, the first one topmost.
  for (std::uint32_t p = 1; p < count; ++p) PlaceAmongSiblings(record, p);

  // 9. Cursors, kept in the stored record.
  for (std::uint32_t p = 0; p < count; ++p) {
    auto unit = record.units.UnitAt(p);
    if (unit && !unit->mouse_pointer.empty())
      ReplaceUnitCursor(record.cursors[p], MakeUnitCursor(unit->mouse_pointer));
  }

  // 10. Every control hears that loading is done; then the window lays out docked units.
  for (std::uint32_t p = count; p-- > 0;) {
    if (HWND control = LiveHandle(record, p)) SendMessageW(control, kMsgLoaded, 0, 0);
  }
  SendMessageW(window, kMsgLayoutDocked, 0, 0);

  // 11. Units show or hide, in creation order.
  for (std::uint32_t i = 1; i < order.size(); ++i) {
    std::uint32_t p = order[i];
    if (HWND control = LiveHandle(record, p))
      ShowWindow(control, plans[p].shown ? SW_SHOWNA : SW_HIDE);
  }

  // 12. No menu items in a window means no accelerators; the table is kept for the menu bar.
  auto* window_object = static_cast<WindowObject*>(LiveObject(record, 0));
  window_object->accelerators.Reset();

  // 13.
  RuntimeService(kSvcLeaveBusy, 0, 0);

  // 14. Created, moved, resized: each only while the window still exists.
  RaiseEvent(record.window_id, 0, 0);
  if (!WindowStillThere(record, window)) return true;
  RaiseEvent(record.window_id, 0, 3);
  if (!WindowStillThere(record, window)) return true;
  RaiseEvent(record.window_id, 0, 4);
  if (!WindowStillThere(record, window)) return true;

  // 15. Show (the object is fetched again: only the record says whether it still lives).
  window_object = static_cast<WindowObject*>(LiveObject(record, 0));
  if (plans[0].shown && !window_object->ShowAsLoaded()) return true;
  if (!WindowStillThere(record, window)) return true;
  window_object = static_cast<WindowObject*>(LiveObject(record, 0));

  // 16. Modal windows make the others inert.
  if (modal) {
    window_object->BeginModal();
    Application::Get().modal_window_id = record.window_id;
  }

  // 17. Units hear that the window is ready; the focus stays where it was.
  HWND focus = GetFocus();
  for (std::uint32_t p = count; p-- > 1;) {
    if (HWND control = LiveHandle(record, p)) SendMessageW(control, kMsgFocusReady, 0, 0);
  }
  if (GetFocus() != focus && focus && IsWindow(focus)) SetFocus(focus);

  // 18. A unit that heard step 17 may have raised an event that ended the window.
  if (WindowStillThere(record, window))
    static_cast<WindowObject*>(LiveObject(record, 0))->loaded = true;
  return true;
}

}  // namespace nx
