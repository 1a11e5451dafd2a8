// The entry points of a unit type, made from its field table and its unit class: one interface
// function serves every type.
//
//   void* ThingInterface(std::int32_t code) { return UnitInterface<Thing, kThingFields>(code); }
//
// What the unit class `Unit` provides (`Block` is the table's block struct):
//   Unit(std::uint32_t window_id, std::uint32_t unit_id, Block block)
//   bool Create(DWORD style, HWND parent, UINT control_id, int left, int top, int width,
//               int height)                              the control; false on failure
//   Block& Properties()                                  the stored values
// and, only where it needs them (each found by its signature, so they must be public):
//   std::int32_t AfterSet(std::int32_t property, bool changed)
//       the side effects of a stored property just written; returns 1 when the control must be
//       rebuilt (without it: nothing happens, 0)
//   void BeforeGet(std::int32_t property)
//       refreshes a stored value from the control before it is read (a toggled check box)
//   std::int32_t SetOwn(std::int32_t property, const UnitValue&)
//   std::int32_t GetOwn(std::int32_t property, UnitValue*)
//       the properties the table marks OwnProp or lists as not block fields
//   std::vector<std::uint8_t> CurrentBlock()
//       the block of request 5 when it must first gather live values (default: the stored ones)
//   bool ClaimsKey(std::uint32_t key)      request 8
//   bool IsDefaultButton()                 request 10
//   bool PreFilter(MSG* msg)               request 11
//   static constexpr std::int32_t kTextVisitedFirst
//       the property whose text request 9 visits first (the others follow in block order)
//   static Unit* CreateFromBlock(Block, DWORD style, HWND owner, HMENU menu, int left, int top,
//                                int width, int height, std::uint32_t window_id,
//                                std::uint32_t item_id, bool embedded)
//       for a type that makes its object itself from the whole request (the window: its owner,
//       menu bar and embedded flag); replaces the constructor and Create above
// A table without fields is a type without a block: its create function reads none and
// request 5 hands none back (null).
// Property numbers given to these functions are whole property indexes (8 onwards), as the
// table names them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/window/block_fields.h"
#include "runtime/window/block_memory.h"
#include "runtime/window/unit_interface.h"

namespace nx {

// A stored property's value as the property gate reads it. Pointers stay owned by `b`.
template <class Block>
void LoadFieldValue(const Field<Block>& f, const Block& b, UnitValue* out) {
  if (f.IsNumber()) {
    out->number = f.Number(b);
  } else if (f.bytes_member) {
    const std::vector<std::uint8_t>& bytes = b.*f.bytes_member;
    out->data = bytes.data();
    out->length = static_cast<std::int32_t>(bytes.size());
  } else if (f.text_member) {
    out->text = (b.*f.text_member).c_str();
  }
}

// Stores a written value (numbers clamped, a null text empty); true when the stored value
// changed.
template <class Block>
bool StoreFieldValue(const Field<Block>& f, Block* b, const UnitValue& v) {
  if (f.IsNumber()) {
    std::int64_t before = f.Number(*b);
    f.SetNumber(b, f.property.clamp.Apply(v.number));
    return f.Number(*b) != before;
  }
  if (f.bytes_member) {
    std::vector<std::uint8_t> bytes;
    if (v.data && v.length > 0) bytes.assign(v.data, v.data + v.length);
    bool changed = bytes != b->*f.bytes_member;
    b->*f.bytes_member = std::move(bytes);
    return changed;
  }
  std::string text = v.text ? v.text : "";
  bool changed = text != b->*f.text_member;
  b->*f.text_member = std::move(text);
  return changed;
}

template <class Unit, const auto& kTable>
struct UnitEntryPoints {
  using Block = typename std::remove_cvref_t<decltype(kTable)>::BlockType;

  static Unit* As(Wnd* unit) { return static_cast<Unit*>(unit); }

  static Wnd* Create(const std::uint8_t* block, std::int32_t length, DWORD style, HWND parent,
                     UINT control_id, HMENU menu, int left, int top, int width, int height,
                     std::uint32_t window_id, std::uint32_t unit_id, std::uint32_t /*flag1*/,
                     std::uint32_t flag2) {
    Block properties;
    if constexpr (!kTable.fields.empty()) {
      if (!ReadFields(kTable, BlockSpan(block, length), &properties)) return nullptr;
    }
    if constexpr (requires { Unit::CreateFromBlock; }) {
      return Unit::CreateFromBlock(std::move(properties), style, parent, menu, left, top, width,
                                   height, window_id, unit_id, flag2 != 0);
    } else {
      auto* unit = new Unit(window_id, unit_id, std::move(properties));
      if (!unit->Create(style, parent, control_id, left, top, width, height)) {
        delete unit;
        return nullptr;
      }
      return unit;
    }
  }

  // `index` counts from the first own property (property index - 8), as the gate passes it.
  static std::int32_t SetProperty(Wnd* wnd, std::int32_t index, const UnitValue& value) {
    Unit* unit = As(wnd);
    const std::int32_t property = index + kCommonPropertyCount;
    const Field<Block>* f = kTable.FieldOfProperty(property);
    if (!f || f->property.access == FieldProperty::kOwn) {
      if constexpr (requires { unit->SetOwn(property, value); }) {
        return unit->SetOwn(property, value);
      }
      return 0;
    }
    bool changed = StoreFieldValue(*f, &unit->Properties(), value);
    if constexpr (requires { unit->AfterSet(property, changed); }) {
      return unit->AfterSet(property, changed);
    }
    return 0;
  }

  static std::int32_t GetProperty(Wnd* wnd, std::int32_t index, UnitValue* out) {
    Unit* unit = As(wnd);
    const std::int32_t property = index + kCommonPropertyCount;
    const Field<Block>* f = kTable.FieldOfProperty(property);
    if (!f || f->property.access == FieldProperty::kOwn) {
      if constexpr (requires { unit->GetOwn(property, out); }) {
        return unit->GetOwn(property, out);
      }
      return 0;
    }
    if constexpr (requires { unit->BeforeGet(property); }) unit->BeforeGet(property);
    LoadFieldValue(*f, unit->Properties(), out);
    return 1;
  }

  static HGLOBAL GetBlock(Wnd* wnd) {
    Unit* unit = As(wnd);
    if constexpr (kTable.fields.empty()) {
      return nullptr;
    } else if constexpr (requires { unit->CurrentBlock(); }) {
      return BlockToGlobal(unit->CurrentBlock());
    } else {
      return BlockToGlobal(WriteFields(kTable, unit->Properties()));
    }
  }

  static std::int32_t VisitTexts(const std::uint8_t* block, std::int32_t length, TextVisitor visit,
                                 void* context) {
    Block b;
    if (!visit || !ReadFields(kTable, BlockSpan(block, length), &b)) return 0;
    auto each = [&](std::string_view text) { visit(text, context); };
    if constexpr (requires { Unit::kTextVisitedFirst; }) {
      ForEachFieldTextFrom(kTable, Unit::kTextVisitedFirst, b, each);
    } else {
      ForEachFieldText(kTable, b, each);
    }
    return 1;
  }

  static std::int32_t ClaimsKey(Wnd* wnd, std::uint32_t key) {
    return wnd && As(wnd)->ClaimsKey(key) ? 1 : 0;
  }
  static std::int32_t IsDefaultButton(Wnd* wnd) {
    return wnd && As(wnd)->IsDefaultButton() ? 1 : 0;
  }
  static std::int32_t PreFilter(Wnd* wnd, MSG* msg) {
    return wnd && As(wnd)->PreFilter(msg) ? 1 : 0;
  }
};

// The interface function of a unit type: its entry points by request code. Request 9 is
// answered only for a block with texts; requests 8, 10 and 11 only when the unit class has what
// they ask.
template <class Unit, const auto& kTable>
void* UnitInterface(std::int32_t code) {
  using Entry = UnitEntryPoints<Unit, kTable>;
  auto entry = [](auto fn) { return reinterpret_cast<void*>(fn); };
  switch (code) {
    case kIfCreate:
      return entry(static_cast<CreateFn>(&Entry::Create));
    case kIfSetProperty:
      return entry(static_cast<SetPropertyFn>(&Entry::SetProperty));
    case kIfGetBlock:
      return entry(static_cast<GetBlockFn>(&Entry::GetBlock));
    case kIfGetProperty:
      return entry(static_cast<GetPropertyFn>(&Entry::GetProperty));
    case kIfVisitTexts:
      if constexpr (kTable.HoldsTexts())
        return entry(static_cast<VisitTextsFn>(&Entry::VisitTexts));
      return nullptr;
    case kIfKeyClaim:
      if constexpr (requires(Unit & u) { u.ClaimsKey(std::uint32_t{}); }) {
        return entry(static_cast<KeyClaimFn>(&Entry::ClaimsKey));
      }
      return nullptr;
    case kIfDefaultButton:
      if constexpr (requires(Unit & u) { u.IsDefaultButton(); }) {
        return entry(static_cast<DefaultButtonFn>(&Entry::IsDefaultButton));
      }
      return nullptr;
    case kIfPreFilter:
      if constexpr (requires(Unit & u, MSG * m) { u.PreFilter(m); }) {
        return entry(static_cast<PreFilterFn>(&Entry::PreFilter));
      }
      return nullptr;
    default:
      return nullptr;
  }
}

}  // namespace nx
