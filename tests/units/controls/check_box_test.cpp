// The check box: creation from its template block, clamps and styles, the checked property as
// the installer reads it around clicks, Space, its colours on the screen and its current block.
#include <gtest/gtest.h>

#include "runtime/units/check_box.h"
#include "runtime/window/unit_interface.h"
#include "runtime/window/window_manager.h"
#include "tests/units/controls/controls_windows.h"
#include "tests/units/controls/test_pictures.h"

namespace nxtest {
namespace {

// Returns the raw GWL_STYLE value of the live control. Callers mask it to check which BS_ bits a
// property write left.
LONG_PTR StyleOf(HWND hwnd) {
  return GetWindowLongPtrA(hwnd, GWL_STYLE);
}

// Copies the unit's block from the window record's template data, not from the live control.
// Precondition: the window must be registered with the manager and hold the unit, because the
// record pointer and the found position are dereferenced directly.
std::vector<std::uint8_t> TemplateBlock(std::uint32_t window, std::uint32_t unit) {
  nx::WindowRecord* record = nx::WindowManager::Get().FindRecord(window);
  auto block = record->units.BlockAt(*record->units.FindPosition(unit));
  return {block.begin(), block.end()};
}

class CheckBoxTest : public ::testing::Test {
 protected:
  // Every test starts from a freshly loaded main window. The handle is fetched only after
  // ShowMainWindow, because the box exists only once that window is loaded.
  void SetUp() override {
    ResetWindows();
    ASSERT_TRUE(ShowMainWindow());
    box_ = HandleOf(kMainWindow, kCheck);
    ASSERT_NE(box_, nullptr);
  }
  void TearDown() override { ResetWindows(); }

  // Clicks the box and waits for its procedure; returns the state the procedure read.
  nx::Word ClickAndRead() {
    // Counting events before the click lets the wait below see the procedure's own record,
    // whatever earlier events remain in the list.
    std::size_t before = RecordedEvents().size();
    ClickOn(box_);
    EXPECT_TRUE(PumpUntil([&] { return RecordedEvents().size() > before; }));
    // The extra 50 ms pump gives a second, unwanted event time to arrive, so the count check below
    // can catch a double delivery.
    PumpFor(50);
    EXPECT_EQ(RecordedEvents().size(), before + 1) << "one event per click";
    // 99 is returned only when no event was recorded at all, so a missing event shows up as a
    // mismatch. args.at(0) is the value OnCheckClicked read through the property gate.
    return RecordedEvents().empty() ? 99 : RecordedEvents().back().args.at(0);
  }

  HWND box_ = nullptr;
};

// The low four style bits are the button type and must stay BS_AUTOCHECKBOX. BS_CENTER is
// BS_LEFT|BS_RIGHT and BS_VCENTER is BS_TOP|BS_BOTTOM, so masking with them and comparing to
// BS_RIGHT or BS_TOP distinguishes an edge from the centre.
TEST_F(CheckBoxTest, TemplateFieldsReadBackThroughThePropertyGate) {
  EXPECT_TRUE(ReadBytes(kCheck, nx::kCheckBoxPicture).empty());
  EXPECT_EQ(ReadInt(kCheck, nx::kCheckBoxPushLike), 0);
  EXPECT_EQ(ReadInt(kCheck, nx::kCheckBoxFlat), 1);
  EXPECT_EQ(ReadText(kCheck, nx::kCheckBoxText), "同意");
  EXPECT_EQ(ReadInt(kCheck, nx::kCheckBoxTextOnLeft), 1);
  EXPECT_EQ(ReadInt(kCheck, nx::kCheckBoxHorizontalAlignment), 2);
  EXPECT_EQ(ReadInt(kCheck, nx::kCheckBoxVerticalAlignment), 0);
  EXPECT_EQ(static_cast<std::uint32_t>(ReadInt(kCheck, nx::kCheckBoxTextColour)), 0x000000FFu);
  EXPECT_EQ(static_cast<std::uint32_t>(ReadInt(kCheck, nx::kCheckBoxBackColour)), 0x0000FFFFu);
  EXPECT_EQ(ReadFontFace(kCheck, nx::kCheckBoxFont), "宋体");
  EXPECT_EQ(ReadInt(kCheck, nx::kCheckBoxChecked), 1);
  EXPECT_EQ(ReadText(kCheck, nx::kCheckBoxDataSource), "数据源");
  EXPECT_EQ(ReadText(kCheck, nx::kCheckBoxDataColumn), "列一");
  LONG_PTR style = StyleOf(box_);
  EXPECT_EQ(style & 0x0F, BS_AUTOCHECKBOX);
  EXPECT_NE(style & BS_FLAT, 0);
  EXPECT_NE(style & BS_LEFTTEXT, 0);
  EXPECT_EQ(style & BS_PUSHLIKE, 0);
  EXPECT_EQ(style & BS_CENTER, BS_RIGHT);
  EXPECT_EQ(style & BS_VCENTER, BS_TOP);
  EXPECT_EQ(SendMessageA(box_, BM_GETCHECK, 0, 0), BST_CHECKED);
}

// The second window's bare check box shows the template defaults. Its back colour 0xFF000000 is
// the value the colour test below maps to the button-face colour.
TEST_F(CheckBoxTest, WithoutABlockTheTemplateDefaultsHold) {
  ASSERT_TRUE(LoadWindow(kDefaultsWindow));
  EXPECT_EQ(ReadText(kBareCheck, nx::kCheckBoxText, kDefaultsWindow), "选择框");
  EXPECT_EQ(ReadInt(kBareCheck, nx::kCheckBoxHorizontalAlignment, kDefaultsWindow), 0);
  EXPECT_EQ(ReadInt(kBareCheck, nx::kCheckBoxVerticalAlignment, kDefaultsWindow), 1);
  EXPECT_EQ(ReadInt(kBareCheck, nx::kCheckBoxTextColour, kDefaultsWindow), 0);
  EXPECT_EQ(
      static_cast<std::uint32_t>(ReadInt(kBareCheck, nx::kCheckBoxBackColour, kDefaultsWindow)),
      0xFF000000u);
  EXPECT_EQ(ReadInt(kBareCheck, nx::kCheckBoxChecked, kDefaultsWindow), 0);
  EXPECT_EQ(ReadText(kBareCheck, nx::kCheckBoxDataSource, kDefaultsWindow), "");
}

TEST_F(CheckBoxTest, ABlockOfTooHighAVersionFailsTheCreationAndTheLoad) {
  auto create = nx::EntryOf<nx::CreateFn>(&nx::kCheckBoxType, nx::kIfCreate);
  std::vector<std::uint8_t> block = TemplateBlock(kNewerCheckBoxWindow, 0x16000402);
  ASSERT_EQ(block.at(0), 3) << "the fixture's version";
  // The create entry is called directly with a block whose version byte is 3. A null result means
  // the block was refused, and loading the whole window then fails as well.
  EXPECT_EQ(
      create(block.data(), static_cast<std::int32_t>(block.size()), 0, HandleOf(kMainWindow, 0),
             900, nullptr, 0, 0, 50, 20, kMainWindow, 0x16000402, 0, 0),
      nullptr);
  EXPECT_FALSE(LoadWindow(kNewerCheckBoxWindow));
  // A version-1 block (no data binding texts) is read.
  nx::CheckBoxBlock version1;
  std::vector<std::uint8_t> old(block.begin(), block.end() - 8);  // without the two empty texts
  // Rewriting the version byte to 1 makes the reader take the shorter layout. The fields before
  // the removed texts still decode, as text and vertical_alignment show.
  old[0] = 1;
  ASSERT_TRUE(nx::ReadCheckBoxBlock(old, &version1));
  EXPECT_EQ(version1.text, "新");
  EXPECT_EQ(version1.vertical_alignment, 1);
}

// Cases run in order on the same box. For example, horizontal 5 is stored as 2 (BS_RIGHT), then
// horizontal 1 must replace those bits with BS_CENTER. Push-like clamps to 0..1 and both
// alignments clamp to 0..2.
TEST_F(CheckBoxTest, WrittenValuesAreClampedAndMappedToStyles) {
  struct Case {
    std::int32_t property, written, stored;
    LONG_PTR mask, bits;
  } cases[] = {
      {nx::kCheckBoxPushLike, 5, 1, BS_PUSHLIKE, BS_PUSHLIKE},
      {nx::kCheckBoxPushLike, -2, 0, BS_PUSHLIKE, 0},
      {nx::kCheckBoxFlat, 0, 0, BS_FLAT, 0},
      {nx::kCheckBoxFlat, 1, 1, BS_FLAT, BS_FLAT},
      {nx::kCheckBoxTextOnLeft, 0, 0, BS_LEFTTEXT, 0},
      {nx::kCheckBoxHorizontalAlignment, 5, 2, BS_CENTER, BS_RIGHT},
      {nx::kCheckBoxHorizontalAlignment, 1, 1, BS_CENTER, BS_CENTER},
      {nx::kCheckBoxVerticalAlignment, 5, 2, BS_VCENTER, BS_BOTTOM},
      {nx::kCheckBoxVerticalAlignment, -4, 0, BS_VCENTER, BS_TOP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "property " << c.property << " := " << c.written);
    WriteInt(kCheck, c.property, c.written);
    EXPECT_EQ(ReadInt(kCheck, c.property), c.stored);
    EXPECT_EQ(StyleOf(box_) & c.mask, c.bits);
    EXPECT_EQ(StyleOf(box_) & 0x0F, BS_AUTOCHECKBOX);
  }
  // An unchanged handle shows the styles were changed on the existing window. The picture write in
  // the last test, by contrast, replaces the window.
  EXPECT_EQ(HandleOf(kMainWindow, kCheck), box_) << "set in place, no rebuild";
}

// The template starts checked. The first click unchecks the box, and the procedure records 0
// because the auto check box has already toggled by the time the procedure runs.
TEST_F(CheckBoxTest, CheckedReadsTheControlAroundRealClicks) {
  EXPECT_EQ(ReadInt(kCheck, nx::kCheckBoxChecked), 1)
      << "checked in the template, before any click";
  EXPECT_EQ(ClickAndRead(), 0u) << "the procedure reads the state the click left";
  EXPECT_EQ(ReadInt(kCheck, nx::kCheckBoxChecked), 0);
  EXPECT_EQ(ClickAndRead(), 1u);
  EXPECT_EQ(ReadInt(kCheck, nx::kCheckBoxChecked), 1);
}

// Space on the focused auto check box toggles it like a click. EventsAre requires exactly one
// event, and its argument must be 0.
TEST_F(CheckBoxTest, SpaceTogglesTheFocusedBoxAndRaisesItsEvent) {
  SetFocus(box_);
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == box_; }));
  PressKey(VK_SPACE);
  ASSERT_TRUE(PumpUntil([] { return EventCount("OnCheckClicked") > 0; }));
  PumpFor(50);
  EXPECT_TRUE(EventsAre({{kMainWindow, kCheck, "OnCheckClicked", {0}}}));
  EXPECT_EQ(ReadInt(kCheck, nx::kCheckBoxChecked), 0);
}

// Only 1 checks the box; 0 and 2 both leave it unchecked, so reading back after writing 2 gives 0.
// These writes go through the gate, not the mouse, so no click event may appear.
TEST_F(CheckBoxTest, WritingCheckedSetsTheControlOnlyForOne) {
  const std::pair<std::int32_t, LRESULT> cases[] = {
      {0, BST_UNCHECKED}, {1, BST_CHECKED}, {2, BST_UNCHECKED}};
  for (const auto& [written, state] : cases) {
    SCOPED_TRACE(written);
    WriteInt(kCheck, nx::kCheckBoxChecked, written);
    EXPECT_EQ(SendMessageA(box_, BM_GETCHECK, 0, 0), state);
    EXPECT_EQ(ReadInt(kCheck, nx::kCheckBoxChecked), state == BST_CHECKED ? 1 : 0);
  }
  EXPECT_EQ(EventCount("OnCheckClicked"), 0) << "a procedure's write is no click";
}

// The pixel at (1, height-2) is background near the bottom-left corner. Colours are 0x00BBGGRR, so
// 0x0000FFFF is yellow and 0x000000FF is red. Writing 0xFF000000 makes the background fall back to
// COLOR_BTNFACE.
TEST_F(CheckBoxTest, ItsColoursAreThoseOfItsProperties) {
  Snapshot yellow(box_);
  EXPECT_EQ(yellow.At(1, yellow.Height() - 2), RGB(255, 255, 0)) << "background 0x0000FFFF";
  EXPECT_GT(yellow.Count(RGB(255, 0, 0)), 0) << "text colour 0x000000FF";
  WriteInt(kCheck, nx::kCheckBoxBackColour, 0x0000FF00);
  WriteInt(kCheck, nx::kCheckBoxTextColour, 0x00FF0000);
  Snapshot green(box_);
  EXPECT_EQ(green.At(1, green.Height() - 2), RGB(0, 255, 0));
  EXPECT_GT(green.Count(RGB(0, 0, 255)), 0);
  EXPECT_EQ(green.Count(RGB(255, 0, 0)), 0);
  WriteInt(kCheck, nx::kCheckBoxBackColour, static_cast<std::int32_t>(0xFF000000));
  Snapshot face(box_);
  EXPECT_EQ(face.At(1, face.Height() - 2), GetSysColor(COLOR_BTNFACE)) << "the default colour";
}

TEST_F(CheckBoxTest, TheDefaultTextColourIsResolvedBeforeTheSystemDrawsWithIt) {
  // 0xFF000000 is no colour GDI knows: the box hands the system the button-face colour.
  WriteInt(kCheck, nx::kCheckBoxTextColour, static_cast<std::int32_t>(0xFF000000));
  EXPECT_EQ(static_cast<std::uint32_t>(ReadInt(kCheck, nx::kCheckBoxTextColour)), 0xFF000000u)
      << "stored as written";
  HDC dc = CreateCompatibleDC(nullptr);
  // Each message is sent with the text colour preset to RGB(1, 2, 3), so a handler that left the
  // colour untouched fails the check.
  for (UINT msg : {WM_CTLCOLORBTN, WM_CTLCOLORSTATIC}) {
    SetTextColor(dc, RGB(1, 2, 3));
    SendMessageA(GetParent(box_), msg, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(box_));
    EXPECT_EQ(GetTextColor(dc), GetSysColor(COLOR_BTNFACE)) << "message " << std::hex << msg;
  }
  DeleteDC(dc);
}

// At first the current block matches the template block byte for byte. After a click, checked is 0
// and the data column survives. A picture write then rebuilds the box as a BS_BITMAP button that
// stays unchecked.
TEST_F(CheckBoxTest, TheCurrentBlockCarriesTheStateTheUserLeft) {
  EXPECT_EQ(CurrentBlock(kCheck), TemplateBlock(kMainWindow, kCheck))
      << "read and written in the same layout";
  ClickAndRead();
  nx::CheckBoxBlock now;
  ASSERT_TRUE(nx::ReadCheckBoxBlock(CurrentBlock(kCheck), &now));
  EXPECT_EQ(now.checked, 0);
  EXPECT_EQ(now.data_column, "列一");
  // A picture rebuilds the box, which keeps that state.
  WriteBytes(kCheck, nx::kCheckBoxPicture, SolidBmp(8, 8, RGB(0, 0, 0)));
  HWND rebuilt = HandleOf(kMainWindow, kCheck);
  ASSERT_NE(rebuilt, box_);
  EXPECT_NE(StyleOf(rebuilt) & BS_BITMAP, 0);
  EXPECT_EQ(SendMessageA(rebuilt, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(ReadInt(kCheck, nx::kCheckBoxChecked), 0);
}

}  // namespace
}  // namespace nxtest
