#include "runtime/units/hyperlink_box.h"

#include <windows.h>

#include <utility>

#include "runtime/core/handles.h"
#include "runtime/core/wide_text.h"
#include "runtime/core/window_text.h"
#include "runtime/units/border_style.h"
#include "runtime/units/link_opener.h"
#include "runtime/units/unit_font.h"
#include "runtime/window/colours.h"
#include "runtime/window/unit_entry_points.h"
#include "runtime/window/unit_object.h"

namespace nx {

HyperlinkBlock::HyperlinkBlock() {
  SetFieldDefaults(kHyperlinkFields, this);
  hover_colour = GetSysColor(COLOR_HIGHLIGHT);
}

bool ReadHyperlinkBlock(std::span<const std::uint8_t> block, HyperlinkBlock* out) {
  return ReadFields(kHyperlinkFields, block, out);
}

std::vector<std::uint8_t> WriteHyperlinkBlock(const HyperlinkBlock& block) {
  return WriteFields(kHyperlinkFields, block);
}

std::string HyperlinkTarget(std::int32_t link_kind, const std::string& email,
                            const std::string& web) {
  if (link_kind != 0) return web;
  return email.empty() ? std::string() : "mailto:" + email;
}

namespace {

// DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX: one centred line, an "&"
// shown as it is.
constexpr UINT kTextFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX;
static_assert(kTextFormat == 0x925);

// The link pointer: the program's own cursor resource 1032 when it has one, else the system's
// pointing hand.
HCURSOR LinkCursor() {
  HCURSOR own = LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1032));
  return own ? own : SystemCursor(IDC_HAND);
}

class HyperlinkBox final : public UnitObject {
 public:
  HyperlinkBox(std::uint32_t window_id, std::uint32_t unit_id, HyperlinkBlock block)
      : UnitObject(window_id, unit_id), p_(std::move(block)) {}

  bool Create(DWORD style, HWND parent, UINT id, int left, int top, int width, int height) {
    if (!Wnd::RegisterWndClass(kHyperlinkClass, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, LinkCursor(),
                               static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)))) {
      return false;
    }
    font_.Set(p_.font);
    if (!Wnd::Create(0, kHyperlinkClass, p_.caption.c_str(), style | WS_CHILD | WS_CLIPSIBLINGS,
                     left, top, width, height, parent,
                     reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)))) {
      return false;
    }
    ApplyBorderStyle(hwnd_, p_.border_style);
    return true;
  }

  HyperlinkBlock& Properties() { return p_; }

  // The side effects of a property just stored: the box is drawn again.
  std::int32_t AfterSet(std::int32_t property, bool /*changed*/) {
    switch (property) {
      case kHyperlinkCaption:
        SetWindowTextW(hwnd_, Wide(p_.caption).c_str());
        break;
      case kHyperlinkEmail:
      case kHyperlinkWeb:
        // The address is only on show while there is no caption.
        if (!p_.caption.empty()) return 0;
        break;
      case kHyperlinkBorderStyle:
        ApplyBorderStyle(hwnd_, p_.border_style);
        break;
      case kHyperlinkFont:
        font_.Set(p_.font);
        break;
      default:
        break;
    }
    InvalidateRect(hwnd_, nullptr, FALSE);
    return 0;
  }

 protected:
  LRESULT UnitProc(UINT msg, WPARAM wp, LPARAM lp) override {
    switch (msg) {
      case WM_LBUTTONDOWN:
        Open();
        return 0;
      case WM_MOUSEMOVE:
        TrackHover(lp);
        return 0;
      case WM_PAINT:
        Paint();
        return 0;
      default:
        return Default(msg, wp, lp);
    }
  }

 private:
  void Open() {
    visited_ = OpenLinkTarget(HyperlinkTarget(p_.link_kind, p_.email, p_.web));
    if (visited_) InvalidateRect(hwnd_, nullptr, FALSE);
  }

  // The box holds the mouse while it is over it, so it hears the move that leaves it.
  void TrackHover(LPARAM lp) {
    if (!hover_) {
      hover_ = true;
      InvalidateRect(hwnd_, nullptr, FALSE);
      SetCapture(hwnd_);
      return;
    }
    POINT at = {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
    RECT client;
    GetClientRect(hwnd_, &client);
    if (!PtInRect(&client, at)) {
      hover_ = false;
      ReleaseCapture();
      InvalidateRect(hwnd_, nullptr, FALSE);
    } else if (GetCapture() != hwnd_) {
      SetCapture(hwnd_);
    }
  }

  std::string ShownText() const {
    std::string text = WindowTextOf(hwnd_);
    if (!text.empty()) return text;
    return p_.link_kind != 0 ? p_.web : p_.email;
  }

  COLORREF TextColour() const {
    if (hover_) return ResolveColour(p_.hover_colour);
    return ResolveColour(visited_ ? p_.visited_colour : p_.normal_colour);
  }

  void Paint() {
    PaintDc paint(hwnd_);  // EndPaint also when BeginPaint gave no DC
    if (!paint) return;
    HDC dc = paint.get();
    // Only a clip box the DC reports can be filled: on failure (ERROR) the rectangle is not
    // written at all.
    RECT clip;
    const int clip_kind = GetClipBox(dc, &clip);
    if (clip_kind != NULLREGION && clip_kind != ERROR) {
      BrushHandle brush(CreateSolidBrush(ResolveColour(p_.background_colour)));
      ScopedSelect selected(dc, brush.get());
      PatBlt(dc, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top, PATCOPY);
    }
    std::string text = ShownText();
    if (!text.empty()) {
      RECT client;
      GetClientRect(hwnd_, &client);
      int mode = SetBkMode(dc, TRANSPARENT);
      COLORREF colour = SetTextColor(dc, TextColour());
      ScopedSelect font(dc, font_.Handle());
      const std::wstring wide = Wide(text);
      DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &client, kTextFormat);
      SetTextColor(dc, colour);
      SetBkMode(dc, mode);
    }
  }

  HyperlinkBlock p_;
  UnitFont font_;
  bool hover_ = false;    // the mouse is over the box (and the box holds it)
  bool visited_ = false;  // the last click opened the link
};

}  // namespace

void* HyperlinkInterface(std::int32_t code) {
  return UnitInterface<HyperlinkBox, kHyperlinkFields>(code);
}

}  // namespace nx
