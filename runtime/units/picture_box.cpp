#include "runtime/units/picture_box.h"

#include <windows.h>

#include <utility>
#include <vector>

#include "runtime/core/handles.h"
#include "runtime/picture/draw.h"
#include "runtime/picture/picture.h"
#include "runtime/units/border_style.h"
#include "runtime/units/gif_animator.h"
#include "runtime/units/picture_placement.h"
#include "runtime/units/unit_messages.h"
#include "runtime/window/colours.h"
#include "runtime/window/unit_entry_points.h"
#include "runtime/window/unit_object.h"

namespace nx {
namespace {

constexpr char kClassName[] = "_EL_PicBox";
constexpr std::int32_t kSizeToPicture = 3;

bool IsGifData(const std::vector<std::uint8_t>& bytes) {
  return DetectPictureKind(bytes.data(), static_cast<std::int32_t>(bytes.size())) == kPictureGif;
}

class PictureBox final : public UnitObject {
 public:
  PictureBox(std::uint32_t window_id, std::uint32_t unit_id, PictureBoxBlock block)
      : UnitObject(window_id, unit_id), p_(std::move(block)) {}
  ~PictureBox() override {
    // The animation thread ends before anything it uses is freed.
    animator_.Clear();
  }

  bool Create(DWORD style, HWND parent, UINT id, int left, int top, int width, int height) {
    if (!RegisterWndClass(kClassName, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, SystemCursor(IDC_ARROW),
                          static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)))) {
      return false;
    }
    if (!Wnd::Create(0, kClassName, "", style | WS_CHILD | WS_CLIPSIBLINGS, left, top, width,
                     height, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)))) {
      return false;
    }
    ApplyBackground();
    ApplyDisplayMode();
    // The border comes before the picture: display mode 3 sizes the box around it.
    ApplyBorderStyle(hwnd_, p_.border_style);
    LoadPicture();
    return true;
  }

  PictureBoxBlock& Properties() { return p_; }

  // The side effects of a property just stored.
  std::int32_t AfterSet(std::int32_t property, bool changed) {
    switch (property - kCommonPropertyCount) {
      case kPictureBorderStyle:
        ApplyBorderStyle(hwnd_, p_.border_style);
        break;
      case kPictureBackColour:
        ApplyBackground();
        InvalidateRect(hwnd_, nullptr, FALSE);
        break;
      case kPictureData:
        LoadPicture();
        break;
      case kPictureDisplayMode:
        ApplyDisplayMode();
        if (changed) {
          InvalidateRect(hwnd_, nullptr, FALSE);
          UpdateWindow(hwnd_);
        }
        break;
      case kPictureAnimate:
        if (IsGifData(p_.picture)) LoadPicture();
        break;
      case kPictureDataSource:
      case kPictureDataColumn:
        RefreshBinding();
        break;
      default:
        break;
    }
    return 0;
  }

 private:
  void ApplyBackground() {
    const COLORREF colour = ResolveColour(p_.background_colour);
    brush_.Reset(CreateSolidBrush(colour));
    animator_.SetBackground(colour);
  }

  void ApplyDisplayMode() { animator_.SetDisplayMode(p_.display_mode); }

  // Shows the stored bytes: animated GIF data through the animator, everything else (and GIF
  // data when animation is off) as a still picture. Undecodable data shows nothing.
  void LoadPicture() {
    animator_.Clear();
    still_.Reset();
    if (!p_.picture.empty()) {
      if (IsGifData(p_.picture) && p_.animate == 1) {
        animator_.Load(p_.picture.data(), p_.picture.size());
      } else {
        still_.Reset(DecodePicture(p_.picture.data(), static_cast<std::int32_t>(p_.picture.size())));
      }
      if (p_.display_mode == kSizeToPicture) SizeToPicture();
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
        if (name && !p_.data_source.empty() && p_.data_source == name) RefreshBinding();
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
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)));
    SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  void OnPaint() {
    PaintDc dc(hwnd_);
    if (!dc) return;
    if (animator_.Loaded()) {
      animator_.Paint(dc.get(), hwnd_, brush_.get());
    } else {
      PaintStill(dc.get());
    }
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
        PlacePicture(client, still_.get()->width, still_.get()->height, p_.display_mode);
    DrawPicture(still_.get(), dc, place.left, place.top, place.right - place.left,
                place.bottom - place.top, ResolveColour(p_.background_colour));
  }

  PictureBoxBlock p_;
  PictureOwner still_;
  GifAnimator animator_;
  BrushHandle brush_;
};

}  // namespace

void* PictureBoxInterface(std::int32_t code) {
  return UnitInterface<PictureBox, kPictureBoxFields>(code);
}

}  // namespace nx
