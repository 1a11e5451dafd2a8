#include "runtime/picture/picture_kind.h"

#include "runtime/picture/byte_source.h"

namespace nx {

PictureKind DetectPictureKind(const void* bytes, std::int32_t length) {
  if (bytes == nullptr || length <= 5) return kPictureNone;
  const auto* b = static_cast<const std::uint8_t*>(bytes);
  if (b[0] == 'B' && b[1] == 'M') return kPictureBmp;
  if (b[0] == 0xFF && b[1] == 0xD8) return kPictureJpeg;
  if (Le32(b) == 0x474E5089) return kPicturePng;
  // Icon and cursor directories: reserved 0, type 1 or 2, a non-zero image count.
  if (Le16(b) == 0 && Le16(b + 4) != 0) {
    if (Le16(b + 2) == 1) return kPictureIcon;
    if (Le16(b + 2) == 2) return kPictureCursor;
  }
  if (b[0] == 'G' && b[1] == 'I' && b[2] == 'F' && b[3] == '8' && (b[4] == '7' || b[4] == '9') &&
      b[5] == 'a') {
    return kPictureGif;
  }
  // PCX: manufacturer 0x0A, then version, encoding 1 (run-length) and bits per pixel.
  if (b[0] == 0x0A) {
    if (b[1] <= 5 && b[2] == 1 && b[3] == 8) return kPicturePcx8;
    if (b[1] == 3 && b[2] == 1 && b[3] == 1) return kPicturePcx1;
  }
  return kPictureNone;
}

}  // namespace nx
