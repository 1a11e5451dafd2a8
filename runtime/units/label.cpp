#include "runtime/units/label.h"

#include <windows.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "runtime/core/handles.h"
#include "runtime/core/wide_text.h"
#include "runtime/core/window_text.h"
#include "runtime/picture/draw.h"
#include "runtime/picture/picture.h"
#include "runtime/units/border_style.h"
#include "runtime/units/gradient_fill.h"
#include "runtime/units/label_text.h"
#include "runtime/units/unit_font.h"
#include "runtime/units/unit_messages.h"
#include "runtime/window/block_reader.h"
#include "runtime/window/colours.h"
#include "runtime/window/event_raise.h"
#include "runtime/window/unit_entry_points.h"
#include "runtime/window/unit_object.h"

namespace nx {
namespace {

constexpr char kClassName[] = "_EL_Label";
static_assert(kLabelGradientModes == kGradientModeCount);

// The colours of a list that are set: 0xFF000000 marks an empty slot.
std::vector<COLORREF> SetColours(std::initializer_list<std::uint32_t> list) {
  std::vector<COLORREF> colours;
  for (std::uint32_t c : list) {
    if (c != kDefaultColour) colours.push_back(static_cast<COLORREF>(c));
  }
  return colours;
}

class Label final : public UnitObject {
 public:
  // Request 9 visits the caption before the font's face name and the binding texts.
  static constexpr std::int32_t kTextVisitedFirst = OwnIndex(kLabelText);

  Label(std::uint32_t window_id, std::uint32_t unit_id, LabelBlock block)
      : UnitObject(window_id, unit_id), p_(std::move(block)) {
    font_.Set(p_.font);
  }
  ~Label() override { DropPicture(); }

  bool Create(DWORD style, HWND parent, UINT id, int left, int top, int width, int height) {
    if (!RegisterWndClass(kClassName, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, SystemCursor(IDC_ARROW),
                          static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)))) {
      return false;
    }
    if (!Wnd::Create(0, kClassName, p_.text.c_str(), style | WS_CHILD | WS_CLIPSIBLINGS, left, top,
                     width, height, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)))) {
      return false;
    }
    ApplyBorderStyle(hwnd_, p_.border_style);
    return true;
  }

  LabelBlock& Properties() { return p_; }

  // The side effects of a property just stored; the label is then painted again.
  std::int32_t AfterSet(std::int32_t property, bool /*changed*/) {
    switch (property - kCommonPropertyCount) {
      case kLabelText:
        SetWindowTextW(hwnd_, Wide(p_.text).c_str());
        break;
      case kLabelBorderStyle:
        ApplyBorderStyle(hwnd_, p_.border_style);  // the gradient frame has no window border
        break;
      case kLabelFont:
        font_.Set(p_.font);
        break;
      case kLabelPicture:
        DropPicture();  // decoded again at the next paint
        break;
      case kLabelDataSource:
      case kLabelDataColumn:
        RefreshBinding();
        break;
      default:
        break;
    }
    InvalidateRect(hwnd_, nullptr, FALSE);
    return 0;
  }

 private:
  void DropPicture() { picture_.Reset(); }

  // The label's text comes from a column of a data-source unit. This runtime has no
  // data-source units, so no unit ever answers and the text stays as it is.
  void RefreshBinding() {}

 protected:
  LRESULT UnitProc(UINT msg, WPARAM wp, LPARAM lp) override {
    switch (msg) {
      case WM_PAINT:
        OnPaint();
        return 0;
      case kMsgDataSourceAnnounce: {
        const char* name = reinterpret_cast<const char*>(wp);
        if (name && !p_.data_source.empty() && p_.data_source == name) RefreshBinding();
        return 0;
      }
      case kMsgBoundDataSource:
        return 0;  // bound to no data-source unit
      case kMsgRaiseLabelEvent: {
        EventOutcome outcome =
            RaiseEvent(WindowId(), UnitId(), kLabelEvent,
                       {static_cast<std::uint32_t>(wp), static_cast<std::uint32_t>(lp)});
        // The procedure's result is a 32-bit integer: a negative one stays negative in the
        // pointer-sized message result.
        return outcome.has_value ? static_cast<LRESULT>(static_cast<std::int32_t>(outcome.value))
                                 : 0;
      }
      default:
        return Default(msg, wp, lp);
    }
  }

 private:
  void OnPaint() {
    PaintDc dc(hwnd_);
    if (dc) Paint(dc.get());
  }

  void Paint(HDC dc) {
    RECT clip;
    const int clip_kind = GetClipBox(dc, &clip);
    if (clip_kind == NULLREGION || clip_kind == ERROR || IsRectEmpty(&clip)) return;
    RECT r;
    GetClientRect(hwnd_, &r);

    // The gradient frame takes its band off the area everything else uses.
    if (p_.border_style == kLabelGradientFrameStyle && p_.frame_width > 0) {
      const std::vector<COLORREF> colours =
          SetColours({p_.frame_colour_1, p_.frame_colour_2, p_.frame_colour_3});
      if (colours.size() >= 2 && PaintGradientFrame(dc, r, p_.frame_width, colours)) {
        InflateRect(&r, -p_.frame_width, -p_.frame_width);
        if (r.right < r.left) r.right = r.left;
        if (r.bottom < r.top) r.bottom = r.top;
      }
    }

    // What is still to be filled; drawing stays inside it.
    RECT area;
    if (!IntersectRect(&area, &clip, &r)) SetRectEmpty(&area);
    RegionHandle remaining(CreateRectRgnIndirect(&area));
    if (!remaining) return;
    const int saved = SaveDC(dc);
    ExtSelectClipRgn(dc, remaining.get(), RGN_AND);

    const COLORREF background = ResolveColour(p_.background_colour);
    if (!p_.picture.empty() && !picture_) {
      picture_.Reset(DecodePicture(p_.picture.data(), static_cast<std::int32_t>(p_.picture.size())));
      if (!picture_) p_.picture.clear();  // undecodable data is dropped
    }
    if (picture_) {
      DrawPictureInRect(p_.picture_layout, dc, picture_.get(), &r, &clip, remaining.get(), background);
    } else if (p_.gradient_mode >= 1 && p_.gradient_mode <= kGradientModeCount) {
      const std::vector<COLORREF> colours =
          SetColours({p_.gradient_colour_1, p_.gradient_colour_2, p_.gradient_colour_3});
      if (colours.size() >= 2 && FillGradient(dc, r, p_.gradient_mode, colours)) {
        SetRectRgn(remaining.get(), 0, 0, 0, 0);
      }
    }
    BrushHandle brush(CreateSolidBrush(background));
    if (brush) FillRgn(dc, remaining.get(), brush.get());

    DrawLabelText(dc, r, WindowTextOf(hwnd_), font_.Handle(),
                  LabelTextStyleOf(p_, ResolveColour(p_.text_colour)));
    if (saved != 0) RestoreDC(dc, saved);
  }

  LabelBlock p_;
  UnitFont font_;
  PictureOwner picture_;  // decoded from p_.picture at the first paint
};

}  // namespace

void* LabelInterface(std::int32_t code) {
  return UnitInterface<Label, kLabelFields>(code);
}

}  // namespace nx
