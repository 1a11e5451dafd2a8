/*
 * Keeps a window's unit table as one byte vector and reads and edits its items in place. FromBytes
 * admits bytes only after checking ids, item bounds, record parses and overlap. Accessors find
 * each item again from the offset array on every call, so a view from UnitAt or MenuItemAt is
 * stale after any Splice. Fixed fields are written in place at offsets from a fresh parse.
 * Variable fields go through Splice, which moves later bytes and shifts the offsets of items
 * stored behind. ConvertHandlerOffsets rewrites the handler dwords once after loading.
 */
#include "runtime/window/unit_table.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "runtime/window/byte_reader.h"
#include "runtime/window/item_ids.h"

namespace nx {
namespace {

// Position 0 is the window item and always a unit record; later positions are menu items when
// their id says so.
bool IsMenuPosition(std::uint32_t position, std::uint32_t id) {
  return position > 0 && IsMenuItemId(id);
}

// Item 0 has the window item's class, every later item a unit's or a menu item's that passes
// the lookup's id check, and no two items share an id. A control finds its live-object slot by
// its id; an id that no lookup finds, or finds at another position, would leave a slot that the
// control's destruction notice never clears.
bool ItemIdsAreSound(std::span<const std::uint8_t> ids_bytes, std::uint32_t count) {
  // The ids are copied so the sort below leaves the table as it is. The caller has already checked
  // that 4 * count bytes are there. A repeated id shows up next to itself once sorted: {A, B, A}
  // sorts to {A, A, B}.
  std::vector<std::uint32_t> ids(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    ids[i] = LoadU32(ids_bytes.data() + 4 * std::size_t{i});
    const bool of_its_class =
        i == 0 ? IsWindowItemId(ids[i])
               : PassesIdCheck(ids[i]) && (IsUnitId(ids[i]) || IsMenuItemId(ids[i]));
    if (!of_its_class) return false;
  }
  std::sort(ids.begin(), ids.end());
  return std::adjacent_find(ids.begin(), ids.end()) == ids.end();
}

}  // namespace

std::optional<UnitTable> UnitTable::FromBytes(std::vector<std::uint8_t> bytes,
                                              std::uint32_t count) {
  // Item 0 is the window itself: a table without it cannot describe a window.
  if (count == 0 || count > bytes.size() / 8) return std::nullopt;
  if (!ItemIdsAreSound(bytes, count)) return std::nullopt;
  UnitTable table(std::move(bytes), count);
  const std::size_t size = table.bytes_.size();
  const std::size_t base = table.ItemsBase();

  std::vector<std::pair<std::size_t, std::size_t>> ranges;  // [start, end) of each item
  ranges.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    std::size_t offset = LoadU32(table.bytes_.data() + std::size_t{count} * 4 + 4 * std::size_t{i});
    // The checks are written as subtractions so they cannot overflow. The offset must leave at
    // least 4 bytes for the item's length dword.
    if (offset > size - base || size - base - offset < 4) return std::nullopt;
    std::size_t start = base + offset;
    std::size_t length = LoadU32(table.bytes_.data() + start);
    // start + 4 <= size holds here, so size - start - 4 cannot wrap.
    if (length > size - start - 4) return std::nullopt;
    ranges.emplace_back(start, start + 4 + length);

    auto item = std::span<const std::uint8_t>(table.bytes_).subspan(start + 4, length);
    // Each record is parsed as the kind its position calls for, so one malformed record rejects
    // the whole table.
    bool parsed = IsMenuPosition(i, table.IdAt(i)) ? MenuItemView::Parse(item).has_value()
                                                   : UnitRecordView::Parse(item).has_value();
    if (!parsed) return std::nullopt;
  }
  // Items never share bytes: a splice of one item must not change another.
  std::sort(ranges.begin(), ranges.end());
  for (std::size_t i = 1; i < ranges.size(); ++i) {
    if (ranges[i].first < ranges[i - 1].second) return std::nullopt;
  }
  return table;
}

std::uint32_t UnitTable::IdAt(std::uint32_t position) const {
  if (position >= count_) return 0;
  return LoadU32(bytes_.data() + 4 * std::size_t{position});
}

std::size_t UnitTable::ItemStart(std::uint32_t position) const {
  if (position >= count_) return 0;
  // 0 serves as the failure value because a real start is never below ItemsBase, which is at least
  // 8 in a table with items.
  std::size_t offset = LoadU32(bytes_.data() + std::size_t{count_} * 4 + 4 * std::size_t{position});
  std::size_t start = ItemsBase() + offset;
  // Checked when the table was made and kept by every write; checked again so that no
  // accessor can read outside the bytes whatever happened since.
  if (offset > bytes_.size() - ItemsBase() || bytes_.size() - start < 4) return 0;
  return start;
}

std::span<const std::uint8_t> UnitTable::ItemAt(std::uint32_t position) const {
  std::size_t start = ItemStart(position);
  if (start == 0) return {};
  std::size_t length = LoadU32(bytes_.data() + start);
  if (length > bytes_.size() - start - 4) return {};
  return std::span<const std::uint8_t>(bytes_).subspan(start + 4, length);
}

std::optional<std::uint32_t> UnitTable::FindPosition(std::uint32_t id) const {
  if (!PassesIdCheck(id) || count_ == 0) return std::nullopt;
  // Item 0 is matched before the class test, since a window item id is neither a unit id nor a
  // menu id.
  if (id == IdAt(0)) return 0u;
  if (!IsUnitId(id) && !IsMenuItemId(id)) return std::nullopt;
  for (std::uint32_t i = 1; i < count_; ++i) {
    if (IdAt(i) == id) return i;
  }
  return std::nullopt;
}

std::span<const std::uint8_t> UnitTable::FindItem(std::uint32_t id, std::uint32_t* position) const {
  auto found = FindPosition(id);
  if (!found) return {};
  if (position) *position = *found;
  return ItemAt(*found);
}

bool UnitTable::IsMenuItemAt(std::uint32_t position) const {
  return position < count_ && IsMenuPosition(position, IdAt(position));
}

std::uint32_t UnitTable::CountLeadingMenuItems() const {
  std::uint32_t n = 0;
  while (1 + n < count_ && IsMenuItemAt(1 + n)) ++n;
  return n;
}

std::optional<UnitRecordView> UnitTable::UnitAt(std::uint32_t position) const {
  if (position >= count_ || IsMenuItemAt(position)) return std::nullopt;
  return UnitRecordView::Parse(ItemAt(position));
}

std::optional<MenuItemView> UnitTable::MenuItemAt(std::uint32_t position) const {
  if (!IsMenuItemAt(position)) return std::nullopt;
  return MenuItemView::Parse(ItemAt(position));
}

std::span<const std::uint8_t> UnitTable::BlockAt(std::uint32_t position) const {
  auto unit = UnitAt(position);
  return unit ? unit->block : std::span<const std::uint8_t>{};
}

// The offsets come from a fresh parse, so they hold after earlier splices. The + 4 below skips the
// item's length dword, and the value is stored as its raw 32 bits.
bool UnitTable::SetUnitField(std::uint32_t position, UnitField field, std::int32_t value) {
  auto unit = UnitAt(position);
  if (!unit) return false;
  std::uint32_t offset = 0;
  switch (field) {
    case UnitField::kLeft:
      offset = unit->offsets.left;
      break;
    case UnitField::kTop:
      offset = unit->offsets.top;
      break;
    case UnitField::kWidth:
      offset = unit->offsets.width;
      break;
    case UnitField::kHeight:
      offset = unit->offsets.height;
      break;
    case UnitField::kUnitFlags:
      offset = unit->offsets.unit_flags;
      break;
  }
  StoreU32(bytes_.data() + ItemStart(position) + 4 + offset, static_cast<std::uint32_t>(value));
  return true;
}

bool UnitTable::ReplaceZeroText(std::uint32_t position, std::uint32_t offset,
                                std::uint32_t old_size, std::string_view text) {
  // A zero-terminated text ends at its first zero byte.
  text = text.substr(0, text.find('\0'));
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  bytes.push_back(0);
  return Splice(position, offset, old_size, bytes);
}

bool UnitTable::SetTag(std::uint32_t position, std::string_view tag) {
  auto unit = UnitAt(position);
  if (!unit) return false;
  return ReplaceZeroText(position, unit->offsets.tag, unit->TagFieldSize(), tag);
}

bool UnitTable::SetMousePointer(std::uint32_t position, std::span<const std::uint8_t> bytes) {
  auto unit = UnitAt(position);
  // The limit keeps the field size within 32 bits: 0xFFFFFFFB + 4 = 0xFFFFFFFF.
  if (!unit || bytes.size() > 0xFFFFFFFBu) return false;
  std::vector<std::uint8_t> field(4 + bytes.size());
  StoreU32(field.data(), static_cast<std::uint32_t>(bytes.size()));
  std::copy(bytes.begin(), bytes.end(), field.begin() + 4);
  return Splice(position, unit->offsets.mouse_pointer, unit->MousePointerFieldSize(), field);
}

bool UnitTable::SetMenuFlags(std::uint32_t position, std::uint32_t flags) {
  auto menu = MenuItemAt(position);
  if (!menu) return false;
  StoreU32(bytes_.data() + ItemStart(position) + 4 + menu->menu_flags_offset, flags);
  return true;
}

bool UnitTable::SetMenuCaption(std::uint32_t position, std::string_view caption) {
  auto menu = MenuItemAt(position);
  if (!menu) return false;
  // The old size counts the caption's terminating zero.
  return ReplaceZeroText(position, menu->caption_offset,
                         static_cast<std::uint32_t>(menu->caption.size()) + 1, caption);
}

bool UnitTable::Splice(std::uint32_t position, std::uint32_t offset, std::uint32_t old_size,
                       std::span<const std::uint8_t> new_bytes) {
  std::size_t start = ItemStart(position);
  if (start == 0) return false;
  auto item = ItemAt(position);
  // The replaced range must lie inside the item data; it may end exactly at the item's end.
  if (offset > item.size() || old_size > item.size() - offset) return false;
  // The replacement may come from this very table; take it aside before the bytes move.
  const std::vector<std::uint8_t> replacement(new_bytes.begin(), new_bytes.end());
  // Sizes are computed in 64 bits. The item length must fit its dword, and so must every item
  // offset counted from ItemsBase. Example: a 100-byte item with 3 bytes replaced by 10 gets
  // length 107.
  const std::uint64_t new_length = std::uint64_t{item.size()} - old_size + replacement.size();
  const std::uint64_t new_table = std::uint64_t{bytes_.size()} - old_size + replacement.size();
  if (new_length > 0xFFFFFFFFu || new_table - ItemsBase() > 0xFFFFFFFFu) return false;

  const std::size_t at = start + 4 + offset;
  const std::int64_t delta = static_cast<std::int64_t>(replacement.size()) - old_size;
  // Either way, the bytes from at to at + replacement.size() end up holding the replacement. A
  // shrink overwrites and then erases the leftover bytes. A growth overwrites old_size bytes and
  // inserts the rest after them.
  if (replacement.size() <= old_size) {
    std::copy(replacement.begin(), replacement.end(), bytes_.begin() + at);
    bytes_.erase(bytes_.begin() + at + replacement.size(), bytes_.begin() + at + old_size);
  } else {
    std::copy(replacement.begin(), replacement.begin() + old_size, bytes_.begin() + at);
    bytes_.insert(bytes_.begin() + at + old_size, replacement.begin() + old_size,
                  replacement.end());
  }
  // The length dword sits before at, so start is unaffected by the move.
  StoreU32(bytes_.data() + start, static_cast<std::uint32_t>(new_length));

  // Every item stored behind this one moves by the change in size.
  const std::size_t own_offset = start - ItemsBase();
  for (std::uint32_t i = 0; i < count_; ++i) {
    std::uint8_t* slot = bytes_.data() + std::size_t{count_} * 4 + 4 * std::size_t{i};
    std::uint32_t offset_i = LoadU32(slot);
    if (offset_i > own_offset) StoreU32(slot, static_cast<std::uint32_t>(offset_i + delta));
  }
  return true;
}

bool UnitTable::ConvertHandlerOffsets(const EventEntries& entries) {
  // Every handler dword of the table, in item order.
  std::vector<std::uint8_t*> handlers;
  // Every pointer is collected before any write, and nothing resizes bytes_ until the loops end,
  // so the pointers stay valid. Position 0 is never a menu position, so it always takes the unit
  // branch.
  for (std::uint32_t i = 0; i < count_; ++i) {
    std::size_t data = ItemStart(i) + 4;
    if (auto menu = MenuItemAt(i)) {
      handlers.push_back(bytes_.data() + data + menu->handler_offset);
    } else if (auto unit = UnitAt(i)) {
      for (std::uint32_t e = 0; e < unit->event_count; ++e) {
        // A binding list is a count dword followed by 8-byte (event, handler) pairs, so the
        // handler of pair e sits at events + 4 + 8e + 4. For e = 1 that is events + 16.
        handlers.push_back(bytes_.data() + data + unit->offsets.events + 4 + 8 * std::size_t{e} +
                           4);
      }
    }
  }
  // All offsets are checked before any is rewritten, so one bad offset leaves the table unchanged.
  for (const std::uint8_t* p : handlers) {
    const std::uint32_t offset = LoadU32(p);
    if (offset != kNoHandlerOffset && !entries.Names(offset)) return false;
  }
  for (std::uint8_t* p : handlers) {
    const std::uint32_t offset = LoadU32(p);
    // Example: base 0x401000 and offset 16 give 0x401010.
    StoreU32(p, offset == kNoHandlerOffset ? 0 : entries.base + offset);
  }
  return true;
}

}  // namespace nx
