/*
 * Decodes picture bytes or a picture file into a DecodedPicture, and makes an icon from the bytes
 * of an icon or cursor file. Both decoding entry points detect the kind from the first bytes, and
 * DecodeFrom routes the kind. Icons and cursors go through the directory walk and Windows icon
 * creation; every other kind goes to the raster decoders. An icon record carries no pixel block.
 * Its HICON sits in the record's icon field, and FreePicture destroys it while freeing the record.
 */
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
  // The plain call is reached only when the sized call failed, and never for a 16-bit image.
  if (icon == nullptr && image.bit_count != 16) {
    icon = CreateIconFromResource(image.bytes.get(), image.size, TRUE, kIconResourceVersion);
  }
  return icon;
}

DecodedPicture* DecodeIcon(ByteSource& source) {
  IconImage image;
  if (!ReadIconImage(source, &image)) return nullptr;
  // The icon is made at the entry's own size: the header width and half the header height.
  IconHandle icon(CreateIconOf(image, image.width, image.height));
  if (!icon) return nullptr;
  DecodedPicture* picture =
      NewDecodedPicture(image.kind, image.width, image.height, PixelBlock(), 0);
  if (picture == nullptr) return nullptr;
  picture->icon = icon.Release();  // the record owns it now: FreePicture destroys it
  return picture;
}

DecodedPicture* DecodeFrom(ByteSource& source, PictureKind kind) {
  if (kind == kPictureIcon || kind == kPictureCursor) return DecodeIcon(source);
  return DecodeRasterPicture(source, kind);
}

}  // namespace

HICON IconFromFileBytes(const void* bytes, std::size_t length, int width, int height) {
  // The walk runs with the default limits and the preferred entry, as DecodePicture's does.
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
  // Eight bytes are enough for DetectPictureKind. The seek rewinds so the decoder reads from the
  // start, and a file shorter than 8 bytes fails here.
  if (!source.ReadExact(start, sizeof start) || !source.Seek(0)) return nullptr;
  return DecodeFrom(source, DetectPictureKind(start, sizeof start));
}

void FreePicture(DecodedPicture* picture) {
  if (picture == nullptr) return;
  // The handle is taken before FreeDecodedMemory releases the record, and it destroys the icon
  // when the function returns.
  IconHandle icon(static_cast<HICON>(picture->icon));  // destroyed with the record
  FreeDecodedMemory(picture);
}

}  // namespace nx
