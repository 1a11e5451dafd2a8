// The property gates: reading and writing one property of one unit (or of the window item, or
// of a menu item) of a window of the window map.
#include <algorithm>
#include <cstring>
#include <string>

#include "runtime/core/application.h"
#include "runtime/core/handles.h"
#include "runtime/core/memory.h"
#include "runtime/core/message_loop.h"
#include "runtime/core/runtime_error.h"
#include "runtime/window/cursors.h"
#include "runtime/window/font_value.h"
#include "runtime/window/unit_interface.h"
#include "runtime/window/window_manager.h"
#include "runtime/window/window_object.h"

namespace nx {
namespace {

// Left and top are clamped to plus or minus this value and width and height to 0 up to it: 40000
// becomes 32627.
constexpr std::int32_t kCoordinateLimit = 32627;

// Property indexes every unit shares; the gates send indexes below kCommonPropertyCount here and
// the rest to the type's own getter and setter.
enum CommonProperty : std::int32_t {
  kLeft = 0,
  kTop = 1,
  kWidth = 2,
  kHeight = 3,
  kTag = 4,
  kVisible = 5,
  kDisabled = 6,
  kMousePointer = 7,
};
// Property indexes of a menu item; any other index reads 0 and writes nothing.
enum MenuProperty : std::int32_t {
  kMenuCaption = 0,
  kMenuChecked = 1,
  kMenuDisabled = 2,
  kMenuVisible = 3
};

std::uint64_t Word64(std::int64_t v) {
  return static_cast<std::uint64_t>(v);
}
// Only the low 32 bits are filled: -5 becomes 0x00000000FFFFFFFB.
std::uint64_t Int32Value(std::int32_t v) {
  return static_cast<std::uint32_t>(v);
}
std::uint64_t PointerValue(const void* p) {
  return reinterpret_cast<Word>(p);
}

struct Located {
  WindowRecord* record;
  std::uint32_t position;
};

// Steps 1 and 2 of both gates. A unit id that is not in the table is treated like a missing
// window: the program asked for something that does not exist.
Located Locate(std::uint32_t window_id, std::uint32_t unit_id) {
  WindowRecord* record = WindowManager::Get().FindRecord(window_id);
  if (!record) ReportRuntimeError(kMsgPropertyNoWindow, 0);
  // Position 0 is the window item; the position found here is what later steps index the unit
  // table, the live handles and the cursors with.
  auto position = WindowManager::PositionOf(*record, unit_id);
  if (!position) ReportRuntimeError(kMsgPropertyNoWindow, 0);
  return {record, *position};
}

// Null both when no control exists and when the stored handle no longer names a window, so readers
// fall back to the template's values.
HWND LiveWindowOf(const Located& at) {
  HWND h = WindowManager::LiveHandle(*at.record, at.position);
  return h && IsWindow(h) ? h : nullptr;
}

// The control's rectangle in the coordinates the template uses: the parent's client area for
// a child, the screen otherwise.
RECT PlacedRect(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  // For a child, mapping from the screen (null) into the parent converts both corners of the
  // rectangle in one call.
  if (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD) {
    MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
  }
  return r;
}

// Null for a missing table or any index outside it, negative ones included; the gates then read 0
// or write nothing.
const PropertyDescriptor* DescriptorOf(const TypeDescriptor* type, std::int32_t property) {
  if (!type || !type->properties || property < 0 || property >= type->property_count)
    return nullptr;
  return &type->properties[property];
}

// Mouse-pointer arrays keep the runtime's cursor numbers; the numbers programs see are the same.
std::int32_t InternalToPublicCursor(std::int32_t n) {
  return n;
}
std::int32_t PublicToInternalCursor(std::int32_t n) {
  return n;
}

// Copies the bytes into a new byte array the caller owns and maps the cursor number held in its
// first four bytes; shorter arrays are copied unchanged. memcpy reads and writes the number
// without relying on the block's alignment.
void* CursorBytesValue(std::span<const std::uint8_t> bytes, bool to_public) {
  void* block = NewByteArray(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  if (bytes.size() >= 4) {
    auto* first = reinterpret_cast<std::int32_t*>(static_cast<std::uint8_t*>(block) +
                                                  sizeof(ByteArrayHeader));
    std::int32_t n;
    std::memcpy(&n, first, 4);
    n = to_public ? InternalToPublicCursor(n) : PublicToInternalCursor(n);
    std::memcpy(first, &n, 4);
  }
  return block;
}

// `low` points to a byte array; a null block or a count of zero or less gives an empty span,
// otherwise the span points into the caller's block.
std::span<const std::uint8_t> ByteArrayArgument(Word low) {
  const void* block = reinterpret_cast<const void*>(low);
  std::int32_t count = ByteArrayCount(block);
  if (!block || count <= 0) return {};
  return {ByteArrayData(block), static_cast<std::size_t>(count)};
}

// --- menu items ---------------------------------------------------------------------------

std::uint64_t ReadMenuProperty(const WindowRecord& record, std::uint32_t position,
                               std::int32_t property) {
  // A position that is not a menu item reads 0; the caption comes back as a new text the caller
  // owns.
  auto menu = record.units.MenuItemAt(position);
  if (!menu) return 0;
  switch (property) {
    case kMenuCaption:
      return PointerValue(NewText(menu->caption));
    case kMenuChecked:
      return (menu->menu_flags & kMenuTicked) ? 1 : 0;
    case kMenuDisabled:
      return (menu->menu_flags & kMenuGreyed) ? 1 : 0;
    case kMenuVisible:
      return (menu->menu_flags & kMenuHidden) ? 0 : 1;
    default:
      return 0;
  }
}

void RebuildMenuBar(WindowRecord& record);

// The bar is rebuilt only when the written value differs from the stored one and the unit table
// reports the change, so rewriting an unchanged value does not redraw the menu.
void WriteMenuProperty(WindowRecord& record, std::uint32_t position, std::int32_t property,
                       Word low) {
  auto menu = record.units.MenuItemAt(position);
  if (!menu) return;
  bool changed = false;
  if (property == kMenuCaption) {
    const char* text = reinterpret_cast<const char*>(low);
    std::string caption = text ? text : "";
    if (caption != menu->caption) changed = record.units.SetMenuCaption(position, caption);
  } else {
    // Maps each flag property to its bit; an unknown index returns before anything changes.
    // Writing Visible 0 sets kMenuHidden, writing Disabled 5 sets kMenuGreyed.
    std::uint32_t bit = property == kMenuChecked    ? kMenuTicked
                        : property == kMenuDisabled ? kMenuGreyed
                        : property == kMenuVisible  ? kMenuHidden
                                                    : 0;
    if (bit == 0) return;
    // Visible is the inverse of the stored "hidden" bit.
    bool set = property == kMenuVisible ? low == 0 : low != 0;
    std::uint32_t flags = set ? (menu->menu_flags | bit) : (menu->menu_flags & ~bit);
    if (flags != menu->menu_flags) changed = record.units.SetMenuFlags(position, flags);
  }
  if (changed) RebuildMenuBar(record);
}

void RebuildMenuBar(WindowRecord& record) {
  // Position 0 holds the window's own handle; without a live window only the table changes.
  HWND window = WindowManager::LiveHandle(record, 0);
  if (!window || !IsWindow(window)) return;
  // The old bar is ours again once the new one replaces it.
  MenuHandle old(GetMenu(window));
  // The new bar is built from the whole unit table, so every menu item's caption and flags are
  // applied together, and DrawMenuBar shows it at once.
  SetMenu(window, WindowManager::BuildMenuBar(record.units));
  DrawMenuBar(window);
}

// --- common properties -------------------------------------------------------------------

std::uint64_t ReadCommon(const Located& at, std::int32_t property) {
  // Each value comes from the live control when there is one, otherwise from the template's stored
  // fields.
  auto unit = at.record->units.UnitAt(at.position);
  if (!unit) return 0;
  HWND live = LiveWindowOf(at);
  switch (property) {
    case kLeft:
      return Int32Value(live ? PlacedRect(live).left : unit->left);
    case kTop:
      return Int32Value(live ? PlacedRect(live).top : unit->top);
    // Width and height are the outer window rectangle, borders and caption included.
    case kWidth: {
      if (!live) return Int32Value(unit->width);
      RECT r;
      GetWindowRect(live, &r);
      return Int32Value(r.right - r.left);
    }
    case kHeight: {
      if (!live) return Int32Value(unit->height);
      RECT r;
      GetWindowRect(live, &r);
      return Int32Value(r.bottom - r.top);
    }
    case kTag:
      return PointerValue(NewText(unit->tag));
    case kVisible:
      // With a live control this is IsWindowVisible, which also reads 0 while a parent is hidden;
      // the unit's own flag is not consulted then.
      return live ? (IsWindowVisible(live) ? 1 : 0) : ((unit->unit_flags & kUnitVisible) ? 1 : 0);
    case kDisabled:
      // Disabled is the inverse of IsWindowEnabled.
      return live ? (IsWindowEnabled(live) ? 0 : 1) : ((unit->unit_flags & kUnitDisabled) ? 1 : 0);
    case kMousePointer:
      return PointerValue(CursorBytesValue(unit->mouse_pointer, true));
    default:
      return 0;
  }
}

// Every write updates the unit table first, whether or not a control exists, and then applies the
// value to the live control if there is one.
void WriteCommon(const Located& at, std::int32_t property, Word low) {
  WindowRecord& record = *at.record;
  auto unit = record.units.UnitAt(at.position);
  if (!unit) return;
  HWND live = LiveWindowOf(at);
  auto v = static_cast<std::int32_t>(low);
  switch (property) {
    case kLeft:
    case kTop: {
      // -40000 becomes -32627; the values are in the coordinates PlacedRect gives, the parent's
      // client area for a child, the screen otherwise.
      v = std::clamp(v, -kCoordinateLimit, kCoordinateLimit);
      record.units.SetUnitField(at.position, property == kLeft ? UnitField::kLeft : UnitField::kTop,
                                v);
      if (live) {
        RECT r = PlacedRect(live);
        // The coordinate not written keeps its current live value, so only one axis moves.
        int x = property == kLeft ? v : r.left, y = property == kTop ? v : r.top;
        SetWindowPos(live, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return;
    }
    case kWidth:
    case kHeight: {
      // Negative sizes become 0.
      v = std::clamp(v, 0, kCoordinateLimit);
      record.units.SetUnitField(at.position,
                                property == kWidth ? UnitField::kWidth : UnitField::kHeight, v);
      if (live) {
        RECT r;
        GetWindowRect(live, &r);
        int w = property == kWidth ? v : r.right - r.left,
            h = property == kHeight ? v : r.bottom - r.top;
        SetWindowPos(live, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return;
    }
    case kTag: {
      const char* text = reinterpret_cast<const char*>(low);
      // A null text stores an empty tag.
      record.units.SetTag(at.position, text ? text : "");
      return;
    }
    case kVisible: {
      bool visible = v != 0;
      std::uint32_t flags = visible ? (unit->unit_flags | kUnitVisible) : (unit->unit_flags & ~kUnitVisible);
      record.units.SetUnitField(at.position, UnitField::kUnitFlags,
                                static_cast<std::int32_t>(flags));
      if (!live) return;
      const TypeDescriptor* type = WindowManager::Get().TypeOf(unit->type_id);
      // Hiding applies to every unit. Showing position 0 goes through the window object instead of
      // ShowWindow; a unit whose type is never shown keeps its control hidden while its flag
      // records visible.
      if (!visible) {
        ShowWindow(live, SW_HIDE);
      } else if (at.position == 0) {
        if (auto* window = LiveWindowOf(record)) window->ShowAsLoaded();
      } else if (!(type && (type->flags & kTypeNeverShown))) {
        ShowWindow(live, SW_SHOW);
      }
      return;
    }
    case kDisabled: {
      bool disabled = v != 0;
      std::uint32_t flags = disabled ? (unit->unit_flags | kUnitDisabled) : (unit->unit_flags & ~kUnitDisabled);
      record.units.SetUnitField(at.position, UnitField::kUnitFlags,
                                static_cast<std::int32_t>(flags));
      if (live) EnableWindow(live, disabled ? FALSE : TRUE);
      return;
    }
    case kMousePointer: {
      // The program's array is converted to the internal cursor numbering in a temporary block;
      // the unit's cursor slot gets a new cursor made from it, or null when the array is empty,
      // and the template stores the same bytes before the block is freed.
      std::span<const std::uint8_t> bytes = ByteArrayArgument(low);
      void* converted = CursorBytesValue(bytes, false);
      std::span<const std::uint8_t> stored(ByteArrayData(converted), bytes.size());
      // Positions past the cursor table get no cursor object but still store the bytes.
      if (at.position < record.cursors.size()) {
        ReplaceUnitCursor(record.cursors[at.position],
                          stored.empty() ? nullptr : MakeUnitCursor(stored));
      }
      record.units.SetMousePointer(at.position, stored);
      MemFree(converted);
      if (live) {
        // Moving the mouse onto itself makes the new cursor show at once.
        POINT pt;
        GetCursorPos(&pt);
        SetCursorPos(pt.x, pt.y);
      }
      return;
    }
    default:
      return;
  }
}

// --- the type's own properties -------------------------------------------------------------

struct OwnProperty {
  const TypeDescriptor* type;
  const PropertyDescriptor* descriptor;
  Wnd* object;
};

// Unlike the common properties, a type's own properties need the live control object with a valid
// handle; without one kMsgWindowNotLoaded is reported. The descriptor is null for an index outside
// the type's table.
OwnProperty OwnPropertyOf(const Located& at, std::int32_t property) {
  auto unit = at.record->units.UnitAt(at.position);
  Wnd* object = WindowManager::LiveObject(*at.record, at.position);
  if (!unit || !object || !object->Handle() || !IsWindow(object->Handle())) {
    ReportRuntimeError(kMsgWindowNotLoaded, 0);
  }
  const TypeDescriptor* type = WindowManager::Get().TypeOf(unit->type_id);
  return {type, DescriptorOf(type, property), object};
}

// The low 16 bits of the kind pick the conversion. Integer kinds keep 32 bits, zero-extended;
// 64-bit kinds keep all 64; a logical reads 1 only for exactly 1, so a stored 2 reads 0. Byte
// kinds, cursors, face names, whole fonts and texts come back as new blocks the caller owns.
std::uint64_t ConvertRead(const UnitValue& raw, std::uint32_t kind, std::int32_t member) {
  switch (kind & 0xFFFF) {
    case kPropInteger:
    case kPropInt:
    case kPropChoice:
    case kPropColour:
    case kPropColourAlt:
    case kPropBackColour:
      return Int32Value(static_cast<std::int32_t>(raw.number));
    case kPropInt64:
    case kPropInt64Alt:
      return Word64(raw.number);
    case kPropLogical:
      return raw.number == 1 ? 1 : 0;
    case kPropPicture:
    case kPropIcon:
    case kPropSound:
    case kPropBytes:
    case kPropBytesAlt:
      return PointerValue(NewByteArray(raw.data, raw.length));
    case kPropCursor:
      return PointerValue(CursorBytesValue(
          {raw.data, static_cast<std::size_t>(raw.length > 0 ? raw.length : 0)}, true));
    case kPropFont: {
      LOGFONTA font =
          FontFromBytes({raw.data, static_cast<std::size_t>(raw.length > 0 ? raw.length : 0)});
      return ReadFontMember(font, member);
    }
    default:
      // A null text reads as an empty one.
      return PointerValue(NewText(raw.text ? raw.text : ""));
  }
}

}  // namespace

// Menu items are checked first, then common indexes, then the type's own properties, which its
// getter numbers from 0 by subtracting kCommonPropertyCount. A missing getter, a missing
// descriptor or a failing getter all read 0.
std::uint64_t WindowManager::ReadProperty(std::uint32_t window_id, std::uint32_t unit_id,
                                          std::int32_t property, std::int32_t member) {
  Located at = Locate(window_id, unit_id);
  if (at.record->units.IsMenuItemAt(at.position))
    return ReadMenuProperty(*at.record, at.position, property);
  if (property >= 0 && property < kCommonPropertyCount) return ReadCommon(at, property);

  OwnProperty own = OwnPropertyOf(at, property);
  GetPropertyFn get = EntryOf<GetPropertyFn>(own.type, kIfGetProperty);
  if (!get || !own.descriptor) return 0;
  UnitValue raw;
  if (!get(own.object, property - kCommonPropertyCount, &raw)) return 0;
  return ConvertRead(raw, own.descriptor->kind, member);
}

// `high` is used only by the 64-bit kinds: high 1 and low 2 give 0x100000002.
void WindowManager::WriteProperty(std::uint32_t window_id, std::uint32_t unit_id,
                                  std::int32_t property, std::int32_t member, Word low,
                                  std::uint32_t high) {
  Located at = Locate(window_id, unit_id);
  WindowRecord& record = *at.record;
  if (record.units.IsMenuItemAt(at.position)) {
    WriteMenuProperty(record, at.position, property, low);
    return;
  }
  if (property >= 0 && property < kCommonPropertyCount) {
    WriteCommon(at, property, low);
    return;
  }

  OwnProperty own = OwnPropertyOf(at, property);
  SetPropertyFn set = EntryOf<SetPropertyFn>(own.type, kIfSetProperty);
  if (!set || !own.descriptor) return;
  UnitValue value;
  // font and text live outside the switch because value points into them until set is called.
  LOGFONTA font;
  std::string text;
  switch (own.descriptor->kind & 0xFFFF) {
    case kPropInteger:
    case kPropInt:
    case kPropColour:
    case kPropColourAlt:
    case kPropBackColour:
      value.number = static_cast<std::int32_t>(low);
      break;
    case kPropInt64:
    case kPropInt64Alt:
      value.number =
          static_cast<std::int64_t>((std::uint64_t{high} << 32) | static_cast<std::uint32_t>(low));
      break;
    case kPropLogical:
      value.number = static_cast<std::uint32_t>(low) != 0 ? 1 : 0;
      break;
    case kPropChoice:
      // A negative choice becomes 0.
      value.number = std::max(0, static_cast<std::int32_t>(low));
      break;
    case kPropPicture:
    case kPropIcon:
    case kPropCursor:
    case kPropSound:
    case kPropBytes:
    case kPropBytesAlt: {
      // The setter gets a pointer into the program's block; nothing is copied here.
      std::span<const std::uint8_t> bytes = ByteArrayArgument(low);
      value.data = bytes.data();
      value.length = static_cast<std::int32_t>(bytes.size());
      break;
    }
    case kPropFont: {
      // Start from the current font, change what was written, hand the whole LOGFONTA on.
      UnitValue current;
      GetPropertyFn get = EntryOf<GetPropertyFn>(own.type, kIfGetProperty);
      if (get && get(own.object, property - kCommonPropertyCount, &current)) {
        font = FontFromBytes(
            {current.data, static_cast<std::size_t>(current.length > 0 ? current.length : 0)});
      } else {
        font = FontFromBytes({});
      }
      // A null whole-font record leaves the property untouched and the setter is not called.
      if (!WriteFontMember(&font, member, low)) return;
      value.data = reinterpret_cast<const std::uint8_t*>(&font);
      value.length = sizeof font;
      break;
    }
    default: {
      const char* t = reinterpret_cast<const char*>(low);
      text = t ? t : "";
      value.text = text.c_str();
      break;
    }
  }
  // The id is taken before set runs, and the position is looked up again by it afterwards instead
  // of reusing the old position.
  std::uint32_t unit_id_now = record.units.IdAt(at.position);
  // Only a setter result of 1 asks for a rebuild; the window item at position 0 is never rebuilt
  // here, and a unit with no live control afterwards is left alone.
  if (set(own.object, property - kCommonPropertyCount, value) != 1 || at.position == 0) return;
  // The type wants a new control: rebuild it while no events run.
  auto found = record.units.FindPosition(unit_id_now);
  if (!found || !LiveHandle(record, *found)) return;
  Application& app = Application::Get();
  // The queue is emptied before entering the busy state and again before leaving it, so messages
  // the rebuild produces are handled while the application is still busy.
  ProcessPendingMessages();
  app.EnterBusy();
  RebuildUnit(record, *found);
  ProcessPendingMessages();
  app.LeaveBusy();
}

}  // namespace nx
