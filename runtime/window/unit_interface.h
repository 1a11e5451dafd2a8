// How a unit type presents itself to the window system: the entry points its interface
// function hands out by request code, and the raw value record of its own properties.
#pragma once

#include <windows.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "runtime/core/program_header.h"
#include "runtime/core/wnd.h"
#include "runtime/window/block_fields.h"

namespace nx {

enum InterfaceCode : std::int32_t {
  kIfCreate = 1,          // CreateFn
  kIfSetProperty = 4,     // SetPropertyFn
  kIfGetBlock = 5,        // GetBlockFn
  kIfGetProperty = 6,     // GetPropertyFn
  kIfKeyClaim = 8,        // KeyClaimFn
  kIfVisitTexts = 9,      // VisitTextsFn
  kIfDefaultButton = 10,  // DefaultButtonFn
  kIfPreFilter = 11,      // PreFilterFn
};

// The raw value of one of a unit type's own properties (index − 8), as the type keeps it.
// Integers, logicals, choices and colours use `number`; texts `text` (may be null: empty);
// byte data (pictures, icons, sounds, fonts, mouse pointers) `data` and `length`. Pointers a
// get function returns stay owned by the unit; the property gate copies them.
struct UnitValue {
  std::int64_t number = 0;
  const char* text = nullptr;
  const std::uint8_t* data = nullptr;
  std::int32_t length = 0;
};

// Creates the control of a unit (or the window of a window item) from its per-type block.
// style: WS_DISABLED / WS_TABSTOP chosen by the loader; parent: the window (for a unit) or the
// owner (for a window); control_id: the unit's id (0 for a window); menu: the window's menu bar.
// flag1, flag2: 0 from the loader and the rebuild (the window type reads flag2 as "embedded").
// Returns the new control object, or null on failure (including a block version it cannot read).
using CreateFn = Wnd* (*)(const std::uint8_t* block, std::int32_t length, DWORD style, HWND parent,
                          UINT control_id, HMENU menu, int left, int top, int width, int height,
                          std::uint32_t window_id, std::uint32_t unit_id, std::uint32_t flag1,
                          std::uint32_t flag2);
// Sets own property `index`; returns 1 when the control must be rebuilt.
using SetPropertyFn = std::int32_t (*)(Wnd* unit, std::int32_t index, const UnitValue& value);
// The unit's current per-type block in a movable global memory block (the caller frees it).
using GetBlockFn = HGLOBAL (*)(Wnd* unit);
// Reads own property `index`; returns 1 on success.
using GetPropertyFn = std::int32_t (*)(Wnd* unit, std::int32_t index, UnitValue* out);
// Calls `visit` with each text a per-type block holds (captions, font face names, data
// bindings), in block order. 1 when the block could be read, 0 when it is refused or malformed.
using TextVisitor = void (*)(std::string_view text, void* context);
using VisitTextsFn = std::int32_t (*)(const std::uint8_t* block, std::int32_t length,
                                      TextVisitor visit, void* context);
// 1 when the unit handles the key itself (key code | 0x10000 Ctrl | 0x20000 Shift | 0x40000 Alt).
using KeyClaimFn = std::int32_t (*)(Wnd* unit, std::uint32_t key);
// 1 when the control is its window's default button.
using DefaultButtonFn = std::int32_t (*)(Wnd* unit);
// 1 when the unit consumed the message.
using PreFilterFn = std::int32_t (*)(Wnd* unit, MSG* msg);

// Modifier bits of a key claim request.
inline constexpr std::uint32_t kKeyCtrl = 0x10000;
inline constexpr std::uint32_t kKeyShift = 0x20000;
inline constexpr std::uint32_t kKeyAlt = 0x40000;

// Where a unit's object is made, and how: what a type's create function takes besides the block.
struct UnitPlacement {
  DWORD style = 0;           // WS_DISABLED / WS_TABSTOP
  HWND parent = nullptr;     // the window (a unit) or the owner (a window item)
  UINT control_id = 0;       // 0 for a window item
  HMENU menu = nullptr;      // a window item's menu bar
  int left = 0, top = 0, width = 0, height = 0;
  std::uint32_t window_id = 0;
  std::uint32_t unit_id = 0;
};

// Makes the object of a unit (or window item) through its type's create function, with both
// flags 0 as the loader and the rebuild give them.
inline Wnd* CreateUnitObject(CreateFn create, std::span<const std::uint8_t> block,
                             const UnitPlacement& at) {
  return create(block.data(), static_cast<std::int32_t>(block.size()), at.style, at.parent,
                at.control_id, at.menu, at.left, at.top, at.width, at.height, at.window_id,
                at.unit_id, 0, 0);
}

// The entry point of `code` for a type, or null when the type does not answer it.
template <typename Fn>
Fn EntryOf(const TypeDescriptor* type, InterfaceCode code) {
  if (!type || !type->interface_fn) return nullptr;
  return reinterpret_cast<Fn>(type->interface_fn(code));
}


}  // namespace nx
