// The edit box: creation from its template block, content and selection through the property
// gate (Chinese text included), typing, input modes and their normal forms, the change event,
// the centred single line and its colours, rebuilding, the disabled state and the spin.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include "runtime/core/gates.h"
#include "runtime/units/edit_box.h"
#include "runtime/window/font_value.h"
#include "runtime/window/unit_interface.h"
#include "runtime/window/window_manager.h"
#include "tests/units/controls/controls_windows.h"

namespace nxtest {
namespace {

// The tests read single style bits from this value, so one call serves every style check below.
LONG_PTR StyleOf(HWND hwnd) {
  return GetWindowLongPtrA(hwnd, GWL_STYLE);
}
LONG_PTR ExStyleOf(HWND hwnd) {
  return GetWindowLongPtrA(hwnd, GWL_EXSTYLE);
}

// Copies the unit's bytes out of the window's record so a test can compare them or change them
// before handing them to the create entry; the record and the unit must exist, since the position
// found is used without a check.
std::vector<std::uint8_t> TemplateBlock(std::uint32_t window, std::uint32_t unit) {
  nx::WindowRecord* record = nx::WindowManager::Get().FindRecord(window);
  auto block = record->units.BlockAt(*record->units.FindPosition(unit));
  return {block.begin(), block.end()};
}

// The spin beside an edit box: the sibling with the box's control id + 4.
HWND SpinOf(HWND edit) {
  // GetDlgItem gives null when no such sibling exists, which is how a box without a spin shows up.
  return GetDlgItem(GetParent(edit), GetDlgCtrlID(edit) + 4);
}

// MapWindowPoints treats the RECT as two POINTs, turning the screen rectangle into the parent's
// client coordinates so box and spin can be compared edge to edge.
RECT PlacedRect(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

class EditBoxTest : public ::testing::Test {
 protected:
  // Each test starts from freshly loaded windows; edit_ keeps the box's first handle so later
  // checks can tell a rebuilt control from the same one.
  void SetUp() override {
    ResetWindows();
    ASSERT_TRUE(ShowMainWindow());
    edit_ = HandleOf(kMainWindow, kEdit);
    ASSERT_NE(edit_, nullptr);
  }
  void TearDown() override { ResetWindows(); }

  // Waits until GetFocus reports the control, failing the test after PumpUntil's default 5000 ms,
  // so typing never starts before the focus has arrived.
  static void Focus(HWND hwnd) {
    SetFocus(hwnd);
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == hwnd; }));
  }

  HWND edit_ = nullptr;
};

TEST_F(EditBoxTest, TemplateFieldsReadBackThroughThePropertyGate) {
  EXPECT_EQ(ReadText(kEdit, nx::kEditContent), "编辑内容");
  EXPECT_EQ(ReadInt(kEdit, nx::kEditBorderStyle), 5);
  EXPECT_EQ(ReadInt(kEdit, nx::kEditTextColour), 0x00563412);
  EXPECT_EQ(ReadInt(kEdit, nx::kEditBackColour), 0x00E0E0E0);
  EXPECT_EQ(ReadFontFace(kEdit, nx::kEditFont), "宋体");
  EXPECT_EQ(ReadInt(kEdit, nx::kEditHideSelection), 0);
  EXPECT_EQ(ReadInt(kEdit, nx::kEditMaxLength), 50);
  EXPECT_EQ(ReadInt(kEdit, nx::kEditMultiLine), 0);
  EXPECT_EQ(ReadInt(kEdit, nx::kEditScrollBars), 0);
  EXPECT_EQ(ReadInt(kEdit, nx::kEditAlignment), 2);
  EXPECT_EQ(ReadInt(kEdit, nx::kEditInputMode), 0);
  EXPECT_EQ(ReadText(kEdit, nx::kEditPasswordChar), "#");
  EXPECT_EQ(ReadInt(kEdit, nx::kEditLetterCase), 0);
  EXPECT_EQ(ReadInt(kEdit, nx::kEditSpin), 0);
  EXPECT_EQ(ReadInt(kEdit, nx::kEditSpinMinimum), 1);
  EXPECT_EQ(ReadInt(kEdit, nx::kEditSpinMaximum), 9);
  // Selection offsets count code page 936 bytes: 编 takes bytes 0 and 1, so the start is 2, and 辑内
  // is two characters of two bytes, a length of 4.
  EXPECT_EQ(ReadInt(kEdit, nx::kEditSelectionStart), 2) << "bytes: after 编";
  EXPECT_EQ(ReadInt(kEdit, nx::kEditSelectionLength), 4);
  EXPECT_EQ(ReadText(kEdit, nx::kEditSelectedText), "辑内");
  EXPECT_EQ(ReadText(kEdit, nx::kEditDataSource), "数据源");
  EXPECT_EQ(ReadText(kEdit, nx::kEditDataColumn), "列二");
  // Alignment 2 shows as ES_RIGHT alone, and the spin property 0 leaves no sibling spin.
  LONG_PTR style = StyleOf(edit_);
  EXPECT_NE(style & ES_NOHIDESEL, 0);
  EXPECT_EQ(style & (ES_CENTER | ES_RIGHT), ES_RIGHT);
  EXPECT_NE(style & ES_AUTOHSCROLL, 0);
  EXPECT_EQ(style & ES_MULTILINE, 0);
  EXPECT_NE(style & WS_BORDER, 0) << "border style 5";
  EXPECT_EQ(SendMessageA(edit_, EM_GETLIMITTEXT, 0, 0), 50);
  EXPECT_EQ(SpinOf(edit_), nullptr);
}

// The defaults window's unit has no block, so every value read here comes from the runtime's
// defaults.
TEST_F(EditBoxTest, WithoutABlockTheTemplateDefaultsHold) {
  ASSERT_TRUE(LoadWindow(kDefaultsWindow));
  HWND bare = HandleOf(kDefaultsWindow, kBareEdit);
  EXPECT_EQ(ReadText(kBareEdit, nx::kEditContent, kDefaultsWindow), "");
  EXPECT_EQ(ReadInt(kBareEdit, nx::kEditBorderStyle, kDefaultsWindow), 1);
  EXPECT_EQ(ReadInt(kBareEdit, nx::kEditBackColour, kDefaultsWindow), 0xFFFFFF);
  EXPECT_EQ(ReadInt(kBareEdit, nx::kEditHideSelection, kDefaultsWindow), 1);
  EXPECT_EQ(ReadText(kBareEdit, nx::kEditPasswordChar, kDefaultsWindow), "*");
  EXPECT_EQ(ReadInt(kBareEdit, nx::kEditSpinMaximum, kDefaultsWindow), 100);
  // Border style 1 is the sunken client edge, and hide selection 1 leaves ES_NOHIDESEL off.
  EXPECT_NE(ExStyleOf(bare) & WS_EX_CLIENTEDGE, 0) << "sunken";
  EXPECT_EQ(StyleOf(bare) & ES_NOHIDESEL, 0);
}

// The create entry is called directly with the main window as parent, so the rejection of version
// 3 is seen apart from the window load that follows.
TEST_F(EditBoxTest, ABlockOfTooHighAVersionFailsTheCreationAndTheLoad) {
  auto create = nx::EntryOf<nx::CreateFn>(&nx::kEditBoxType, nx::kIfCreate);
  std::vector<std::uint8_t> block = TemplateBlock(kNewerEditBoxWindow, 0x16000403);
  ASSERT_EQ(block.at(0), 3) << "the fixture's version";
  EXPECT_EQ(
      create(block.data(), static_cast<std::int32_t>(block.size()), 0, HandleOf(kMainWindow, 0),
             900, nullptr, 0, 0, 50, 20, kMainWindow, 0x16000403, 0, 0),
      nullptr);
  EXPECT_FALSE(LoadWindow(kNewerEditBoxWindow));
  // The same block as version 2 is read whole, its 16-bit password character included.
  block[0] = 2;
  nx::EditBoxBlock read;
  ASSERT_TRUE(nx::ReadEditBoxBlock(block, &read));
  EXPECT_EQ(read.password_char, 42);
  EXPECT_EQ(read.spin_maximum, 100);
  EXPECT_EQ(read.content, "新");
}

// Before any write the runtime hands back the template's own bytes; after a content write the
// block is written anew with the new content while the other fields keep their template values.
TEST_F(EditBoxTest, TheCurrentBlockIsTheTemplateBlockUntilSomethingChanges) {
  EXPECT_EQ(CurrentBlock(kEdit), TemplateBlock(kMainWindow, kEdit));
  WriteText(kEdit, nx::kEditContent, "新内容");
  nx::EditBoxBlock now;
  ASSERT_TRUE(nx::ReadEditBoxBlock(CurrentBlock(kEdit), &now));
  EXPECT_EQ(now.content, "新内容");
  EXPECT_EQ(now.password_char, '#');
  EXPECT_EQ(now.data_column, "列二");
}

// 800 repeats of four characters plus two make 3202 characters, 6404 bytes, far past the box's
// limit of 50.
TEST_F(EditBoxTest, ALongChineseContentRoundTripsAndRaisesEventZeroOnce) {
  std::string text;
  for (int i = 0; i < 800; ++i) text += "安装程序";
  text += "结束";
  // The box takes 50 typed characters; a procedure's content is not bound by that.
  WriteText(kEdit, nx::kEditContent, text);
  EXPECT_EQ(ReadText(kEdit, nx::kEditContent), text);
  EXPECT_EQ(SendMessageA(edit_, EM_LINELENGTH, 0, 0), 3202)
      << "the control holds one character per two bytes";
  // One write raises the change event once, not once per character.
  EXPECT_EQ(EventCount("OnEditChanged"), 1);
  WriteText(kEdit, nx::kEditContent, "");
  EXPECT_EQ(ReadText(kEdit, nx::kEditContent), "");
  EXPECT_EQ(EventCount("OnEditChanged"), 2);
}

TEST_F(EditBoxTest, TypingChangesTheContentAndRaisesEventZero) {
  // Clearing the box raises its own change event, so the events are forgotten before typing and
  // only the typed characters count.
  WriteText(kEdit, nx::kEditContent, "");
  ForgetEvents();
  Focus(edit_);
  TypeText("ab中文");
  ASSERT_TRUE(PumpUntil([] { return ReadText(kEdit, nx::kEditContent) == "ab中文"; }))
      << "got " << ReadText(kEdit, nx::kEditContent);
  // a, b, 中 and 文 are four characters, so four events.
  EXPECT_EQ(EventCount("OnEditChanged"), 4) << "one change per character";
}

// The number box starts in mode 5, which keeps only digits: of "1a2-3.中x" only "123" stays.
TEST_F(EditBoxTest, TheInputModeDropsCharactersItDoesNotTake) {
  HWND number = HandleOf(kMainWindow, kNumberEdit);
  Focus(number);
  TypeText("1a2-3.中x");
  ASSERT_TRUE(PumpUntil([] { return ReadText(kNumberEdit, nx::kEditContent) == "123"; }))
      << "got " << ReadText(kNumberEdit, nx::kEditContent);
  // Decimal text takes the minus sign and the point but still drops x, giving "123-.".
  WriteInt(kNumberEdit, nx::kEditInputMode, 4);  // decimal text
  TypeText("-.x");
  ASSERT_TRUE(PumpUntil([] { return ReadText(kNumberEdit, nx::kEditContent) == "123-."; }))
      << "got " << ReadText(kNumberEdit, nx::kEditContent);
}

TEST_F(EditBoxTest, LeavingTheBoxNormalisesTheTextByInputMode) {
  struct Case {
    std::int32_t mode;
    const char* typed;
    const char* shown;
  } cases[] = {
      {5, "300", "255"},
      {5, "-4", ""},
      {5, "abc", ""},
      {5, "42", "42"},
      {6, "40000", "32767"},
      {6, "-40000", "-32768"},
      {7, "99999999999", "2147483647"},
      {8, "99999999999", "99999999999"},
      {9, "1.50", "1.5"},
      {10, "0.1000", "0.1"},
      {3, "007", "007"},
      {11, "2024-3-5", "2024年3月5日"},
      {11, "2024年2月30日", ""},
  };
  HWND number = HandleOf(kMainWindow, kNumberEdit);
  // Each case writes the mode and text, focuses the number box and then moves the focus to the
  // other box: losing the focus is what normalises the text. Events are forgotten after the write,
  // so the count only covers the normalisation.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << c.typed);
    WriteInt(kNumberEdit, nx::kEditInputMode, c.mode);
    WriteText(kNumberEdit, nx::kEditContent, c.typed);
    Focus(number);
    ForgetEvents();
    Focus(edit_);
    EXPECT_EQ(ReadText(kNumberEdit, nx::kEditContent), c.shown);
    // An event follows only when the normal form differs from what was written, so "42" and "007"
    // raise none while "300" becoming "255" raises one.
    EXPECT_EQ(EventCount("OnNumberChanged"), std::string(c.typed) == c.shown ? 0 : 1);
  }
}

TEST_F(EditBoxTest, SelectionPropertiesCountBytesOfTheContent) {
  // Four characters of two bytes each make 8 bytes; start 2 and length 4 cover 乙丙.
  WriteText(kEdit, nx::kEditContent, "甲乙丙丁");
  WriteInt(kEdit, nx::kEditSelectionStart, 2);
  WriteInt(kEdit, nx::kEditSelectionLength, 4);
  EXPECT_EQ(ReadText(kEdit, nx::kEditSelectedText), "乙丙");
  // Writing the selected text replaces only the selection, leaving 甲X丁, which is 5 bytes: 甲 at 0
  // and 1, X at 2, 丁 at 3 and 4.
  WriteText(kEdit, nx::kEditSelectedText, "X");
  EXPECT_EQ(ReadText(kEdit, nx::kEditContent), "甲X丁");

  struct Case {
    std::int32_t property, written, start, length;
  } cases[] = {
      {nx::kEditSelectionStart, -1, 5, 0},   // the end of the text: "甲X丁" is 5 bytes
      {nx::kEditSelectionStart, -7, 0, 0},   // other negatives: 0
      {nx::kEditSelectionLength, -1, 0, 5},  // everything
      {nx::kEditSelectionLength, -9, 0, 0}, {nx::kEditSelectionStart, 3, 3, 0},
      {nx::kEditSelectionLength, 2, 3, 2},
  };
  // The cases run in order on one box, each starting from the selection the previous case left.
  // The last two leave start 3 and length 2, which is exactly 丁.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "property " << c.property << " := " << c.written);
    WriteInt(kEdit, c.property, c.written);
    EXPECT_EQ(ReadInt(kEdit, nx::kEditSelectionStart), c.start);
    EXPECT_EQ(ReadInt(kEdit, nx::kEditSelectionLength), c.length);
  }
  EXPECT_EQ(ReadText(kEdit, nx::kEditSelectedText), "丁");
}

TEST_F(EditBoxTest, TheDefaultTextColourIsResolvedBeforeTheSystemDrawsWithIt) {
  // 0xFF000000 is no colour GDI knows: the box hands the system the button-face colour.
  WriteInt(kEdit, nx::kEditTextColour, static_cast<std::int32_t>(0xFF000000));
  EXPECT_EQ(static_cast<std::uint32_t>(ReadInt(kEdit, nx::kEditTextColour)), 0xFF000000u)
      << "stored as written";
  // The DC's text colour is set to a value nothing else would choose, so a match afterwards proves
  // the parent's colour handling set it.
  HDC dc = CreateCompatibleDC(nullptr);
  // Both messages are tried because an edit control asks its parent with WM_CTLCOLORSTATIC instead
  // of WM_CTLCOLOREDIT when it is read-only or disabled.
  for (UINT msg : {WM_CTLCOLOREDIT, WM_CTLCOLORSTATIC}) {
    SetTextColor(dc, RGB(1, 2, 3));
    SendMessageA(GetParent(edit_), msg, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(edit_));
    EXPECT_EQ(GetTextColor(dc), GetSysColor(COLOR_BTNFACE)) << "message " << std::hex << msg;
  }
  DeleteDC(dc);
}

TEST_F(EditBoxTest, ShapeChangesRebuildTheControlAndColourChangesDoNot) {
  // Content and colour writes keep the first handle, and so does writing the multi-line value the
  // box already has.
  WriteText(kEdit, nx::kEditContent, "保留");
  WriteInt(kEdit, nx::kEditTextColour, 0x00FF0000);
  EXPECT_EQ(HandleOf(kMainWindow, kEdit), edit_);
  WriteInt(kEdit, nx::kEditMultiLine, 0);
  EXPECT_EQ(HandleOf(kMainWindow, kEdit), edit_) << "the same value: no rebuild";

  // A real change to multi-line replaces the control: the old handle is destroyed and the new one
  // carries over the content and colour.
  WriteInt(kEdit, nx::kEditMultiLine, 1);
  HWND multi = HandleOf(kMainWindow, kEdit);
  ASSERT_NE(multi, edit_);
  EXPECT_FALSE(IsWindow(edit_));
  EXPECT_NE(StyleOf(multi) & ES_MULTILINE, 0);
  EXPECT_EQ(ReadText(kEdit, nx::kEditContent), "保留");
  EXPECT_EQ(ReadInt(kEdit, nx::kEditTextColour), 0x00FF0000);

  WriteInt(kEdit, nx::kEditAlignment, 1);
  HWND centred = HandleOf(kMainWindow, kEdit);
  EXPECT_NE(centred, multi);
  EXPECT_NE(StyleOf(centred) & ES_CENTER, 0);
  // 7 is out of range and is read back as 2, which still differs from the current 1, so the
  // control is rebuilt once more, right-aligned.
  WriteInt(kEdit, nx::kEditAlignment, 7);
  EXPECT_EQ(ReadInt(kEdit, nx::kEditAlignment), 2) << "clamped";
  EXPECT_NE(HandleOf(kMainWindow, kEdit), centred);
  EXPECT_EQ(StyleOf(HandleOf(kMainWindow, kEdit)) & (ES_CENTER | ES_RIGHT), ES_RIGHT);
}

TEST_F(EditBoxTest, ModesBordersAndPasswordCharactersApplyInPlace) {
  // Mode 2 shows the template's password character; writing "@abc" keeps only its first character.
  WriteInt(kEdit, nx::kEditInputMode, 2);
  EXPECT_EQ(SendMessageA(edit_, EM_GETPASSWORDCHAR, 0, 0), '#');
  WriteText(kEdit, nx::kEditPasswordChar, "@abc");
  EXPECT_EQ(ReadText(kEdit, nx::kEditPasswordChar), "@");
  EXPECT_EQ(SendMessageA(edit_, EM_GETPASSWORDCHAR, 0, 0), '@');
  // Mode 1 turns the box read-only and removes the password character; mode 30 is read back as 11,
  // which lifts the read-only style again.
  WriteInt(kEdit, nx::kEditInputMode, 1);
  EXPECT_EQ(SendMessageA(edit_, EM_GETPASSWORDCHAR, 0, 0), 0);
  EXPECT_NE(StyleOf(edit_) & ES_READONLY, 0);
  WriteInt(kEdit, nx::kEditInputMode, 30);
  EXPECT_EQ(ReadInt(kEdit, nx::kEditInputMode), 11);
  EXPECT_EQ(StyleOf(edit_) & ES_READONLY, 0);

  // Border 9 is read back as 5; border 1 swaps WS_BORDER for the client edge on the same handle,
  // so neither the mode nor the border write rebuilds the control.
  WriteInt(kEdit, nx::kEditBorderStyle, 9);
  EXPECT_EQ(ReadInt(kEdit, nx::kEditBorderStyle), 5);
  WriteInt(kEdit, nx::kEditBorderStyle, 1);
  EXPECT_NE(ExStyleOf(edit_) & WS_EX_CLIENTEDGE, 0);
  EXPECT_EQ(StyleOf(edit_) & WS_BORDER, 0);
  EXPECT_EQ(HandleOf(kMainWindow, kEdit), edit_);
}

TEST_F(EditBoxTest, TheSingleLineIsCentredInItsBackgroundColour) {
  RECT window, client;
  GetWindowRect(edit_, &window);
  GetClientRect(edit_, &client);
  MapWindowPoints(edit_, nullptr, reinterpret_cast<POINT*>(&client), 2);
  // The distance between the window and client rectangles above and below the text is the padding
  // that centres the single line.
  int above = client.top - window.top, below = window.bottom - client.bottom;
  EXPECT_GT(above, 1) << "padding above the line";
  EXPECT_LE(std::abs(above - below), 1) << "as much padding below";
  // The padding and the text area both show the background colour.
  RECT whole = {0, 0, window.right - window.left, window.bottom - window.top};
  HDC dc = GetWindowDC(edit_);
  // RDW_FRAME repaints the non-client padding as well, and the window DC lets the pixel two rows
  // below the top edge be read inside it.
  RedrawWindow(edit_, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  PumpFor(50);
  COLORREF padding = GetPixel(dc, whole.right / 2 - 30, 2);
  ReleaseDC(edit_, dc);
  EXPECT_EQ(padding, RGB(0xE0, 0xE0, 0xE0));
  Snapshot text_area(edit_);
  EXPECT_EQ(text_area.At(1, 0), RGB(0xE0, 0xE0, 0xE0));
  // A click in the padding does not land in the text.
  EXPECT_EQ(SendMessageA(edit_, WM_NCHITTEST, 0, MAKELPARAM(window.left + 20, window.top + 2)),
            HTBORDER);
}

TEST_F(EditBoxTest, ABoxLowerThanItsFontGrows) {
  char face[] = "宋体";
  // A 36-point face needs more height than the box has, so the write makes the box grow.
  nx::FontRecord big = {0, 0, 0, 0, 0, 36, face};  // 36 points in a box 24 pixels high
  nx::Gates().WriteProperty(kMainWindow, kEdit, nx::kEditFont, -1, reinterpret_cast<nx::Word>(&big),
                            0);
  RECT r;
  GetWindowRect(edit_, &r);
  HDC dc = GetDC(edit_);
  // The box's own font is selected to measure one double-byte character; the expected height is
  // that text height plus one edge above and one below.
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(edit_, WM_GETFONT, 0, 0)));
  SIZE size;
  GetTextExtentPoint32A(dc, "中", 2, &size);
  SelectObject(dc, old);
  ReleaseDC(edit_, dc);
  EXPECT_EQ(r.bottom - r.top, size.cy + 2 * GetSystemMetrics(SM_CYEDGE));
  EXPECT_EQ(r.right - r.left, 200) << "width kept";
}

TEST_F(EditBoxTest, ADisabledBoxTakesNoTypingAndKeepsItsColours) {
  WriteText(kEdit, nx::kEditContent, "原样");
  // Writing 1 to property 6 disables the control, as the check that follows shows.
  WriteInt(kEdit, 6, 1);
  EXPECT_FALSE(IsWindowEnabled(edit_));
  EXPECT_EQ(ReadInt(kEdit, 6), 1);
  // The click and typing reach a disabled control, yet the content stays as written and the
  // background keeps the template colour.
  ClickOn(edit_);
  TypeText("xyz");
  PumpFor(200);
  EXPECT_EQ(ReadText(kEdit, nx::kEditContent), "原样");
  Snapshot shown(edit_);
  EXPECT_EQ(shown.At(1, 0), RGB(0xE0, 0xE0, 0xE0));
  WriteInt(kEdit, 6, 0);
  Focus(edit_);
  // After enabling, the whole content is selected first so the typed character replaces it.
  SendMessageA(edit_, EM_SETSEL, 0, -1);
  TypeText("新");
  EXPECT_TRUE(PumpUntil([] { return ReadText(kEdit, nx::kEditContent) == "新"; }));
}

TEST_F(EditBoxTest, AMultiLineBoxKeepsEnterForItsNewLines) {
  HWND multi = HandleOf(kMainWindow, kMultiEdit);
  Focus(multi);
  TypeText("一");
  // In a multi-line box Enter becomes a CR LF line break in the content instead of clicking the
  // default button.
  PressKey(VK_RETURN);
  TypeText("二");
  ASSERT_TRUE(PumpUntil([] { return ReadText(kMultiEdit, nx::kEditContent) == "一\r\n二"; }))
      << "got " << ReadText(kMultiEdit, nx::kEditContent);
  EXPECT_EQ(EventCount("OnDefaultClicked"), 0)
      << "Enter went to the box, not to the default button";
}

TEST_F(EditBoxTest, TheSpinSitsAgainstTheRightEdgeAndFollowsTheBox) {
  HWND box = HandleOf(kMainWindow, kAutoSpinEdit);
  HWND spin = SpinOf(box);
  ASSERT_NE(spin, nullptr);
  char cls[32] = {};
  GetClassNameA(spin, cls, sizeof cls);
  EXPECT_STREQ(cls, "msctls_updown32");
  // Checks that the spin shares the box's parent, starts at the box's right edge at the same top,
  // is 18 pixels wide and as high as the box, and follows it directly in the Z order.
  auto expect_beside = [&] {
    RECT b = PlacedRect(box), s = PlacedRect(spin);
    EXPECT_EQ(GetParent(spin), GetParent(box));
    EXPECT_EQ(s.left, b.right);
    EXPECT_EQ(s.top, b.top);
    EXPECT_EQ(s.right - s.left, 18);
    EXPECT_EQ(s.bottom - s.top, b.bottom - b.top);
    EXPECT_EQ(GetWindow(box, GW_HWNDNEXT), spin) << "directly behind the box";
  };
  expect_beside();
  EXPECT_TRUE(IsWindowVisible(spin));
  EXPECT_NE(ExStyleOf(spin) & WS_EX_CLIENTEDGE, 0) << "border style 1";
  // After the writes to properties 0 and 3 move or size the box, the spin must still sit against
  // it.
  WriteInt(kAutoSpinEdit, 0, 40);
  WriteInt(kAutoSpinEdit, 3, 30);
  expect_beside();
  // The spin follows the box's enabled and visible states, and the box's border style 2 removes
  // the spin's client edge.
  WriteInt(kAutoSpinEdit, 6, 1);
  EXPECT_FALSE(IsWindowEnabled(spin));
  WriteInt(kAutoSpinEdit, 6, 0);
  EXPECT_TRUE(IsWindowEnabled(spin));
  WriteInt(kAutoSpinEdit, 5, 0);
  EXPECT_FALSE(IsWindowVisible(spin));
  WriteInt(kAutoSpinEdit, 5, 1);
  EXPECT_TRUE(IsWindowVisible(spin));
  WriteInt(kAutoSpinEdit, nx::kEditBorderStyle, 2);
  EXPECT_EQ(ExStyleOf(spin) & WS_EX_CLIENTEDGE, 0);
}

TEST_F(EditBoxTest, TheAutomaticSpinStepsWithinItsRangeAndWraps) {
  HWND box = HandleOf(kMainWindow, kAutoSpinEdit);
  HWND spin = SpinOf(box);
  ASSERT_NE(spin, nullptr);
  RECT r;
  GetWindowRect(spin, &r);
  // Points 3 pixels inside the top and bottom edges land on the up and down arrows.
  POINT up = {(r.left + r.right) / 2, r.top + 3}, down = {(r.left + r.right) / 2, r.bottom - 3};
  struct Step {
    POINT at;
    const char* shown;
  } steps[] = {{up, "0"}, {up, "1"}, {down, "0"}, {down, "5"}, {down, "4"}};
  for (const Step& s : steps) {
    ClickAt(s.at);
    EXPECT_TRUE(PumpUntil([&] { return ReadText(kAutoSpinEdit, nx::kEditContent) == s.shown; }))
        << "expected " << s.shown << ", got " << ReadText(kAutoSpinEdit, nx::kEditContent);
  }
  // After the clicks the focus is in the box with the one-character value selected, and each of
  // the five steps raised one change event.
  EXPECT_EQ(GetFocus(), box);
  EXPECT_EQ(ReadInt(kAutoSpinEdit, nx::kEditSelectionLength), 1) << "the new value selected";
  EXPECT_EQ(EventCount("OnAutoSpinChanged"), 5);
}

TEST_F(EditBoxTest, TheManualSpinRaisesEventOneAndLeavesTheText) {
  HWND box = HandleOf(kMainWindow, kManualSpinEdit);
  HWND spin = SpinOf(box);
  ASSERT_NE(spin, nullptr);
  RECT r;
  GetWindowRect(spin, &r);
  ClickAt({(r.left + r.right) / 2, r.top + 3});
  ASSERT_TRUE(PumpUntil([] { return EventCount("OnManualSpin") == 1; }));
  ClickAt({(r.left + r.right) / 2, r.bottom - 3});
  ASSERT_TRUE(PumpUntil([] { return EventCount("OnManualSpin") == 2; }));
  // The manual spin leaves the text alone and only raises its event, with 1 for up and -1 for
  // down.
  ASSERT_EQ(RecordedEvents().size(), 2u) << "the spin's clicks raised nothing else";
  EXPECT_EQ(static_cast<std::int32_t>(RecordedEvents()[0].args.at(0)), 1);
  EXPECT_EQ(static_cast<std::int32_t>(RecordedEvents()[1].args.at(0)), -1);
  EXPECT_EQ(ReadText(kManualSpinEdit, nx::kEditContent), "7");
  // A disabled box's spin reports nothing (its arrows are disabled with it).
  WriteInt(kManualSpinEdit, 6, 1);
  ClickAt({(r.left + r.right) / 2, r.top + 3});
  PumpFor(200);
  EXPECT_EQ(EventCount("OnManualSpin"), 2);
}

TEST_F(EditBoxTest, SpinRangeWritesReachTheSpin) {
  HWND spin = SpinOf(HandleOf(kMainWindow, kAutoSpinEdit));
  // The minimum is written above the maximum, and the spin still receives the smaller value as its
  // lower end.
  WriteInt(kAutoSpinEdit, nx::kEditSpinMinimum, 70000);
  WriteInt(kAutoSpinEdit, nx::kEditSpinMaximum, -3);
  int lower = 0, upper = 0;
  SendMessageA(spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower),
               reinterpret_cast<LPARAM>(&upper));
  EXPECT_EQ(lower, -3) << "the smaller value is the lower end";
  EXPECT_EQ(upper, 70000);
}

}  // namespace
}  // namespace nxtest
