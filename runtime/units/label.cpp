#include "runtime/units/label.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "runtime/core/handles.h"
#include "runtime/core/window_text.h"
#include "runtime/picture/draw.h"
#include "runtime/picture/picture.h"
#include "runtime/units/border_style.h"
#include "runtime/units/gradient_fill.h"
#include "runtime/units/label_text.h"
#include "runtime/units/unit_block.h"
#include "runtime/units/unit_font.h"
#include "runtime/units/unit_messages.h"
#include "runtime/window/block_reader.h"
#include "runtime/window/colours.h"
#include "runtime/window/event_raise.h"
#include "runtime/window/unit_interface.h"
#include "runtime/window/unit_object.h"

namespace nx {
namespace {

constexpr char kClassName[] = "_EL_Label";
constexpr std::uint32_t kHighestVersion = 2;
constexpr int kGradientFrameStyle = 6;
constexpr int kMinimumFrameWidth = 5;

// Everything the per-type block holds, with the template defaults.
struct LabelState {
  std::string text = "标签";
  std::int32_t effect = 0;
  std::int32_t frame_width = 8;
  std::int32_t border_style = 0;
  std::array<std::uint32_t, 3> frame_colours = {0x808080, 0xFFFFFF, 0x808080};
  std::uint32_t text_colour = 0;
  std::uint32_t background_colour = kDefaultColour;
  std::int32_t picture_layout = 1;
  std::int32_t gradient_mode = 0;
  std::array<std::uint32_t, 3> gradient_colours = {0x808080, 0xFFFFFF, 0x808080};
  std::int32_t horizontal_align = 0;
  std::int32_t vertical_align = 1;
  std::int32_t word_wrap = 0;
  std::vector<std::uint8_t> font;
  std::vector<std::uint8_t> picture;
  std::string data_source;
  std::string data_column;
};

// Values are kept as stored, without clamping. An absent block gives the defaults; a refused
// (too new) or malformed one fails.
bool ReadLabelBlock(std::span<const std::uint8_t> block, LabelState* out) {
  *out = LabelState{};
  BlockReader r(block, kHighestVersion);
  if (!r.Present()) return true;
  if (!r.Ok()) return false;
  LabelState s;
  // Stored order: frame width before border style, vertical alignment before word wrap.
  s.effect = r.Int();
  s.frame_width = r.Int();
  s.border_style = r.Int();
  for (auto& c : s.frame_colours) c = r.Dword();
  s.text_colour = r.Dword();
  s.background_colour = r.Dword();
  s.picture_layout = r.Int();
  s.gradient_mode = r.Int();
  for (auto& c : s.gradient_colours) c = r.Dword();
  s.horizontal_align = r.Int();
  s.vertical_align = r.Int();
  s.word_wrap = r.Int();
  const auto font = r.Bytes();
  s.font.assign(font.begin(), font.end());
  const auto picture = r.Bytes();
  s.picture.assign(picture.begin(), picture.end());
  s.text = r.Text();
  if (r.Version() >= 2) {
    s.data_source = r.Text();
    s.data_column = r.Text();
  }
  if (!r.Ok()) return false;
  *out = std::move(s);
  return true;
}

std::vector<std::uint8_t> WriteLabelBlock(const LabelState& s) {
  BlockWriter w(kHighestVersion);
  w.Int(s.effect);
  w.Int(s.frame_width);
  w.Int(s.border_style);
  for (auto c : s.frame_colours) w.Dword(c);
  w.Dword(s.text_colour);
  w.Dword(s.background_colour);
  w.Int(s.picture_layout);
  w.Int(s.gradient_mode);
  for (auto c : s.gradient_colours) w.Dword(c);
  w.Int(s.horizontal_align);
  w.Int(s.vertical_align);
  w.Int(s.word_wrap);
  w.Bytes(s.font);
  w.Bytes(s.picture);
  w.Text(s.text);
  w.Text(s.data_source);
  w.Text(s.data_column);
  return w.Take();
}

// The colours of a list that are set: 0xFF000000 marks an empty slot.
std::vector<COLORREF> SetColours(const std::array<std::uint32_t, 3>& list) {
  std::vector<COLORREF> colours;
  for (std::uint32_t c : list) {
    if (c != kDefaultColour) colours.push_back(static_cast<COLORREF>(c));
  }
  return colours;
}

class Label final : public UnitObject {
 public:
  Label(std::uint32_t window_id, std::uint32_t unit_id, LabelState state)
      : UnitObject(window_id, unit_id), state_(std::move(state)) {
    font_.Set(state_.font);
    state_.font.clear();  // the font keeps the bytes
  }
  ~Label() override { DropPicture(); }

  LabelState& State() { return state_; }
  UnitFont& Font() { return font_; }
  void DropPicture() { picture_.Reset(); }
  void Invalidate() { InvalidateRect(hwnd_, nullptr, FALSE); }

  // The label's text comes from a column of a data-source unit. This runtime has no
  // data-source units, so no unit ever answers and the text stays as it is.
  void RefreshBinding() {}

  std::vector<std::uint8_t> CurrentBlock() const {
    LabelState copy = state_;
    copy.font = font_.Bytes();
    return WriteLabelBlock(copy);
  }

 protected:
  LRESULT UnitProc(UINT msg, WPARAM wp, LPARAM lp) override {
    switch (msg) {
      case WM_PAINT:
        OnPaint();
        return 0;
      case kMsgDataSourceAnnounce: {
        const char* name = reinterpret_cast<const char*>(wp);
        if (name && !state_.data_source.empty() && state_.data_source == name) RefreshBinding();
        return 0;
      }
      case kMsgBoundDataSource:
        return 0;  // bound to no data-source unit
      case kMsgRaiseLabelEvent: {
        EventOutcome outcome =
            RaiseEvent(WindowId(), UnitId(), 0,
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
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    if (dc) Paint(dc);
    EndPaint(hwnd_, &ps);
  }

  void Paint(HDC dc) {
    RECT clip;
    const int clip_kind = GetClipBox(dc, &clip);
    if (clip_kind == NULLREGION || clip_kind == ERROR || IsRectEmpty(&clip)) return;
    RECT r;
    GetClientRect(hwnd_, &r);

    // The gradient frame takes its band off the area everything else uses.
    if (state_.border_style == kGradientFrameStyle && state_.frame_width > 0) {
      const std::vector<COLORREF> colours = SetColours(state_.frame_colours);
      if (colours.size() >= 2 && PaintGradientFrame(dc, r, state_.frame_width, colours)) {
        InflateRect(&r, -state_.frame_width, -state_.frame_width);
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

    const COLORREF background = ResolveColour(state_.background_colour);
    if (!state_.picture.empty() && !picture_) {
      picture_.Reset(
          DecodePicture(state_.picture.data(), static_cast<std::int32_t>(state_.picture.size())));
      if (!picture_) state_.picture.clear();  // undecodable data is dropped
    }
    if (picture_) {
      DrawPictureInRect(state_.picture_layout, dc, picture_.get(), &r, &clip, remaining.get(),
                        background);
    } else if (state_.gradient_mode >= 1 && state_.gradient_mode <= kGradientModeCount) {
      const std::vector<COLORREF> colours = SetColours(state_.gradient_colours);
      if (colours.size() >= 2 && FillGradient(dc, r, state_.gradient_mode, colours)) {
        SetRectRgn(remaining.get(), 0, 0, 0, 0);
      }
    }
    GdiObject<HBRUSH> brush(CreateSolidBrush(background));
    if (brush) FillRgn(dc, remaining.get(), brush.get());

    LabelTextStyle style;
    style.effect = state_.effect;
    style.colour = ResolveColour(state_.text_colour);
    style.horizontal = state_.horizontal_align;
    style.word_wrap = state_.word_wrap;
    style.vertical = state_.vertical_align;
    DrawLabelText(dc, r, WindowTextOf(hwnd_), font_.Handle(), style);
    if (saved != 0) RestoreDC(dc, saved);
  }

  LabelState state_;
  UnitFont font_;
  PictureOwner picture_;  // decoded from state_.picture at the first paint
};

Label* AsLabel(Wnd* unit) {
  return static_cast<Label*>(unit);
}

Wnd* CreateLabel(const std::uint8_t* block, std::int32_t length, DWORD style, HWND parent,
                 UINT control_id, HMENU /*menu*/, int left, int top, int width, int height,
                 std::uint32_t window_id, std::uint32_t unit_id, std::uint32_t /*flag1*/,
                 std::uint32_t /*flag2*/) {
  LabelState state;
  if (!ReadLabelBlock(BlockSpan(block, length), &state)) return nullptr;
  if (!Wnd::RegisterWndClass(kClassName, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS,
                             LoadCursorA(nullptr, IDC_ARROW),
                             static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)))) {
    return nullptr;
  }
  const std::string text = state.text;
  const int border = state.border_style;
  auto* label = new Label(window_id, unit_id, std::move(state));
  if (!label->Create(0, kClassName, text.c_str(), style | WS_CHILD | WS_CLIPSIBLINGS, left, top,
                     width, height, parent,
                     reinterpret_cast<HMENU>(static_cast<UINT_PTR>(control_id)))) {
    delete label;
    return nullptr;
  }
  ApplyBorderStyle(label->Handle(), border);
  return label;
}

std::int32_t SetLabelProperty(Wnd* unit, std::int32_t index, const UnitValue& value) {
  Label* label = AsLabel(unit);
  LabelState& s = label->State();
  const auto n = static_cast<std::int32_t>(value.number);
  const auto colour = static_cast<std::uint32_t>(value.number);
  switch (index) {
    case kLabelText:
      s.text = value.text ? value.text : "";
      SetWindowTextA(label->Handle(), s.text.c_str());
      break;
    case kLabelEffect:
      s.effect = std::clamp(n, 0, 3);
      break;
    case kLabelBorderStyle:
      s.border_style = std::clamp(n, 0, kGradientFrameStyle);
      ApplyBorderStyle(label->Handle(), s.border_style);  // the gradient frame has no window border
      break;
    case kLabelFrameWidth:
      s.frame_width = std::max(n, kMinimumFrameWidth);
      break;
    case kLabelFrameColour1:
    case kLabelFrameColour2:
    case kLabelFrameColour3:
      s.frame_colours[index - kLabelFrameColour1] = colour;
      break;
    case kLabelFont:
      label->Font().Set(CopyBytes(value.data, value.length));
      break;
    case kLabelTextColour:
      s.text_colour = colour;
      break;
    case kLabelBackColour:
      s.background_colour = colour;
      break;
    case kLabelPicture:
      s.picture = CopyBytes(value.data, value.length);
      label->DropPicture();  // decoded again at the next paint
      break;
    case kLabelPictureLayout:
      s.picture_layout = std::clamp(n, 0, 2);
      break;
    case kLabelGradientMode:
      s.gradient_mode = std::clamp(n, 0, kGradientModeCount);
      break;
    case kLabelGradientColour1:
    case kLabelGradientColour2:
    case kLabelGradientColour3:
      s.gradient_colours[index - kLabelGradientColour1] = colour;
      break;
    case kLabelHorizontalAlign:
      s.horizontal_align = std::clamp(n, 0, 2);
      break;
    case kLabelWordWrap:
      s.word_wrap = n;
      break;
    case kLabelVerticalAlign:
      s.vertical_align = std::clamp(n, 0, 2);
      break;
    case kLabelDataSource:
      s.data_source = value.text ? value.text : "";
      label->RefreshBinding();
      break;
    case kLabelDataColumn:
      s.data_column = value.text ? value.text : "";
      label->RefreshBinding();
      break;
    default:
      return 0;
  }
  label->Invalidate();
  return 0;
}

std::int32_t GetLabelProperty(Wnd* unit, std::int32_t index, UnitValue* out) {
  Label* label = AsLabel(unit);
  const LabelState& s = label->State();
  auto bytes = [&](const std::vector<std::uint8_t>& v) {
    out->data = v.empty() ? nullptr : v.data();
    out->length = static_cast<std::int32_t>(v.size());
  };
  switch (index) {
    case kLabelText:
      out->text = s.text.c_str();
      break;
    case kLabelEffect:
      out->number = s.effect;
      break;
    case kLabelBorderStyle:
      out->number = s.border_style;
      break;
    case kLabelFrameWidth:
      out->number = s.frame_width;
      break;
    case kLabelFrameColour1:
    case kLabelFrameColour2:
    case kLabelFrameColour3:
      out->number = s.frame_colours[index - kLabelFrameColour1];
      break;
    case kLabelFont:
      bytes(label->Font().Bytes());
      break;
    case kLabelTextColour:
      out->number = s.text_colour;
      break;
    case kLabelBackColour:
      out->number = s.background_colour;
      break;
    case kLabelPicture:
      bytes(s.picture);
      break;
    case kLabelPictureLayout:
      out->number = s.picture_layout;
      break;
    case kLabelGradientMode:
      out->number = s.gradient_mode;
      break;
    case kLabelGradientColour1:
    case kLabelGradientColour2:
    case kLabelGradientColour3:
      out->number = s.gradient_colours[index - kLabelGradientColour1];
      break;
    case kLabelHorizontalAlign:
      out->number = s.horizontal_align;
      break;
    case kLabelWordWrap:
      out->number = s.word_wrap;
      break;
    case kLabelVerticalAlign:
      out->number = s.vertical_align;
      break;
    case kLabelDataSource:
      out->text = s.data_source.c_str();
      break;
    case kLabelDataColumn:
      out->text = s.data_column.c_str();
      break;
    default:
      return 0;
  }
  return 1;
}

HGLOBAL GetLabelBlock(Wnd* unit) {
  return BlockToGlobal(AsLabel(unit)->CurrentBlock());
}

std::int32_t VisitLabelTexts(const std::uint8_t* block, std::int32_t length, TextVisitor visit,
                             void* context) {
  LabelState s;
  if (!visit || !ReadLabelBlock(BlockSpan(block, length), &s)) return 0;
  visit(s.text, context);
  if (IsStoredFont(s.font)) visit(FontFaceName(s.font), context);
  visit(s.data_source, context);
  visit(s.data_column, context);
  return 1;
}

}  // namespace

extern const std::array<PropertyDescriptor, kLabelPropertyCount> kLabelProperties =
    UnitPropertyTable({
        kPropText,        // 8 text
        kPropChoice,      // 9 effect
        kPropChoice,      // 10 border style
        kPropInt,         // 11 frame width
        kPropColour,      // 12 frame colours (1 of 3)
        kPropColour,      // 13 frame colours (2 of 3)
        kPropColour,      // 14 frame colours (3 of 3)
        kPropFont,        // 15 font
        kPropColour,      // 16 text colour
        kPropBackColour,  // 17 background colour
        kPropPicture,     // 18 picture
        kPropChoice,      // 19 picture layout
        kPropChoice,      // 20 gradient
        kPropColour,      // 21 gradient colours (1 of 3)
        kPropColour,      // 22 gradient colours (2 of 3)
        kPropColour,      // 23 gradient colours (3 of 3)
        kPropChoice,      // 24 horizontal alignment
        kPropInt,         // 25 word wrap
        kPropChoice,      // 26 vertical alignment
        kPropText,        // 27 data source
        kPropText,        // 28 data column
    });

void* LabelInterface(std::int32_t code) {
  switch (code) {
    case kIfCreate:
      return reinterpret_cast<void*>(&CreateLabel);
    case kIfSetProperty:
      return reinterpret_cast<void*>(&SetLabelProperty);
    case kIfGetBlock:
      return reinterpret_cast<void*>(&GetLabelBlock);
    case kIfGetProperty:
      return reinterpret_cast<void*>(&GetLabelProperty);
    case kIfVisitTexts:
      return reinterpret_cast<void*>(&VisitLabelTexts);
    default:
      return nullptr;
  }
}

}  // namespace nx
