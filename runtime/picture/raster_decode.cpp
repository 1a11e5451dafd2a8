#include "runtime/picture/raster_decode.h"

#include "runtime/picture/bmp_decoder.h"
#include "runtime/picture/gif_stream.h"
#include "runtime/picture/jpeg_decoder.h"
#include "runtime/picture/pcx_decoder.h"
#include "runtime/picture/png_decoder.h"

namespace nx {

DecodedPicture* DecodeRasterPicture(ByteSource& source, PictureKind kind,
                                    const DecodeLimits& limits) {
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

}  // namespace nx
