// The property gates on the test window: common properties with and without a live control,
// the clamps, visibility rules, own properties with their conversions, and rebuilding.
#include <gtest/gtest.h>

#include <cstring>

#include "runtime/core/gates.h"
#include "runtime/core/memory.h"
#include "runtime/window/font_value.h"
#include "runtime/window/window_manager.h"
#include "tests/window/creation/test_units.h"
#include "tests/window/creation/test_windows.h"

namespace nxtest {
namespace {

// Every helper and test goes through this one gate table; ReadProperty and WriteProperty take a
// window id, a unit id, a property index and a member index, where -1 selects the whole value and
// not one member, as the font test shows.
const nx::GateTable& g = nx::Gates();

// The gate answers in a wider unsigned word; narrowing it back to int32 restores negative values
// such as -32627.
std::int32_t ReadInt(std::uint32_t window, std::uint32_t unit, std::int32_t property) {
  return static_cast<std::int32_t>(g.ReadProperty(window, unit, property, -1));
}
// A negative value travels as its two's-complement bit pattern in the unsigned argument; the
// trailing argument is always 0 in these tests.
void WriteInt(std::uint32_t window, std::uint32_t unit, std::int32_t property, std::int32_t value) {
  g.WriteProperty(window, unit, property, -1, static_cast<std::uint32_t>(value), 0);
}
// Text comes back as a pointer to memory the gate allocated: a null pointer reads as empty text,
// and the block is handed back through MemFree after it has been copied.
std::string ReadText(std::uint32_t window, std::uint32_t unit, std::int32_t property) {
  auto* text =
      reinterpret_cast<char*>(static_cast<nx::Word>(g.ReadProperty(window, unit, property, -1)));
  std::string s = text ? text : "";
  g.MemFree(text);
  return s;
}
// The value stored in the template record, whatever the live control says.
nx::UnitRecordView Stored(std::uint32_t window, std::uint32_t unit) {
  // Both the window record and the unit's position are dereferenced without a check, so the window
  // and unit must be present in the template.
  nx::WindowRecord* record = nx::WindowManager::Get().FindRecord(window);
  return *record->units.UnitAt(*record->units.FindPosition(unit));
}

class PropertyGate : public ::testing::Test {
 protected:
  // Each test starts from no windows, loads the main window as the startup window and pumps
  // messages so the creation messages are handled before any property is touched.
  void SetUp() override {
    ResetWindows();
    g.LoadStartupWindow(kMainWindow);
    PumpFor(50);
  }
  void TearDown() override { ResetWindows(); }
};

// Properties 0 to 3 are left, top, width and height, in the order of the fields array below;
// positions clamp to -32627..32627 and sizes to 0..32627, so 40000 stores 32627 and a width of -5
// stores 0.
TEST_F(PropertyGate, CoordinatesAreClampedAndApplied) {
  struct Case {
    std::int32_t property, written, stored;
  } cases[] = {
      {0, 40000, 32627}, {0, -40000, -32627}, {1, 12, 12},
      {2, -5, 0},        {2, 70000, 32627},   {3, 44, 44},
  };
  for (const Case& c : cases) {
    // Each write is checked in the template record at once, before the next case overwrites the
    // same field.
    WriteInt(kMainWindow, kInnerBox, c.property, c.written);
    nx::UnitRecordView stored = Stored(kMainWindow, kInnerBox);
    std::int32_t fields[] = {stored.left, stored.top, stored.width, stored.height};
    EXPECT_EQ(fields[c.property], c.stored) << "property " << c.property << " := " << c.written;
  }
  // The live control took the last values: read back from it.
  EXPECT_EQ(ReadInt(kMainWindow, kInnerBox, 1), 12);
  // The clamped width, not the written 70000, is what reached the live control.
  EXPECT_EQ(ReadInt(kMainWindow, kInnerBox, 2), 32627);
  EXPECT_EQ(ReadInt(kMainWindow, kInnerBox, 3), 44);
  RECT r;
  // GetWindowRect gives screen coordinates, so only the height difference is compared.
  GetWindowRect(HandleOf(kMainWindow, kInnerBox), &r);
  EXPECT_EQ(r.bottom - r.top, 44);
}

// kUnloadedWindow is never loaded here, so reads come from the template record: left 1, height 40
// and visible 1, and a written width is clamped to 0 the same way as with a live control.
TEST_F(PropertyGate, AUnitWithoutLiveControlAnswersFromItsRecord) {
  EXPECT_EQ(ReadInt(kUnloadedWindow, kUnloadedBox, 0), 1);
  EXPECT_EQ(ReadInt(kUnloadedWindow, kUnloadedBox, 3), 40);
  EXPECT_EQ(ReadInt(kUnloadedWindow, kUnloadedBox, 5), 1);
  WriteInt(kUnloadedWindow, kUnloadedBox, 2, -5);
  EXPECT_EQ(ReadInt(kUnloadedWindow, kUnloadedBox, 2), 0);
}

// The timer type carries kTypeNeverShown: writing property 5 only sets or clears bit 0 of
// unit_flags, the control stays hidden, and reading property 5 asks the control, so it answers 0
// while the flag is 1.
TEST_F(PropertyGate, VisibleOnANeverShownTypeChangesOnlyTheFlag) {
  WriteInt(kMainWindow, kTimer, 5, 0);
  EXPECT_EQ(Stored(kMainWindow, kTimer).unit_flags & 1, 0u);
  WriteInt(kMainWindow, kTimer, 5, 1);
  EXPECT_EQ(Stored(kMainWindow, kTimer).unit_flags & 1, 1u);
  EXPECT_FALSE(IsWindowVisible(HandleOf(kMainWindow, kTimer)));
  EXPECT_EQ(ReadInt(kMainWindow, kTimer, 5), 0) << "read from the control";
}

// Property 5 shows and hides the control, property 6 disables it; the disabled state is also kept
// as bit 1 (value 2) of the stored unit_flags.
TEST_F(PropertyGate, VisibleAndDisabledActOnTheControl) {
  HWND inner = HandleOf(kMainWindow, kInnerBox);
  WriteInt(kMainWindow, kInnerBox, 5, 0);
  EXPECT_FALSE(IsWindowVisible(inner));
  EXPECT_EQ(ReadInt(kMainWindow, kInnerBox, 5), 0);
  WriteInt(kMainWindow, kInnerBox, 5, 1);
  EXPECT_TRUE(IsWindowVisible(inner));
  WriteInt(kMainWindow, kInnerBox, 6, 1);
  EXPECT_FALSE(IsWindowEnabled(inner));
  EXPECT_EQ(ReadInt(kMainWindow, kInnerBox, 6), 1);
  EXPECT_EQ(Stored(kMainWindow, kInnerBox).unit_flags & 2, 2u);
  WriteInt(kMainWindow, kInnerBox, 6, 0);
  EXPECT_TRUE(IsWindowEnabled(inner));
}

// Property 4 is the tag: a 300-character tag must fit into the record, and afterwards the captions
// of other units, read as property 9 from their own records, still come back unchanged.
TEST_F(PropertyGate, TagsAreSplicedIntoTheRecordAndOtherUnitsStayReadable) {
  std::string long_tag(300, 'x');
  g.WriteProperty(kMainWindow, kInnerBox, 4, -1, reinterpret_cast<nx::Word>(long_tag.c_str()), 0);
  EXPECT_EQ(ReadText(kMainWindow, kInnerBox, 4), long_tag);
  g.WriteProperty(kMainWindow, kInnerBox, 4, -1, 0, 0);  // absent text: empty
  EXPECT_EQ(ReadText(kMainWindow, kInnerBox, 4), "");
  EXPECT_EQ(ReadText(kMainWindow, kHiddenBox, 9), "");
  EXPECT_EQ(ReadText(kMainWindow, kOuterBox, 9), "外框");
}

// Indexes from 8 up are the type's own properties and reach SetBoxProperty and GetBoxProperty;
// colour travels as a number and caption as text.
TEST_F(PropertyGate, OwnPropertiesGoThroughTheTypeWithTheirKinds) {
  EXPECT_EQ(static_cast<std::uint32_t>(ReadInt(kMainWindow, kInnerBox, kBoxColour)), 0x0000FF00u);
  WriteInt(kMainWindow, kInnerBox, kBoxColour, 0x00123456);
  EXPECT_EQ(static_cast<std::uint32_t>(ReadInt(kMainWindow, kInnerBox, kBoxColour)), 0x00123456u);
  EXPECT_EQ(ReadText(kMainWindow, kInnerBox, kBoxCaption), "内框");
  const char* caption = "新的";
  g.WriteProperty(kMainWindow, kInnerBox, kBoxCaption, -1, reinterpret_cast<nx::Word>(caption), 0);
  EXPECT_EQ(ReadText(kMainWindow, kInnerBox, kBoxCaption), "新的");
  // The window's own title (property 8) reads back from the window type.
  EXPECT_EQ(ReadText(kMainWindow, 0, 8), "测试窗口");
}

// Font members by index: 0 escapement, 1 bold, 2 italic, 5 size, 6 face; -1 is the whole
// FontRecord.
TEST_F(PropertyGate, FontMembersAreConvertedBothWays) {
  // No font stored yet: the default GUI font.
  LOGFONTA def;
  GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof def, &def);
  auto* face = reinterpret_cast<char*>(
      static_cast<nx::Word>(g.ReadProperty(kMainWindow, kInnerBox, kBoxFont, 6)));
  EXPECT_STREQ(face, def.lfFaceName);
  g.MemFree(face);

  g.WriteProperty(kMainWindow, kInnerBox, kBoxFont, 1, 1, 0);  // bold
  g.WriteProperty(kMainWindow, kInnerBox, kBoxFont, 0, static_cast<std::uint32_t>(-450),
                  0);  // escapement
  g.WriteProperty(kMainWindow, kInnerBox, kBoxFont, 6, reinterpret_cast<nx::Word>(""),
                  0);  // empty face
  EXPECT_EQ(g.ReadProperty(kMainWindow, kInnerBox, kBoxFont, 1), 1u);
  // The written escapement -450 is kept as 3150, that is -450 + 3600.
  EXPECT_EQ(g.ReadProperty(kMainWindow, kInnerBox, kBoxFont, 0), 3150u);
  face = reinterpret_cast<char*>(
      static_cast<nx::Word>(g.ReadProperty(kMainWindow, kInnerBox, kBoxFont, 6)));
  // An empty face name is not kept as empty; the read answers this face instead.
  EXPECT_STREQ(face, "宋体");
  g.MemFree(face);

  // Reading member -1 gives a FontRecord with its own face string; the test frees both with
  // MemFree at the end.
  auto* record = reinterpret_cast<nx::FontRecord*>(
      static_cast<nx::Word>(g.ReadProperty(kMainWindow, kInnerBox, kBoxFont, -1)));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->bold, 1);
  EXPECT_EQ(record->escapement, 3150);
  record->size = 12;
  record->italic = 1;
  // Writing the whole record back sets every member at once, so the size 12 and italic 1 changed
  // above both take effect.
  g.WriteProperty(kMainWindow, kInnerBox, kBoxFont, -1, reinterpret_cast<nx::Word>(record), 0);
  EXPECT_EQ(g.ReadProperty(kMainWindow, kInnerBox, kBoxFont, 5), 12u);
  EXPECT_EQ(g.ReadProperty(kMainWindow, kInnerBox, kBoxFont, 2), 1u);
  g.MemFree(record->face);
  g.MemFree(record);
}

// Writing kBoxRebuild makes SetBoxProperty return 1, and the runtime then replaces the control:
// same rectangle, control id, parent and visibility, but a new handle, with the old one destroyed.
TEST_F(PropertyGate, ARebuildReplacesTheControlInPlace) {
  HWND before = HandleOf(kMainWindow, kInnerBox);
  RECT r_before;
  GetWindowRect(before, &r_before);
  int id = GetDlgCtrlID(before);
  // The colour is changed only on the live object, so seeing it after the rebuild shows the new
  // control was made from GetBoxBlock of the old one and not from the template.
  WriteInt(kMainWindow, kInnerBox, kBoxColour, 0x00ABCDEF);
  WriteInt(kMainWindow, kInnerBox, kBoxRebuild, 1);
  HWND after = HandleOf(kMainWindow, kInnerBox);
  ASSERT_NE(after, nullptr);
  EXPECT_NE(after, before);
  EXPECT_FALSE(IsWindow(before));
  RECT r_after;
  GetWindowRect(after, &r_after);
  EXPECT_TRUE(EqualRect(&r_before, &r_after));
  EXPECT_EQ(GetDlgCtrlID(after), id);
  EXPECT_EQ(GetParent(after), HandleOf(kMainWindow, kOuterBox));
  EXPECT_TRUE(IsWindowVisible(after));
  // The new control was made from the old one's current block.
  EXPECT_EQ(static_cast<std::uint32_t>(ReadInt(kMainWindow, kInnerBox, kBoxColour)), 0x00ABCDEFu);
  EXPECT_EQ(ReadText(kMainWindow, kInnerBox, kBoxCaption), "内框");
}

}  // namespace
}  // namespace nxtest
