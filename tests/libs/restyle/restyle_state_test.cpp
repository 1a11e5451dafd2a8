// The tables the restyled window procedure acts on: the action word each kind's state handler
// and the common handler answer per message, with the state flags they keep, and the caption
// layout (alignment codes, line breaks, ampersands).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/libs/restyle/restyle_caption.h"
#include "runtime/libs/restyle/restyle_state.h"
#include "tests/libs/restyle/look_helpers.h"

namespace nxtest {
namespace {

using nx::ControlKind;

// A plain 40 x 40 window the handlers can ask for its client area (never restyled: a static).
HWND Probe() {
  static HWND probe = nullptr;
  // MakeControl puts it on the host window, at 400,300.
  if (!probe || !IsWindow(probe)) probe = MakeControl("STATIC", "", WS_VISIBLE, 400, 300, 40, 40);
  return probe;
}

struct StateCase {
  const char* what;
  ControlKind kind;
  UINT msg;
  WPARAM wp;
  LPARAM lp;
  std::uint32_t before;  // state flags going in
  std::uint32_t action;  // the action word expected
  std::uint32_t after;   // state flags expected afterwards
};

// Every other field of the record is zeroed. The window is the 40 x 40 probe, so handlers that
// measure the client area split it at 20 in each direction.
nx::RestyleRecord RecordOf(ControlKind kind, std::uint32_t state) {
  nx::RestyleRecord r = {};
  r.window = Probe();
  r.kind = kind;
  r.state = state;
  return r;
}

TEST(RestyleStates, KindHandlersAnswerTheirActionWords) {
  constexpr std::uint32_t kHot = nx::kStateHot, kPressed = nx::kStatePressed;
  constexpr std::uint32_t kFirst = nx::kStateFirst, kSecond = nx::kStateSecond;
  constexpr std::uint32_t kMixed = nx::kStateIndeterminate, kHorz = nx::kStateHorizontal;
  // On the 40 x 40 probe, y 5 lies in the upper half and y 35 in the lower. x 5 and x 35 matter
  // only to a record whose state has the horizontal flag.
  const LPARAM upper = MAKELPARAM(20, 5), lower = MAKELPARAM(20, 35);
  const LPARAM left = MAKELPARAM(5, 20), right = MAKELPARAM(35, 20);
  // The same message answers differently by kind: WM_PAINT gives 0xC0000 for push buttons,
  // up-downs and group boxes but 0xA0000 for edits, combo boxes and lists. Every kind answers
  // 0x30000 for a message it leaves alone. An edit's WM_NCMOUSEMOVE answers 0xC0000 only on the
  // move that sets hot; later moves give 0x30000. An up-down answers 0xB0000 and flips kFirst when
  // the pointer crosses into the other half, and 0x10000 while it stays. The horizontal flag
  // survives both crossings.
  const StateCase cases[] = {
      // Buttons (kinds 0-2).
      {"push paint", nx::kKindPushButton, WM_PAINT, 0, 0, 0, 0xC0000, 0},
      {"push set text", nx::kKindPushButton, WM_SETTEXT, 0, 0, 0, 0xC0000, 0},
      {"check erase", nx::kKindCheckBox, WM_ERASEBKGND, 0, 0, 0, 0x20000, 0},
      {"check checked", nx::kKindCheckBox, BM_SETCHECK, BST_CHECKED, 0, 0, 0xA0000, kSecond},
      {"check mixed", nx::kKindCheckBox, BM_SETCHECK, BST_INDETERMINATE, 0, kSecond, 0xA0000,
       kMixed},
      {"radio unchecked", nx::kKindRadioButton, BM_SETCHECK, BST_UNCHECKED, 0, kSecond | kMixed,
       0xA0000, 0},
      {"push pressed", nx::kKindPushButton, BM_SETSTATE, TRUE, 0, 0, 0xA0000, kPressed},
      {"push released", nx::kKindPushButton, BM_SETSTATE, FALSE, 0, kPressed, 0xA0000, 0},
      {"push default", nx::kKindPushButton, BM_SETSTYLE, BS_DEFPUSHBUTTON, 0, 0, 0xA0000, kFirst},
      {"push not default", nx::kKindPushButton, BM_SETSTYLE, BS_PUSHBUTTON, 0, kFirst, 0xA0000, 0},
      {"push other", nx::kKindPushButton, WM_LBUTTONDOWN, 0, 0, 0, 0x30000, 0},
      // Edit fields.
      {"edit paint", nx::kKindEditField, WM_PAINT, 0, 0, 0, 0xA0000, 0},
      {"edit frame", nx::kKindEditField, WM_NCPAINT, 1, 0, 0, 0xA0000, 0},
      {"edit scrolled", nx::kKindEditField, WM_VSCROLL, 0, 0, 0, 0xA0000, 0},
      {"edit scrolled sideways", nx::kKindEditField, WM_HSCROLL, 0, 0, 0, 0xA0000, 0},
      {"edit pointer enters frame", nx::kKindEditField, WM_NCMOUSEMOVE, 0, 0, 0, 0xC0000, kHot},
      {"edit pointer on frame", nx::kKindEditField, WM_NCMOUSEMOVE, 0, 0, kHot, 0x30000, kHot},
      {"edit pointer leaves", nx::kKindEditField, WM_MOUSELEAVE, 0, 0, kHot, 0xC0000, 0},
      {"edit leave, not hot", nx::kKindEditField, WM_MOUSELEAVE, 0, 0, 0, 0x30000, 0},
      {"edit other", nx::kKindEditField, WM_CHAR, 'a', 0, 0, 0x30000, 0},
      // Combo boxes.
      {"combo paint", nx::kKindComboBox, WM_PAINT, 0, 0, 0, 0xA0000, 0},
      {"combo frame", nx::kKindComboBox, WM_NCPAINT, 1, 0, 0, 0xA0000, 0},
      {"combo down", nx::kKindComboBox, WM_LBUTTONDOWN, 0, 0, 0, 0xA0000, kPressed},
      {"combo up", nx::kKindComboBox, WM_LBUTTONUP, 0, 0, kPressed, 0xA0000, 0},
      {"combo other", nx::kKindComboBox, WM_KEYDOWN, VK_DOWN, 0, 0, 0x30000, 0},
      // Up-down controls.
      {"updown paint", nx::kKindUpDown, WM_PAINT, 0, 0, 0, 0xC0000, 0},
      {"updown frame", nx::kKindUpDown, WM_NCPAINT, 1, 0, 0, 0xC0000, 0},
      {"updown erase", nx::kKindUpDown, WM_ERASEBKGND, 0, 0, 0, 0x800001, 0},
      {"updown up", nx::kKindUpDown, WM_LBUTTONUP, 0, 0, kPressed, 0xA0000, 0},
      {"updown into upper half", nx::kKindUpDown, WM_MOUSEMOVE, 0, upper, 0, 0xB0000, kFirst},
      {"updown within upper half", nx::kKindUpDown, WM_MOUSEMOVE, 0, upper, kFirst, 0x10000,
       kFirst},
      {"updown into lower half", nx::kKindUpDown, WM_MOUSEMOVE, 0, lower, kFirst, 0xB0000, 0},
      {"updown within lower half", nx::kKindUpDown, WM_MOUSEMOVE, 0, lower, 0, 0x10000, 0},
      {"horizontal into left half", nx::kKindUpDown, WM_MOUSEMOVE, 0, left, kHorz, 0xB0000,
       kHorz | kFirst},
      {"horizontal into right half", nx::kKindUpDown, WM_MOUSEMOVE, 0, right, kHorz | kFirst,
       0xB0000, kHorz},
      {"updown other", nx::kKindUpDown, WM_TIMER, 1, 0, 0, 0x30000, 0},
      // Group boxes and the lists of combo boxes.
      {"group paint", nx::kKindGroupBox, WM_PAINT, 0, 0, 0, 0xC0000, 0},
      {"group frame", nx::kKindGroupBox, WM_NCPAINT, 1, 0, 0, 0xC0000, 0},
      {"group other", nx::kKindGroupBox, WM_SETTEXT, 0, 0, 0, 0x30000, 0},
      {"list paint", nx::kKindDropDownList, WM_PAINT, 0, 0, 0, 0xA0000, 0},
      {"list other", nx::kKindDropDownList, WM_LBUTTONDOWN, 0, 0, 0, 0x30000, 0},
  };
  for (const StateCase& c : cases) {
    // A fresh record per row, so flags left by one row never reach the next.
    nx::RestyleRecord r = RecordOf(c.kind, c.before);
    EXPECT_EQ(nx::KindState(&r, c.msg, c.wp, c.lp), c.action) << c.what;
    EXPECT_EQ(r.state, c.after) << c.what;
  }
}

TEST(RestyleStates, CommonHandlerKeepsFocusEnablingAndHovering) {
  constexpr std::uint32_t kHot = nx::kStateHot, kFocused = nx::kStateFocused;
  constexpr std::uint32_t kDisabled = nx::kStateDisabled;
  // A move with the left button held (dragged in) neither sets hot nor gives the entering answer;
  // it gets 0x100000, the same as a move while already hot. Losing focus or the pointer clears
  // only its own flag and keeps the other. A message the common handler leaves alone answers
  // 0x20000 with the flags unchanged.
  const StateCase cases[] = {
      {"focus", nx::kKindPushButton, WM_SETFOCUS, 0, 0, 0, 0xA0000, kFocused},
      {"focus lost", nx::kKindPushButton, WM_KILLFOCUS, 0, 0, kFocused | kHot, 0xA0000, kHot},
      {"enabled", nx::kKindCheckBox, WM_ENABLE, TRUE, 0, kDisabled, 0xA0000, 0},
      {"disabled", nx::kKindCheckBox, WM_ENABLE, FALSE, 0, 0, 0xA0000, kDisabled},
      {"pointer enters", nx::kKindPushButton, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), 0, 0xA0000, kHot},
      {"pointer moves on", nx::kKindPushButton, WM_MOUSEMOVE, 0, MAKELPARAM(6, 5), kHot, 0x100000,
       kHot},
      {"dragged in", nx::kKindPushButton, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 5), 0, 0x100000,
       0},
      {"pointer leaves", nx::kKindRadioButton, WM_MOUSELEAVE, 0, 0, kHot | kFocused, 0xA0000,
       kFocused},
      {"leave, not hot", nx::kKindRadioButton, WM_MOUSELEAVE, 0, 0, 0, 0x100000, 0},
      {"anything else", nx::kKindEditField, WM_CHAR, 'a', 0, kFocused, 0x20000, kFocused},
  };
  for (const StateCase& c : cases) {
    nx::RestyleRecord r = RecordOf(c.kind, c.before);
    EXPECT_EQ(nx::CommonState(&r, c.msg, c.wp, c.lp), c.action) << c.what;
    EXPECT_EQ(r.state, c.after) << c.what;
  }
  PumpFor(60);  // the leave notice the tracking asked for
}

// Codes form a 3 x 3 grid of powers of two, read row by row: top 1, 2, 4; middle 8, 16, 32; bottom
// 64, 128, 256. BS_RIGHT | BS_BOTTOM is row 2, column 2, so 1 << (3 * 2 + 2) = 256. When the
// horizontal or the vertical bits are missing (0, BS_LEFT alone, BS_BOTTOM alone), the code is 16,
// the centre.
TEST(RestyleCaption, AlignmentCodeFromTheButtonStyle) {
  struct Case {
    DWORD style;
    int code;
  };
  const Case cases[] = {
      {BS_LEFT | BS_TOP, 1},
      {BS_CENTER | BS_TOP, 2},
      {BS_RIGHT | BS_TOP, 4},
      {BS_LEFT | BS_VCENTER, 8},
      {BS_RIGHT | BS_VCENTER, 32},
      {BS_LEFT | BS_BOTTOM, 64},
      {BS_CENTER | BS_BOTTOM, 128},
      {BS_RIGHT | BS_BOTTOM, 256},
      {BS_CENTER | BS_VCENTER, 16},
      {0, 16},
      {BS_LEFT, 16},
      {BS_BOTTOM, 16},
      // Only the alignment bits count.
      {WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | BS_LEFTTEXT | BS_RIGHT | BS_BOTTOM, 256},
  };
  for (const Case& c : cases)
    EXPECT_EQ(nx::AlignmentOfStyle(c.style), c.code) << std::hex << c.style;
}

// A memory DC with the default GUI font selected.
class CaptionDc {
 public:
  // A memory DC compatible with the screen. LayOutCaption gets it through Get, so the layout and
  // Width measure with the same selected font.
  CaptionDc() : dc_(CreateCompatibleDC(nullptr)) {
    old_ = SelectObject(dc_, GetStockObject(DEFAULT_GUI_FONT));
  }
  ~CaptionDc() {
    // The font that was selected first goes back before DeleteDC, so the DC is deleted with its
    // own font selected.
    SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  HDC Get() const { return dc_; }
  // Measures the bytes as given, with no ampersand handling; AmpersandsAreMeasuredAsDrawn
  // therefore passes it the text as shown.
  int Width(const std::string& text) const {
    SIZE s = {};
    GetTextExtentPoint32A(dc_, text.data(), static_cast<int>(text.size()), &s);
    return s.cx;
  }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// Keeps only each line's text, so the line-breaking cases compare texts without widths.
std::vector<std::string> Texts(const std::vector<nx::CaptionLine>& lines) {
  std::vector<std::string> out;
  for (const nx::CaptionLine& l : lines) out.push_back(l.text);
  return out;
}

TEST(RestyleCaption, LinesBreakAtCrLfAndAtTheRightEdgeKeepingCharactersWhole) {
  CaptionDc dc;
  using Lines = std::vector<std::string>;
  const std::string two = "卫士";
  struct Case {
    const char* what;
    std::string text;
    int width;
    Lines lines;
  };
  // A width exactly equal to the four characters keeps one line, so reaching the edge is no break.
  // A width of two characters breaks before the third, and no cut falls inside a character's
  // bytes. Only CR LF breaks; a lone CR stays in the text.
  const Case cases[] = {
      {"CR LF", "ab\r\ncd", 1000, Lines{"ab", "cd"}},
      {"an empty line between", "ab\r\n\r\ncd", 1000, Lines{"ab", "", "cd"}},
      {"wide enough", two + two, dc.Width(two + two), Lines{two + two}},
      {"cut before the character that passes the edge", two + two, dc.Width(two), Lines{two, two}},
      {"a lone CR is no break", "a\rb", 1000, Lines{"a\rb"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Texts(nx::LayOutCaption(dc.Get(), c.text, c.width)), c.lines) << c.what;
  }

  // No line holds more than 1,023 bytes, however wide the area.
  std::vector<nx::CaptionLine> long_lines =
      nx::LayOutCaption(dc.Get(), std::string(2000, 'i'), 1 << 30);
  // A width of 1 << 30 leaves the byte limit as the only break: 2000 = 1023 + 977.
  ASSERT_EQ(long_lines.size(), 2u);
  EXPECT_EQ(long_lines[0].text.size(), 1023u);
  EXPECT_EQ(long_lines[1].text.size(), 977u);
}

TEST(RestyleCaption, AmpersandsAreMeasuredAsDrawn) {
  CaptionDc dc;
  struct Case {
    std::string text;
    std::string shown;
  };
  // In "&&&x", && gives a literal & and &x marks x, so what is drawn is "&x".
  const Case cases[] = {{"&OK", "OK"}, {"a&&b", "a&b"}, {"安&装", "安装"}, {"&&&x", "&x"}};
  for (const Case& c : cases) {
    std::vector<nx::CaptionLine> lines = nx::LayOutCaption(dc.Get(), c.text, 1000);
    ASSERT_EQ(lines.size(), 1u) << c.text;
    EXPECT_EQ(lines[0].text, c.text);  // kept for DrawTextA, which underlines the marked one
    EXPECT_EQ(lines[0].width, dc.Width(c.shown)) << c.text;
  }
}

}  // namespace
}  // namespace nxtest
