#include "runtime/units/transparent_label.h"

#include <windows.h>

#include <utility>
#include <vector>

#include "runtime/core/handles.h"
#include "runtime/core/wide_text.h"
#include "runtime/core/window_text.h"
#include "runtime/units/label_text.h"
#include "runtime/units/unit_font.h"
#include "runtime/window/block_reader.h"
#include "runtime/window/colours.h"
#include "runtime/window/unit_entry_points.h"
#include "runtime/window/unit_object.h"

namespace nx {
namespace {

constexpr char kClassName[] = "NXTransparentLabel";
constexpr UINT kRedrawBehind =
    RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ERASENOW | RDW_FRAME;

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
  // Request 9 visits the caption before the font's face name.
  static constexpr std::int32_t kTextVisitedFirst = OwnIndex(kTransText);

  TransparentLabel(std::uint32_t window_id, std::uint32_t unit_id, TransparentLabelBlock block)
      : UnitObject(window_id, unit_id), p_(std::move(block)) {
    font_.Set(p_.font);
  }

  bool Create(DWORD style, HWND parent, UINT id, int left, int top, int width, int height) {
    if (!RegisterWndClass(kClassName, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, SystemCursor(IDC_ARROW),
                          static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)))) {
      return false;
    }
    return Wnd::Create(WS_EX_TRANSPARENT, kClassName, p_.text.c_str(),
                       style | WS_CHILD | WS_CLIPSIBLINGS, left, top, width, height, parent,
                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id))) != nullptr;
  }

  TransparentLabelBlock& Properties() { return p_; }

  // The side effects of a property just stored; what lies behind is then repainted.
  std::int32_t AfterSet(std::int32_t property, bool /*changed*/) {
    switch (property - kCommonPropertyCount) {
      case kTransText:
        SetWindowTextW(hwnd_, Wide(p_.text).c_str());
        break;
      case kTransFont:
        font_.Set(p_.font);
        break;
      default:
        break;
    }
    RefreshBehind();
    return 0;
  }

  // Has what lies behind the label repainted, from the bottom up, and then the label's text
  // drawn over it: the label erases nothing itself, so an old text would otherwise stay.
  void RefreshBehind() {
    if (!hwnd_) return;
    HWND host = hwnd_;
    while (HWND parent = GetParent(host)) {
      if (GetWindowLongPtrW(host, GWL_STYLE) & WS_POPUP) break;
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
    PaintDc dc(hwnd_);
    if (!dc) return;
    RECT r;
    GetClientRect(hwnd_, &r);
    DrawLabelText(dc.get(), r, WindowTextOf(hwnd_), font_.Handle(),
                  LabelTextStyleOf(p_, ResolveColour(p_.text_colour)));
  }

  TransparentLabelBlock p_;
  UnitFont font_;
};

}  // namespace

void* TransparentLabelInterface(std::int32_t code) {
  return UnitInterface<TransparentLabel, kTransparentLabelFields>(code);
}

}  // namespace nx
