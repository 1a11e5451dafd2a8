#include "runtime/units/picture_box.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/core/handles.h"
#include "runtime/picture/draw.h"
#include "runtime/picture/picture.h"
#include "runtime/units/border_style.h"
#include "runtime/units/gif_animator.h"
#include "runtime/units/picture_placement.h"
#include "runtime/units/unit_block.h"
#include "runtime/units/unit_messages.h"
#include "runtime/window/block_reader.h"
#include "runtime/window/colours.h"
#include "runtime/window/unit_interface.h"
#include "runtime/window/unit_object.h"

namespace nx {
namespace {

constexpr char kClassName[] = "_EL_PicBox";
constexpr std::uint32_t kHighestVersion = 2;
constexpr std::int32_t kSizeToPicture = 3;

struct PictureBoxState {
  std::int32_t border_style = 0;
  std::uint32_t background_colour = kDefaultColour;
  std::int32_t display_mode = 0;
  std::int32_t animate = 1;
  std::vector<std::uint8_t> picture;
  std::string data_source;
  std::string data_column;
};

// Values are kept as stored, without clamping. An absent block gives the defaults; a refused
// (too new) or malformed one fails.
bool ReadPictureBoxBlock(std::span<const std::uint8_t> block, PictureBoxState* out) {
  *out = PictureBoxState{};
  BlockReader r(block, kHighestVersion);
  if (!r.Present()) return true;
  if (!r.Ok()) return false;
  PictureBoxState s;
  s.border_style = r.Int();
  s.background_colour = r.Dword();
  s.display_mode = r.Int();
  s.animate = r.Int();
  const auto picture = r.Bytes();
  s.picture.assign(picture.begin(), picture.end());
  if (r.Version() >= 2) {
    s.data_source = r.Text();
    s.data_column = r.Text();
  }
  if (!r.Ok()) return false;
  *out = std::move(s);
  return true;
}

std::vector<std::uint8_t> WritePictureBoxBlock(const PictureBoxState& s) {
  BlockWriter w(kHighestVersion);
  w.Int(s.border_style);
  w.Dword(s.background_colour);
  w.Int(s.display_mode);
  w.Int(s.animate);
  w.Bytes(s.picture);
  w.Text(s.data_source);
  w.Text(s.data_column);
  return w.Take();
}

bool IsGifData(const std::vector<std::uint8_t>& bytes) {
  return DetectPictureKind(bytes.data(), static_cast<std::int32_t>(bytes.size())) == kPictureGif;
}

class PictureBox final : public UnitObject {
 public:
  PictureBox(std::uint32_t window_id, std::uint32_t unit_id, PictureBoxState state)
      : UnitObject(window_id, unit_id), state_(std::move(state)) {}
  ~PictureBox() override {
    // The animation thread ends before anything it uses is freed.
    animator_.Clear();
  }

  PictureBoxState& State() { return state_; }

  void ApplyBackground() {
    const COLORREF colour = ResolveColour(state_.background_colour);
    brush_.Reset(CreateSolidBrush(colour));
    animator_.SetBackground(colour);
  }

  void ApplyDisplayMode() { animator_.SetDisplayMode(state_.display_mode); }

  // Shows the stored bytes: animated GIF data through the animator, everything else (and GIF
  // data when animation is off) as a still picture. Undecodable data shows nothing.
  void LoadPicture() {
    animator_.Clear();
    still_.Reset();
    if (!state_.picture.empty()) {
      if (IsGifData(state_.picture) && state_.animate == 1) {
        animator_.Load(state_.picture.data(), state_.picture.size());
      } else {
        still_.Reset(
            DecodePicture(state_.picture.data(), static_cast<std::int32_t>(state_.picture.size())));
      }
      if (state_.display_mode == kSizeToPicture) SizeToPicture();
    }
    InvalidateRect(hwnd_, nullptr, FALSE);
  }

  // The data column of a data-source unit would become the picture. This runtime has no
  // data-source units, so no unit ever answers and the picture stays as it is.
  void RefreshBinding() {}

 protected:
  LRESULT UnitProc(UINT msg, WPARAM wp, LPARAM lp) override {
    switch (msg) {
      case WM_PAINT:
        OnPaint();
        return 0;
      case WM_DESTROY:
        animator_.Stop();
        return Default(msg, wp, lp);
      case kMsgDataSourceAnnounce: {
        const char* name = reinterpret_cast<const char*>(wp);
        if (name && !state_.data_source.empty() && state_.data_source == name) RefreshBinding();
        return 0;
      }
      case kMsgBoundDataSource:
        return 0;  // bound to no data-source unit
      default:
        return Default(msg, wp, lp);
    }
  }

 private:
  // Display mode 3: the client area takes the picture's size (an animation's logical screen),
  // the border kept.
  void SizeToPicture() {
    int w = 0, h = 0;
    if (animator_.Loaded()) {
      w = animator_.Width();
      h = animator_.Height();
    } else if (still_) {
      w = still_.get()->width;
      h = still_.get()->height;
    } else {
      return;
    }
    RECT r = {0, 0, w, h};
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrA(hwnd_, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrA(hwnd_, GWL_EXSTYLE)));
    SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  void OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    if (dc) {
      if (animator_.Loaded()) {
        animator_.Paint(dc, hwnd_, brush_.get());
      } else {
        PaintStill(dc);
      }
    }
    EndPaint(hwnd_, &ps);
  }

  void PaintStill(HDC dc) {
    RECT client;
    GetClientRect(hwnd_, &client);
    {
      ScopedSelect selection(dc, brush_.get());
      PatBlt(dc, 0, 0, client.right, client.bottom, PATCOPY);
    }
    if (!still_) return;
    const RECT place =
        PlacePicture(client, still_.get()->width, still_.get()->height, state_.display_mode);
    DrawPicture(still_.get(), dc, place.left, place.top, place.right - place.left,
                place.bottom - place.top, ResolveColour(state_.background_colour));
  }

  PictureBoxState state_;
  PictureOwner still_;
  GifAnimator animator_;
  GdiObject<HBRUSH> brush_;
};

PictureBox* AsPictureBox(Wnd* unit) {
  return static_cast<PictureBox*>(unit);
}

Wnd* CreatePictureBox(const std::uint8_t* block, std::int32_t length, DWORD style, HWND parent,
                      UINT control_id, HMENU /*menu*/, int left, int top, int width, int height,
                      std::uint32_t window_id, std::uint32_t unit_id, std::uint32_t /*flag1*/,
                      std::uint32_t /*flag2*/) {
  PictureBoxState state;
  if (!ReadPictureBoxBlock(BlockSpan(block, length), &state)) return nullptr;
  if (!Wnd::RegisterWndClass(kClassName, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS,
                             LoadCursorA(nullptr, IDC_ARROW),
                             static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)))) {
    return nullptr;
  }
  const int border = state.border_style;
  auto* box = new PictureBox(window_id, unit_id, std::move(state));
  if (!box->Create(0, kClassName, "", style | WS_CHILD | WS_CLIPSIBLINGS, left, top, width, height,
                   parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(control_id)))) {
    delete box;
    return nullptr;
  }
  box->ApplyBackground();
  box->ApplyDisplayMode();
  // The border comes before the picture: display mode 3 sizes the box around it.
  ApplyBorderStyle(box->Handle(), border);
  box->LoadPicture();
  return box;
}

std::int32_t SetPictureBoxProperty(Wnd* unit, std::int32_t index, const UnitValue& value) {
  PictureBox* box = AsPictureBox(unit);
  PictureBoxState& s = box->State();
  const auto n = static_cast<std::int32_t>(value.number);
  switch (index) {
    case kPictureBorderStyle:
      s.border_style = std::clamp(n, 0, 5);
      ApplyBorderStyle(box->Handle(), s.border_style);
      break;
    case kPictureBackColour:
      s.background_colour = static_cast<std::uint32_t>(value.number);
      box->ApplyBackground();
      InvalidateRect(box->Handle(), nullptr, FALSE);
      break;
    case kPictureData:
      s.picture = CopyBytes(value.data, value.length);
      box->LoadPicture();
      break;
    case kPictureDisplayMode: {
      const std::int32_t mode = std::clamp(n, 0, 2);
      const bool changed = mode != s.display_mode;
      s.display_mode = mode;
      box->ApplyDisplayMode();
      if (changed) {
        InvalidateRect(box->Handle(), nullptr, FALSE);
        UpdateWindow(box->Handle());
      }
      break;
    }
    case kPictureAnimate:
      s.animate = n;
      if (IsGifData(s.picture)) box->LoadPicture();
      break;
    case kPictureDataSource:
      s.data_source = value.text ? value.text : "";
      box->RefreshBinding();
      break;
    case kPictureDataColumn:
      s.data_column = value.text ? value.text : "";
      box->RefreshBinding();
      break;
    default:
      break;
  }
  return 0;
}

std::int32_t GetPictureBoxProperty(Wnd* unit, std::int32_t index, UnitValue* out) {
  const PictureBoxState& s = AsPictureBox(unit)->State();
  switch (index) {
    case kPictureBorderStyle:
      out->number = s.border_style;
      break;
    case kPictureBackColour:
      out->number = s.background_colour;
      break;
    case kPictureData:
      out->data = s.picture.empty() ? nullptr : s.picture.data();
      out->length = static_cast<std::int32_t>(s.picture.size());
      break;
    case kPictureDisplayMode:
      out->number = s.display_mode;
      break;
    case kPictureAnimate:
      out->number = s.animate;
      break;
    case kPictureDataSource:
      out->text = s.data_source.c_str();
      break;
    case kPictureDataColumn:
      out->text = s.data_column.c_str();
      break;
    default:
      return 0;
  }
  return 1;
}

HGLOBAL GetPictureBoxBlock(Wnd* unit) {
  return BlockToGlobal(WritePictureBoxBlock(AsPictureBox(unit)->State()));
}

std::int32_t VisitPictureBoxTexts(const std::uint8_t* block, std::int32_t length, TextVisitor visit,
                                  void* context) {
  PictureBoxState s;
  if (!visit || !ReadPictureBoxBlock(BlockSpan(block, length), &s)) return 0;
  visit(s.data_source, context);
  visit(s.data_column, context);
  return 1;
}

}  // namespace

extern const std::array<PropertyDescriptor, kPictureBoxPropertyCount> kPictureBoxProperties =
    UnitPropertyTable({
        kPropChoice,      // 8 border style
        kPropBackColour,  // 9 background colour
        kPropPicture,     // 10 picture
        kPropChoice,      // 11 display mode
        kPropInt,         // 12 animate
        kPropText,        // 13 data source
        kPropText,        // 14 data column
    });

void* PictureBoxInterface(std::int32_t code) {
  switch (code) {
    case kIfCreate:
      return reinterpret_cast<void*>(&CreatePictureBox);
    case kIfSetProperty:
      return reinterpret_cast<void*>(&SetPictureBoxProperty);
    case kIfGetBlock:
      return reinterpret_cast<void*>(&GetPictureBoxBlock);
    case kIfGetProperty:
      return reinterpret_cast<void*>(&GetPictureBoxProperty);
    case kIfVisitTexts:
      return reinterpret_cast<void*>(&VisitPictureBoxTexts);
    default:
      return nullptr;
  }
}

}  // namespace nx
