// Feeds arbitrary bytes to the template loader and, when they load, walks every window the
// way the window layer does: each item by position and by id, each record's fields, the
// per-type blocks through the block readers, and a splice of each unit's tag. After the
// splices the table must still pass the full check it was loaded with.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "runtime/window/block_reader.h"
#include "runtime/window/template_reader.h"
#include "runtime/window/window_properties.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// Reads a block with a label-like layout: dwords, a word, two byte arrays, texts.
void ReadUnitBlock(std::span<const std::uint8_t> block) {
  nx::BlockReader r(block, 2);
  for (int i = 0; i < 16; ++i) r.Dword();
  r.Word16();
  auto font = r.Bytes();
  (void)nx::FontFaceName(font);
  (void)nx::ReadLogFont(font);
  r.Bytes();
  r.Text();
  if (r.Version() >= 2) {
    r.Text();
    r.Text();
  }
  (void)r.AtEnd();
}

void Walk(nx::WindowRecord& record) {
  nx::UnitTable& units = record.units;
  Check(record.live_objects.size() == units.Count());
  (void)units.CountLeadingMenuItems();
  for (std::uint32_t i = 0; i < units.Count(); ++i) {
    const std::uint32_t id = units.IdAt(i);
    std::uint32_t found = 0;
    if (!units.FindItem(id, &found).empty()) Check(units.IdAt(found) == id);
    if (auto menu = units.MenuItemAt(i)) {
      Check(menu->handler_offset + 4 <= units.ItemAt(i).size());
      continue;
    }
    auto unit = units.UnitAt(i);
    Check(unit.has_value());  // the load checked every record
    for (std::uint32_t c = 0; c <= unit->child_count && c < 64; ++c) (void)unit->ChildAt(c);
    for (std::uint32_t e = 0; e <= unit->event_count && e < 64; ++e) (void)unit->EventAt(e);
    (void)unit->HandlerFor(0);
    if (i == 0) {
      nx::WindowProperties p;
      if (nx::ReadWindowProperties(unit->block, &p)) {
        auto again = nx::WriteWindowProperties(p);
        nx::WindowProperties q;
        Check(nx::ReadWindowProperties(again, &q));
        Check(nx::WriteWindowProperties(q) == again);
      }
    } else {
      ReadUnitBlock(unit->block);
    }
  }
  // Splices keep the table whole: grow every tag, then shrink it again.
  for (std::uint32_t i = 0; i < units.Count(); ++i) {
    if (units.UnitAt(i)) {
      Check(units.SetTag(i, "a longer tag text"));
      Check(units.SetMousePointer(i, std::span<const std::uint8_t>()));
      Check(units.SetUnitField(i, nx::UnitField::kLeft, -1));
    }
  }
  for (std::uint32_t i = 0; i < units.Count(); ++i) {
    if (auto unit = units.UnitAt(i)) {
      Check(unit->tag == "a longer tag text" && unit->left == -1);
      Check(units.SetTag(i, ""));
    }
  }
  auto copy = nx::UnitTable::FromBytes(
      std::vector<std::uint8_t>(units.Bytes().begin(), units.Bytes().end()), units.Count());
  Check(copy.has_value());
  record.RefreshWorkingCopy();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nx::WindowMap map;
  std::size_t consumed = 0;
  // An entry table of 64 slots: the seeds' handler offsets all name one of them.
  if (!nx::LoadWindowMap({data, size}, nx::EventEntries{0x00401000, 64}, &map, &consumed)) {
    Check(map.Empty());
    return 0;
  }
  Check(consumed <= size);
  for (std::size_t i = 0; i < map.Count(); ++i) {
    Walk(*map.At(i));
    (void)map.Find(map.At(i)->window_id);
  }
  return 0;
}
