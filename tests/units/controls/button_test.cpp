// The push button: creation from its template block, property clamps and styles, its current
// block, pictures that rebuild it, and clicks, Space and Enter becoming its event 0.
#include <gtest/gtest.h>

#include <cstring>

#include "runtime/core/gates.h"
#include "runtime/units/button.h"
#include "runtime/window/font_value.h"
#include "runtime/window/unit_interface.h"
#include "runtime/window/window_manager.h"
#include "tests/units/controls/controls_windows.h"
#include "tests/units/controls/test_pictures.h"

namespace nxtest {
namespace {

LONG_PTR StyleOf(HWND hwnd) {
  return GetWindowLongPtrA(hwnd, GWL_STYLE);
}

// Reads at most 255 ANSI characters of the control's text.
std::string Text(HWND hwnd) {
  char text[256] = {};
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

// The block the template stored for a unit.
std::vector<std::uint8_t> TemplateBlock(std::uint32_t window, std::uint32_t unit) {
  // The record's unit list gives the unit's position and then the block bytes stored for it, which
  // are copied out so they outlive later changes.
  nx::WindowRecord* record = nx::WindowManager::Get().FindRecord(window);
  auto block = record->units.BlockAt(*record->units.FindPosition(unit));
  return {block.begin(), block.end()};
}

// The face of the stock GUI font, expected when a template gives a button no font.
std::string DefaultGuiFace() {
  LOGFONTA font = {};
  GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
  return font.lfFaceName;
}

// Every test starts with the windows reset and the main window shown, and resets again afterwards,
// so controls, property values and counted events do not carry over.
class ButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindows();
    ASSERT_TRUE(ShowMainWindow());
  }
  void TearDown() override { ResetWindows(); }
};

TEST_F(ButtonTest, TemplateFieldsReadBackThroughThePropertyGate) {
  HWND button = HandleOf(kMainWindow, kFullButton);
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(ReadBytes(kFullButton, nx::kButtonPicture).empty());
  EXPECT_EQ(ReadInt(kFullButton, nx::kButtonDefault), 0);
  EXPECT_EQ(ReadText(kFullButton, nx::kButtonText), "安 装");
  EXPECT_EQ(ReadInt(kFullButton, nx::kButtonHorizontalAlignment), 0);
  // Vertical alignment 2 is bottom and horizontal 0 is left, as the style checks below confirm.
  EXPECT_EQ(ReadInt(kFullButton, nx::kButtonVerticalAlignment), 2);
  EXPECT_EQ(ReadFontFace(kFullButton, nx::kButtonFont), "宋体");
  // The control itself: a multi-line BUTTON, left and bottom aligned, showing the text.
  char cls[32] = {};
  GetClassNameA(button, cls, sizeof cls);
  EXPECT_STREQ(cls, "Button");
  EXPECT_EQ(Text(button), "安 装");
  LONG_PTR style = StyleOf(button);
  // The low four style bits hold the button kind, so BS_PUSHBUTTON here means it is not the
  // default button.
  EXPECT_EQ(style & 0x0F, BS_PUSHBUTTON);
  EXPECT_EQ(style & (WS_CHILD | WS_CLIPSIBLINGS | BS_MULTILINE),
            WS_CHILD | WS_CLIPSIBLINGS | BS_MULTILINE);
  // BS_CENTER is BS_LEFT | BS_RIGHT and BS_VCENTER is BS_TOP | BS_BOTTOM, so masking with them
  // tells all three alignments apart.
  EXPECT_EQ(style & BS_CENTER, BS_LEFT);
  EXPECT_EQ(style & BS_VCENTER, BS_BOTTOM);
  LOGFONTA font = {};
  GetObjectA(reinterpret_cast<HFONT>(SendMessageA(button, WM_GETFONT, 0, 0)), sizeof font, &font);
  EXPECT_EQ(font.lfHeight, -14);
  EXPECT_EQ(font.lfWeight, 700);
}

TEST_F(ButtonTest, WithoutABlockTheTemplateDefaultsHold) {
  ASSERT_TRUE(LoadWindow(kDefaultsWindow));
  EXPECT_EQ(ReadInt(kBareButton, nx::kButtonDefault, kDefaultsWindow), 0);
  EXPECT_EQ(ReadText(kBareButton, nx::kButtonText, kDefaultsWindow), "按钮");
  EXPECT_EQ(ReadInt(kBareButton, nx::kButtonHorizontalAlignment, kDefaultsWindow), 1);
  EXPECT_EQ(ReadInt(kBareButton, nx::kButtonVerticalAlignment, kDefaultsWindow), 1);
  // With no font in the block, the button uses the stock GUI font object itself, as the handle
  // comparison below requires.
  EXPECT_EQ(ReadFontFace(kBareButton, nx::kButtonFont, kDefaultsWindow), DefaultGuiFace());
  LONG_PTR style = StyleOf(HandleOf(kDefaultsWindow, kBareButton));
  EXPECT_EQ(style & BS_CENTER, BS_CENTER);
  EXPECT_EQ(style & BS_VCENTER, BS_VCENTER);
  EXPECT_EQ(reinterpret_cast<HFONT>(
                SendMessageA(HandleOf(kDefaultsWindow, kBareButton), WM_GETFONT, 0, 0)),
            GetStockObject(DEFAULT_GUI_FONT));
}

TEST_F(ButtonTest, ABlockOfTooHighAVersionFailsTheCreationAndTheLoad) {
  auto create = nx::EntryOf<nx::CreateFn>(&nx::kButtonType, nx::kIfCreate);
  ASSERT_NE(create, nullptr);
  // The fixture's stored block has version 2, one above the version 1 a button writes, so both
  // creation through the type's entry and loading the whole window must fail.
  std::vector<std::uint8_t> block = TemplateBlock(kNewerButtonWindow, 0x16000401);
  ASSERT_GE(block.size(), 4u);
  EXPECT_EQ(block[0], 2) << "the fixture's version";
  EXPECT_EQ(
      create(block.data(), static_cast<std::int32_t>(block.size()), 0, HandleOf(kMainWindow, 0),
             900, nullptr, 0, 0, 50, 20, kMainWindow, 0x16000401, 0, 0),
      nullptr);
  EXPECT_FALSE(LoadWindow(kNewerButtonWindow));
  EXPECT_EQ(HandleOf(kNewerButtonWindow, 0), nullptr);
}

// Values above the range clamp to its top (1 for the default flag, 2 for the alignments) and
// values below it clamp to 0; for example, horizontal alignment 5 is stored as 2 and shown as
// BS_RIGHT.
TEST_F(ButtonTest, WrittenValuesAreClampedAndMappedToStyles) {
  struct Case {
    std::int32_t property, written, stored;
    LONG_PTR mask, bits;
  } cases[] = {
      {nx::kButtonDefault, 7, 1, 0x0F, BS_DEFPUSHBUTTON},
      {nx::kButtonDefault, -3, 0, 0x0F, BS_PUSHBUTTON},
      {nx::kButtonHorizontalAlignment, 5, 2, BS_CENTER, BS_RIGHT},
      {nx::kButtonHorizontalAlignment, -1, 0, BS_CENTER, BS_LEFT},
      {nx::kButtonHorizontalAlignment, 1, 1, BS_CENTER, BS_CENTER},
      {nx::kButtonVerticalAlignment, 9, 2, BS_VCENTER, BS_BOTTOM},
      {nx::kButtonVerticalAlignment, 0, 0, BS_VCENTER, BS_TOP},
      {nx::kButtonVerticalAlignment, 1, 1, BS_VCENTER, BS_VCENTER},
  };
  HWND button = HandleOf(kMainWindow, kFullButton);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "property " << c.property << " := " << c.written);
    WriteInt(kFullButton, c.property, c.written);
    EXPECT_EQ(ReadInt(kFullButton, c.property), c.stored);
    EXPECT_EQ(StyleOf(button) & c.mask, c.bits);
    EXPECT_EQ(HandleOf(kMainWindow, kFullButton), button) << "set in place, no rebuild";
  }
}

TEST_F(ButtonTest, TheDefaultButtonTestFollowsTheStyle) {
  auto is_default = nx::EntryOf<nx::DefaultButtonFn>(&nx::kButtonType, nx::kIfDefaultButton);
  ASSERT_NE(is_default, nullptr);
  auto object = [](std::uint32_t unit) {
    return reinterpret_cast<nx::Wnd*>(nx::WindowManager::Get().FindWindowObject(kMainWindow, unit));
  };
  // The answer follows the default property: after 1 is written for the full button, it answers 1
  // as well.
  EXPECT_EQ(is_default(object(kDefaultButton)), 1);
  EXPECT_EQ(is_default(object(kFullButton)), 0);
  WriteInt(kFullButton, nx::kButtonDefault, 1);
  EXPECT_EQ(is_default(object(kFullButton)), 1);
}

TEST_F(ButtonTest, TextAndFontAreSetInPlace) {
  HWND button = HandleOf(kMainWindow, kFullButton);
  WriteText(kFullButton, nx::kButtonText, "退 出");
  EXPECT_EQ(Text(button), "退 出");
  EXPECT_EQ(ReadText(kFullButton, nx::kButtonText), "退 出");
  char face[] = "黑体";
  nx::FontRecord font = {0, 0, 0, 0, 1, 20, face};  // underlined, 20 points
  nx::Gates().WriteProperty(kMainWindow, kFullButton, nx::kButtonFont, -1,
                            reinterpret_cast<nx::Word>(&font), 0);
  EXPECT_EQ(ReadFontFace(kFullButton, nx::kButtonFont), "黑体");
  LOGFONTA shown = {};
  GetObjectA(reinterpret_cast<HFONT>(SendMessageA(button, WM_GETFONT, 0, 0)), sizeof shown, &shown);
  EXPECT_STREQ(shown.lfFaceName, "黑体");
  EXPECT_TRUE(shown.lfUnderline);
  // The handle is unchanged, so text and font were applied to the existing control.
  EXPECT_EQ(HandleOf(kMainWindow, kFullButton), button);
}

TEST_F(ButtonTest, TheCurrentBlockIsTheTemplateBlockUntilSomethingChanges) {
  std::vector<std::uint8_t> stored = TemplateBlock(kMainWindow, kFullButton);
  // An untouched button writes back exactly the stored template bytes.
  EXPECT_EQ(CurrentBlock(kFullButton), stored) << "read and written in the same layout";
  WriteText(kFullButton, nx::kButtonText, "新文字");
  WriteInt(kFullButton, nx::kButtonVerticalAlignment, 0);
  nx::ButtonBlock now;
  ASSERT_TRUE(nx::ReadButtonBlock(CurrentBlock(kFullButton), &now));
  EXPECT_EQ(now.text, "新文字");
  EXPECT_EQ(now.vertical_alignment, 0);
  // Fields that were not written keep the template's values: horizontal alignment stays 0 and the
  // font stays a 60-byte array.
  EXPECT_EQ(now.horizontal_alignment, 0);
  EXPECT_EQ(now.font.size(), 60u);
}

TEST_F(ButtonTest, ANewPictureRebuildsTheButtonWhichShowsIt) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    LONG_PTR style_bit;
    WPARAM image_type;
  } cases[] = {
      {"bitmap", SolidBmp(12, 8, RGB(255, 0, 0)), BS_BITMAP, IMAGE_BITMAP},
      {"icon", SolidIcon(RGB(0, 0, 255)), BS_ICON, IMAGE_ICON},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND before = HandleOf(kMainWindow, kFullButton);
    int id = GetDlgCtrlID(before);
    WriteBytes(kFullButton, nx::kButtonPicture, c.bytes);
    HWND after = HandleOf(kMainWindow, kFullButton);
    ASSERT_NE(after, nullptr);
    // A picture is not set in place: the old control is destroyed, and the new one keeps its
    // control id, its visibility and the other properties.
    EXPECT_NE(after, before) << "a new control";
    EXPECT_FALSE(IsWindow(before));
    EXPECT_EQ(StyleOf(after) & (BS_BITMAP | BS_ICON), c.style_bit);
    EXPECT_NE(SendMessageA(after, BM_GETIMAGE, c.image_type, 0), 0);
    EXPECT_EQ(ReadBytes(kFullButton, nx::kButtonPicture), c.bytes);
    EXPECT_EQ(ReadText(kFullButton, nx::kButtonText), "安 装") << "the rest comes along";
    EXPECT_EQ(GetDlgCtrlID(after), id);
    EXPECT_TRUE(IsWindowVisible(after));
  }
}

// Bytes that cannot be decoded leave no image style, so the control keeps showing its text.
TEST_F(ButtonTest, APictureThatCannotBeDecodedIsDroppedAndTheTextShows) {
  WriteBytes(kFullButton, nx::kButtonPicture,
             {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'});
  HWND button = HandleOf(kMainWindow, kFullButton);
  EXPECT_EQ(StyleOf(button) & (BS_BITMAP | BS_ICON), 0);
  EXPECT_EQ(Text(button), "安 装");
}

TEST_F(ButtonTest, ARealClickRaisesEventZeroOnce) {
  ClickOn(HandleOf(kMainWindow, kFullButton));
  ASSERT_TRUE(PumpUntil([] { return EventCount("OnButtonClicked") > 0; }));
  // Pumping on after the first event gives any second one time to arrive before the count is
  // checked.
  PumpFor(100);
  EXPECT_TRUE(EventsAre({{kMainWindow, kFullButton, "OnButtonClicked"}}))
      << "once, and no other procedure ran";
}

TEST_F(ButtonTest, SpaceOnTheFocusedButtonClicksIt) {
  HWND button = HandleOf(kMainWindow, kFullButton);
  SetFocus(button);
  // Waiting for the focus matters because keyboard input from SendInput goes to the focused
  // control.
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == button; }));
  PressKey(VK_SPACE);
  ASSERT_TRUE(PumpUntil([] { return EventCount("OnButtonClicked") > 0; }));
  PumpFor(100);
  EXPECT_EQ(EventCount("OnButtonClicked"), 1);
}

TEST_F(ButtonTest, EnterRaisesTheDefaultButtonsClickWhereverTheFocusIs) {
  struct Case {
    std::uint32_t focused;
  } cases[] = {{kDefaultButton}, {kPlainButton}, {kEdit}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.focused);
    // Clears the previous case's counts. Enter must reach only the default button's procedure,
    // whether the focus is on it, on another button or on the edit box.
    ForgetEvents();
    HWND focus = HandleOf(kMainWindow, c.focused);
    SetFocus(focus);
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == focus; }));
    PressKey(VK_RETURN);
    ASSERT_TRUE(PumpUntil([] { return EventCount("OnDefaultClicked") > 0; }));
    PumpFor(100);
    EXPECT_EQ(EventCount("OnDefaultClicked"), 1);
    EXPECT_EQ(EventCount("OnPlainClicked"), 0);
  }
}

TEST_F(ButtonTest, ADisabledButtonTakesNoClickAndNoEnter) {
  // Writing 1 to common property 6 of both buttons leaves them disabled, as checked next, so
  // neither the click nor Enter on the plain button may raise an event.
  WriteInt(kFullButton, 6, 1);
  WriteInt(kDefaultButton, 6, 1);
  EXPECT_FALSE(IsWindowEnabled(HandleOf(kMainWindow, kFullButton)));
  ClickOn(HandleOf(kMainWindow, kFullButton));
  HWND plain = HandleOf(kMainWindow, kPlainButton);
  SetFocus(plain);
  PumpUntil([&] { return GetFocus() == plain; });
  PressKey(VK_RETURN);
  // The longer pump gives any event time to arrive before the zero counts are checked; the wait
  // for focus above is not asserted.
  PumpFor(300);
  EXPECT_EQ(EventCount("OnButtonClicked"), 0);
  EXPECT_EQ(EventCount("OnDefaultClicked"), 0);
}

}  // namespace
}  // namespace nxtest
