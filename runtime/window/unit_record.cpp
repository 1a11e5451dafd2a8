/*
 * Parses one item's byte record into a view. It walks a fixed field order and stores each value
 * together with its byte offset within the item, so later code can find the field in the raw
 * bytes. The child and event tables are only skipped during parsing. ChildAt, EventAt and
 * HandlerFor read them on demand from the kept item span, so those bytes must outlive the view.
 * MenuItemView::Parse reads the menu-item layout the same way and records offsets for its flags,
 * caption and handler.
 */
#include "runtime/window/unit_record.h"

#include "runtime/window/byte_reader.h"

namespace nx {
namespace {

std::uint32_t Offset(const ByteReader& r) {
  return static_cast<std::uint32_t>(r.Position());
}

}  // namespace

std::optional<UnitRecordView> UnitRecordView::Parse(std::span<const std::uint8_t> item) {
  UnitRecordView v;
  v.item_ = item;
  ByteReader r(item);
  v.type_id = r.ReadU32();
  v.delegate_id = r.ReadU32();
  // Sixteen bytes after the two ids are passed over unread.
  r.Skip(16);
  v.offsets.name = Offset(r);
  v.name = r.ReadZeroText();
  v.offsets.text2 = Offset(r);
  v.text2 = r.ReadZeroText();
  v.offsets.live_object = Offset(r);
  // Only the offset of this dword is kept; its value is not read.
  r.Skip(4);
  v.offsets.left = Offset(r);
  v.left = r.ReadI32();
  v.offsets.top = Offset(r);
  v.top = r.ReadI32();
  v.offsets.width = Offset(r);
  v.width = r.ReadI32();
  v.offsets.height = Offset(r);
  v.height = r.ReadI32();
  v.offsets.cursor = Offset(r);
  r.Skip(4);
  v.offsets.parent = Offset(r);
  v.parent_id = r.ReadU32();
  // The offset points at the count dword, and the ids follow it.
  v.offsets.children = Offset(r);
  v.child_count = r.ReadU32();
  // Counts are checked against what remains before they are multiplied, so no count can wrap.
  if (v.child_count > r.Remaining() / 4) return std::nullopt;
  r.Skip(std::size_t{v.child_count} * 4);
  v.offsets.mouse_pointer = Offset(r);
  v.mouse_pointer = r.ReadByteArray();
  v.offsets.tag = Offset(r);
  v.tag = r.ReadZeroText();
  r.Skip(4);
  v.offsets.unit_flags = Offset(r);
  v.unit_flags = r.ReadU32();
  v.offsets.tab_order = Offset(r);
  v.tab_order = r.ReadU32();
  v.offsets.events = Offset(r);
  v.event_count = r.ReadU32();
  if (v.event_count > r.Remaining() / 8) return std::nullopt;
  r.Skip(std::size_t{v.event_count} * 8);
  r.Skip(20);
  // Checked before the block is taken, so a record cut short anywhere in the fixed part is
  // refused.
  if (!r.Ok()) return std::nullopt;
  v.offsets.block = Offset(r);
  // Everything left is the per-type block; it may be empty.
  v.block = r.ReadBytes(r.Remaining());
  return v;
}

std::uint32_t UnitRecordView::ChildAt(std::uint32_t i) const {
  if (i >= child_count) return 0;
  // The added 4 skips the count dword. For example, with children at 100 and i = 2, the read is at
  // 112.
  return LoadU32(item_.data() + offsets.children + 4 + 4 * std::size_t{i});
}

EventBinding UnitRecordView::EventAt(std::uint32_t i) const {
  if (i >= event_count) return {0, 0};
  // Each entry is 8 bytes: an event number, then a handler. With events at 200 and i = 1, the
  // entry is at 212.
  const std::uint8_t* p = item_.data() + offsets.events + 4 + 8 * std::size_t{i};
  return {static_cast<std::int32_t>(LoadU32(p)), LoadU32(p + 4)};
}

// Linear scan where the first binding of the event wins; 0 means no handler is bound.
std::uint32_t UnitRecordView::HandlerFor(std::int32_t event) const {
  for (std::uint32_t i = 0; i < event_count; ++i) {
    EventBinding b = EventAt(i);
    if (b.event == event) return b.handler;
  }
  return 0;
}

std::optional<MenuItemView> MenuItemView::Parse(std::span<const std::uint8_t> item) {
  MenuItemView v;
  ByteReader r(item);
  v.type_id = r.ReadU32();
  v.delegate_id = r.ReadU32();
  r.Skip(16);
  v.name = r.ReadZeroText();
  v.text2 = r.ReadZeroText();
  v.value_1 = r.ReadU32();
  v.value_2 = r.ReadU32();
  v.menu_flags_offset = Offset(r);
  v.menu_flags = r.ReadU32();
  v.caption_offset = Offset(r);
  v.caption = r.ReadZeroText();
  v.handler_offset = Offset(r);
  v.handler = r.ReadU32();
  if (!r.Ok()) return std::nullopt;
  return v;
}

}  // namespace nx
