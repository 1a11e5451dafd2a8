#include "runtime/units/transparent_label.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/core/window_text.h"
#include "runtime/units/label_text.h"
#include "runtime/units/unit_block.h"
#include "runtime/units/unit_font.h"
#include "runtime/window/block_reader.h"
#include "runtime/window/colours.h"
#include "runtime/window/unit_interface.h"
#include "runtime/window/unit_object.h"

namespace nx {
namespace {

constexpr char kClassName[] = "NXTransparentLabel";
constexpr std::uint32_t kHighestVersion = 1;
constexpr UINT kRedrawBehind =
    RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ERASENOW | RDW_FRAME;

struct TransparentLabelState {
  std::string text = "透明标签";
  std::int32_t effect = 0;
  std::uint32_t text_colour = 0;
  std::int32_t horizontal_align = 0;
  std::int32_t vertical_align = 1;
  std::int32_t word_wrap = 0;
  std::vector<std::uint8_t> font;
};

bool ReadTransparentLabelBlock(std::span<const std::uint8_t> block, TransparentLabelState* out) {
  *out = TransparentLabelState{};
  BlockReader r(block, kHighestVersion);
  if (!r.Present()) return true;
  if (!r.Ok()) return false;
  TransparentLabelState s;
  // Stored order: vertical alignment before word wrap.
  s.effect = r.Int();
  s.text_colour = r.Dword();
  s.horizontal_align = r.Int();
  s.vertical_align = r.Int();
  s.word_wrap = r.Int();
  const auto font = r.Bytes();
  s.font.assign(font.begin(), font.end());
  s.text = r.Text();
  if (!r.Ok()) return false;
  *out = std::move(s);
  return true;
}

std::vector<std::uint8_t> WriteTransparentLabelBlock(const TransparentLabelState& s,
                                                     const std::vector<std::uint8_t>& font) {
  BlockWriter w(kHighestVersion);
  w.Int(s.effect);
  w.Dword(s.text_colour);
  w.Int(s.horizontal_align);
  w.Int(s.vertical_align);
  w.Int(s.word_wrap);
  w.Bytes(font);
  w.Text(s.text);
  return w.Take();
}

// The visible descendants of `parent`, depth first: a window's own children before the window
// itself, siblings from the top of the Z order down.
void CollectDescendants(HWND parent, std::vector<HWND>* out) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    CollectDescendants(child, out);
    out->push_back(child);
  }
}

class TransparentLabel final : public UnitObject {
 public:
  TransparentLabel(std::uint32_t window_id, std::uint32_t unit_id, TransparentLabelState state)
      : UnitObject(window_id, unit_id), state_(std::move(state)) {
    font_.Set(state_.font);
    state_.font.clear();  // the font keeps the bytes
  }

  TransparentLabelState& State() { return state_; }
  UnitFont& Font() { return font_; }
  std::vector<std::uint8_t> CurrentBlock() const {
    return WriteTransparentLabelBlock(state_, font_.Bytes());
  }

  // Has what lies behind the label repainted, from the bottom up, and then the label's text
  // drawn over it: the label erases nothing itself, so an old text would otherwise stay.
  void RefreshBehind() {
    if (!hwnd_) return;
    HWND host = hwnd_;
    while (HWND parent = GetParent(host)) {
      if (GetWindowLongPtrA(host, GWL_STYLE) & WS_POPUP) break;
      host = parent;
    }
    RECT label;
    GetClientRect(hwnd_, &label);
    MapWindowPoints(hwnd_, nullptr, reinterpret_cast<POINT*>(&label), 2);
    if (host != hwnd_) {
      RECT in_host = label;
      MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&in_host), 2);
      InvalidateRect(host, &in_host, TRUE);
      UpdateWindow(host);

      std::vector<HWND> windows;
      CollectDescendants(host, &windows);
      for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        HWND window = *it;
        if (!IsWindow(window)) continue;
        RECT screen, overlap;
        GetWindowRect(window, &screen);
        if (!IntersectRect(&overlap, &screen, &label)) continue;
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&overlap), 2);
        RedrawWindow(window, &overlap, nullptr, kRedrawBehind);
      }
    }
    if (IsWindow(hwnd_)) InvalidateRect(hwnd_, nullptr, FALSE);
  }

 protected:
  LRESULT UnitProc(UINT msg, WPARAM wp, LPARAM lp) override {
    switch (msg) {
      case WM_PAINT:
        OnPaint();
        return 0;
      case WM_ERASEBKGND:
        return 1;  // nothing is erased: what lies behind shows through
      case WM_MOVE:
      case WM_SIZE: {  // a new width or height moves aligned or wrapped text as well
        LRESULT result = Default(msg, wp, lp);
        RefreshBehind();
        return result;
      }
      default:
        return Default(msg, wp, lp);
    }
  }

 private:
  void OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    if (dc) {
      RECT r;
      GetClientRect(hwnd_, &r);
      LabelTextStyle style;
      style.effect = state_.effect;
      style.colour = ResolveColour(state_.text_colour);
      style.horizontal = state_.horizontal_align;
      style.word_wrap = state_.word_wrap;
      style.vertical = state_.vertical_align;
      DrawLabelText(dc, r, WindowTextOf(hwnd_), font_.Handle(), style);
    }
    EndPaint(hwnd_, &ps);
  }

  TransparentLabelState state_;
  UnitFont font_;
};

TransparentLabel* AsTransparentLabel(Wnd* unit) {
  return static_cast<TransparentLabel*>(unit);
}

Wnd* CreateTransparentLabel(const std::uint8_t* block, std::int32_t length, DWORD style,
                            HWND parent, UINT control_id, HMENU /*menu*/, int left, int top,
                            int width, int height, std::uint32_t window_id, std::uint32_t unit_id,
                            std::uint32_t /*flag1*/, std::uint32_t /*flag2*/) {
  TransparentLabelState state;
  if (!ReadTransparentLabelBlock(BlockSpan(block, length), &state)) return nullptr;
  if (!Wnd::RegisterWndClass(kClassName, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS,
                             LoadCursorA(nullptr, IDC_ARROW),
                             static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)))) {
    return nullptr;
  }
  const std::string text = state.text;
  auto* label = new TransparentLabel(window_id, unit_id, std::move(state));
  if (!label->Create(WS_EX_TRANSPARENT, kClassName, text.c_str(),
                     style | WS_CHILD | WS_CLIPSIBLINGS, left, top, width, height, parent,
                     reinterpret_cast<HMENU>(static_cast<UINT_PTR>(control_id)))) {
    delete label;
    return nullptr;
  }
  return label;
}

std::int32_t SetTransparentLabelProperty(Wnd* unit, std::int32_t index, const UnitValue& value) {
  TransparentLabel* label = AsTransparentLabel(unit);
  TransparentLabelState& s = label->State();
  const auto n = static_cast<std::int32_t>(value.number);
  switch (index) {
    case kTransText:
      s.text = value.text ? value.text : "";
      SetWindowTextA(label->Handle(), s.text.c_str());
      break;
    case kTransEffect:
      s.effect = std::clamp(n, 0, 3);
      break;
    case kTransFont:
      label->Font().Set(CopyBytes(value.data, value.length));
      break;
    case kTransTextColour:
      s.text_colour = static_cast<std::uint32_t>(value.number);
      break;
    case kTransHorizontalAlign:
      s.horizontal_align = std::clamp(n, 0, 2);
      break;
    case kTransWordWrap:
      s.word_wrap = n;
      break;
    case kTransVerticalAlign:
      s.vertical_align = std::clamp(n, 0, 2);
      break;
    default:
      return 0;
  }
  label->RefreshBehind();
  return 0;
}

std::int32_t GetTransparentLabelProperty(Wnd* unit, std::int32_t index, UnitValue* out) {
  TransparentLabel* label = AsTransparentLabel(unit);
  const TransparentLabelState& s = label->State();
  switch (index) {
    case kTransText:
      out->text = s.text.c_str();
      break;
    case kTransEffect:
      out->number = s.effect;
      break;
    case kTransFont: {
      const std::vector<std::uint8_t>& font = label->Font().Bytes();
      out->data = font.empty() ? nullptr : font.data();
      out->length = static_cast<std::int32_t>(font.size());
      break;
    }
    case kTransTextColour:
      out->number = s.text_colour;
      break;
    case kTransHorizontalAlign:
      out->number = s.horizontal_align;
      break;
    case kTransWordWrap:
      out->number = s.word_wrap;
      break;
    case kTransVerticalAlign:
      out->number = s.vertical_align;
      break;
    default:
      return 0;
  }
  return 1;
}

HGLOBAL GetTransparentLabelBlock(Wnd* unit) {
  return BlockToGlobal(AsTransparentLabel(unit)->CurrentBlock());
}

std::int32_t VisitTransparentLabelTexts(const std::uint8_t* block, std::int32_t length,
                                        TextVisitor visit, void* context) {
  TransparentLabelState s;
  if (!visit || !ReadTransparentLabelBlock(BlockSpan(block, length), &s)) return 0;
  visit(s.text, context);
  if (IsStoredFont(s.font)) visit(FontFaceName(s.font), context);
  return 1;
}

}  // namespace

extern const std::array<PropertyDescriptor, kTransparentLabelPropertyCount>
    kTransparentLabelProperties = UnitPropertyTable({
        kPropText,    // 8 text
        kPropChoice,  // 9 effect
        kPropFont,    // 10 font
        kPropColour,  // 11 text colour
        kPropChoice,  // 12 horizontal alignment
        kPropInt,     // 13 word wrap
        kPropChoice,  // 14 vertical alignment
    });

void* TransparentLabelInterface(std::int32_t code) {
  switch (code) {
    case kIfCreate:
      return reinterpret_cast<void*>(&CreateTransparentLabel);
    case kIfSetProperty:
      return reinterpret_cast<void*>(&SetTransparentLabelProperty);
    case kIfGetBlock:
      return reinterpret_cast<void*>(&GetTransparentLabelBlock);
    case kIfGetProperty:
      return reinterpret_cast<void*>(&GetTransparentLabelProperty);
    case kIfVisitTexts:
      return reinterpret_cast<void*>(&VisitTransparentLabelTexts);
    default:
      return nullptr;
  }
}

}  // namespace nx
