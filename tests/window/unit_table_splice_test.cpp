// Writing into a stored unit table: fixed fields in place, texts and the mouse pointer by
// splicing the item, which moves every item stored behind it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/window/byte_reader.h"
#include "runtime/window/template_reader.h"
#include "tests/window/template_fixtures.h"

namespace nx {
namespace {

using testing::kCodeBase;
using testing::SmallSegment;

std::vector<std::uint8_t> Bytes(std::span<const std::uint8_t> s) {
  return {s.begin(), s.end()};
}

// Item offsets as stored in the table.
std::vector<std::uint32_t> Offsets(const UnitTable& t) {
  std::vector<std::uint32_t> out;
  for (std::uint32_t i = 0; i < t.Count(); ++i)
    out.push_back(LoadU32(&t.Bytes()[4 * t.Count() + 4 * i]));
  return out;
}

class Splice : public ::testing::Test {
 protected:
  void SetUp() override { Reload(); }

  void Reload() {
    map_.Clear();
    before_.clear();
    ASSERT_TRUE(LoadWindowMap(SmallSegment(), testing::kSmallEntries, &map_));
    table_ = &map_.At(0)->units;
    for (std::uint32_t i = 0; i < table_->Count(); ++i) before_.push_back(Bytes(table_->ItemAt(i)));
    offsets_ = Offsets(*table_);
  }

  // Every item but `changed` holds the same bytes as before, and the table still passes the
  // full check it was loaded with.
  void ExpectOthersIntact(std::uint32_t changed) {
    for (std::uint32_t i = 0; i < table_->Count(); ++i) {
      if (i == changed) continue;
      EXPECT_EQ(Bytes(table_->ItemAt(i)), before_[i]) << "item " << i;
    }
    EXPECT_TRUE(UnitTable::FromBytes(Bytes(table_->Bytes()), table_->Count()));
  }
  // Items stored behind `changed` moved by `delta`, the others stayed.
  void ExpectOffsetsMoved(std::uint32_t changed, std::int64_t delta) {
    auto now = Offsets(*table_);
    for (std::uint32_t i = 0; i < now.size(); ++i) {
      std::int64_t expected = offsets_[i] + (offsets_[i] > offsets_[changed] ? delta : 0);
      EXPECT_EQ(now[i], expected) << "offset of item " << i;
    }
  }

  WindowMap map_;
  UnitTable* table_ = nullptr;
  std::vector<std::vector<std::uint8_t>> before_;
  std::vector<std::uint32_t> offsets_;
};

TEST_F(Splice, LongerAndShorterTags) {
  struct Case {
    std::string_view tag;
  } cases[] = {{"a tag much longer than the one stored"}, {""}, {"标签的新标记"}, {"x"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag));
    Reload();
    const auto old = *table_->UnitAt(3);
    const std::int64_t delta = static_cast<std::int64_t>(c.tag.size()) - old.tag.size();
    ASSERT_TRUE(table_->SetTag(3, c.tag));
    auto now = table_->UnitAt(3);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->tag, c.tag);
    EXPECT_EQ(static_cast<std::int64_t>(table_->ItemAt(3).size()),
              static_cast<std::int64_t>(before_[3].size()) + delta);
    // The rest of the record reads as before.
    EXPECT_EQ(now->name, "标签1");
    EXPECT_EQ(now->unit_flags, old.unit_flags);
    EXPECT_EQ(now->HandlerFor(0), kCodeBase);
    EXPECT_EQ(now->ChildAt(2), 0x16010005u);
    EXPECT_EQ(Bytes(now->block), Bytes(std::span(before_[3]).subspan(old.offsets.block)));
    ExpectOthersIntact(3);
    ExpectOffsetsMoved(3, delta);
  }
}

TEST_F(Splice, TagTextEndsAtItsFirstZero) {
  ASSERT_TRUE(table_->SetTag(4, std::string_view("ab\0cd", 5)));
  EXPECT_EQ(table_->UnitAt(4)->tag, "ab");
  ExpectOthersIntact(4);
}

TEST_F(Splice, MousePointerBytes) {
  const std::vector<std::uint8_t> cursor = {2, 0, 0, 0, 9, 8, 7, 6, 5, 4, 3, 2};
  ASSERT_TRUE(table_->SetMousePointer(4, cursor));
  EXPECT_EQ(Bytes(table_->UnitAt(4)->mouse_pointer), cursor);
  EXPECT_EQ(table_->UnitAt(4)->tag, "");
  ExpectOthersIntact(4);
  ExpectOffsetsMoved(4, 8);

  ASSERT_TRUE(table_->SetMousePointer(4, {}));
  EXPECT_TRUE(table_->UnitAt(4)->mouse_pointer.empty());
  ExpectOffsetsMoved(4, -4);
}

TEST_F(Splice, MenuCaptionAndFlags) {
  ASSERT_TRUE(table_->SetMenuCaption(1, "打开文件"));
  ASSERT_TRUE(table_->SetMenuFlags(1, 3));
  auto menu = table_->MenuItemAt(1);
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->caption, "打开文件");
  EXPECT_EQ(menu->menu_flags, 3u);
  EXPECT_EQ(menu->handler, kCodeBase + 16);
  ExpectOthersIntact(1);
  ExpectOffsetsMoved(1, 4);
}

TEST_F(Splice, FixedFieldsChangeInPlace) {
  struct Case {
    UnitField field;
    std::int32_t value;
  } cases[] = {{UnitField::kLeft, -32627},
               {UnitField::kTop, 12},
               {UnitField::kWidth, 32627},
               {UnitField::kHeight, 0},
               {UnitField::kUnitFlags, 0x13}};
  for (const Case& c : cases) ASSERT_TRUE(table_->SetUnitField(4, c.field, c.value));
  auto u = table_->UnitAt(4);
  EXPECT_EQ(u->left, -32627);
  EXPECT_EQ(u->top, 12);
  EXPECT_EQ(u->width, 32627);
  EXPECT_EQ(u->height, 0);
  EXPECT_EQ(u->unit_flags, 0x13u);
  EXPECT_EQ(table_->ItemAt(4).size(), before_[4].size());
  ExpectOthersIntact(4);
  ExpectOffsetsMoved(4, 0);
}

TEST_F(Splice, WritesOutsideAnItemAreRefused) {
  const auto all = Bytes(table_->Bytes());
  const std::uint32_t size = static_cast<std::uint32_t>(before_[3].size());
  const std::uint8_t one[] = {1};
  EXPECT_FALSE(table_->Splice(3, size + 1, 0, one));
  EXPECT_FALSE(table_->Splice(3, size - 2, 3, one));
  EXPECT_FALSE(table_->Splice(3, 0, 0xFFFFFFFF, one));
  EXPECT_FALSE(table_->Splice(7, 0, 0, one));    // past the last item
  EXPECT_FALSE(table_->SetTag(1, "x"));          // a menu item has no tag
  EXPECT_FALSE(table_->SetMenuCaption(3, "x"));  // a unit has no caption
  EXPECT_FALSE(table_->SetUnitField(2, UnitField::kLeft, 1));
  EXPECT_FALSE(table_->SetUnitField(9, UnitField::kLeft, 1));
  EXPECT_EQ(Bytes(table_->Bytes()), all);
}

// A unit record with the given tag and nothing else of note.
std::vector<std::uint8_t> MakeUnit(std::string_view tag) {
  std::vector<std::uint8_t> r(24, 0);  // type, delegate, reserved
  StoreU32(r.data(), 0x0001000A);
  r.insert(r.end(), {'u', 0, 0});               // name "u", empty text 2
  r.insert(r.end(), 4 + 16 + 4 + 4, 0);         // live object, position, cursor, parent
  r.insert(r.end(), 4, 0);                      // no children
  r.insert(r.end(), {4, 0, 0, 0, 0, 0, 0, 0});  // mouse pointer: 4 zero bytes
  r.insert(r.end(), tag.begin(), tag.end());
  r.push_back(0);
  r.insert(r.end(), 4 + 4 + 4 + 4 + 20, 0);  // reserved, flags, tab order, no events, reserved
  return r;
}

TEST(SpliceStorageOrder, ItemsStoredBehindMoveWhateverTheirPosition) {
  // Three items stored in the reverse of their positions: the window item last.
  const std::uint32_t ids[] = {0x06010000, 0x16000001, 0x16000002};
  std::vector<std::vector<std::uint8_t>> records = {MakeUnit("w"), MakeUnit("one"),
                                                    MakeUnit("two")};
  std::vector<std::uint8_t> table(24);
  std::uint32_t offset = 0;
  std::uint32_t offsets[3];
  for (int i = 2; i >= 0; --i) {
    offsets[i] = offset;
    std::uint8_t length[4];
    StoreU32(length, static_cast<std::uint32_t>(records[i].size()));
    table.insert(table.end(), length, length + 4);
    table.insert(table.end(), records[i].begin(), records[i].end());
    offset += 4 + static_cast<std::uint32_t>(records[i].size());
  }
  for (int i = 0; i < 3; ++i) {
    StoreU32(&table[4 * i], ids[i]);
    StoreU32(&table[12 + 4 * i], offsets[i]);
  }
  auto t = UnitTable::FromBytes(table, 3);
  ASSERT_TRUE(t);

  ASSERT_TRUE(t->SetTag(1, "a longer tag"));  // stored in the middle
  EXPECT_EQ(Offsets(*t), (std::vector<std::uint32_t>{offsets[0] + 9, offsets[1], offsets[2]}));
  EXPECT_EQ(t->UnitAt(0)->tag, "w");
  EXPECT_EQ(t->UnitAt(1)->tag, "a longer tag");
  EXPECT_EQ(t->UnitAt(2)->tag, "two");
  EXPECT_TRUE(UnitTable::FromBytes(Bytes(t->Bytes()), 3));
}

}  // namespace
}  // namespace nx
