// Views of the two item records of a unit table, parsed from an item's data (the bytes after
// its length dword). A view points into the table's bytes: re-parse it after anything changes
// the table (a splice moves bytes). Offsets are byte offsets inside the item data, so the window
// layer can update fixed fields in place and splice variable ones.
//
// Unit record (the window item and every unit), fields in this order:
//    1 unit type id            dword    (library number << 16) + type number
//    2 event delegate          dword    item id whose event bindings this unit uses; 0 = none
//    3 reserved                4 dwords
//    4 name                    zero-terminated text
//    5 text 2                  zero-terminated text
//    6 live object             dword    0 in the file; the runtime keeps the object beside the
//                                       bytes (a pointer does not fit a dword on x86_64)
//    7-10 left, top, width, height  signed dwords, relative to the parent's client area
//   11 cursor handle           dword    0 in the file; kept beside the bytes like field 6
//   12 parent id               dword    0 = the window itself
//   13 child list              dword count c, c dwords (a 0 separates the pages of a container)
//   14 mouse pointer           byte array
//   15 tag                     zero-terminated text
//   16 reserved                dword
//   17 unit flags              dword    bit 0 visible, bit 1 disabled, bit 2 tab stop
//   18 tab order               dword
//   19 event bindings          dword count e, e pairs (event number, handler)
//   20 reserved                5 dwords
//   21 per-type block          the rest of the item (absent when empty)
//
// Menu item record: fields 1-5 as above, two dwords, menu flags (bit 0 hidden, bit 1 disabled,
// bit 2 checked), caption (zero-terminated text), handler dword.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace nx {

// The bits of a unit record's flags, field 17 (tools/make_template.py writes them under the
// same names: "visible", "disabled", "tab_stop").
inline constexpr std::uint32_t kUnitVisible = 0x1;
inline constexpr std::uint32_t kUnitDisabled = 0x2;
inline constexpr std::uint32_t kUnitTabStop = 0x4;
// The bits of a menu item's flags. Its visibility is stored as "hidden". (The names differ
// from the menu item's properties, checked and disabled, which the property gate numbers.)
inline constexpr std::uint32_t kMenuHidden = 0x1;
inline constexpr std::uint32_t kMenuGreyed = 0x2;
inline constexpr std::uint32_t kMenuTicked = 0x4;

// A handler offset of -1 in the file means "no handler"; after loading that reads 0.
inline constexpr std::uint32_t kNoHandlerOffset = 0xFFFFFFFF;

// The program's table of event entry stubs, which handler offsets are relative to: one
// kEntrySlotSize-byte slot per event procedure, `count` slots from `base`. A handler offset
// other than -1 must name one of these slots; anything else would send an event into the
// middle of the program's code.
inline constexpr std::uint32_t kEntrySlotSize = 8;

struct EventEntries {
  std::uint32_t base = 0;
  std::uint32_t count = 0;

  bool Names(std::uint32_t offset) const {
    return offset % kEntrySlotSize == 0 && offset / kEntrySlotSize < count;
  }
};

struct EventBinding {
  std::int32_t event;
  std::uint32_t handler;  // after loading: the entry address (32 bits), 0 = none
};

struct UnitRecordOffsets {
  std::uint32_t name;
  std::uint32_t text2;
  std::uint32_t live_object;
  std::uint32_t left;
  std::uint32_t top;
  std::uint32_t width;
  std::uint32_t height;
  std::uint32_t cursor;
  std::uint32_t parent;
  std::uint32_t children;       // the count dword
  std::uint32_t mouse_pointer;  // the length dword
  std::uint32_t tag;            // the first byte of the text
  std::uint32_t unit_flags;
  std::uint32_t tab_order;
  std::uint32_t events;  // the count dword
  std::uint32_t block;
};

struct UnitRecordView {
  // Offsets of the fixed head.
  static constexpr std::uint32_t kTypeIdOffset = 0;
  static constexpr std::uint32_t kDelegateOffset = 4;
  static constexpr std::uint32_t kNameOffset = 24;

  // Parses a whole unit record; nullopt when any field runs past the item.
  static std::optional<UnitRecordView> Parse(std::span<const std::uint8_t> item);

  std::uint32_t type_id = 0;
  std::uint32_t delegate_id = 0;
  std::string_view name;
  std::string_view text2;
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint32_t parent_id = 0;
  std::uint32_t child_count = 0;
  std::span<const std::uint8_t> mouse_pointer;
  std::string_view tag;
  std::uint32_t unit_flags = 0;
  std::uint32_t tab_order = 0;
  std::uint32_t event_count = 0;
  std::span<const std::uint8_t> block;  // empty when the type stores nothing
  UnitRecordOffsets offsets{};

  std::uint32_t ChildAt(std::uint32_t i) const;  // 0 past the end
  EventBinding EventAt(std::uint32_t i) const;   // {0, 0} past the end
  // The handler bound to `event` (the first binding with that number), or 0 when none.
  std::uint32_t HandlerFor(std::int32_t event) const;
  // Byte size of the mouse-pointer field (length dword + bytes) and of the tag (with its 0).
  std::uint32_t MousePointerFieldSize() const {
    return 4 + static_cast<std::uint32_t>(mouse_pointer.size());
  }
  std::uint32_t TagFieldSize() const { return static_cast<std::uint32_t>(tag.size()) + 1; }

 private:
  std::span<const std::uint8_t> item_;
};

struct MenuItemView {
  static std::optional<MenuItemView> Parse(std::span<const std::uint8_t> item);

  std::uint32_t type_id = 0;
  std::uint32_t delegate_id = 0;
  std::string_view name;
  std::string_view text2;
  std::uint32_t value_1 = 0;
  std::uint32_t value_2 = 0;
  std::uint32_t menu_flags = 0;
  std::string_view caption;
  std::uint32_t handler = 0;
  // Offsets inside the item data.
  std::uint32_t menu_flags_offset = 0;
  std::uint32_t caption_offset = 0;
  std::uint32_t handler_offset = 0;
};

}  // namespace nx
