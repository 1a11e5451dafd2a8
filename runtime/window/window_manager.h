// The window system of programs built from window templates: the window map, loading windows
// and their units through the unit type registry, the property gates and event lookup.
// Where each part lives:
//   window_manager.cpp  the map, the window-system entry points, lookups, z-order, menu bars,
//                       the runtime's service calls and the default icons
//   window_loader.cpp   Load, stage by stage
//   property_gate.cpp   ReadProperty and WriteProperty (common, own and menu-item properties)
//   unit_rebuild.cpp    RebuildUnit
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <span>

#include "runtime/core/program_header.h"
#include "runtime/core/window_system.h"
#include "runtime/core/wnd.h"
#include "runtime/window/window_map.h"

namespace nx {

class WindowManager final : public WindowSystem {
 public:
  static WindowManager& Get();

  // WindowSystem
  bool LoadWindowMap(const void* data, std::uint32_t length, Word code_base,
                     std::uint32_t entry_count) override;
  bool LoadWindow(std::uint32_t window_id, void* owner, std::int32_t mode) override;
  bool AnyWindowAlive() override;
  void DestroyAllWindows() override;
  void ReleaseSharedResources() override;
  std::int32_t LoadedWindowCount() override;
  HWND LoadedWindowHandle(std::int32_t index) override;
  std::uint32_t LoadedWindowId(std::int32_t index) override;
  bool PreTranslateMessage(MSG* msg) override;
  void* FindWindowObject(std::uint32_t window_id, std::uint32_t unit_id) override;
  std::uint32_t UnitTypeId(std::uint32_t window_id, std::uint32_t unit_id) override;
  // Service 2000 from code that does not say which object it was: the item's slot is released
  // only when the object in it has no window any more, so a notice can never empty a slot that
  // already holds a live replacement.
  void WindowDestroyed(std::uint32_t window_id, std::uint32_t unit_id) override;
  bool Service(std::int32_t code, Word a, Word b, Word* result) override;
  EventTarget FindEventTarget(std::uint32_t window_id, std::uint32_t unit_id,
                              std::int32_t event) override;
  std::uint64_t ReadProperty(std::uint32_t window_id, std::uint32_t unit_id, std::int32_t property,
                             std::int32_t member) override;
  void WriteProperty(std::uint32_t window_id, std::uint32_t unit_id, std::int32_t property,
                     std::int32_t member, Word low, std::uint32_t high) override;

  // Loads a window record: load option (0 for the startup window), modal flag, owner handle.
  bool Load(WindowRecord& record, std::int32_t option, bool modal, HWND owner);

  // Loads a window as a modal window and runs the message loop in modal mode until it is gone;
  // the program's other windows are inert meanwhile. False when it cannot be loaded.
  bool RunModal(std::uint32_t window_id);

  WindowMap& Map() { return map_; }
  WindowRecord* FindRecord(std::uint32_t window_id) { return map_.Find(window_id); }

  // The unit type of a type id, through the program's library table; null when unknown.
  const TypeDescriptor* TypeOf(std::uint32_t type_id) const;

  // Live objects of a record, by item position (null when none).
  static Wnd* LiveObject(const WindowRecord& record, std::uint32_t position);
  static HWND LiveHandle(const WindowRecord& record, std::uint32_t position);

  // The item position of a unit id (0: the window item), or nothing when it is not there.
  static std::optional<std::uint32_t> PositionOf(const WindowRecord& record, std::uint32_t unit_id);

  // Places a unit's control directly behind the nearest earlier unit with the same parent, or on
  // top when there is none: siblings stack in template order, the first one topmost.
  void PlaceAmongSiblings(const WindowRecord& record, std::uint32_t position);

  // The menu bar of a window from its leading menu items, or null when it has none.
  static HMENU BuildMenuBar(const UnitTable& units);

  // The item position of the unit whose control is `hwnd` (or contains it, for types whose
  // flags have bit 9 or 21); with `also_parents`, up to two parents of the handle are tried.
  // The window's own handle yields -1.
  std::int32_t FindUnitByHandle(const WindowRecord& record, HWND hwnd, bool also_parents) const;

  // Rebuilds the control of the unit at `position` (its type asked for it).
  void RebuildUnit(WindowRecord& record, std::uint32_t position);

  // The window or unit object `object` is gone. Its item's live-object slot and cursor are
  // released only when the slot still holds that very object: a rebuild may already have put
  // a new object there, and a later final message of the old one must leave it alone.
  void ReleaseSlot(std::uint32_t window_id, std::uint32_t unit_id, const Wnd* object);
  // True when `object` is the live object of its item (unit 0: the window item).
  bool HoldsSlot(std::uint32_t window_id, std::uint32_t unit_id, const Wnd* object);

  // The program's default icon pair from the "DEFAULT_ICON" resource, loaded once.
  HICON DefaultIcon(bool big);

  // The modal flag of the window being loaded (the window type picks the owner with it).
  bool loading_modal = false;

 private:
  WindowManager() = default;

  WindowMap map_;
  HICON default_icon_big_ = nullptr;
  HICON default_icon_small_ = nullptr;
  bool default_icons_loaded_ = false;
};

}  // namespace nx
