// Drawing whole pictures: at a place, into a rectangle by layout, or into a bitmap of their
// own.
#pragma once

#include <windows.h>

#include <cstdint>

#include "runtime/picture/gif_stream.h"
#include "runtime/picture/picture_types.h"

namespace nx {

// Layouts of DrawPictureInRect.
inline constexpr int kLayoutTopLeft = 0;
inline constexpr int kLayoutTile = 1;
inline constexpr int kLayoutFit = 2;

// Prepares, draws with SRCCOPY (-1 sizes: the picture's own) and releases. False when the
// picture could not be made drawable on `dc` (nothing was drawn).
bool DrawPicture(const DecodedPicture* picture, HDC dc, int x, int y, int width, int height,
                 COLORREF background);

// Decodes `bytes` and returns a device bitmap the caller owns, or null. Icons and cursors are
// drawn onto white; PNG pixels are composited over `background` (white without it).
HBITMAP PictureToBitmap(const void* bytes, std::int32_t length, COLORREF background);
HBITMAP PictureToBitmap(const void* bytes, std::int32_t length);

// Draws `picture` into `target`: 0 natural size at its top-left corner, 1 tiled from that
// corner (tiles missing `clip` are skipped), 2 fitted and centred (scaled down, never up).
// For layouts 0 and 2 the painted rectangle is taken out of `region` (when given); layout 1
// covers everything, so the region is made empty.
void DrawPictureInRect(int layout, HDC dc, const DecodedPicture* picture, const RECT* target,
                       const RECT* clip, HRGN region, COLORREF background);

// An animation frame as a device bitmap on `dc`, or null.
HBITMAP GifFrameToBitmap(HDC dc, const GifFrame& frame);

}  // namespace nx
