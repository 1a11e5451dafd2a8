#include "runtime/picture/raster_decode.h"

#include "runtime/picture/bmp_decoder.h"
#include "runtime/picture/decoded_picture.h"
#include "runtime/picture/gif_stream.h"
#include "runtime/picture/jpeg_decoder.h"
#include "runtime/picture/pcx_decoder.h"
#include "runtime/picture/png_decoder.h"

namespace nx {

namespace {

DecodedPicture* DecodeByKind(ByteSource& source, PictureKind kind, const DecodeLimits& limits) {
  switch (kind) {
    case kPictureJpeg:
      return DecodeJpeg(source, limits);
    case kPictureBmp:
      return DecodeBmp(source, limits);
    case kPictureGif:
      return DecodeGif(source, limits);
    case kPicturePcx8:
    case kPicturePcx1:
      return DecodePcx(source, limits);
    case kPicturePng:
      return DecodePng(source, limits);
    default:
      return nullptr;
  }
}

}  // namespace

DecodedPicture* DecodeRasterPicture(ByteSource& source, PictureKind kind,
                                    const DecodeLimits& limits) {
  DecodedPicture* picture = DecodeByKind(source, kind, limits);
  // The formats' own fields keep JPEG, GIF, PCX and PNG far below the bitmap bound and BMP
  // checks it before allocating; this holds it for every decoder whatever its format allows.
  if (picture != nullptr && !FitsBitmap(picture->width, picture->height)) {
    FreeDecodedMemory(picture);
    return nullptr;
  }
  return picture;
}

}  // namespace nx
