/*
 * Runs the program's window system over a single process-wide window map. Window records come from
 * template bytes through LoadWindowMap. Most lookups take a window id and a unit id, find the item
 * position (unit 0 is the window item at position 0), and read that position's slot in the
 * record's live_objects. Slots are released only by the object that holds them, so a replacement
 * control survives a late notice from the one it replaced. RunModal, FindEventTarget and the
 * lazily loaded default icons also sit on this map and on the application's header and modal id.
 */
#include "runtime/window/window_manager.h"

#include <string>
#include "runtime/core/application.h"
#include "runtime/core/message_loop.h"
#include "runtime/core/runtime_error.h"
#include "runtime/core/service.h"
#include "runtime/core/wide_text.h"
#include "runtime/window/cursors.h"

#include "runtime/window/item_ids.h"
#include "runtime/window/template_reader.h"
#include "runtime/window/unit_interface.h"
#include "runtime/window/unit_type.h"
#include "runtime/window/window_messages.h"

namespace nx {

WindowManager& WindowManager::Get() {
  // A function-local static is built on the first call and lives until process exit; the private
  // constructor leaves this as the only instance.
  static WindowManager manager;
  return manager;
}

bool WindowManager::LoadWindowMap(const void* data, std::uint32_t length, Word code_base,
                                  std::uint32_t entry_count) {
  // Entry addresses live in 32-bit template fields (the 64-bit build is linked low for this).
  if (code_base > 0xFFFFFFFFu) return false;
  // After the check the cast drops no bits of code_base; the parsed records are written into map_.
  return nx::LoadWindowMap({static_cast<const std::uint8_t*>(data), length},
                           EventEntries{static_cast<std::uint32_t>(code_base), entry_count}, &map_);
}

const TypeDescriptor* WindowManager::TypeOf(std::uint32_t type_id) const {
  const ProgramHeader& header = Application::Get().Header();
  // A header with no library table, or a count of zero or less, makes every type id unknown.
  if (!header.libraries || header.library_count <= 0) return nullptr;
  return ResolveUnitType(type_id,
                         {header.libraries, static_cast<std::size_t>(header.library_count)});
}

Wnd* WindowManager::LiveObject(const WindowRecord& record, std::uint32_t position) {
  // A position past the end of live_objects, for example before the window layer fills it, reads
  // as no object.
  return position < record.live_objects.size() ? static_cast<Wnd*>(record.live_objects[position])
                                               : nullptr;
}

HWND WindowManager::LiveHandle(const WindowRecord& record, std::uint32_t position) {
  Wnd* object = LiveObject(record, position);
  return object ? object->Handle() : nullptr;
}

bool WindowManager::LoadWindow(std::uint32_t window_id, void* owner, std::int32_t mode) {
  WindowRecord* record = map_.Find(window_id);
  if (!record) return false;
  // The owner is taken to be a Wnd; no owner means no owner handle, and the window is loaded
  // non-modal.
  HWND owner_handle = owner ? static_cast<Wnd*>(owner)->Handle() : nullptr;
  if (owner && !owner_handle) return false;  // an owner whose window is gone
  return Load(*record, mode, false, owner_handle);
}

std::optional<std::uint32_t> WindowManager::PositionOf(const WindowRecord& record,
                                                       std::uint32_t unit_id) {
  // Unit id 0 names the window item without a table lookup.
  if (unit_id == 0) return 0;
  return record.units.FindPosition(unit_id);
}

void WindowManager::PlaceAmongSiblings(const WindowRecord& record, std::uint32_t position) {
  auto unit = record.units.UnitAt(position);
  HWND control = LiveHandle(record, position);
  if (!unit || !control) return;
  HWND after = HWND_TOP;
  // q runs from position-1 down to 1 and skips the window item; for position 4 it tries 3, 2, 1
  // and takes the first same-parent unit that has a live control.
  for (std::uint32_t q = position; q-- > 1;) {
    auto earlier = record.units.UnitAt(q);
    if (earlier && earlier->parent_id == unit->parent_id && LiveHandle(record, q)) {
      after = LiveHandle(record, q);
      break;
    }
  }
  // The control goes directly behind `after` in z-order; its size, position and activation stay
  // unchanged.
  SetWindowPos(control, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

HMENU WindowManager::BuildMenuBar(const UnitTable& units) {
  // Menu items lead the unit table, so positions 1..count are all menu items.
  std::uint32_t count = units.CountLeadingMenuItems();
  if (count == 0) return nullptr;
  HMENU menu = CreateMenu();
  for (std::uint32_t p = 1; p <= count; ++p) {
    auto item = units.MenuItemAt(p);
    // Hidden items get no menu entry but keep their position, so the command id still maps back;
    // the item at position 3 gets kMenuCommandBase + 3.
    if (!item || (item->menu_flags & kMenuHidden)) continue;
    UINT flags = MF_STRING | ((item->menu_flags & kMenuGreyed) ? MF_GRAYED : 0) |
                 ((item->menu_flags & kMenuTicked) ? MF_CHECKED : 0);
    AppendMenuW(menu, flags, kMenuCommandBase + p, Wide(item->caption).c_str());
  }
  return menu;
}

bool WindowManager::RunModal(std::uint32_t window_id) {
  WindowRecord* record = map_.Find(window_id);
  if (!record) return false;
  Application& app = Application::Get();
  std::uint32_t outer = app.modal_window_id;  // a modal window may open another
  if (!Load(*record, 0, true, nullptr)) return false;
  // The loop runs only if loading left this window as the application's modal window; ReleaseSlot
  // clears that id when the window's slot is released.
  if (app.modal_window_id == window_id) RunLoop(LoopMode::kModal);
  // Restoring the outer id lets a nested modal window hand control back to the modal window that
  // opened it.
  app.modal_window_id = outer;
  return true;
}

bool WindowManager::AnyWindowAlive() {
  for (std::size_t i = 0; i < map_.Count(); ++i) {
    // Position 0 holds each record's window object; IsWindow filters handles of windows already
    // destroyed.
    HWND hwnd = LiveHandle(*map_.At(i), 0);
    if (hwnd && IsWindow(hwnd)) return true;
  }
  return false;
}

void WindowManager::DestroyAllWindows() {
  for (std::size_t i = 0; i < map_.Count(); ++i) {
    HWND hwnd = LiveHandle(*map_.At(i), 0);
    if (hwnd && IsWindow(hwnd)) DestroyWindow(hwnd);
  }
}

void WindowManager::ReleaseSharedResources() {
  // The default icons came from the executable's resources (LR_SHARED): the system frees them.
  default_icon_big_ = default_icon_small_ = nullptr;
  // Clearing the flag makes the next DefaultIcon call load the pair again.
  default_icons_loaded_ = false;
}

std::int32_t WindowManager::LoadedWindowCount() {
  std::int32_t n = 0;
  for (std::size_t i = 0; i < map_.Count(); ++i) {
    // Counts every record whose window slot holds an object, even if its handle is no longer a
    // window.
    if (LiveObject(*map_.At(i), 0)) ++n;
  }
  return n;
}

namespace {

// The index-th record with a live window object.
WindowRecord* LoadedRecord(WindowMap& map, std::int32_t index) {
  for (std::size_t i = 0; i < map.Count(); ++i) {
    if (!WindowManager::LiveObject(*map.At(i), 0)) continue;
    // Only loaded records count down the index, so 0 is the first loaded one; a negative index
    // matches nothing and yields null.
    if (index-- == 0) return map.At(i);
  }
  return nullptr;
}

}  // namespace

// Indexes follow the same order as LoadedWindowCount, so 0..count-1 visits each loaded window.
HWND WindowManager::LoadedWindowHandle(std::int32_t index) {
  WindowRecord* record = LoadedRecord(map_, index);
  return record ? LiveHandle(*record, 0) : nullptr;
}

std::uint32_t WindowManager::LoadedWindowId(std::int32_t index) {
  WindowRecord* record = LoadedRecord(map_, index);
  return record ? record->window_id : 0;
}

bool WindowManager::PreTranslateMessage(MSG* msg) {
  // From the message's window up through its parents, stopping after the top-level window.
  for (HWND h = msg->hwnd; h; h = GetParent(h)) {
    Wnd* object = Wnd::FromHandle(h);
    // A window without an attached object is asked directly; WindowObject answers kMsgGetObject
    // with its Wnd pointer.
    if (!object) object = reinterpret_cast<Wnd*>(SendMessageW(h, kMsgGetObject, 0, 0));
    if (object && object->PreTranslateMessage(msg)) return true;
    // For a top-level window GetParent returns its owner, so the walk stops here and never enters
    // another window's chain.
    if (!(GetWindowLongPtrW(h, GWL_STYLE) & WS_CHILD)) break;
  }
  return false;
}

void* WindowManager::FindWindowObject(std::uint32_t window_id, std::uint32_t unit_id) {
  WindowRecord* record = map_.Find(window_id);
  auto position = record ? PositionOf(*record, unit_id) : std::nullopt;
  if (!position) return nullptr;
  Wnd* object = LiveObject(*record, *position);
  // The object is returned only while its handle is still a live window.
  return object && object->Handle() && IsWindow(object->Handle()) ? object : nullptr;
}

std::uint32_t WindowManager::UnitTypeId(std::uint32_t window_id, std::uint32_t unit_id) {
  WindowRecord* record = map_.Find(window_id);
  auto position = record ? PositionOf(*record, unit_id) : std::nullopt;
  if (!position) return 0;
  // A position holds either a unit or a menu item; the unit is tried first, and the result is 0
  // when it is neither.
  auto unit = record->units.UnitAt(*position);
  if (unit) return unit->type_id;
  auto menu = record->units.MenuItemAt(*position);
  return menu ? menu->type_id : 0;
}

void WindowManager::WindowDestroyed(std::uint32_t window_id, std::uint32_t unit_id) {
  WindowRecord* record = map_.Find(window_id);
  auto found = record ? PositionOf(*record, unit_id) : std::nullopt;
  if (!found) return;
  Wnd* object = LiveObject(*record, *found);
  if (object && object->Handle() && IsWindow(object->Handle())) return;  // a live holder
  // If the slot is empty, HoldsSlot fails inside ReleaseSlot and nothing changes.
  ReleaseSlot(window_id, unit_id, object);
}

bool WindowManager::HoldsSlot(std::uint32_t window_id, std::uint32_t unit_id, const Wnd* object) {
  WindowRecord* record = map_.Find(window_id);
  auto found = record ? PositionOf(*record, unit_id) : std::nullopt;
  // A null object never counts as holding a slot, not even an empty one.
  return found && object && LiveObject(*record, *found) == object;
}

void WindowManager::ReleaseSlot(std::uint32_t window_id, std::uint32_t unit_id, const Wnd* object) {
  if (!HoldsSlot(window_id, unit_id, object)) return;
  WindowRecord* record = map_.Find(window_id);
  // HoldsSlot succeeded, so both the record and the position exist.
  std::uint32_t position = *PositionOf(*record, unit_id);
  record->live_objects[position] = nullptr;
  // A unit's own cursor is dropped here; the window item's cursors are dropped by the window
  // object before it releases its slot.
  if (unit_id != 0) {
    if (position < record->cursors.size()) ReplaceUnitCursor(record->cursors[position], nullptr);
    return;
  }
  Application& app = Application::Get();
  // A released window no longer counts as the application's modal window.
  if (app.modal_window_id == window_id) app.modal_window_id = 0;
}

bool WindowManager::Service(std::int32_t code, Word a, Word b, Word* result) {
  if (code == kSvcDefaultIcons) {
    // The program's icon pair: the large one as the result, the small one through a.
    if (a) *reinterpret_cast<HICON*>(a) = DefaultIcon(false);
    *result = reinterpret_cast<Word>(DefaultIcon(true));
    return true;
  }
  (void)b;
  return false;
}

HICON WindowManager::DefaultIcon(bool big) {
  // Both sizes are loaded together on first use. A failed load leaves a null icon but still sets
  // the flag, so nothing is retried until ReleaseSharedResources.
  if (!default_icons_loaded_) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    default_icon_big_ = static_cast<HICON>(LoadImageW(instance, L"DEFAULT_ICON", IMAGE_ICON,
                                                      GetSystemMetrics(SM_CXICON),
                                                      GetSystemMetrics(SM_CYICON), LR_SHARED));
    default_icon_small_ = static_cast<HICON>(LoadImageW(instance, L"DEFAULT_ICON", IMAGE_ICON,
                                                        GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    default_icons_loaded_ = true;
  }
  return big ? default_icon_big_ : default_icon_small_;
}

std::int32_t WindowManager::FindUnitByHandle(const WindowRecord& record, HWND hwnd,
                                             bool also_parents) const {
  HWND window = LiveHandle(record, 0);
  // One attempt, or three with also_parents (the handle and up to two ancestors); the loop also
  // ends when GetParent runs out.
  for (int attempt = 0; attempt < (also_parents ? 3 : 1) && hwnd;
       ++attempt, hwnd = GetParent(hwnd)) {
    // Reaching the window's own handle ends the search, so the walk never climbs past the window.
    if (hwnd == window) return -1;
    for (std::uint32_t p = 1; p < record.units.Count(); ++p) {
      HWND control = LiveHandle(record, p);
      if (!control) continue;
      if (control == hwnd) return static_cast<std::int32_t>(p);
      auto unit = record.units.UnitAt(p);
      const TypeDescriptor* type = unit ? TypeOf(unit->type_id) : nullptr;
      // Only flagged types claim descendant handles. The first match in table order wins, so a
      // flagged container at position 5 claims an edit inside it on the first attempt.
      if (type && (type->flags & (kTypeContainsHandles | kTypeContainsHandlesAlt)) &&
          IsChild(control, hwnd)) {
        return static_cast<std::int32_t>(p);
      }
    }
  }
  return -1;
}

EventTarget WindowManager::FindEventTarget(std::uint32_t window_id, std::uint32_t unit_id,
                                           std::int32_t event) {
  WindowRecord* record = map_.Find(window_id);
  // A window id or unit id with no item is reported as a runtime error.
  if (!record) ReportRuntimeError(kMsgEventNoWindow, 0);
  auto found = PositionOf(*record, unit_id);
  if (!found) ReportRuntimeError(kMsgEventNoUnit, 0);
  std::uint32_t position = *found;
  // The id of the requested item is returned as the event source, even when delegation picks
  // another unit's handler.
  std::uint32_t source = record->units.IdAt(position);

  // Menu items take their handler directly and have no delegation step.
  if (record->units.IsMenuItemAt(position)) {
    auto menu = record->units.MenuItemAt(position);
    const TypeDescriptor* type = menu ? TypeOf(menu->type_id) : nullptr;
    if (!type || !(type->flags & (kTypeCanRaiseEvents | kTypeCanRaiseEventsAlt))) {
      ReportRuntimeError(kMsgEventBadUnit, 0);
    }
    return {menu->handler, source};
  }

  // Follow the delegation chain to the unit whose bindings apply (bounded: a chain can only
  // visit each item once).
  auto unit = record->units.UnitAt(position);
  if (!unit) ReportRuntimeError(kMsgEventNoUnit, 0);
  // The count bound ends a cycle such as A to B to A after at most Count steps.
  for (std::uint32_t steps = 0; unit->delegate_id != 0 && steps < record->units.Count(); ++steps) {
    auto next_position = record->units.FindPosition(unit->delegate_id);
    if (!next_position) break;
    auto next = record->units.UnitAt(*next_position);
    // Delegation moves only to a unit of the same type; a missing or different-typed target stops
    // at the current unit.
    if (!next || next->type_id != unit->type_id) break;
    unit = next;
  }
  const TypeDescriptor* type = TypeOf(unit->type_id);
  if (!type || !(type->flags & (kTypeCanRaiseEvents | kTypeCanRaiseEventsAlt))) {
    ReportRuntimeError(kMsgEventBadUnit, 0);
  }
  return {unit->HandlerFor(event), source};
}

}  // namespace nx
