// The edit box's behaviour as a control: its creation from the block, typed input and input
// modes, vertically centred single-line text, the selection counted in bytes, normalising the
// text when the focus leaves, and the spin control. What its properties do on a write is
// edit_box_properties.cpp.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include "runtime/core/gb18030.h"
#include "runtime/core/handles.h"
#include "runtime/core/wide_text.h"
#include "runtime/core/window_text.h"
#include "runtime/units/border_style.h"
#include "runtime/units/edit_box_control.h"
#include "runtime/units/edit_input.h"
#include "runtime/units/property_clamps.h"
#include "runtime/window/colours.h"
#include "runtime/window/event_raise.h"
#include "runtime/window/unit_interface.h"
#include "runtime/window/window_object.h"

namespace nx {
namespace {

constexpr DWORD kMultiLineStyle = ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
static_assert(kMultiLineStyle == 0x1044);
// SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOOWNERZORDER
constexpr UINT kFrameRefresh = 0x237;
// SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER
constexpr UINT kGrowOnly = 0x216;
constexpr UINT kSpinIdOffset = 4;

}  // namespace

EditBox::EditBox(std::uint32_t window_id, std::uint32_t unit_id, EditBoxBlock block)
    : ControlUnit(window_id, unit_id), p_(std::move(block)) {}

bool EditBox::Create(DWORD style, HWND parent, UINT id, int left, int top, int width, int height) {
  style |= WS_CHILD | WS_CLIPSIBLINGS;
  if (p_.hide_selection == 0) style |= ES_NOHIDESEL;
  if (p_.multi_line != 0) {
    int bars = ClampChoice(p_.scroll_bars, 3);
    style |= kMultiLineStyle;
    if (bars & 1) style |= ES_AUTOHSCROLL | WS_HSCROLL;
    if (bars & 2) style |= WS_VSCROLL;
  } else {
    style |= ES_AUTOHSCROLL;
  }
  constexpr DWORD kAlignments[] = {ES_LEFT, ES_CENTER, ES_RIGHT};
  constexpr DWORD kCases[] = {0, ES_LOWERCASE, ES_UPPERCASE};
  style |= kAlignments[ClampChoice(p_.alignment, 2)] | kCases[ClampChoice(p_.letter_case, 2)];
  if (p_.input_mode == kEditReadOnly) style |= ES_READONLY;
  if (p_.input_mode == kEditPassword) style |= ES_PASSWORD;
  MakeBrush();
  if (!CreateControl(0, "EDIT", p_.content.c_str(), style, left, top, width, height, parent, id)) {
    return false;
  }

  ApplyFont();
  SendMessageW(hwnd_, EM_LIMITTEXT, static_cast<WPARAM>(std::max(0, p_.max_length)), 0);
  if (p_.input_mode == kEditPassword) SendPasswordChar(p_.password_char);
  if (SingleLine() && p_.spin != 0) CreateSpin(id);
  Select(p_.selection_start, p_.selection_length);
  ApplyBorderStyle(hwnd_, p_.border_style);
  return true;
}

// A multi-line box keeps Enter for its new lines, as its ES_WANTRETURN style asks.
bool EditBox::ClaimsKey(std::uint32_t key) const {
  return p_.multi_line != 0 && (key & 0xFFFF) == VK_RETURN && !(key & (kKeyCtrl | kKeyAlt));
}

LRESULT EditBox::ControlProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CHAR:
      return OnChar(wp, lp);
    case WM_NCCALCSIZE: {
      LRESULT result = PassOn(msg, wp, lp);
      if (SingleLine()) CentreClientArea(reinterpret_cast<RECT*>(lp));
      return result;
    }
    case WM_NCPAINT:
      if (SingleLine()) FillPadding();
      return PassOn(msg, wp, lp);
    case WM_NCHITTEST:
      if (SingleLine() && !InClientArea(lp)) return HTBORDER;
      return PassOn(msg, wp, lp);
    case WM_ERASEBKGND:
      if (!SingleLine()) return PassOn(msg, wp, lp);
      FillClient(reinterpret_cast<HDC>(wp));
      return 1;
    case WM_MOVE:
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
    case kMsgLoaded: {
      LRESULT result = PassOn(msg, wp, lp);
      if (spin_) spin_->Follow(hwnd_);
      return result;
    }
    case WM_SHOWWINDOW: {
      LRESULT result = PassOn(msg, wp, lp);
      // lp 0: the box itself is shown or hidden (a parent's change takes the spin along).
      if (spin_ && spin_->Handle() && lp == 0) {
        ShowWindow(spin_->Handle(), wp ? SW_SHOWNA : SW_HIDE);
      }
      return result;
    }
    case WM_ENABLE: {
      LRESULT result = PassOn(msg, wp, lp);
      if (spin_ && spin_->Handle()) EnableWindow(spin_->Handle(), wp ? TRUE : FALSE);
      return result;
    }
    case WM_DESTROY:
      if (spin_ && spin_->Handle()) DestroyWindow(spin_->Handle());
      return PassOn(msg, wp, lp);
    default:
      return PassOn(msg, wp, lp);
  }
}

void EditBox::MakeBrush() {
  brush_ = BrushHandle(CreateSolidBrush(ResolveColour(p_.background_colour)));
}

// The content from a procedure: the control's own change notice is held back and one is
// sent instead, so event 0 fires exactly once whatever the control does on WM_SETTEXT.
void EditBox::SetContent(const std::string& text) {
  setting_content_ = true;
  SetWindowTextW(hwnd_, Wide(text).c_str());
  setting_content_ = false;
  SendMessageW(GetParent(hwnd_), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd_), EN_CHANGE),
               reinterpret_cast<LPARAM>(hwnd_));
}

void EditBox::SendPasswordChar(std::uint16_t c) {
  // A double-byte character (first byte high) goes over as the one UTF-16 unit it stands for.
  const std::string bytes =
      c > 0xFF ? std::string{static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)}
               : std::string(1, static_cast<char>(c));
  const std::wstring wide = Wide(bytes);
  SendMessageW(hwnd_, EM_SETPASSWORDCHAR, wide.size() == 1 ? wide[0] : (c & 0xFF), 0);
}

// A character the input mode does not take is dropped without a sound; the mode judges it by
// its first byte in the program's texts. A character beyond U+FFFF arrives as two WM_CHARs, its
// surrogates; the pair goes into the control as one text, so the content never holds half a
// character and the change is one change.
LRESULT EditBox::OnChar(WPARAM wp, LPARAM lp) {
  const auto unit = static_cast<wchar_t>(wp);
  const wchar_t high = std::exchange(high_surrogate_, 0);
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    high_surrogate_ = unit;
    return 0;
  }
  const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
  if (low && !high) return 0;  // half a character
  const wchar_t pair[3] = {high, unit, 0};
  const std::wstring character = low ? std::wstring(pair, 2) : std::wstring(1, unit);
  const std::string bytes = Narrow(character);
  if (!EditAcceptsCharacter(p_.input_mode,
                            static_cast<unsigned char>(bytes.empty() ? 0 : bytes[0])))
    return 0;
  if (!low) return PassOn(WM_CHAR, wp, lp);
  if (GetWindowLongPtrW(hwnd_, GWL_STYLE) & ES_READONLY) return 0;
  PassOn(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(pair));
  return 0;
}

// --- font and the centred single line ---------------------------------------------------------

int EditBox::TextHeight(const char* text, int length) const {
  WindowDc dc(hwnd_);
  if (!dc) return 0;
  ScopedSelect font(dc.get(), font_.Handle());
  SIZE size = {};
  const std::wstring wide = Wide(std::string_view(text, static_cast<std::size_t>(length)));
  GetTextExtentPoint32W(dc.get(), wide.c_str(), static_cast<int>(wide.size()), &size);
  return size.cy;
}

void EditBox::ApplyFont() {
  font_.Set(p_.font);
  if (SingleLine()) {
    // A box lower than one double-byte character and its edges grows to fit it.
    int needed = TextHeight("中", 2) + 2 * GetSystemMetrics(SM_CYEDGE);
    RECT r;
    GetWindowRect(hwnd_, &r);
    if (r.bottom - r.top < needed) {
      SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left, needed, kGrowOnly);
    }
  }
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Handle()), TRUE);
  if (SingleLine()) SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0, kFrameRefresh);
}

// The client area shrinks to one line of text, centred between the top and bottom edges; the
// rest becomes padding painted in the background colour. A box too low for that keeps its
// client area.
void EditBox::CentreClientArea(RECT* client) const {
  int cy = TextHeight("W", 1);
  int height = client->bottom - client->top;
  if (cy <= 0 || height <= cy) return;
  client->top += (height - cy) / 2;
  client->bottom = client->top + cy;
}

void EditBox::FillPadding() {
  WindowDc dc(hwnd_, GetWindowDC(hwnd_));  // the whole window, non-client area included
  if (!dc.get()) return;
  RECT window, client;
  GetWindowRect(hwnd_, &window);
  GetClientRect(hwnd_, &client);
  MapWindowPoints(hwnd_, nullptr, reinterpret_cast<POINT*>(&client), 2);
  OffsetRect(&client, -window.left, -window.top);
  OffsetRect(&window, -window.left, -window.top);
  ExcludeClipRect(dc.get(), client.left, client.top, client.right, client.bottom);
  FillRect(dc.get(), &window, brush_.get());
}

bool EditBox::InClientArea(LPARAM lp) const {
  POINT at = {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
  RECT client;
  GetClientRect(hwnd_, &client);
  MapWindowPoints(hwnd_, nullptr, reinterpret_cast<POINT*>(&client), 2);
  return PtInRect(&client, at) != FALSE;
}

void EditBox::FillClient(HDC dc) {
  RECT client;
  GetClientRect(hwnd_, &client);
  FillRect(dc, &client, brush_.get());
}

// --- selection in bytes -------------------------------------------------------------------

// The control counts positions in UTF-16 units; the properties count bytes of the content, as
// every text of the program does. Positions move by whole characters: a position inside a
// character (a byte of it, or between the halves of a character beyond U+FFFF) counts the
// whole character.
int EditBox::UnitsToBytes(int units) const {
  std::wstring wide = WideWindowTextOf(hwnd_);
  auto n = static_cast<std::size_t>(std::clamp(units, 0, static_cast<int>(wide.size())));
  if (n > 0 && n < wide.size() && wide[n - 1] >= 0xD800 && wide[n - 1] <= 0xDBFF) ++n;
  return static_cast<int>(Narrow(std::wstring_view(wide).substr(0, n)).size());
}

int EditBox::BytesToUnits(int bytes) const {
  const std::string text = WindowTextOf(hwnd_);
  const auto end = static_cast<std::size_t>(std::clamp(bytes, 0, static_cast<int>(text.size())));
  std::size_t at = 0;
  while (at < end) at += CharacterLength(text, at);
  return static_cast<int>(Wide(std::string_view(text).substr(0, at)).size());
}

EditBox::Selection EditBox::LiveSelection() const {
  DWORD start = 0, end = 0;
  SendMessageW(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  int from = UnitsToBytes(static_cast<int>(start)), to = UnitsToBytes(static_cast<int>(end));
  return {from, to - from};
}

void EditBox::Select(int start, int length) {
  p_.selection_start = std::max(0, start);
  p_.selection_length = std::max(0, length);
  int from = BytesToUnits(p_.selection_start);
  int to = BytesToUnits(p_.selection_start + p_.selection_length);
  SendMessageW(hwnd_, EM_SETSEL, static_cast<WPARAM>(from), static_cast<LPARAM>(to));
  SendMessageW(hwnd_, EM_SCROLLCARET, 0, 0);
}

// --- focus leaving, spin --------------------------------------------------------------------

void EditBox::NormaliseOnFocusLoss() {
  std::string text = WindowTextOf(hwnd_);
  std::string normal = NormaliseEditText(p_.input_mode, text);
  if (normal == text) return;
  DWORD start = 0;
  SendMessageW(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
  SetContent(normal);
  SendMessageW(hwnd_, EM_SETSEL, start, start);
}

void EditBox::CreateSpin(UINT id) {
  spin_ = std::make_unique<EditSpin>(static_cast<EditSpin::Listener*>(this));
  if (!spin_->Create(hwnd_, id + kSpinIdOffset, SpinEdgeFor(p_.border_style), p_.spin_minimum,
                     p_.spin_maximum)) {
    spin_.reset();
    p_.spin = 0;
  }
}

// Called from the spin's own notice, not from a message of this box: an event procedure that
// ends the window deletes this object at once, so after each call that may raise an event
// the lifetime says whether there is anything left to touch.
void EditBox::OnSpin(int direction) {
  if (!IsWindowEnabled(hwnd_) || !IsWindowVisible(hwnd_)) return;
  if (p_.spin == 2) {
    RaiseEvent(WindowId(), UnitId(), kEditSpun, {static_cast<std::uint32_t>(direction)});
    return;
  }
  std::weak_ptr<const void> life = Lifetime();
  auto gone = [&] { return life.expired() || !hwnd_; };
  // Automatic: one step within the range, wrapping around at either end.
  int lower = std::min(p_.spin_minimum, p_.spin_maximum),
      upper = std::max(p_.spin_minimum, p_.spin_maximum);
  auto v = static_cast<long long>(std::strtoll(WindowTextOf(hwnd_).c_str(), nullptr, 10));
  long long next = v + direction;
  if (next < lower || next > upper) next = direction < 0 ? upper : lower;
  char text[16];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(next));
  SetWindowTextW(hwnd_, Wide(text).c_str());  // the content-changed event
  if (gone()) return;
  SendMessageW(hwnd_, EM_SETSEL, 0, -1);
  SendMessageW(hwnd_, EM_SCROLLCARET, 0, 0);
  SetFocus(hwnd_);
}

bool EditBox::OnReflectedMessage(UINT msg, WPARAM wp, LPARAM /*lp*/, LRESULT* result) {
  switch (msg) {
    case WM_COMMAND:
      if (HIWORD(wp) == EN_CHANGE) {
        if (!setting_content_) RaiseEvent(WindowId(), UnitId(), kEditChanged);
      } else if (HIWORD(wp) == EN_KILLFOCUS) {
        // The lost-focus event follows when the control's WM_KILLFOCUS returns.
        NormaliseOnFocusLoss();
      } else {
        return false;
      }
      *result = 0;
      return true;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:  // read-only and disabled boxes ask with this one
    case WM_CTLCOLORBTN: {
      auto dc = reinterpret_cast<HDC>(wp);
      SetTextColor(dc, ResolveColour(p_.text_colour));
      SetBkColor(dc, ResolveColour(p_.background_colour));
      *result = reinterpret_cast<LRESULT>(brush_.get());
      return true;
    }
    default:
      return false;
  }
}

}  // namespace nx
