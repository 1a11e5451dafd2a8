#include "runtime/picture/render.h"

#include <cstdlib>
#include <cstring>

#include "runtime/core/handles.h"
#include "runtime/picture/alpha_composite.h"
#include "runtime/picture/decoded_picture.h"

namespace nx {
namespace {

HBITMAP BitmapFromDib(HDC dc, const std::uint8_t* block) {
  const auto* info = reinterpret_cast<const BITMAPINFO*>(block);
  return CreateDIBitmap(dc, &info->bmiHeader, CBM_INIT, block + kDibPixelOffset, info,
                        DIB_RGB_COLORS);
}

// GIF: the DIB becomes a device bitmap of the logical screen's size, compatible with `dc`.
HBITMAP GifBitmap(HDC dc, const DecodedPicture& picture) {
  BitmapHandle dib(BitmapFromDib(dc, picture.pixels));
  if (!dib) return nullptr;
  BitmapHandle copy(CreateCompatibleBitmap(dc, picture.width, picture.height));
  MemoryDc from(dc), to(dc);
  if (!copy || !from || !to) return nullptr;
  {
    ScopedSelect from_selection(from.get(), dib.get());
    ScopedSelect to_selection(to.get(), copy.get());
    BitBlt(to.get(), 0, 0, picture.width, picture.height, from.get(), 0, 0, SRCCOPY);
  }
  return copy.Release();
}

// The bytes a block of `rows` rows of `row_bytes` takes, when one block can hold them: within
// what the record's 32-bit size field can describe and what this process can address.
bool BlockFits(std::uint64_t row_bytes, std::uint64_t rows, std::uint64_t* bytes) {
  // Sides are at most 2^27 - 1 (FitsBitmap) and rows at most 4 of them wide: no 64-bit wrap.
  *bytes = row_bytes * rows;
  return *bytes <= DecodeLimits{}.max_block_bytes && *bytes <= SIZE_MAX;
}

// Whether the record's pixel block holds `needed` bytes, by its own size field.
bool HoldsBytes(const DecodedPicture& picture, std::uint64_t needed) {
  return picture.size >= 0 && needed <= static_cast<std::uint64_t>(picture.size);
}

// PNG: composited over the background into a 32-bit top-down DIB.
HBITMAP PngBitmap(HDC dc, const DecodedPicture& picture, COLORREF background) {
  const std::uint64_t count = std::uint64_t(picture.width) * std::uint64_t(picture.height);
  std::uint64_t bytes = 0;
  if (!BlockFits(std::uint64_t(picture.width) * 4, picture.height, &bytes) ||
      !HoldsBytes(picture, bytes)) {
    return nullptr;
  }
  PixelBlock pixels(
      static_cast<std::uint8_t*>(std::malloc(bytes != 0 ? static_cast<std::size_t>(bytes) : 1)));
  if (pixels == nullptr) return nullptr;
  CompositeOverBackground(picture.pixels, pixels.get(), static_cast<std::size_t>(count),
                          background);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = picture.width;
  info.bmiHeader.biHeight = -picture.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return CreateDIBitmap(dc, &info.bmiHeader, CBM_INIT, pixels.get(), &info, DIB_RGB_COLORS);
}

// JPEG and BMP: packed B,G,R rows into the 32-bit-aligned rows of a bottom-up 24-bit DIB. The
// sizes are reckoned in 64 bits: in size_t, a 24-bit row of more than 178,956,970 pixels wraps
// on the 32-bit build, and the copy would then run far past a tiny block.
HBITMAP PackedRgbBitmap(HDC dc, const DecodedPicture& picture) {
  const std::uint64_t width = std::uint64_t(picture.width);
  const std::uint64_t rows = std::uint64_t(picture.height);
  const std::uint64_t packed = width * 3;
  const std::uint64_t stride = (width * 24 + 31) / 32 * 4;
  std::uint64_t bytes = 0;
  if (!BlockFits(stride, rows, &bytes) || !HoldsBytes(picture, packed * rows)) return nullptr;
  PixelBlock pixels(
      static_cast<std::uint8_t*>(std::calloc(bytes != 0 ? static_cast<std::size_t>(bytes) : 1, 1)));
  if (pixels == nullptr) return nullptr;
  for (std::uint64_t y = 0; y < rows; ++y) {
    std::memcpy(pixels.get() + static_cast<std::size_t>(y * stride),
                picture.pixels + static_cast<std::size_t>(y * packed),
                static_cast<std::size_t>(packed));
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = picture.width;
  info.bmiHeader.biHeight = picture.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  return CreateDIBitmap(dc, &info.bmiHeader, CBM_INIT, pixels.get(), &info, DIB_RGB_COLORS);
}

// Key-coloured pixels leave the destination as it was: dst ^ pic, cleared where the mask is
// 0 (picture pixels), then ^ pic again restores dst under the key and leaves pic elsewhere.
void DrawTransparent(const PictureRender& render, int x, int y, int width, int height,
                     COLORREF key) {
  MemoryDc picture_dc(render.dc), mask_dc(render.dc);
  BitmapHandle mask(CreateBitmap(render.width, render.height, 1, 1, nullptr));
  if (!picture_dc || !mask_dc || !mask) return;
  ScopedSelect picture_selection(picture_dc.get(), render.bitmap);
  ScopedSelect mask_selection(mask_dc.get(), mask.get());
  // Colour to monochrome: pixels of the background colour become 1.
  SetBkColor(picture_dc.get(), key);
  BitBlt(mask_dc.get(), 0, 0, render.width, render.height, picture_dc.get(), 0, 0, SRCCOPY);

  // Monochrome to colour on the destination: 1 bits white, 0 bits black.
  ScopedColours colours(render.dc, RGB(255, 255, 255), RGB(0, 0, 0));
  StretchBlt(render.dc, x, y, width, height, picture_dc.get(), 0, 0, render.width, render.height,
             SRCINVERT);
  StretchBlt(render.dc, x, y, width, height, mask_dc.get(), 0, 0, render.width, render.height,
             SRCAND);
  StretchBlt(render.dc, x, y, width, height, picture_dc.get(), 0, 0, render.width, render.height,
             SRCINVERT);
}

}  // namespace

int SelectStretchMode(HDC dc) {
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  const int stretch =
      EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode) && mode.dmBitsPerPel > 16
          ? HALFTONE
          : COLORONCOLOR;
  SetStretchBltMode(dc, stretch);
  return stretch;
}

int PrepareRender(HDC dc, const DecodedPicture* picture, PictureRender* render,
                  COLORREF background) {
  if (render == nullptr) return 0;
  std::memset(render, 0, sizeof *render);
  if (picture == nullptr || picture->kind == kPictureNone || dc == nullptr) return 0;
  render->dc = dc;
  render->kind = picture->kind;
  render->width = picture->width;
  render->height = picture->height;

  if (picture->kind == kPictureIcon || picture->kind == kPictureCursor) {
    render->icon = static_cast<HICON>(picture->icon);
    return 1;
  }
  // A picture no bitmap can hold is refused before a byte of it is copied.
  if (picture->pixels == nullptr || !FitsBitmap(picture->width, picture->height)) return 0;
  switch (picture->kind) {
    case kPictureGif:
      render->bitmap = GifBitmap(dc, *picture);
      break;
    case kPicturePcx8:
      render->bitmap = BitmapFromDib(dc, picture->pixels);
      break;
    case kPicturePcx1:
      render->bitmap = CreateBitmap(picture->width, picture->height, 1, 1, picture->pixels);
      break;
    case kPicturePng:
      render->bitmap = PngBitmap(dc, *picture, background);
      break;
    default:
      render->bitmap = PackedRgbBitmap(dc, *picture);
      break;
  }
  return render->bitmap != nullptr ? 1 : 0;
}

void DrawRender(const PictureRender* render, int x, int y, int width, int height, DWORD rop) {
  if (render == nullptr || render->dc == nullptr) return;
  SelectStretchMode(render->dc);
  if (width == -1) width = render->width;
  if (height == -1) height = render->height;

  if (render->kind == kPictureIcon || render->kind == kPictureCursor) {
    if (render->icon != nullptr) {
      DrawIconEx(render->dc, x, y, render->icon, width, height, 0, nullptr, DI_NORMAL);
    }
    return;
  }
  if (render->bitmap == nullptr) return;
  const auto signed_rop = static_cast<std::int32_t>(rop);
  if (signed_rop < 0) {
    DrawTransparent(*render, x, y, width, height,
                    static_cast<COLORREF>(0u - static_cast<std::uint32_t>(rop)));
    return;
  }
  MemoryDc source(render->dc);
  if (!source) return;
  ScopedSelect selection(source.get(), render->bitmap);
  StretchBlt(render->dc, x, y, width, height, source.get(), 0, 0, render->width, render->height,
             rop);
}

void ReleaseRender(PictureRender* render) {
  if (render == nullptr) return;
  BitmapHandle bitmap(render->bitmap);  // deleted with the record
  std::memset(render, 0, sizeof *render);
}

}  // namespace nx
