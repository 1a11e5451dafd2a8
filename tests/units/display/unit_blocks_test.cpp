// The per-type blocks of the display units: blocks a type cannot read make the window fail to
// load, units without a block start from their defaults, a unit rebuilt from the block it hands
// back keeps its state, and the texts of a block can be visited.
#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "runtime/core/gates.h"
#include "runtime/core/service.h"
#include "runtime/units/label.h"
#include "runtime/units/picture_box.h"
#include "runtime/units/shape_box.h"
#include "runtime/units/timer_unit.h"
#include "runtime/units/transparent_label.h"
#include "runtime/window/unit_interface.h"
#include "runtime/window/window_manager.h"
#include "tests/units/display/display_windows.h"

namespace nxtest {
namespace {

// The 0xFF000000 marker that unset colours read back as.
constexpr std::int32_t kDefault = static_cast<std::int32_t>(0xFF000000);

// SetUp loads no window, so each test loads the window it needs.
class UnitBlocks : public ::testing::Test {
 protected:
  void SetUp() override { ResetWindows(); }
  void TearDown() override { ResetWindows(); }
};

// Each window holds one unit whose block cannot be read. The version is one past the current
// version that the byte-for-byte test below shows for its type, or the block is cut short.
TEST_F(UnitBlocks, ABlockTheTypeCannotReadMakesTheWindowFailToLoad) {
  struct Case {
    std::uint32_t window;
    const char* what;
  };
  const Case cases[] = {
      {0x52010011, "label, version 3"},
      {0x52010012, "picture box, version 3"},
      {0x52010013, "shape box, version 2"},
      {0x52010014, "timer, version 2"},
      {0x52010015, "transparent label, version 2"},
      {0x52010016, "label block cut short"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(LoadWindow(c.window)) << c.what;
    // A failed load must leave no window handle, not a window missing only the bad unit.
    EXPECT_EQ(HandleOf(c.window, 0), nullptr) << c.what << ": nothing of the window stays";
  }
}

// The units of kDefaultsWindow have no block, so every read shows the type's default.
TEST_F(UnitBlocks, UnitsWithoutABlockStartFromTheirDefaults) {
  ASSERT_TRUE(LoadWindow(kDefaultsWindow));
  struct Case {
    std::uint32_t unit;
    std::int32_t property;
    std::int32_t expected;
  };
  const Case numbers[] = {
      // label: effect, frame width, border, frame colours, text colour, background, layout,
      // gradient mode and colours, alignments, word wrap
      {0x16000201, 9, 0},
      {0x16000201, 10, 0},
      {0x16000201, 11, 8},
      {0x16000201, 12, 0x808080},
      {0x16000201, 13, 0xFFFFFF},
      {0x16000201, 14, 0x808080},
      {0x16000201, 16, 0},
      {0x16000201, 17, kDefault},
      {0x16000201, 19, 1},
      {0x16000201, 20, 0},
      {0x16000201, 21, 0x808080},
      {0x16000201, 22, 0xFFFFFF},
      {0x16000201, 23, 0x808080},
      {0x16000201, 24, 0},
      {0x16000201, 25, 0},
      {0x16000201, 26, 1},
      // picture box: border, background, display mode, animate
      {0x16000202, 8, 0},
      {0x16000202, 9, kDefault},
      {0x16000202, 11, 0},
      {0x16000202, 12, 1},
      // shape box: background, shape, edge, line style, width, line colour, fill
      {0x16000203, 8, kDefault},
      {0x16000203, 9, 0},
      {0x16000203, 10, 0},
      {0x16000203, 11, 1},
      {0x16000203, 12, 1},
      {0x16000203, 13, 0},
      {0x16000203, 14, kDefault},
      // timer: interval
      {0x16000204, 8, 0},
      // transparent label: effect, text colour, alignments, word wrap
      {0x16000205, 9, 0},
      {0x16000205, 11, 0},
      {0x16000205, 12, 0},
      {0x16000205, 13, 0},
      {0x16000205, 14, 1},
  };
  for (const Case& c : numbers) {
    // Passing the window explicitly reads from kDefaultsWindow rather than from the main window.
    EXPECT_EQ(ReadInt(c.unit, c.property, kDefaultsWindow), c.expected)
        << std::hex << c.unit << std::dec << " property " << c.property;
  }
  EXPECT_EQ(ReadText(0x16000201, 8, kDefaultsWindow), "标签");
  EXPECT_EQ(ReadText(0x16000205, 8, kDefaultsWindow), "透明标签");
  // An empty font property stands for the default GUI font, and an empty picture for no picture.
  EXPECT_TRUE(ReadBytes(0x16000201, 15, kDefaultsWindow).empty()) << "the default GUI font";
  EXPECT_TRUE(ReadBytes(0x16000202, 10, kDefaultsWindow).empty());
}

// The older window's units hold blocks written at earlier versions. Fields that those versions
// lack must read as their defaults, for example empty texts.
TEST_F(UnitBlocks, BlocksOfEarlierVersionsLoadAndAreHandedBackAtTheCurrentVersion) {
  constexpr std::uint32_t kOlderWindow = 0x52010003;
  ASSERT_TRUE(LoadWindow(kOlderWindow));
  // The fields the earlier versions hold are read; the later ones keep their defaults.
  EXPECT_EQ(ReadText(0x16000301, 8, kOlderWindow), "旧标签");
  EXPECT_EQ(ReadInt(0x16000301, 16, kOlderWindow), 0x0000FF);
  EXPECT_EQ(ReadInt(0x16000301, 25, kOlderWindow), 1);
  EXPECT_EQ(ReadText(0x16000301, 27, kOlderWindow), "");
  EXPECT_EQ(ReadText(0x16000301, 28, kOlderWindow), "");
  EXPECT_EQ(ReadInt(0x16000302, 11, kOlderWindow), 1);
  EXPECT_EQ(ReadInt(0x16000302, 12, kOlderWindow), 0);
  EXPECT_EQ(ReadText(0x16000302, 13, kOlderWindow), "");
  EXPECT_EQ(ReadInt(0x16000303, 9, kOlderWindow), 2);
  EXPECT_EQ(ReadText(0x16000305, 8, kOlderWindow), "旧透明");
  EXPECT_EQ(ReadInt(0x16000305, 12, kOlderWindow), 1);

  struct Case {
    std::uint32_t unit;
    const nx::TypeDescriptor& type;
    std::uint32_t written_version;
  };
  // written_version is the version each type writes now, which is also the first dword of the
  // default blocks further down: 2 for the label and picture box, 1 for the others.
  const Case cases[] = {{0x16000301, nx::kLabelType, 2},
                        {0x16000302, nx::kPictureBoxType, 2},
                        {0x16000303, nx::kShapeBoxType, 1},
                        {0x16000304, nx::kTimerType, 1},
                        {0x16000305, nx::kTransparentLabelType, 1}};
  for (const Case& c : cases) {
    // Looks up the get-block entry in the type's descriptor, which gives null when the type has no
    // such entry.
    auto get_block = nx::EntryOf<nx::GetBlockFn>(&c.type, nx::kIfGetBlock);
    ASSERT_NE(get_block, nullptr);
    // The window-object service gives the unit's object as an integer, which is cast back to the
    // unit's Wnd.
    auto* object =
        reinterpret_cast<nx::Wnd*>(nx::RuntimeService(nx::kSvcWindowObject, kOlderWindow, c.unit));
    ASSERT_NE(object, nullptr) << std::hex << c.unit;
    // The returned HGLOBAL belongs to the caller and is freed here after its leading version dword
    // is read.
    HGLOBAL block = get_block(object);
    ASSERT_NE(block, nullptr);
    // Checking for at least 4 bytes first keeps the memcpy of the version inside the block.
    ASSERT_GE(GlobalSize(block), 4u);
    std::uint32_t version = 0;
    std::memcpy(&version, GlobalLock(block), sizeof version);
    GlobalUnlock(block);
    GlobalFree(block);
    EXPECT_EQ(version, c.written_version) << std::hex << c.unit;
  }
}

// Every own property of a unit as the gate reads it: numbers, texts and byte data by kind.
using Value = std::variant<std::int64_t, std::string, std::vector<std::uint8_t>>;
// Reads every own property, from 8 up to the type's property count, with the reader chosen by the
// low 16 bits of its kind. A font becomes one string of face/size/bold/italic/underline, and every
// other property an int widened to int64, so two snapshots compare with variant equality.
std::vector<Value> OwnProperties(std::uint32_t unit, const nx::TypeDescriptor& type) {
  std::vector<Value> values;
  for (std::int32_t p = 8; p < type.property_count; ++p) {
    switch (type.properties[p].kind & 0xFFFF) {
      case nx::kPropText:
        values.emplace_back(ReadText(unit, p));
        break;
      case nx::kPropPicture:
        values.emplace_back(ReadBytes(unit, p));
        break;
      case nx::kPropFont: {
        std::string font = ReadFontFace(unit, p);  // face, then size, bold, italic, underline
        for (std::int32_t member : {5, 1, 2, 4}) {
          font += "/" + std::to_string(nx::Gates().ReadProperty(kMainWindow, unit, p, member));
        }
        values.emplace_back(font);
        break;
      }
      default:
        values.emplace_back(std::int64_t{ReadInt(unit, p)});
        break;
    }
  }
  return values;
}

// Writes one field of each unit first, so that equal values after the rebuild show the current
// state was kept and not the template's.
TEST_F(UnitBlocks, AUnitRebuiltFromItsBlockKeepsItsState) {
  ASSERT_TRUE(LoadWindow(kMainWindow));
  // A few changes first, so the block handed back is the current one, not the template's.
  WriteText(kFullLabel, 8, "改过的");
  WriteInt(kFullLabel, 20, 7);
  WriteInt(kFullPictureBox, 8, 4);
  WriteInt(kFullShapeBox, 9, 5);
  WriteInt(kTicker, 8, 25);
  WriteText(kFullTransLabel, 8, "也改过");
  struct Case {
    std::uint32_t unit;
    const nx::TypeDescriptor& type;
  };
  const Case cases[] = {{kFullLabel, nx::kLabelType},
                        {kFullPictureBox, nx::kPictureBoxType},
                        {kFullShapeBox, nx::kShapeBoxType},
                        {kTicker, nx::kTimerType},
                        {kFullTransLabel, nx::kTransparentLabelType}};
  // The window manager keeps each window's record, and a unit's position in that record is what
  // RebuildUnit takes.
  nx::WindowManager& windows = nx::WindowManager::Get();
  nx::WindowRecord* record = windows.FindRecord(kMainWindow);
  ASSERT_NE(record, nullptr);
  for (const Case& c : cases) {
    const std::vector<Value> before = OwnProperties(c.unit, c.type);
    HWND old_control = HandleOf(kMainWindow, c.unit);
    auto position = nx::WindowManager::PositionOf(*record, c.unit);
    ASSERT_TRUE(position.has_value());
    // The rebuild must replace the control. The checks after it require a new handle, the old
    // handle destroyed, and every own property unchanged.
    windows.RebuildUnit(*record, *position);
    HWND new_control = HandleOf(kMainWindow, c.unit);
    ASSERT_NE(new_control, nullptr);
    EXPECT_NE(new_control, old_control) << std::hex << c.unit << ": a new control";
    EXPECT_FALSE(IsWindow(old_control));
    EXPECT_EQ(OwnProperties(c.unit, c.type), before) << std::hex << c.unit;
  }
  EXPECT_EQ(ReadText(kFullLabel, 8), "改过的");
  ForgetEvents();
  // The timer's interval was changed to 25, so ticks after the rebuild show that the new timer was
  // started from the kept interval.
  EXPECT_TRUE(PumpUntil([] { return EventCount("OnTick") >= 2; }))
      << "the rebuilt timer runs at its interval";
}

// The visit callback: context is the vector to which each visited text is appended, in visiting
// order.
void Collect(std::string_view text, void* context) {
  static_cast<std::vector<std::string>*>(context)->emplace_back(text);
}

// Only the types that have a visit-texts entry are checked. The texts are expected in the order
// their blocks hold them.
TEST_F(UnitBlocks, TheTextsOfABlockCanBeVisited) {
  ASSERT_TRUE(LoadWindow(kMainWindow));
  struct Case {
    std::uint32_t unit;
    const nx::TypeDescriptor& type;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {kFullLabel, nx::kLabelType, {"甲标签", "宋体", "数据源甲", "列甲"}},
      {kFullPictureBox, nx::kPictureBoxType, {"数据源乙", "列乙"}},
      {kFullTransLabel, nx::kTransparentLabelType, {"甲透明标签", "新宋体"}},
  };
  for (const Case& c : cases) {
    auto get_block = nx::EntryOf<nx::GetBlockFn>(&c.type, nx::kIfGetBlock);
    auto visit = nx::EntryOf<nx::VisitTextsFn>(&c.type, nx::kIfVisitTexts);
    ASSERT_TRUE(get_block && visit);
    auto* object =
        reinterpret_cast<nx::Wnd*>(nx::RuntimeService(nx::kSvcWindowObject, kMainWindow, c.unit));
    HGLOBAL block = get_block(object);
    ASSERT_NE(block, nullptr);
    const auto* data = static_cast<const std::uint8_t*>(GlobalLock(block));
    const auto size = static_cast<std::int32_t>(GlobalSize(block));
    std::vector<std::string> texts;
    // A return of 1 means the block was read. Collect is then called once for each text field,
    // including the font face.
    EXPECT_EQ(visit(data, size, &Collect, &texts), 1);
    EXPECT_EQ(texts, c.texts) << std::hex << c.unit;
    // A block of a later version is not read.
    std::vector<std::uint8_t> newer(data, data + size);
    newer[0] = 9;
    texts.clear();
    EXPECT_EQ(visit(newer.data(), size, &Collect, &texts), 0);
    EXPECT_TRUE(texts.empty());
    // data points into the locked block, so the block is unlocked and freed only after both
    // visits.
    GlobalUnlock(block);
    GlobalFree(block);
  }
  // The shape box and the timer have no visit-texts entry.
  EXPECT_EQ(nx::EntryOf<nx::VisitTextsFn>(&nx::kShapeBoxType, nx::kIfVisitTexts), nullptr);
  EXPECT_EQ(nx::EntryOf<nx::VisitTextsFn>(&nx::kTimerType, nx::kIfVisitTexts), nullptr);
}

// The block a unit hands back (request 5), as bytes.
std::vector<std::uint8_t> BlockOf(std::uint32_t window, std::uint32_t unit,
                                  const nx::TypeDescriptor& type) {
  // Gives an empty vector when the type has no get-block entry, the unit has no object, or no
  // block comes back. Otherwise it copies the whole block and frees it.
  auto get_block = nx::EntryOf<nx::GetBlockFn>(&type, nx::kIfGetBlock);
  auto* object = reinterpret_cast<nx::Wnd*>(nx::RuntimeService(nx::kSvcWindowObject, window, unit));
  if (!get_block || !object) return {};
  HGLOBAL block = get_block(object);
  if (!block) return {};
  const auto* data = static_cast<const std::uint8_t*>(GlobalLock(block));
  std::vector<std::uint8_t> bytes(data, data + GlobalSize(block));
  GlobalUnlock(block);
  GlobalFree(block);
  return bytes;
}

// A unit nothing has changed hands back its template block byte for byte: every field in its
// stored place and width, in the order the types have always written them.
TEST_F(UnitBlocks, AnUnchangedUnitHandsBackItsTemplateBlockByteForByte) {
  ASSERT_TRUE(LoadWindow(kMainWindow));
  nx::WindowRecord* record = nx::WindowManager::Get().FindRecord(kMainWindow);
  ASSERT_NE(record, nullptr);
  struct Case {
    std::uint32_t unit;
    const nx::TypeDescriptor& type;
  };
  const Case cases[] = {{kFullLabel, nx::kLabelType},
                        {kFullPictureBox, nx::kPictureBoxType},
                        {kFullShapeBox, nx::kShapeBoxType},
                        {kTicker, nx::kTimerType},
                        {kFullTransLabel, nx::kTransparentLabelType}};
  for (const Case& c : cases) {
    auto position = nx::WindowManager::PositionOf(*record, c.unit);
    ASSERT_TRUE(position.has_value());
    // The block the unit was loaded from, as the window record stores it.
    std::span<const std::uint8_t> stored = record->units.BlockAt(*position);
    ASSERT_FALSE(stored.empty()) << std::hex << c.unit;
    // Requires the handed-back block to equal the stored one exactly, every field at the same
    // offset and width.
    EXPECT_EQ(BlockOf(kMainWindow, c.unit, c.type),
              std::vector<std::uint8_t>(stored.begin(), stored.end()))
        << std::hex << c.unit;
  }
}

// A block spelled out: dwords and counted byte arrays, little-endian.
class Spelled {
 public:
  // Appends v low byte first: D(2) gives 02 00 00 00.
  Spelled& D(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
  }
  // Appends a dword byte count, then the bytes with no terminator: T("") is just four zero bytes.
  Spelled& T(const std::string& text) {
    D(static_cast<std::uint32_t>(text.size()));
    out_.insert(out_.end(), text.begin(), text.end());
    return *this;
  }
  // A counted byte array of length 0, used for the empty font and picture fields.
  Spelled& Empty() { return D(0); }
  // The implicit conversion lets a Spelled chain initialise the expected vector in a Case.
  operator std::vector<std::uint8_t>() const { return out_; }

 private:
  std::vector<std::uint8_t> out_;
};

// Units created without a block hand back their defaults at the current version.
TEST_F(UnitBlocks, UnitsWithoutABlockHandBackTheirDefaultsByteForByte) {
  ASSERT_TRUE(LoadWindow(kDefaultsWindow));
  // Spelled takes the default colours and the unset marker as plain dwords.
  constexpr std::uint32_t kGrey = 0x808080, kWhite = 0xFFFFFF, kUnset = 0xFF000000;
  struct Case {
    std::uint32_t unit;
    const nx::TypeDescriptor& type;
    std::vector<std::uint8_t> expected;
  };
  // Each block starts with its version dword. The picture box's numbers come before its empty
  // picture and two empty texts, and the shape box and the timer hold dwords only.
  const Case cases[] = {
      // version; effect, frame width, border; frame colours; text colour, background; layout,
      // gradient mode; gradient colours; alignments, word wrap; font, picture; caption, binding
      {0x16000201, nx::kLabelType,
       Spelled()
           .D(2)
           .D(0)
           .D(8)
           .D(0)
           .D(kGrey)
           .D(kWhite)
           .D(kGrey)
           .D(0)
           .D(kUnset)
           .D(1)
           .D(0)
           .D(kGrey)
           .D(kWhite)
           .D(kGrey)
           .D(0)
           .D(1)
           .D(0)
           .Empty()
           .Empty()
           .T("标签")
           .T("")
           .T("")},
      {0x16000202, nx::kPictureBoxType,
       Spelled().D(2).D(0).D(kUnset).D(0).D(1).Empty().T("").T("")},
      {0x16000203, nx::kShapeBoxType, Spelled().D(1).D(kUnset).D(0).D(0).D(1).D(1).D(0).D(kUnset)},
      {0x16000204, nx::kTimerType, Spelled().D(1).D(0)},
      {0x16000205, nx::kTransparentLabelType,
       Spelled().D(1).D(0).D(0).D(0).D(1).D(0).Empty().T("透明标签")},
  };
  for (const Case& c : cases) {
    // The defaults must be handed back at the current version, byte for byte, even though these
    // units were never given a block.
    EXPECT_EQ(BlockOf(kDefaultsWindow, c.unit, c.type), c.expected) << std::hex << c.unit;
  }
}

}  // namespace
}  // namespace nxtest
