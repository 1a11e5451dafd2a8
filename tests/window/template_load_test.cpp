// Loading template segments into the window map: records, lookups by id, menu items and the
// conversion of handler offsets into entry addresses.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/window/block_reader.h"
#include "runtime/window/item_ids.h"
#include "runtime/window/template_reader.h"
#include "runtime/window/window_properties.h"
#include "tests/window/template_fixtures.h"

namespace nx {
namespace {

using testing::CopyOf;
using testing::kCodeBase;
using testing::kInstallerEntries;
using testing::kSmallEntries;
using testing::SmallSegment;

class SmallTemplate : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadWindowMap(SmallSegment(), kSmallEntries, &map_, &consumed_));
    ASSERT_EQ(map_.Count(), 2u);
    first_ = map_.At(0);
    ASSERT_EQ(first_->ItemCount(), 7u);
  }
  const UnitTable& Units() const { return first_->units; }

  WindowMap map_;
  std::size_t consumed_ = 0;
  WindowRecord* first_ = nullptr;
};

TEST_F(SmallTemplate, RecordsKeepIndexOrderAndStoredFields) {
  EXPECT_EQ(consumed_, SmallSegment().size());
  EXPECT_EQ(first_->window_id, 0x52010002u);
  EXPECT_EQ(first_->reserved, 7u);
  EXPECT_EQ(first_->flags, 0x12345678u);
  EXPECT_EQ(first_->text1, "窗口一");
  EXPECT_EQ(first_->text2, "second");
  EXPECT_EQ(map_.At(1)->window_id, 0x52010003u);
  EXPECT_EQ(map_.At(1)->ItemCount(), 1u);
  EXPECT_EQ(map_.At(2), nullptr);
}

TEST_F(SmallTemplate, FindsWindowsByIdAfterTheIdCheck) {
  struct Case {
    std::uint32_t id;
    int index;  // -1: not found
  } cases[] = {
      {0x52010002, 0},  {0x52010003, 1},  {0x52010004, -1},
      {0x00000000, -1}, {0x52000000, -1},  // low 24 bits zero
      {0x40010002, -1},                    // bits 24-27 zero
  };
  for (const Case& c : cases) {
    std::size_t index = 99;
    const WindowRecord* r = map_.Find(c.id, &index);
    if (c.index < 0) {
      EXPECT_EQ(r, nullptr) << std::hex << c.id;
    } else {
      ASSERT_NE(r, nullptr) << std::hex << c.id;
      EXPECT_EQ(r->window_id, c.id);
      EXPECT_EQ(index, static_cast<std::size_t>(c.index));
    }
  }
}

TEST_F(SmallTemplate, FindsItemsByIdAndRejectsOtherIds) {
  struct Case {
    std::uint32_t id;
    int position;  // -1: not found
  } cases[] = {
      {0x06010000, 0},                     // the window item, by item 0's own id
      {0x26010001, 1},                     // menu items
      {0x26010002, 2},  {0x16010003, 3},   // units
      {0x16010005, 5},  {0x16019999, -1},  // a unit id the table does not hold
      {0x16010006, 6},  {0x36010006, -1},  // neither a unit nor a menu id: rejected at once
      {0x06020000, -1},                    // a window-item-like id that is not item 0's
      {0x16000000, -1},                    // low 24 bits zero
      {0x10010003, -1},                    // bits 24-27 zero
      {0, -1},
  };
  for (const Case& c : cases) {
    std::uint32_t position = 99;
    auto data = Units().FindItem(c.id, &position);
    if (c.position < 0) {
      EXPECT_TRUE(data.empty()) << std::hex << c.id;
      EXPECT_FALSE(Units().FindPosition(c.id)) << std::hex << c.id;
    } else {
      EXPECT_EQ(position, static_cast<std::uint32_t>(c.position)) << std::hex << c.id;
      EXPECT_EQ(data.data(), Units().ItemAt(position).data());
    }
  }
  EXPECT_EQ(Units().IdAt(6), 0x16010006u);
  EXPECT_EQ(Units().IdAt(7), 0u);
  EXPECT_TRUE(Units().ItemAt(7).empty());
}

TEST(ItemIds, ClassifiedByTheirTopBits) {
  EXPECT_TRUE(IsUnitId(0x160127DA));
  EXPECT_FALSE(IsUnitId(0x16000000));  // low 24 bits zero
  EXPECT_FALSE(IsUnitId(0x26010001));
  EXPECT_FALSE(IsUnitId(0x17010001));
  EXPECT_TRUE(IsMenuItemId(0x26010001));
  EXPECT_FALSE(IsMenuItemId(0x16010001));
  EXPECT_FALSE(IsMenuItemId(0x27010001));
  EXPECT_TRUE(IsWindowItemId(0x06010000));
  EXPECT_FALSE(IsWindowItemId(0x16010000));
}

TEST_F(SmallTemplate, HandlerOffsetsBecomeEntryAddresses) {
  // The window's event 0 is bound to procedure 0: offset 0 becomes the code base itself.
  EXPECT_EQ(Units().UnitAt(0)->HandlerFor(0), kCodeBase);
  // The label binds event -2 to no handler (-1, now 0) and event 0 to procedure 0.
  auto label = Units().UnitAt(3);
  ASSERT_TRUE(label);
  ASSERT_EQ(label->event_count, 2u);
  EXPECT_EQ(label->EventAt(0).event, -2);
  EXPECT_EQ(label->EventAt(0).handler, 0u);
  EXPECT_EQ(label->EventAt(1).event, 0);
  EXPECT_EQ(label->EventAt(1).handler, kCodeBase);
  EXPECT_EQ(label->HandlerFor(-2), 0u);
  EXPECT_EQ(label->HandlerFor(5), 0u);  // not bound at all
  // The button: procedures 1 and 2.
  auto button = Units().UnitAt(4);
  EXPECT_EQ(button->HandlerFor(0), kCodeBase + 8);
  EXPECT_EQ(button->HandlerFor(1), kCodeBase + 16);
  // Menu items have one handler each.
  EXPECT_EQ(Units().MenuItemAt(1)->handler, kCodeBase + 16);
  EXPECT_EQ(Units().MenuItemAt(2)->handler, 0u);
}

TEST(HandlerConversion, ReachesTheLastSlotBelowFourGibibytes) {
  WindowMap map;
  ASSERT_TRUE(LoadWindowMap(SmallSegment(), EventEntries{0xFFFFFFE8, 3}, &map));
  auto button = map.At(0)->units.UnitAt(4);
  EXPECT_EQ(button->HandlerFor(0), 0xFFFFFFF0u);  // slot 1
  EXPECT_EQ(button->HandlerFor(1), 0xFFFFFFF8u);  // slot 2, the last
  EXPECT_EQ(map.At(0)->units.UnitAt(3)->HandlerFor(-2), 0u);
  // A table that would cross 4 GiB cannot be named by 32-bit entry addresses.
  WindowMap crossing;
  EXPECT_FALSE(LoadWindowMap(SmallSegment(), EventEntries{0xFFFFFFF0, 3}, &crossing));
  EXPECT_TRUE(crossing.Empty());
}

TEST_F(SmallTemplate, MenuItemsLeadTheTable) {
  EXPECT_EQ(Units().CountLeadingMenuItems(), 2u);
  EXPECT_FALSE(Units().IsMenuItemAt(0));
  EXPECT_TRUE(Units().IsMenuItemAt(1));
  EXPECT_TRUE(Units().IsMenuItemAt(2));
  EXPECT_FALSE(Units().IsMenuItemAt(3));
  EXPECT_FALSE(Units().IsMenuItemAt(7));
  auto menu = Units().MenuItemAt(1);
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->type_id, 0x00010003u);
  EXPECT_EQ(menu->name, "菜单1");
  EXPECT_EQ(menu->value_1, 5u);
  EXPECT_EQ(menu->value_2, 6u);
  EXPECT_EQ(menu->menu_flags, 4u);
  EXPECT_EQ(menu->caption, "文件");
  EXPECT_FALSE(Units().UnitAt(1));  // a menu item is not a unit record
  EXPECT_TRUE(Units().BlockAt(1).empty());
  EXPECT_FALSE(Units().MenuItemAt(3));  // nor a unit a menu item
  EXPECT_EQ(map_.At(1)->units.CountLeadingMenuItems(), 0u);
}

TEST_F(SmallTemplate, UnitRecordsReadBackWhole) {
  auto label = Units().UnitAt(3);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->type_id, 0x0001000Au);
  EXPECT_EQ(label->name, "标签1");
  EXPECT_EQ(label->tag, "tag-a");
  EXPECT_EQ(label->unit_flags, 0x11u);
  ASSERT_EQ(label->child_count, 3u);
  EXPECT_EQ(label->ChildAt(0), 0x16010004u);
  EXPECT_EQ(label->ChildAt(1), 0u);  // a page separator
  EXPECT_EQ(label->ChildAt(2), 0x16010005u);
  EXPECT_EQ(label->ChildAt(3), 0u);  // past the end

  auto button = Units().UnitAt(4);
  EXPECT_EQ(button->parent_id, 0x16010003u);
  EXPECT_EQ(button->left, -5);
  EXPECT_EQ(button->tab_order, 3u);
  EXPECT_EQ(button->unit_flags, 0x05u);
  EXPECT_EQ(std::vector<std::uint8_t>(button->mouse_pointer.begin(), button->mouse_pointer.end()),
            (std::vector<std::uint8_t>{1, 0, 0, 0}));

  // A unit of a type this program has no layout for keeps its block as stored.
  auto other = Units().BlockAt(5);
  ASSERT_EQ(other.size(), 12u);  // version, word, counted text "x", one raw byte
  BlockReader r(other, 1);
  EXPECT_EQ(r.Version(), 1u);
  EXPECT_EQ(r.Word16(), 0x1234);
  EXPECT_EQ(r.Text(), "x");
  EXPECT_EQ(r.Remaining(), 1u);
}

TEST_F(SmallTemplate, WindowBlocksFromTheTemplate) {
  // Window 1 stores a version-1 block; window 2 none at all.
  WindowProperties p;
  p.show_in_taskbar = 0;  // stale values must not survive
  ASSERT_TRUE(ReadWindowProperties(Units().BlockAt(0), &p));
  EXPECT_EQ(p.border_style, 1);
  EXPECT_EQ(p.esc_closes, 0);
  EXPECT_EQ(p.title, "小窗口");
  EXPECT_EQ(p.show_in_taskbar, 1);
  EXPECT_EQ(p.always_on_top, 0);
  EXPECT_EQ(p.class_name, "");

  EXPECT_TRUE(map_.At(1)->units.BlockAt(0).empty());
  p.border_style = 5;
  ASSERT_TRUE(ReadWindowProperties(map_.At(1)->units.BlockAt(0), &p));
  EXPECT_EQ(p.border_style, 2);
  EXPECT_EQ(p.title, "");
}

TEST_F(SmallTemplate, WorkingCopyIsRefreshedFromTheStoredTable) {
  EXPECT_EQ(first_->working.Count(), 0u);
  first_->RefreshWorkingCopy();
  ASSERT_EQ(first_->working.Count(), first_->units.Count());
  EXPECT_TRUE(std::ranges::equal(first_->working.Bytes(), first_->units.Bytes()));
  // Changes to the stored table reach the working copy only at the next refresh.
  ASSERT_TRUE(first_->units.SetUnitField(3, UnitField::kLeft, 77));
  EXPECT_EQ(first_->working.UnitAt(3)->left, 1);
  first_->RefreshWorkingCopy();
  EXPECT_EQ(first_->working.UnitAt(3)->left, 77);
}

TEST(LoadWindowMap, EmptySegmentLoadsNoWindows) {
  WindowMap map;
  std::size_t consumed = 5;
  EXPECT_TRUE(LoadWindowMap({}, kSmallEntries, &map, &consumed));
  EXPECT_TRUE(map.Empty());
  EXPECT_EQ(consumed, 0u);
  EXPECT_EQ(map.Find(0x52010001), nullptr);
}

TEST(LoadWindowMap, ReadsTheProgramHeadersSegment) {
  ProgramHeader header{};
  header.code_base = kCodeBase;
  header.event_entry_count = kSmallEntries.count;
  header.templates = SmallSegment().data();
  header.templates_length = static_cast<std::uint32_t>(SmallSegment().size());
  WindowMap map;
  ASSERT_TRUE(LoadWindowMap(header, &map));
  ASSERT_EQ(map.Count(), 2u);
  EXPECT_EQ(map.At(0)->units.UnitAt(4)->HandlerFor(0), kCodeBase + 8);

  header.templates_length = 0;  // no windows, whatever the start says
  WindowMap none;
  EXPECT_TRUE(LoadWindowMap(header, &none));
  EXPECT_TRUE(none.Empty());
}

TEST(LoadWindowMap, IgnoresBytesBehindTheLastRecord) {
  auto bytes = CopyOf(SmallSegment());
  bytes.insert(bytes.end(), {0xDE, 0xAD, 0xBE, 0xEF, 0x01});
  WindowMap map;
  std::size_t consumed = 0;
  ASSERT_TRUE(LoadWindowMap(bytes, kSmallEntries, &map, &consumed));
  EXPECT_EQ(consumed, SmallSegment().size());
  EXPECT_EQ(map.Count(), 2u);
}

TEST(LoadWindowMap, AppendsToTheMap) {
  WindowMap map;
  ASSERT_TRUE(LoadWindowMap(SmallSegment(), kSmallEntries, &map));
  ASSERT_TRUE(LoadWindowMap(InstallerTemplateSegment(), kInstallerEntries, &map));
  ASSERT_EQ(map.Count(), 3u);
  std::size_t index = 0;
  EXPECT_NE(map.Find(0x52010001, &index), nullptr);
  EXPECT_EQ(index, 2u);
}

}  // namespace
}  // namespace nx
