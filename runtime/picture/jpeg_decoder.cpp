#include "runtime/picture/jpeg_decoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
// jerror.h after jpeglib.h: it uses the library's types.
#include <jerror.h>

#include "runtime/picture/decoded_picture.h"

namespace nx {
namespace {

// Fatal library errors jump back to the decoder, which destroys the decompressor.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf recovery;
};

[[noreturn]] void ErrorExit(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->recovery, 1);
}
void IgnoreMessage(j_common_ptr) {}  // warnings are not shown anywhere

// Pulls bytes from the ByteSource through a 4096-byte buffer.
struct SourceManager {
  jpeg_source_mgr base;
  ByteSource* source;
  JOCTET buffer[4096];
};

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

boolean FillInputBuffer(j_decompress_ptr info) {
  auto* m = reinterpret_cast<SourceManager*>(info->src);
  std::size_t n = m->source->Read(m->buffer, sizeof m->buffer);
  if (n == 0) {
    // Truncated data: an end-of-image marker lets the library finish with what it has.
    WARNMS(info, JWRN_JPEG_EOF);
    m->buffer[0] = 0xFF;
    m->buffer[1] = JPEG_EOI;
    n = 2;
  }
  m->base.next_input_byte = m->buffer;
  m->base.bytes_in_buffer = n;
  return TRUE;
}

void SkipInputData(j_decompress_ptr info, long count) {
  auto* m = reinterpret_cast<SourceManager*>(info->src);
  if (count <= 0) return;
  const auto wanted = static_cast<std::size_t>(count);
  if (wanted <= m->base.bytes_in_buffer) {
    m->base.next_input_byte += wanted;
    m->base.bytes_in_buffer -= wanted;
    return;
  }
  const std::uint64_t beyond = wanted - m->base.bytes_in_buffer;
  m->base.bytes_in_buffer = 0;
  // Past the end: the next fill supplies the end-of-image marker.
  if (!m->source->Skip(beyond)) m->source->Seek(m->source->Size());
}

// Row `y` (top-down) of library output into bottom-up B,G,R row `height - 1 - y`.
void StoreRow(const JSAMPLE* in, int components, std::uint32_t width, std::uint8_t* out) {
  if (components == 3) {
    for (std::uint32_t x = 0; x < width; ++x, in += 3, out += 3) {
      out[0] = in[2];
      out[1] = in[1];
      out[2] = in[0];
    }
  } else if (components == 1) {
    for (std::uint32_t x = 0; x < width; ++x, out += 3) out[0] = out[1] = out[2] = in[x];
  }
}

// Everything that must survive a longjmp lives here, outside the jumping frame's locals.
struct JpegJob {
  jpeg_decompress_struct info;
  ErrorManager errors;
  SourceManager source;
  std::uint8_t* pixels = nullptr;  // std::malloc, freed on failure
  std::uint64_t size = 0;
  std::uint32_t width = 0, height = 0;
};

bool RunDecompression(JpegJob& job, const DecodeLimits& limits) {
  jpeg_decompress_struct& info = job.info;
  if (setjmp(job.errors.recovery) != 0) return false;
  jpeg_create_decompress(&info);
  info.src = &job.source.base;
  jpeg_read_header(&info, TRUE);
  jpeg_start_decompress(&info);

  const std::uint32_t width = job.width = info.output_width;
  const std::uint32_t height = job.height = info.output_height;
  const std::uint64_t pixel_count = std::uint64_t{width} * height;
  if (pixel_count > limits.max_block_bytes / 3) return false;
  job.size = pixel_count * 3;
  job.pixels = static_cast<std::uint8_t*>(std::calloc(job.size != 0 ? job.size : 1, 1));
  if (job.pixels == nullptr) return false;

  const int components = info.output_components;
  JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                             width * components, 1);
  const std::uint64_t stride = std::uint64_t{width} * 3;
  while (info.output_scanline < height) {
    const std::uint32_t y = info.output_scanline;
    if (jpeg_read_scanlines(&info, row, 1) != 1) return false;
    StoreRow(row[0], components, width, job.pixels + (height - 1 - y) * stride);
  }
  jpeg_finish_decompress(&info);
  return true;
}

}  // namespace

DecodedPicture* DecodeJpeg(ByteSource& source, const DecodeLimits& limits) {
  auto* job = static_cast<JpegJob*>(std::calloc(1, sizeof(JpegJob)));
  if (job == nullptr) return nullptr;
  job->info.err = jpeg_std_error(&job->errors.base);
  job->errors.base.error_exit = ErrorExit;
  job->errors.base.output_message = IgnoreMessage;
  job->source.source = &source;
  job->source.base.init_source = InitSource;
  job->source.base.fill_input_buffer = FillInputBuffer;
  job->source.base.skip_input_data = SkipInputData;
  job->source.base.resync_to_restart = jpeg_resync_to_restart;
  job->source.base.term_source = TermSource;

  const bool ok = RunDecompression(*job, limits);
  jpeg_destroy_decompress(&job->info);
  DecodedPicture* picture = nullptr;
  if (ok) {
    picture = NewDecodedPicture(kPictureJpeg, static_cast<std::int32_t>(job->width),
                                static_cast<std::int32_t>(job->height), PixelBlock(job->pixels),
                                job->size);
  } else {
    std::free(job->pixels);
  }
  std::free(job);
  return picture;
}

}  // namespace nx
