#include "runtime/picture/picture.h"

#include "runtime/picture/byte_source.h"
#include "runtime/picture/decoded_picture.h"
#include "runtime/picture/file_source.h"
#include "runtime/picture/icon_directory.h"
#include "runtime/picture/raster_decode.h"

namespace nx {
namespace {

constexpr DWORD kIconResourceVersion = 0x00030000;

// The icon of a chosen image at the desired size; the plain call is the fallback for images
// the sized one cannot make, except 16-bit ones.
HICON CreateIconOf(const IconImage& image, int width, int height) {
  HICON icon = CreateIconFromResourceEx(image.bytes.get(), image.size, TRUE, kIconResourceVersion,
                                        width, height, LR_DEFAULTCOLOR);
  if (icon == nullptr && image.bit_count != 16) {
    icon = CreateIconFromResource(image.bytes.get(), image.size, TRUE, kIconResourceVersion);
  }
  return icon;
}

DecodedPicture* DecodeIcon(ByteSource& source) {
  IconImage image;
  if (!ReadIconImage(source, &image)) return nullptr;
  HICON icon = CreateIconOf(image, image.width, image.height);
  if (icon == nullptr) return nullptr;
  DecodedPicture* picture =
      NewDecodedPicture(image.kind, image.width, image.height, PixelBlock(), 0);
  if (picture == nullptr) {
    DestroyIcon(icon);
    return nullptr;
  }
  picture->icon = icon;
  return picture;
}

DecodedPicture* DecodeFrom(ByteSource& source, PictureKind kind) {
  if (kind == kPictureIcon || kind == kPictureCursor) return DecodeIcon(source);
  return DecodeRasterPicture(source, kind);
}

}  // namespace

HICON IconFromFileBytes(const void* bytes, std::size_t length, int width, int height) {
  if (bytes == nullptr || length == 0) return nullptr;
  MemorySource source(bytes, length);
  IconImage image;
  if (!ReadIconImage(source, &image)) return nullptr;
  return CreateIconOf(image, width, height);
}

DecodedPicture* DecodePicture(const void* bytes, std::int32_t length) {
  if (bytes == nullptr || length <= 0) return nullptr;
  MemorySource source(bytes, static_cast<std::size_t>(length));
  return DecodeFrom(source, DetectPictureKind(bytes, length));
}

DecodedPicture* DecodePictureFile(const char* path) {
  if (path == nullptr || path[0] == '\0') return nullptr;
  FileSource source(path);
  if (!source.IsOpen()) return nullptr;
  std::uint8_t start[8];
  if (!source.ReadExact(start, sizeof start) || !source.Seek(0)) return nullptr;
  return DecodeFrom(source, DetectPictureKind(start, sizeof start));
}

void FreePicture(DecodedPicture* picture) {
  if (picture == nullptr) return;
  if (picture->icon != nullptr) DestroyIcon(static_cast<HICON>(picture->icon));
  FreeDecodedMemory(picture);
}

}  // namespace nx
