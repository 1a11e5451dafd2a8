// Template data that is cut short or carries impossible lengths, counts or offsets: every case
// must end in a refusal (no window map), never in a read outside the segment.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/window/block_reader.h"
#include "runtime/window/byte_reader.h"
#include "runtime/window/template_reader.h"
#include "runtime/window/window_properties.h"
#include "tests/window/template_fixtures.h"

namespace nx {
namespace {

using testing::CopyOf;
using testing::kInstallerEntries;
using testing::kSmallEntries;
using testing::SmallSegment;

bool Loads(std::span<const std::uint8_t> bytes, const EventEntries& entries = kSmallEntries) {
  WindowMap map;
  bool ok = LoadWindowMap(bytes, entries, &map);
  EXPECT_EQ(ok, !map.Empty() || bytes.empty()) << "a refused load leaves no window map";
  return ok;
}

TEST(MalformedTemplate, EveryCutOfTheSmallSegmentIsRefused) {
  auto segment = SmallSegment();
  for (std::size_t cut = 1; cut < segment.size(); ++cut) {
    EXPECT_FALSE(Loads(segment.first(cut))) << "cut at " << cut;
  }
  EXPECT_TRUE(Loads(segment));
}

TEST(MalformedTemplate, CutsAcrossTheInstallerSegmentAreRefused) {
  auto segment = InstallerTemplateSegment();
  for (std::size_t cut = 1; cut < segment.size(); cut += 37) {
    EXPECT_FALSE(Loads(segment.first(cut), kInstallerEntries)) << "cut at " << cut;
  }
  for (std::size_t back = 1; back <= 80; ++back) {  // inside the last record and its block
    EXPECT_FALSE(Loads(segment.first(segment.size() - back), kInstallerEntries))
        << "cut " << back << " from the end";
  }
}

// Where the fields of the small segment's first window lie.
struct Landmarks {
  std::size_t index_length = 0;  // the window index's length dword
  std::size_t text1_length = 0;
  std::size_t item_count = 0;
  std::size_t table_length = 0;
  std::size_t table = 0;  // first byte of the unit table
  std::uint32_t count = 0;

  std::size_t OffsetSlot(std::uint32_t i) const { return table + 4 * count + 4 * i; }
};

Landmarks Locate(std::span<const std::uint8_t> s) {
  Landmarks m;
  ByteReader r(s);
  r.ReadByteArray();
  r.Skip(8);  // reserved, flags
  m.text1_length = r.Position();
  r.ReadCountedText();
  r.ReadCountedText();
  m.item_count = r.Position();
  m.count = r.ReadU32();
  m.table_length = r.Position();
  m.table = m.table_length + 4;
  EXPECT_TRUE(r.Ok());
  return m;
}

std::uint32_t Get(const std::vector<std::uint8_t>& b, std::size_t at) {
  return LoadU32(&b[at]);
}
void Put(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  StoreU32(&b[at], v);
}

TEST(MalformedTemplate, ImpossibleLengthsCountsAndOffsetsAreRefused) {
  const auto original = CopyOf(SmallSegment());
  const Landmarks m = Locate(original);
  ASSERT_EQ(m.count, 7u);
  WindowMap reference;
  ASSERT_TRUE(LoadWindowMap(original, EventEntries{0, kSmallEntries.count}, &reference));
  const UnitTable& units = reference.At(0)->units;
  // Byte position of an item's length dword, and of a field of its record.
  auto item_at = [&](std::uint32_t i) {
    return m.table + 8 * m.count + Get(original, m.OffsetSlot(i));
  };
  auto label = *units.UnitAt(3);
  auto menu = *units.MenuItemAt(1);
  const std::size_t label_item = item_at(3);
  const std::size_t table_size = Get(original, m.table_length);

  using Mutation = std::function<void(std::vector<std::uint8_t>&)>;
  struct Case {
    const char* what;
    Mutation mutate;
  } cases[] = {
      {"window index not a multiple of 8", [&](auto& b) { Put(b, m.index_length, 12); }},
      {"window index longer than the segment",
       [&](auto& b) { Put(b, m.index_length, 0xFFFFFFF8); }},
      {"more windows than records",
       [&](auto& b) {
         Put(b, m.index_length, 24);
         b.insert(b.begin() + 4 + 8, {0x04, 0x00, 0x01, 0x52});  // a third id ...
         b.insert(b.begin() + 4 + 24 - 4, {0, 0, 0, 0});         // ... and its slot
       }},
      {"text 1 longer than the segment", [&](auto& b) { Put(b, m.text1_length, 0x7FFFFFFF); }},
      {"no items", [&](auto& b) { Put(b, m.item_count, 0); }},
      {"item count beyond the table", [&](auto& b) { Put(b, m.item_count, table_size / 8 + 1); }},
      {"item count near 2^32", [&](auto& b) { Put(b, m.item_count, 0xFFFFFFFF); }},
      {"unit table longer than the segment", [&](auto& b) { Put(b, m.table_length, 0xFFFFFFF0); }},
      {"item offset beyond the table", [&](auto& b) { Put(b, m.OffsetSlot(4), 0x00100000); }},
      {"item offset near 2^32", [&](auto& b) { Put(b, m.OffsetSlot(4), 0xFFFFFFFE); }},
      {"length dword across the table's end",
       [&](auto& b) {
         Put(b, m.OffsetSlot(4), static_cast<std::uint32_t>(table_size - 8 * m.count - 2));
       }},
      {"item length past the table", [&](auto& b) { Put(b, item_at(4), 0x00010000); }},
      {"item length near 2^32", [&](auto& b) { Put(b, item_at(4), 0xFFFFFFFF); }},
      {"two items sharing bytes",
       [&](auto& b) { Put(b, m.OffsetSlot(4), Get(b, m.OffsetSlot(3))); }},
      {"child count past the item",
       [&](auto& b) { Put(b, label_item + 4 + label.offsets.children, 0x40000000); }},
      {"event count past the item",
       [&](auto& b) { Put(b, label_item + 4 + label.offsets.events, 0x20000000); }},
      {"mouse pointer past the item",
       [&](auto& b) { Put(b, label_item + 4 + label.offsets.mouse_pointer, 0x1000); }},
      {"name without its terminator inside the item",
       [&](auto& b) { Put(b, label_item, UnitRecordView::kNameOffset + 2); }},
      {"record shorter than its fixed fields",
       [&](auto& b) { Put(b, label_item, label.offsets.events + 4 + 8 * 2 + 19); }},
      {"menu item without its handler",
       [&](auto& b) { Put(b, item_at(1), menu.handler_offset + 3); }},
  };
  for (const Case& c : cases) {
    auto bytes = original;
    c.mutate(bytes);
    EXPECT_FALSE(Loads(bytes)) << c.what;
  }
  // The landmarks are right: undoing nothing loads.
  EXPECT_TRUE(Loads(original));
}

TEST(MalformedTemplate, ItemIdsOfTheWrongClassOrRepeatedAreRefused) {
  // A control finds its live-object slot by its id: an id of the wrong class, or one that a
  // lookup finds at another position, leaves a slot that the control's destruction notice can
  // never clear. Such a table describes no window.
  const auto original = CopyOf(SmallSegment());
  const Landmarks m = Locate(original);
  ASSERT_EQ(m.count, 7u);
  // Items: 0 window 0x06010000, 1-2 menu items 0x2601000x, 3-6 units 0x1601000x.
  auto id_slot = [&](std::uint32_t i) { return m.table + 4 * std::size_t{i}; };
  struct Case {
    const char* what;
    std::uint32_t position, id;
    bool loads;
  } cases[] = {
      {"window item of another low word", 0, 0x06010007, true},
      {"window item without the window item class", 0, 0x16010009, false},
      {"window item id of no class", 0, 0x52010002, false},
      {"unit id of no class", 3, 0x36010003, false},
      {"unit id with its low 24 bits zero", 4, 0x16000000, false},
      {"unit id equal to the window item's", 5, 0x06010000, false},
      {"unit id of the window item class", 5, 0x06010005, false},
      {"menu item id with its low 24 bits zero", 1, 0x26000000, false},
      {"two units with one id", 4, 0x16010003, false},
      {"two menu items with one id", 2, 0x26010001, false},
      {"a unit id repeated at the end", 6, 0x16010005, false},
  };
  for (const Case& c : cases) {
    auto bytes = original;
    Put(bytes, id_slot(c.position), c.id);
    EXPECT_EQ(Loads(bytes), c.loads) << c.what;
  }
  EXPECT_TRUE(Loads(original));
}

TEST(MalformedTemplate, HandlerOffsetsThatNameNoEntryAreRefused) {
  // An offset becomes the address the event is sent to: one that is not the start of a slot of
  // the program's entry table would jump into the middle of its code.
  const auto original = CopyOf(SmallSegment());
  const Landmarks m = Locate(original);
  WindowMap reference;
  ASSERT_TRUE(LoadWindowMap(original, EventEntries{0, kSmallEntries.count}, &reference));
  const UnitTable& units = reference.At(0)->units;
  auto item_at = [&](std::uint32_t i) {
    return m.table + 8 * m.count + Get(original, m.OffsetSlot(i));
  };
  // The window's event 0 (its first binding) and the first menu item's handler.
  const std::size_t window_handler = item_at(0) + 4 + units.UnitAt(0)->offsets.events + 4 + 4;
  const std::size_t menu_handler = item_at(1) + 4 + units.MenuItemAt(1)->handler_offset;
  ASSERT_EQ(Get(original, window_handler), 0u);
  ASSERT_EQ(Get(original, menu_handler), 16u);
  struct Case {
    const char* what;
    std::size_t at;
    std::uint32_t offset;
    bool loads;
  } cases[] = {
      {"the last slot", window_handler, 16, true},
      {"no handler", window_handler, 0xFFFFFFFF, true},
      {"inside slot 0", window_handler, 4, false},
      {"one past the last slot", window_handler, 24, false},
      {"far beyond the table", window_handler, 0x1234, false},
      {"below the table", window_handler, 0xFFFFFFF8, false},
      {"a menu item's, inside slot 2", menu_handler, 17, false},
      {"a menu item's, past the table", menu_handler, 0x00100000, false},
  };
  for (const Case& c : cases) {
    auto bytes = original;
    Put(bytes, c.at, c.offset);
    EXPECT_EQ(Loads(bytes), c.loads) << c.what;
  }
  // The small template binds procedures 0 to 2: a table of two entries is too short for it.
  EXPECT_FALSE(Loads(original, EventEntries{kSmallEntries.base, 2}));
  EXPECT_FALSE(Loads(original, EventEntries{kSmallEntries.base, 0}));
  EXPECT_TRUE(Loads(original));
}

TEST(MalformedTemplate, BlockVersionsAboveTheTypesAreRefused) {
  // The format layer keeps such blocks; the block readers refuse them, so the window is not
  // created (window item) or the unit keeps its defaults.
  auto bytes = CopyOf(InstallerTemplateSegment());
  WindowMap map;
  ASSERT_TRUE(LoadWindowMap(bytes, kInstallerEntries, &map));
  const UnitTable& units = map.At(0)->units;
  std::uint32_t label = 0;
  ASSERT_FALSE(units.FindItem(0x16016539, &label).empty());
  // Raise the version dword of the window block and of a label block inside the segment: the
  // loaded table is a copy, so a block's place in it is its place in the segment's table.
  const std::size_t table = Locate(bytes).table;
  auto patch_version = [&](std::span<const std::uint8_t> block, std::uint32_t version) {
    Put(bytes, table + static_cast<std::size_t>(block.data() - units.Bytes().data()), version);
  };
  patch_version(units.BlockAt(0), 7);
  patch_version(units.BlockAt(label), 3);

  WindowMap patched;
  ASSERT_TRUE(LoadWindowMap(bytes, kInstallerEntries, &patched));
  WindowProperties p;
  EXPECT_FALSE(ReadWindowProperties(patched.At(0)->units.BlockAt(0), &p));
  EXPECT_EQ(p.title, "") << "a refused block leaves the defaults";
  BlockReader r(patched.At(0)->units.BlockAt(label), 2);
  EXPECT_TRUE(r.Refused());
  EXPECT_FALSE(r.Ok());
  EXPECT_EQ(r.Dword(), 0u);
}

}  // namespace
}  // namespace nx
