/*
 * Draws decoded pictures into device contexts and turns them into bitmaps. Each path that sets up
 * a PictureRender uses PrepareRender, then draws or takes the render's bitmap, and finishes with
 * ReleaseRender even when preparing failed. DrawPictureInRect places the picture by layout and
 * removes the painted area from the caller's region, so the caller fills only the rest with
 * background. Icons and cursors skip the render path: DrawIconEx draws them onto a white bitmap.
 */
#include "runtime/picture/draw.h"

#include "runtime/core/handles.h"
#include "runtime/picture/picture.h"
#include "runtime/picture/render.h"

namespace nx {
namespace {

// The background used by the two-argument PictureToBitmap.
constexpr COLORREF kWhite = 0x00FFFFFF;

// Takes `painted` out of the caller's region so only the uncovered part gets background.
void SubtractFromRegion(HRGN region, const RECT& painted) {
  // A null region means the caller keeps no background region, so there is nothing to subtract.
  if (region == nullptr) return;
  RegionHandle rect(CreateRectRgnIndirect(&painted));
  if (rect) CombineRgn(region, region, rect.get(), RGN_DIFF);
}

// Layout 2: natural size when the picture fits both ways, else scaled by the smaller ratio;
// centred either way.
RECT FittedRect(const RECT& target, int width, int height) {
  // Example: a 200x50 picture in a 100x50 target gives by_width 0.5 and by_height 1.0. With scale
  // 0.5 it becomes 100x25, placed 12 pixels down because (50 - 25) / 2 truncates.
  const int target_width = target.right - target.left;
  const int target_height = target.bottom - target.top;
  // A picture that fits both ways, or has no positive size, keeps its own size and is only
  // centred.
  if (width > 0 && height > 0 && (width > target_width || height > target_height)) {
    const double by_width = static_cast<double>(target_width) / width;
    const double by_height = static_cast<double>(target_height) / height;
    const double scale = by_width < by_height ? by_width : by_height;
    width = static_cast<int>(width * scale);
    height = static_cast<int>(height * scale);
  }
  const int left = target.left + (target_width - width) / 2;
  const int top = target.top + (target_height - height) / 2;
  return RECT{left, top, left + width, top + height};
}

void DrawTiles(const PictureRender& render, const RECT& target, const RECT* clip) {
  // A picture without area would never advance across the target.
  if (render.width <= 0 || render.height <= 0) return;
  // Tiles start at the target's top-left corner. The last row and column are drawn at full size
  // and may run past the target's edge.
  for (int y = target.top; y < target.bottom; y += render.height) {
    for (int x = target.left; x < target.right; x += render.width) {
      const RECT tile{x, y, x + render.width, y + render.height};
      RECT overlap;
      // Only the intersection test matters here; overlap itself is unused. Tiles wholly outside
      // the clip are skipped.
      if (clip != nullptr && !IntersectRect(&overlap, &tile, clip)) continue;
      DrawRender(&render, x, y, render.width, render.height, SRCCOPY);
    }
  }
}

// Builds a screen-compatible bitmap of the icon's size. It fills it white first, so transparent
// icon pixels come out white whatever background the caller asked for.
HBITMAP IconToBitmap(const DecodedPicture& picture) {
  WindowDc screen(nullptr);
  if (!screen) return nullptr;
  BitmapHandle bitmap(CreateCompatibleBitmap(screen.get(), picture.width, picture.height));
  MemoryDc memory(screen.get());
  // The memory DC is created even when the bitmap failed. Both are checked together, and the
  // owners free whichever exists.
  if (!bitmap || !memory) return nullptr;
  {
    // The selection ends with this scope, before Release. A bitmap still selected into a DC cannot
    // be selected into another one.
    ScopedSelect selection(memory.get(), bitmap.get());
    PatBlt(memory.get(), 0, 0, picture.width, picture.height, WHITENESS);
    DrawIconEx(memory.get(), 0, 0, static_cast<HICON>(picture.icon), picture.width, picture.height,
               0, nullptr, DI_NORMAL);
  }
  return bitmap.Release();
}

}  // namespace

bool DrawPicture(const DecodedPicture* picture, HDC dc, int x, int y, int width, int height,
                 COLORREF background) {
  PictureRender render;
  // Returns whether preparing succeeded. The render is released either way.
  const bool prepared = PrepareRender(dc, picture, &render, background) != 0;
  if (prepared) DrawRender(&render, x, y, width, height, SRCCOPY);
  ReleaseRender(&render);
  return prepared;
}

HBITMAP PictureToBitmap(const void* bytes, std::int32_t length, COLORREF background) {
  PictureOwner picture(DecodePicture(bytes, length));
  if (picture.get() == nullptr) return nullptr;
  // Icons and cursors ignore `background` and get white behind them.
  if (picture.get()->kind == kPictureIcon || picture.get()->kind == kPictureCursor) {
    return IconToBitmap(*picture.get());
  }
  WindowDc screen(nullptr);
  if (!screen) return nullptr;
  PictureRender render;
  HBITMAP bitmap = nullptr;
  if (PrepareRender(screen.get(), picture.get(), &render, background)) {
    bitmap = render.bitmap;
    // Taken from the render so that ReleaseRender does not delete the bitmap handed to the caller.
    render.bitmap = nullptr;  // handed to the caller
  }
  ReleaseRender(&render);
  return bitmap;
}

HBITMAP PictureToBitmap(const void* bytes, std::int32_t length) {
  return PictureToBitmap(bytes, length, kWhite);
}

void DrawPictureInRect(int layout, HDC dc, const DecodedPicture* picture, const RECT* target,
                       const RECT* clip, HRGN region, COLORREF background) {
  if (target == nullptr) return;
  PictureRender render;
  if (!PrepareRender(dc, picture, &render, background)) {
    ReleaseRender(&render);
    return;
  }
  // Any other layout prepares and releases the render but draws nothing and leaves the region as
  // it was.
  switch (layout) {
    // Drawn at natural size from the corner, with no check against the target's far edges.
    case kLayoutTopLeft: {
      const RECT painted{target->left, target->top, target->left + render.width,
                         target->top + render.height};
      DrawRender(&render, painted.left, painted.top, render.width, render.height, SRCCOPY);
      SubtractFromRegion(region, painted);
      break;
    }
    case kLayoutTile:
      DrawTiles(render, *target, clip);
      // Everything is covered. The region stays the caller's (it fills it next), so it is
      // emptied rather than deleted.
      if (region != nullptr) SetRectRgn(region, 0, 0, 0, 0);
      break;
    case kLayoutFit: {
      const RECT painted = FittedRect(*target, render.width, render.height);
      DrawRender(&render, painted.left, painted.top, painted.right - painted.left,
                 painted.bottom - painted.top, SRCCOPY);
      SubtractFromRegion(region, painted);
      break;
    }
    default:
      break;
  }
  ReleaseRender(&render);
}

// The block holds a BITMAPINFO followed by pixels at kDibPixelOffset. CBM_INIT copies them into a
// bitmap compatible with `dc`. A frame without a block gives null.
HBITMAP GifFrameToBitmap(HDC dc, const GifFrame& frame) {
  if (frame.block == nullptr) return nullptr;
  const auto* info = reinterpret_cast<const BITMAPINFO*>(frame.block.get());
  return CreateDIBitmap(dc, &info->bmiHeader, CBM_INIT, frame.block.get() + kDibPixelOffset, info,
                        DIB_RGB_COLORS);
}

}  // namespace nx
