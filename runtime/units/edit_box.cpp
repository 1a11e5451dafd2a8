#include "runtime/units/edit_box.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include "runtime/core/handles.h"
#include "runtime/core/window_text.h"
#include "runtime/units/border_style.h"
#include "runtime/units/control_unit.h"
#include "runtime/units/edit_input.h"
#include "runtime/units/edit_spin.h"
#include "runtime/units/property_clamps.h"
#include "runtime/units/unit_block.h"
#include "runtime/units/unit_font.h"
#include "runtime/window/block_reader.h"
#include "runtime/window/colours.h"
#include "runtime/window/event_raise.h"
#include "runtime/window/unit_interface.h"
#include "runtime/window/window_object.h"

namespace nx {

bool ReadEditBoxBlock(std::span<const std::uint8_t> block, EditBoxBlock* out) {
  *out = EditBoxBlock{};
  BlockReader r(block, EditBoxBlock::kHighestVersion);
  if (!r.Present()) return true;
  if (!r.Ok()) return false;
  EditBoxBlock b;
  b.border_style = r.Int();
  b.text_colour = r.Dword();
  b.background_colour = r.Dword();
  b.hide_selection = r.Int();
  b.max_length = r.Int();
  b.multi_line = r.Int();
  b.scroll_bars = r.Int();
  b.alignment = r.Int();
  b.input_mode = r.Int();
  b.password_char = r.Word16();
  b.letter_case = r.Int();
  b.spin = r.Int();
  b.spin_minimum = r.Int();
  b.spin_maximum = r.Int();
  b.selection_start = r.Int();
  b.selection_length = r.Int();
  std::span<const std::uint8_t> font = r.Bytes();
  b.font.assign(font.begin(), font.end());
  b.content = r.Text();
  if (r.Version() >= 2) {
    b.data_source = r.Text();
    b.data_column = r.Text();
  }
  if (!r.Ok()) return false;
  *out = std::move(b);
  return true;
}

std::vector<std::uint8_t> WriteEditBoxBlock(const EditBoxBlock& b) {
  BlockWriter w(EditBoxBlock::kHighestVersion);
  w.Int(b.border_style);
  w.Dword(b.text_colour);
  w.Dword(b.background_colour);
  w.Int(b.hide_selection);
  w.Int(b.max_length);
  w.Int(b.multi_line);
  w.Int(b.scroll_bars);
  w.Int(b.alignment);
  w.Int(b.input_mode);
  w.Word16(b.password_char);
  w.Int(b.letter_case);
  w.Int(b.spin);
  w.Int(b.spin_minimum);
  w.Int(b.spin_maximum);
  w.Int(b.selection_start);
  w.Int(b.selection_length);
  w.Bytes(b.font);
  w.Text(b.content);
  w.Text(b.data_source);
  w.Text(b.data_column);
  return w.Take();
}

namespace {

enum Own : std::int32_t {  // property index - 8
  kContent = kEditContent - 8,
  kBorder = kEditBorderStyle - 8,
  kTextColour = kEditTextColour - 8,
  kBackColour = kEditBackColour - 8,
  kFont = kEditFont - 8,
  kHideSelection = kEditHideSelection - 8,
  kMaxLength = kEditMaxLength - 8,
  kMultiLine = kEditMultiLine - 8,
  kScrollBars = kEditScrollBars - 8,
  kAlignment = kEditAlignment - 8,
  kInputMode = kEditInputMode - 8,
  kPasswordChar = kEditPasswordChar - 8,
  kLetterCase = kEditLetterCase - 8,
  kSpin = kEditSpin - 8,
  kSpinMinimum = kEditSpinMinimum - 8,
  kSpinMaximum = kEditSpinMaximum - 8,
  kSelectionStart = kEditSelectionStart - 8,
  kSelectionLength = kEditSelectionLength - 8,
  kSelectedText = kEditSelectedText - 8,
  kDataSource = kEditDataSource - 8,
  kDataColumn = kEditDataColumn - 8,
};

constexpr DWORD kMultiLineStyle = ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
static_assert(kMultiLineStyle == 0x1044);
// SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOOWNERZORDER
constexpr UINT kFrameRefresh = 0x237;
// SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER
constexpr UINT kGrowOnly = 0x216;
constexpr UINT kSpinIdOffset = 4;

// The sunken edge of the spin goes with the edit box's border styles 0, 1 and 3.
bool SpinEdgeFor(std::int32_t border_style) {
  return border_style == 0 || border_style == 1 || border_style == 3;
}

// The first character of a text: one byte, or a double-byte character (lead byte high).
std::uint16_t FirstCharacter(const char* text) {
  if (!text || !text[0]) return 0;
  auto lead = static_cast<unsigned char>(text[0]);
  if (IsDBCSLeadByte(lead) && text[1]) {
    return static_cast<std::uint16_t>(lead << 8 | static_cast<unsigned char>(text[1]));
  }
  return lead;
}

std::string CharacterText(std::uint16_t c) {
  if (c == 0) return {};
  if (c > 0xFF) return {static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
  return std::string(1, static_cast<char>(c));
}

class EditBox final : public ControlUnit, private EditSpin::Listener {
 public:
  EditBox(std::uint32_t window_id, std::uint32_t unit_id, EditBoxBlock block)
      : ControlUnit(window_id, unit_id), p_(std::move(block)) {}

  bool Create(DWORD style, HWND parent, UINT id, int left, int top, int width, int height) {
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
    if (!CreateControl(0, "EDIT", p_.content.c_str(), style, left, top, width, height, parent,
                       id)) {
      return false;
    }

    ApplyFont();
    SendMessageA(hwnd_, EM_LIMITTEXT, static_cast<WPARAM>(std::max(0, p_.max_length)), 0);
    if (p_.input_mode == kEditPassword) SendPasswordChar(p_.password_char);
    if (SingleLine() && p_.spin != 0) CreateSpin(id);
    Select(p_.selection_start, p_.selection_length);
    ApplyBorderStyle(hwnd_, p_.border_style);
    return true;
  }

  std::int32_t Set(std::int32_t index, const UnitValue& v) {
    auto n = static_cast<std::int32_t>(v.number);
    switch (index) {
      case kContent:
        SetContent(v.text ? v.text : "");
        return 0;
      case kBorder:
        p_.border_style = ClampChoice(v.number, 5);
        ApplyBorderStyle(hwnd_, p_.border_style);
        if (spin_) spin_->SetClientEdge(SpinEdgeFor(p_.border_style));
        return 0;
      case kTextColour:
        p_.text_colour = static_cast<std::uint32_t>(v.number);
        InvalidateRect(hwnd_, nullptr, TRUE);
        return 0;
      case kBackColour:
        p_.background_colour = static_cast<std::uint32_t>(v.number);
        MakeBrush();
        RedrawWindow(hwnd_, nullptr, nullptr, RDW_FRAME | RDW_ERASE | RDW_INVALIDATE);
        return 0;
      case kFont:
        p_.font = CopyBytes(v.data, v.length);
        ApplyFont();
        return 0;
      case kMaxLength:
        p_.max_length = std::max(0, n);
        SendMessageA(hwnd_, EM_LIMITTEXT, static_cast<WPARAM>(p_.max_length), 0);
        return 0;
      // These shape the control itself: a change needs a new one.
      case kHideSelection:
        return Rebuilds(&p_.hide_selection, ClampFlag(v.number));
      case kMultiLine:
        return Rebuilds(&p_.multi_line, ClampFlag(v.number));
      case kScrollBars:
        return Rebuilds(&p_.scroll_bars, ClampChoice(v.number, 3));
      case kAlignment:
        return Rebuilds(&p_.alignment, ClampChoice(v.number, 2));
      case kLetterCase:
        return Rebuilds(&p_.letter_case, ClampChoice(v.number, 2));
      case kSpin:
        return Rebuilds(&p_.spin, ClampChoice(v.number, 2));
      case kInputMode:
        p_.input_mode = ClampChoice(v.number, kHighestEditInputMode);
        SendPasswordChar(p_.input_mode == kEditPassword ? p_.password_char : 0);
        SendMessageA(hwnd_, EM_SETREADONLY, p_.input_mode == kEditReadOnly, 0);
        InvalidateRect(hwnd_, nullptr, TRUE);
        return 0;
      case kPasswordChar:
        p_.password_char = FirstCharacter(v.text);
        if (p_.input_mode == kEditPassword) {
          SendPasswordChar(p_.password_char);
          InvalidateRect(hwnd_, nullptr, TRUE);
        }
        return 0;
      case kSpinMinimum:
      case kSpinMaximum:
        (index == kSpinMinimum ? p_.spin_minimum : p_.spin_maximum) = n;
        if (spin_) spin_->SetRange(p_.spin_minimum, p_.spin_maximum);
        return 0;
      case kSelectionStart: {
        Selection now = LiveSelection();
        if (n == -1) {
          Select(static_cast<int>(WindowTextOf(hwnd_).size()), 0);
        } else {
          Select(std::max(0, n), now.length);
        }
        return 0;
      }
      case kSelectionLength: {
        if (n == -1) {
          Select(0, static_cast<int>(WindowTextOf(hwnd_).size()));
        } else {
          Select(LiveSelection().start, std::max(0, n));
        }
        return 0;
      }
      case kSelectedText:
        SendMessageA(hwnd_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(v.text ? v.text : ""));
        return 0;
      // Bindings to data-source units: those units are not part of this runtime, so there is
      // no bound value to read; the names are kept.
      case kDataSource:
        p_.data_source = v.text ? v.text : "";
        return 0;
      case kDataColumn:
        p_.data_column = v.text ? v.text : "";
        return 0;
      default:
        return 0;
    }
  }

  std::int32_t Get(std::int32_t index, UnitValue* out) {
    switch (index) {
      case kContent:
        scratch_ = WindowTextOf(hwnd_);
        out->text = scratch_.c_str();
        return 1;
      case kBorder:
        out->number = p_.border_style;
        return 1;
      case kTextColour:
        out->number = p_.text_colour;
        return 1;
      case kBackColour:
        out->number = p_.background_colour;
        return 1;
      case kFont:
        out->data = p_.font.data();
        out->length = static_cast<std::int32_t>(p_.font.size());
        return 1;
      case kHideSelection:
        out->number = p_.hide_selection;
        return 1;
      case kMaxLength:
        out->number = p_.max_length;
        return 1;
      case kMultiLine:
        out->number = p_.multi_line;
        return 1;
      case kScrollBars:
        out->number = p_.scroll_bars;
        return 1;
      case kAlignment:
        out->number = p_.alignment;
        return 1;
      case kInputMode:
        out->number = p_.input_mode;
        return 1;
      case kPasswordChar:
        scratch_ = CharacterText(p_.password_char);
        out->text = scratch_.c_str();
        return 1;
      case kLetterCase:
        out->number = p_.letter_case;
        return 1;
      case kSpin:
        out->number = p_.spin;
        return 1;
      case kSpinMinimum:
        out->number = p_.spin_minimum;
        return 1;
      case kSpinMaximum:
        out->number = p_.spin_maximum;
        return 1;
      case kSelectionStart:
        out->number = LiveSelection().start;
        return 1;
      case kSelectionLength:
        out->number = LiveSelection().length;
        return 1;
      case kSelectedText: {
        Selection s = LiveSelection();
        std::string text = WindowTextOf(hwnd_);
        std::size_t start = std::min(text.size(), static_cast<std::size_t>(std::max(0, s.start)));
        scratch_ = text.substr(start, static_cast<std::size_t>(std::max(0, s.length)));
        out->text = scratch_.c_str();
        return 1;
      }
      case kDataSource:
        out->text = p_.data_source.c_str();
        return 1;
      case kDataColumn:
        out->text = p_.data_column.c_str();
        return 1;
      default:
        return 0;
    }
  }

  // The content and the selection as they stand now, so a rebuilt box keeps them.
  std::vector<std::uint8_t> CurrentBlock() {
    EditBoxBlock b = p_;
    b.content = WindowTextOf(hwnd_);
    Selection s = LiveSelection();
    b.selection_start = s.start;
    b.selection_length = s.length;
    return WriteEditBoxBlock(b);
  }

  // A multi-line box keeps Enter for its new lines, as its ES_WANTRETURN style asks.
  bool ClaimsKey(std::uint32_t key) const {
    return p_.multi_line != 0 && (key & 0xFFFF) == VK_RETURN && !(key & (kKeyCtrl | kKeyAlt));
  }

 protected:
  LRESULT ControlProc(UINT msg, WPARAM wp, LPARAM lp) override {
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

 private:
  struct Selection {
    int start;   // bytes
    int length;  // bytes
  };

  bool SingleLine() const { return p_.multi_line == 0; }

  static std::int32_t Rebuilds(std::int32_t* stored, std::int32_t value) {
    if (*stored == value) return 0;
    *stored = value;
    return 1;
  }

  void MakeBrush() {
    brush_ = GdiObject<HBRUSH>(CreateSolidBrush(ResolveColour(p_.background_colour)));
  }

  // The content from a procedure: the control's own change notice is held back and one is
  // sent instead, so event 0 fires exactly once whatever the control does on WM_SETTEXT.
  void SetContent(const std::string& text) {
    setting_content_ = true;
    SetWindowTextA(hwnd_, text.c_str());
    setting_content_ = false;
    SendMessageA(GetParent(hwnd_), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd_), EN_CHANGE),
                 reinterpret_cast<LPARAM>(hwnd_));
  }

  void SendPasswordChar(std::uint16_t c) {
    if (c > 0xFF) {
      // A double-byte character goes over as the one UTF-16 unit it stands for.
      char bytes[2] = {static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
      wchar_t wide = 0;
      if (MultiByteToWideChar(CP_ACP, 0, bytes, 2, &wide, 1) == 1) {
        SendMessageW(hwnd_, EM_SETPASSWORDCHAR, wide, 0);
        return;
      }
    }
    SendMessageA(hwnd_, EM_SETPASSWORDCHAR, c & 0xFF, 0);
  }

  // A character the input mode does not take is dropped without a sound. A double-byte
  // character arrives here as two WM_CHARs, lead byte first; the pair goes into the control as
  // one text, because handing its bytes one at a time to the control's own ANSI procedure loses
  // the character where that procedure does not join them again (Wine's controls).
  LRESULT OnChar(WPARAM wp, LPARAM lp) {
    auto c = static_cast<unsigned char>(wp);
    if (lead_byte_) {
      char pair[3] = {static_cast<char>(lead_byte_), static_cast<char>(c), 0};
      lead_byte_ = 0;
      if (GetWindowLongPtrA(hwnd_, GWL_STYLE) & ES_READONLY) return 0;
      PassOn(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(pair));
      return 0;
    }
    if (!EditAcceptsCharacter(p_.input_mode, c)) return 0;
    if (IsDBCSLeadByte(c)) {
      lead_byte_ = c;
      return 0;
    }
    return PassOn(WM_CHAR, wp, lp);
  }

  // --- font and the centred single line -------------------------------------------------------

  int TextHeight(const char* text, int length) const {
    WindowDc dc(hwnd_);
    if (!dc) return 0;
    ScopedSelect font(dc.get(), font_.Handle());
    SIZE size = {};
    GetTextExtentPoint32A(dc.get(), text, length, &size);
    return size.cy;
  }

  void ApplyFont() {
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
    SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Handle()), TRUE);
    if (SingleLine()) SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0, kFrameRefresh);
  }

  // The client area shrinks to one line of text, centred between the top and bottom edges; the
  // rest becomes padding painted in the background colour. A box too low for that keeps its
  // client area.
  void CentreClientArea(RECT* client) const {
    int cy = TextHeight("W", 1);
    int height = client->bottom - client->top;
    if (cy <= 0 || height <= cy) return;
    client->top += (height - cy) / 2;
    client->bottom = client->top + cy;
  }

  void FillPadding() {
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

  bool InClientArea(LPARAM lp) const {
    POINT at = {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
    RECT client;
    GetClientRect(hwnd_, &client);
    MapWindowPoints(hwnd_, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return PtInRect(&client, at) != FALSE;
  }

  void FillClient(HDC dc) {
    RECT client;
    GetClientRect(hwnd_, &client);
    FillRect(dc, &client, brush_.get());
  }

  // --- selection in bytes -------------------------------------------------------------------

  // Edit controls count positions in the characters they keep: bytes when the text is kept in
  // the ANSI code page, UTF-16 units when it is kept as Unicode. The properties count bytes of
  // the content, as every text of the program does.
  bool CountsWideUnits() const {
    std::wstring wide = WideWindowTextOf(hwnd_);
    if (wide.size() == WindowTextOf(hwnd_).size()) return false;  // both counts agree
    auto lines = static_cast<int>(SendMessageA(hwnd_, EM_GETLINECOUNT, 0, 0));
    auto last = static_cast<int>(
        SendMessageA(hwnd_, EM_LINEINDEX, static_cast<WPARAM>(std::max(0, lines - 1)), 0));
    auto total =
        last + static_cast<int>(SendMessageA(hwnd_, EM_LINELENGTH, static_cast<WPARAM>(last), 0));
    return total == static_cast<int>(wide.size());
  }

  int UnitsToBytes(int units) const {
    if (!CountsWideUnits()) return units;
    std::wstring wide = WideWindowTextOf(hwnd_);
    units = std::clamp(units, 0, static_cast<int>(wide.size()));
    return WideCharToMultiByte(CP_ACP, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
  }

  int BytesToUnits(int bytes) const {
    if (!CountsWideUnits()) return bytes;
    std::string text = WindowTextOf(hwnd_);
    bytes = std::clamp(bytes, 0, static_cast<int>(text.size()));
    return MultiByteToWideChar(CP_ACP, 0, text.data(), bytes, nullptr, 0);
  }

  Selection LiveSelection() const {
    DWORD start = 0, end = 0;
    SendMessageA(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    int from = UnitsToBytes(static_cast<int>(start)), to = UnitsToBytes(static_cast<int>(end));
    return {from, to - from};
  }

  void Select(int start, int length) {
    p_.selection_start = std::max(0, start);
    p_.selection_length = std::max(0, length);
    int from = BytesToUnits(p_.selection_start);
    int to = BytesToUnits(p_.selection_start + p_.selection_length);
    SendMessageA(hwnd_, EM_SETSEL, static_cast<WPARAM>(from), static_cast<LPARAM>(to));
    SendMessageA(hwnd_, EM_SCROLLCARET, 0, 0);
  }

  // --- focus leaving, spin --------------------------------------------------------------------

  void NormaliseOnFocusLoss() {
    std::string text = WindowTextOf(hwnd_);
    std::string normal = NormaliseEditText(p_.input_mode, text);
    if (normal == text) return;
    DWORD start = 0;
    SendMessageA(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    SetContent(normal);
    SendMessageA(hwnd_, EM_SETSEL, start, start);
  }

  void CreateSpin(UINT id) {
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
  void OnSpin(int direction) override {
    if (!IsWindowEnabled(hwnd_) || !IsWindowVisible(hwnd_)) return;
    if (p_.spin == 2) {
      RaiseEvent(WindowId(), UnitId(), 1, {static_cast<std::uint32_t>(direction)});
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
    SetWindowTextA(hwnd_, text);  // the content-changed event
    if (gone()) return;
    SendMessageA(hwnd_, EM_SETSEL, 0, -1);
    SendMessageA(hwnd_, EM_SCROLLCARET, 0, 0);
    SetFocus(hwnd_);
  }

  bool OnReflectedMessage(UINT msg, WPARAM wp, LPARAM /*lp*/, LRESULT* result) override {
    switch (msg) {
      case WM_COMMAND:
        if (HIWORD(wp) == EN_CHANGE) {
          if (!setting_content_) RaiseEvent(WindowId(), UnitId(), 0);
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

  EditBoxBlock p_;
  UnitFont font_;
  GdiObject<HBRUSH> brush_;
  std::unique_ptr<EditSpin> spin_;
  bool setting_content_ = false;
  unsigned char lead_byte_ = 0;  // the first byte of a double-byte character being typed
  std::string scratch_;          // texts handed out by Get live until the next call
};

EditBox* AsEditBox(Wnd* unit) {
  return static_cast<EditBox*>(unit);
}

using EditBoxEntryPoints = ControlEntryPoints<EditBox, EditBoxBlock, &ReadEditBoxBlock>;

std::int32_t EditBoxClaimsKey(Wnd* unit, std::uint32_t key) {
  return AsEditBox(unit)->ClaimsKey(key) ? 1 : 0;
}

std::int32_t VisitEditBoxTexts(const std::uint8_t* block, std::int32_t length, TextVisitor visit,
                               void* context) {
  EditBoxBlock b;
  if (!ReadEditBoxBlock(BlockSpan(block, length), &b)) return 0;
  if (IsStoredFont(b.font)) visit(FontFaceName(b.font), context);
  visit(b.content, context);
  visit(b.data_source, context);
  visit(b.data_column, context);
  return 1;
}

}  // namespace

extern const std::array<PropertyDescriptor, kEditBoxPropertyCount> kEditBoxProperties =
    UnitPropertyTable({
        kPropText,        // 8 content
        kPropChoice,      // 9 border style
        kPropColour,      // 10 text colour
        kPropBackColour,  // 11 background colour
        kPropFont,        // 12 font
        kPropInt,         // 13 hide selection
        kPropInt,         // 14 maximum length
        kPropInt,         // 15 multi-line
        kPropChoice,      // 16 scroll bars
        kPropChoice,      // 17 alignment
        kPropChoice,      // 18 input mode
        kPropText,        // 19 password character
        kPropChoice,      // 20 letter case
        kPropChoice,      // 21 spin
        kPropInt,         // 22 its range (1 of 2)
        kPropInt,         // 23 its range (2 of 2)
        kPropInt,         // 24 the selection (1 of 2)
        kPropInt,         // 25 the selection (2 of 2)
        kPropText,        // 26 selected text
        kPropText,        // 27 data (1 of 2)
        kPropText,        // 28 data (2 of 2)
    });

void* EditBoxInterface(std::int32_t code) {
  switch (code) {
    case kIfCreate:
      return reinterpret_cast<void*>(&EditBoxEntryPoints::Create);
    case kIfSetProperty:
      return reinterpret_cast<void*>(&EditBoxEntryPoints::SetProperty);
    case kIfGetBlock:
      return reinterpret_cast<void*>(&EditBoxEntryPoints::GetBlock);
    case kIfGetProperty:
      return reinterpret_cast<void*>(&EditBoxEntryPoints::GetProperty);
    case kIfKeyClaim:
      return reinterpret_cast<void*>(&EditBoxClaimsKey);
    case kIfVisitTexts:
      return reinterpret_cast<void*>(&VisitEditBoxTexts);
    default:
      return nullptr;
  }
}

}  // namespace nx
