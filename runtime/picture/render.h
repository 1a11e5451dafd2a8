// A decoded picture made drawable on one device context, and drawn.
#pragma once

#include <windows.h>

#include <cstdint>

#include "runtime/picture/picture_types.h"

namespace nx {

// Lives for one drawing operation (or is handed on: PictureToBitmap keeps its bitmap).
struct PictureRender {
  HDC dc;
  PictureKind kind;
  std::int32_t width;
  std::int32_t height;
  HICON icon;      // copied from the picture, not owned
  HBITMAP bitmap;  // owned, made by PrepareRender
};

// Makes `render` ready to draw `picture` on `dc`; PNG pixels are composited over `background`.
// 1 on success, 0 otherwise (the record then holds no bitmap).
int PrepareRender(HDC dc, const DecodedPicture* picture, PictureRender* render,
                  COLORREF background);
// Draws at (x, y) in width x height (-1: the picture's own). A raster operation with bit 31
// set draws with the colour -rop treated as transparent.
void DrawRender(const PictureRender* render, int x, int y, int width, int height, DWORD rop);
// Deletes the bitmap and zeroes the record.
void ReleaseRender(PictureRender* render);

// HALFTONE when the display runs at more than 16 bits per pixel, else COLORONCOLOR. Returns
// the mode set.
int SelectStretchMode(HDC dc);

}  // namespace nx
