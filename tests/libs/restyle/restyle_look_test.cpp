// What the restyled controls look like on the screen, read back pixel by pixel: the push
// button's frame and faces in each scheme and state, the check box, the edit frame and the group
// box, and the control's own look once the restyling is switched off.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <vector>

#include "tests/libs/restyle/look_helpers.h"

namespace nxtest {
namespace {

constexpr int kW = 100;
constexpr int kH = 30;

// The button face darkened per channel, as disabled frames are drawn.
COLORREF FaceMinus(COLORREF amount) {
  COLORREF face = GetSysColor(COLOR_BTNFACE);
  COLORREF out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    int v = static_cast<int>((face >> shift) & 0xFF) - static_cast<int>((amount >> shift) & 0xFF);
    out |= static_cast<COLORREF>(v < 0 ? 0 : v) << shift;
  }
  return out;
}

class RestyleLook : public ::testing::Test {
 protected:
  void TearDown() override {
    SetLook(0);
    for (HWND c : made_) DestroyWindow(c);
    SetCursorPos(0, 0);
    PumpFor(60);
  }
  HWND Make(const char* cls, const char* text, DWORD style, int x, int y, int w, int h,
            DWORD ex_style = 0) {
    HWND c = MakeControl(cls, text, WS_VISIBLE | style, x, y, w, h, nullptr, ex_style);
    made_.push_back(c);
    return c;
  }
  std::vector<HWND> made_;
};

TEST_F(RestyleLook, PushButtonTakesEachSchemesFrameAndFaceAndGivesItsOwnLookBack) {
  HWND button = Make("BUTTON", "确定", BS_PUSHBUTTON, 20, 20, kW, kH);
  std::vector<COLORREF> own = Capture(button);
  ASSERT_EQ(own.size(), static_cast<std::size_t>(kW * kH));

  struct Scheme {
    int number;
    COLORREF frame;
    COLORREF face_bottom;  // gradient 6's lower colour
  };
  const Scheme schemes[] = {
      {1, 0x733C00, 0xE6EBEC}, {2, 0x066237, 0xC9E1EC}, {3, 0x743C00, 0xD7C5C6}};
  for (const Scheme& s : schemes) {
    SCOPED_TRACE(s.number);
    ASSERT_EQ(SetLook(s.number), 1);
    EXPECT_EQ(PixelAt(button, kW / 2, 1), s.frame) << Hex(PixelAt(button, kW / 2, 1));
    EXPECT_EQ(PixelAt(button, kW / 2, kH - 2), s.frame);
    EXPECT_NE(own[1 * kW + kW / 2], s.frame);                        // not the control's own frame
    EXPECT_TRUE(ColourNear(PixelAt(button, kW / 2, 2), 0xFFFFFFu));  // gradient 4, top
    EXPECT_TRUE(ColourNear(PixelAt(button, 6, kH - 5), s.face_bottom));
    EXPECT_TRUE(ColourNear(PixelAt(button, 6, 4), 0xFBFCFCu));     // gradient 6, top
    EXPECT_EQ(PixelAt(button, 1, 1), GetSysColor(COLOR_BTNFACE));  // a rounded corner
    EXPECT_EQ(PixelAt(button, 2, 2), s.frame);
  }
  ASSERT_NE(SetLook(0), 0);
  EXPECT_EQ(Capture(button), own);
}

TEST_F(RestyleLook, PushButtonStatesInSchemeThree) {
  ASSERT_EQ(SetLook(3), 1);
  HWND button = Make("BUTTON", "安 装", BS_PUSHBUTTON, 20, 20, kW, kH);  // through the hook
  EXPECT_TRUE(ColourNear(PixelAt(button, kW / 2, 2), 0xFFFFFFu));        // normal: gradient 4

  SendMessageA(button, BM_SETSTATE, TRUE, 0);
  EXPECT_TRUE(ColourNear(PixelAt(button, kW / 2, 2), 0xCEE3EFu));  // pressed: gradient 0
  EXPECT_TRUE(ColourNear(PixelAt(button, 6, 4), 0xC5B2B3u));       // face of gradient 5
  SendMessageA(button, BM_SETSTATE, FALSE, 0);
  EXPECT_TRUE(ColourNear(PixelAt(button, kW / 2, 2), 0xFFFFFFu));

  RECT r;
  GetWindowRect(button, &r);
  SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  PumpFor(200);
  EXPECT_TRUE(ColourNear(PixelAt(button, kW / 2, 2), 0xCFF0FFu));  // hot: gradient 1
  SetCursorPos(0, 0);
  PumpFor(400);
  EXPECT_TRUE(ColourNear(PixelAt(button, kW / 2, 2), 0xFFFFFFu));  // left again

  SendMessageA(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  PumpFor(60);
  EXPECT_TRUE(ColourNear(PixelAt(button, kW / 2, 2), 0xFFE7CEu));  // default: gradient 3

  EnableWindow(button, FALSE);
  PumpFor(60);
  EXPECT_EQ(PixelAt(button, kW / 2, 2), 0xEAF4F5u);
  EXPECT_EQ(PixelAt(button, kW / 2, 1), FaceMinus(0x202020));
}

TEST_F(RestyleLook, CheckBoxEditFieldAndGroupBox) {
  ASSERT_EQ(SetLook(3), 1);
  HWND check = Make("BUTTON", "同意", BS_AUTOCHECKBOX, 20, 70, 120, 24);
  EXPECT_EQ(PixelAt(check, 0, 6), 0x845118u);  // the box's frame, at the top left
  EXPECT_EQ(PixelAt(check, 6, 0), 0x845118u);
  SendMessageA(check, BM_SETCHECK, BST_CHECKED, 0);
  PumpFor(60);
  EXPECT_EQ(PixelAt(check, 6, 7), 0x21A221u);  // the middle stroke of the check mark
  EXPECT_EQ(PixelAt(check, 4, 4), 0xF7F7F7u);  // the checked centre around it

  // Sunken, as the runtime's edit boxes are made.
  HWND edit = Make("EDIT", "C:\\Program Files\\", 0, 20, 110, 150, 24, WS_EX_CLIENTEDGE);
  EXPECT_EQ(PixelAt(edit, 0, 12), 0xD7C5C6u);
  EXPECT_EQ(PixelAt(edit, 1, 12), GetSysColor(COLOR_WINDOW));
  // Made read-only later: it acts read-only, its frame stays as it was attached ...
  SendMessageA(edit, EM_SETREADONLY, TRUE, 0);
  RedrawWindow(edit, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
  PumpFor(60);
  EXPECT_EQ(PixelAt(edit, 1, 12), GetSysColor(COLOR_WINDOW));
  // ... until it is attached again.
  ASSERT_EQ(SetLook(3), 1);
  EXPECT_EQ(PixelAt(edit, 1, 12), GetSysColor(COLOR_BTNFACE));

  HWND group = Make("BUTTON", "分组", BS_GROUPBOX, 220, 70, 150, 100);
  EXPECT_EQ(PixelAt(group, 75, 99), 0xBFB8BFu);  // the frame's bottom edge
  EXPECT_EQ(PixelAt(group, 0, 50), 0xBFB8BFu);
}

TEST_F(RestyleLook, UpDownJoinsItsBuddyEditAndComboBoxGetsTheFieldFrame) {
  // Both exist when the look is switched on; the edit, made later, is met first, so the
  // up-down finds its buddy restyled already.
  HWND spin = Make(UPDOWN_CLASSA, "", UDS_ALIGNRIGHT | UDS_SETBUDDYINT, 0, 0, 16, 24);
  HWND edit = Make("EDIT", "5", 0, 20, 200, 80, 24, WS_EX_CLIENTEDGE);
  SendMessageA(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
  ASSERT_EQ(SetLook(3), 1);
  RECT e, u;
  GetWindowRect(edit, &e);
  GetWindowRect(spin, &u);
  int eh = e.bottom - e.top, uw = u.right - u.left;
  EXPECT_EQ(PixelAt(edit, 0, eh / 2), 0xD7C5C6u);
  // (The edit's own line on that side lies under the up-down, which overlaps its border.)
  EXPECT_EQ(PixelAt(spin, 0, eh / 2), GetSysColor(COLOR_WINDOW));  // joined to the edit
  EXPECT_EQ(PixelAt(spin, uw - 1, eh / 2), 0xD7C5C6u);

  HWND combo = Make("COMBOBOX", "", CBS_DROPDOWNLIST, 220, 200, 120, 200);
  RECT c;
  GetWindowRect(combo, &c);
  EXPECT_EQ(PixelAt(combo, 0, (c.bottom - c.top) / 2), 0xD7C5C6u);
  EXPECT_EQ(PixelAt(combo, 1, (c.bottom - c.top) / 2), GetSysColor(COLOR_WINDOW));
}

}  // namespace
}  // namespace nxtest
