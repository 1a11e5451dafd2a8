// The unit table of a window record: N item ids, N item offsets, then the items. Item i starts
// at byte 8 * N + offset[i] with a dword length L followed by L bytes of item data. Item 0 is
// the window itself; the others are units or menu items, told apart by their ids.
//
// A UnitTable owns its bytes and is only made from bytes that passed a full check: every item
// lies inside the table, no two items share bytes, and every record parses. Each accessor
// checks its bounds as well, and the writes keep the check's guarantees, so no accessor can
// read outside the table.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "runtime/window/unit_record.h"

namespace nx {

// The fixed unit record fields the window layer updates in place.
enum class UnitField { kLeft, kTop, kWidth, kHeight, kUnitFlags };

class UnitTable {
 public:
  UnitTable() = default;

  // Takes the stored table bytes and the record's item count; nullopt when the table is
  // malformed (no items, an item or a record field outside its bounds, overlapping items).
  static std::optional<UnitTable> FromBytes(std::vector<std::uint8_t> bytes, std::uint32_t count);

  std::uint32_t Count() const { return count_; }
  std::span<const std::uint8_t> Bytes() const { return bytes_; }

  // The id at a position; 0 past the end.
  std::uint32_t IdAt(std::uint32_t position) const;
  // The data of the item at a position (after its length dword); empty past the end.
  std::span<const std::uint8_t> ItemAt(std::uint32_t position) const;
  // Position of the item with this id: item 0 by its own id, otherwise the first unit or menu
  // item with it. Ids that fail the id check, or are neither item 0's nor a unit or menu id,
  // are rejected at once.
  std::optional<std::uint32_t> FindPosition(std::uint32_t id) const;
  // Item data for an id (empty when not found), and its position if asked.
  std::span<const std::uint8_t> FindItem(std::uint32_t id, std::uint32_t* position = nullptr) const;

  // A menu item: a position from 1 on whose id has the menu item bits.
  bool IsMenuItemAt(std::uint32_t position) const;
  // The menu bar: the number of consecutive menu items from position 1 on (they start at 1).
  std::uint32_t CountLeadingMenuItems() const;

  // The parsed record at a position; nullopt past the end or for the other kind of item.
  std::optional<UnitRecordView> UnitAt(std::uint32_t position) const;
  std::optional<MenuItemView> MenuItemAt(std::uint32_t position) const;
  // The per-type block of a unit; empty when absent (or for a menu item).
  std::span<const std::uint8_t> BlockAt(std::uint32_t position) const;

  // In-place update of a fixed unit field. False for a position that is not a unit.
  bool SetUnitField(std::uint32_t position, UnitField field, std::int32_t value);
  // Replace the tag text or the mouse-pointer bytes of a unit (splicing the item).
  bool SetTag(std::uint32_t position, std::string_view tag);
  bool SetMousePointer(std::uint32_t position, std::span<const std::uint8_t> bytes);
  // Menu item updates: flags in place, caption by splicing.
  bool SetMenuFlags(std::uint32_t position, std::uint32_t flags);
  bool SetMenuCaption(std::uint32_t position, std::string_view caption);

  // Replaces `old_size` bytes at `offset` of an item's data by `replacement`, adjusting the
  // item's length and the offsets of every item stored after it. False (nothing changed) when
  // the range leaves the item or the item would outgrow 32 bits.
  bool Splice(std::uint32_t position, std::uint32_t offset, std::uint32_t old_size,
              std::span<const std::uint8_t> replacement);

  // Turns every handler offset into an entry address: -1 becomes 0, any other value
  // entries.base + offset. False, with nothing converted, when an offset names none of the
  // entries. Done once, right after loading.
  bool ConvertHandlerOffsets(const EventEntries& entries);

 private:
  UnitTable(std::vector<std::uint8_t> bytes, std::uint32_t count)
      : bytes_(std::move(bytes)), count_(count) {}

  // Byte position of the item's length dword inside the table; 0 past the end.
  std::size_t ItemStart(std::uint32_t position) const;
  std::size_t ItemsBase() const { return std::size_t{count_} * 8; }
  bool ReplaceZeroText(std::uint32_t position, std::uint32_t offset, std::uint32_t old_size,
                       std::string_view text);

  std::vector<std::uint8_t> bytes_;
  std::uint32_t count_ = 0;
};

}  // namespace nx
