#include "runtime/units/hyperlink_box.h"

#include <windows.h>

#include <utility>

#include "runtime/core/handles.h"
#include "runtime/core/window_text.h"
#include "runtime/units/border_style.h"
#include "runtime/units/link_opener.h"
#include "runtime/units/property_clamps.h"
#include "runtime/units/unit_block.h"
#include "runtime/units/unit_font.h"
#include "runtime/window/block_reader.h"
#include "runtime/window/colours.h"
#include "runtime/window/unit_interface.h"
#include "runtime/window/unit_object.h"

namespace nx {
namespace {

HyperlinkBlock Defaults() {
  HyperlinkBlock b;
  b.hover_colour = GetSysColor(COLOR_HIGHLIGHT);
  return b;
}

}  // namespace

bool ReadHyperlinkBlock(std::span<const std::uint8_t> block, HyperlinkBlock* out) {
  *out = Defaults();
  BlockReader r(block, HyperlinkBlock::kHighestVersion);
  if (!r.Present()) return true;
  if (!r.Ok()) return false;
  HyperlinkBlock b = Defaults();
  b.link_kind = r.Int();
  b.normal_colour = r.Dword();
  b.visited_colour = r.Dword();
  b.hover_colour = r.Dword();
  b.background_colour = r.Dword();
  b.border_style = r.Int();
  std::span<const std::uint8_t> font = r.Bytes();
  b.font.assign(font.begin(), font.end());
  b.caption = r.Text();
  b.email = r.Text();
  b.web = r.Text();
  if (!r.Ok()) return false;
  *out = std::move(b);
  return true;
}

std::vector<std::uint8_t> WriteHyperlinkBlock(const HyperlinkBlock& b) {
  BlockWriter w(HyperlinkBlock::kHighestVersion);
  w.Int(b.link_kind);
  w.Dword(b.normal_colour);
  w.Dword(b.visited_colour);
  w.Dword(b.hover_colour);
  w.Dword(b.background_colour);
  w.Int(b.border_style);
  w.Bytes(b.font);
  w.Text(b.caption);
  w.Text(b.email);
  w.Text(b.web);
  return w.Take();
}

std::string HyperlinkTarget(std::int32_t link_kind, const std::string& email,
                            const std::string& web) {
  if (link_kind != 0) return web;
  return email.empty() ? std::string() : "mailto:" + email;
}

namespace {

enum Own : std::int32_t {  // property index - 8
  kCaption = kHyperlinkCaption - 8,
  kKind = kHyperlinkKind - 8,
  kEmail = kHyperlinkEmail - 8,
  kWeb = kHyperlinkWeb - 8,
  kNormal = kHyperlinkNormalColour - 8,
  kVisited = kHyperlinkVisitedColour - 8,
  kHover = kHyperlinkHoverColour - 8,
  kBack = kHyperlinkBackColour - 8,
  kBorder = kHyperlinkBorderStyle - 8,
  kFont = kHyperlinkFont - 8,
};

// DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX: one centred line, an "&"
// shown as it is.
constexpr UINT kTextFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX;
static_assert(kTextFormat == 0x925);

// The link pointer: the program's own cursor resource 1032 when it has one, else the system's
// pointing hand.
HCURSOR LinkCursor() {
  HCURSOR own = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1032));
  return own ? own : LoadCursorA(nullptr, IDC_HAND);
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

  std::int32_t Set(std::int32_t index, const UnitValue& v) {
    switch (index) {
      case kCaption:
        p_.caption = v.text ? v.text : "";
        SetWindowTextA(hwnd_, p_.caption.c_str());
        break;
      case kKind:
        p_.link_kind = ClampFlag(v.number);
        break;
      case kEmail:
      case kWeb:
        (index == kEmail ? p_.email : p_.web) = v.text ? v.text : "";
        // The address is only on show while there is no caption.
        if (!p_.caption.empty()) return 0;
        break;
      case kNormal:
        p_.normal_colour = static_cast<std::uint32_t>(v.number);
        break;
      case kVisited:
        p_.visited_colour = static_cast<std::uint32_t>(v.number);
        break;
      case kHover:
        p_.hover_colour = static_cast<std::uint32_t>(v.number);
        break;
      case kBack:
        p_.background_colour = static_cast<std::uint32_t>(v.number);
        break;
      case kBorder:
        p_.border_style = ClampChoice(v.number, 5);
        ApplyBorderStyle(hwnd_, p_.border_style);
        break;
      case kFont:
        p_.font = CopyBytes(v.data, v.length);
        font_.Set(p_.font);
        break;
      default:
        return 0;
    }
    InvalidateRect(hwnd_, nullptr, FALSE);
    return 0;
  }

  std::int32_t Get(std::int32_t index, UnitValue* out) const {
    switch (index) {
      case kCaption:
        out->text = p_.caption.c_str();
        return 1;
      case kKind:
        out->number = p_.link_kind;
        return 1;
      case kEmail:
        out->text = p_.email.c_str();
        return 1;
      case kWeb:
        out->text = p_.web.c_str();
        return 1;
      case kNormal:
        out->number = p_.normal_colour;
        return 1;
      case kVisited:
        out->number = p_.visited_colour;
        return 1;
      case kHover:
        out->number = p_.hover_colour;
        return 1;
      case kBack:
        out->number = p_.background_colour;
        return 1;
      case kBorder:
        out->number = p_.border_style;
        return 1;
      case kFont:
        out->data = p_.font.data();
        out->length = static_cast<std::int32_t>(p_.font.size());
        return 1;
      default:
        return 0;
    }
  }

  const HyperlinkBlock& Properties() const { return p_; }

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
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    if (!dc) return;
    // Only a clip box the DC reports can be filled: on failure (ERROR) the rectangle is not
    // written at all.
    RECT clip;
    const int clip_kind = GetClipBox(dc, &clip);
    if (clip_kind != NULLREGION && clip_kind != ERROR) {
      GdiObject<HBRUSH> brush(CreateSolidBrush(ResolveColour(p_.background_colour)));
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
      DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &client, kTextFormat);
      SetTextColor(dc, colour);
      SetBkMode(dc, mode);
    }
    EndPaint(hwnd_, &ps);
  }

  HyperlinkBlock p_;
  UnitFont font_;
  bool hover_ = false;    // the mouse is over the box (and the box holds it)
  bool visited_ = false;  // the last click opened the link
};

HyperlinkBox* AsHyperlink(Wnd* unit) {
  return static_cast<HyperlinkBox*>(unit);
}

Wnd* CreateHyperlink(const std::uint8_t* block, std::int32_t length, DWORD style, HWND parent,
                     UINT control_id, HMENU /*menu*/, int left, int top, int width, int height,
                     std::uint32_t window_id, std::uint32_t unit_id, std::uint32_t /*flag1*/,
                     std::uint32_t /*flag2*/) {
  HyperlinkBlock properties;
  if (!ReadHyperlinkBlock(BlockSpan(block, length), &properties)) return nullptr;
  auto* box = new HyperlinkBox(window_id, unit_id, std::move(properties));
  if (!box->Create(style, parent, control_id, left, top, width, height)) {
    delete box;
    return nullptr;
  }
  return box;
}

std::int32_t SetHyperlinkProperty(Wnd* unit, std::int32_t index, const UnitValue& value) {
  return AsHyperlink(unit)->Set(index, value);
}

std::int32_t GetHyperlinkProperty(Wnd* unit, std::int32_t index, UnitValue* out) {
  return AsHyperlink(unit)->Get(index, out);
}

HGLOBAL GetHyperlinkBlock(Wnd* unit) {
  return BlockToGlobal(WriteHyperlinkBlock(AsHyperlink(unit)->Properties()));
}

std::int32_t VisitHyperlinkTexts(const std::uint8_t* block, std::int32_t length, TextVisitor visit,
                                 void* context) {
  HyperlinkBlock b;
  if (!ReadHyperlinkBlock(BlockSpan(block, length), &b)) return 0;
  if (IsStoredFont(b.font)) visit(FontFaceName(b.font), context);
  visit(b.caption, context);
  visit(b.email, context);
  visit(b.web, context);
  return 1;
}

}  // namespace

extern const std::array<PropertyDescriptor, kHyperlinkPropertyCount> kHyperlinkProperties =
    UnitPropertyTable({
        kPropText,        // 8 caption
        kPropChoice,      // 9 link kind
        kPropText,        // 10 e-mail address
        kPropText,        // 11 web address
        kPropColour,      // 12 normal, visited and hover colours (1 of 3)
        kPropColour,      // 13 normal, visited and hover colours (2 of 3)
        kPropColour,      // 14 normal, visited and hover colours (3 of 3)
        kPropBackColour,  // 15 background
        kPropChoice,      // 16 border style
        kPropFont,        // 17 font
    });

void* HyperlinkInterface(std::int32_t code) {
  switch (code) {
    case kIfCreate:
      return reinterpret_cast<void*>(&CreateHyperlink);
    case kIfSetProperty:
      return reinterpret_cast<void*>(&SetHyperlinkProperty);
    case kIfGetBlock:
      return reinterpret_cast<void*>(&GetHyperlinkBlock);
    case kIfGetProperty:
      return reinterpret_cast<void*>(&GetHyperlinkProperty);
    case kIfVisitTexts:
      return reinterpret_cast<void*>(&VisitHyperlinkTexts);
    default:
      return nullptr;
  }
}

}  // namespace nx
