// Our GIF and BMP decoders against giflib and stb_image on the same large generated inputs,
// and the BMP decoder against a plain copy of the pixel bytes. Prints median times and ratios.
#include <gif_lib.h>
#include <malloc.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <vector>

#include "runtime/picture/bmp_decoder.h"
#include "runtime/picture/decoded_picture.h"
#include "runtime/picture/gif_stream.h"
#include "tests/picture/picture_writers.h"

namespace {

using nxtest::Bytes;

constexpr int kRuns = 7;

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The least CPU time of `kRuns` calls, in milliseconds: CPU time, and the best run, because
// the build machines are shared and other work inflates wall time at random.
double Measure(const std::function<void()>& run) {
  run();  // warm-up: the heap grows to its working size once
  std::vector<double> times;
  for (int i = 0; i < kRuns; ++i) {
    const double start = ThreadCpuMs();
    run();
    times.push_back(ThreadCpuMs() - start);
  }
  return *std::min_element(times.begin(), times.end());
}

std::uint32_t Hash(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7FEB352D;
  x ^= x >> 15;
  x *= 0x846CA68B;
  return x ^ (x >> 16);
}

// Smooth bands with scattered noise, moving from frame to frame: strings of a few pixels on
// average, as in photographs reduced to 256 colours. `flat` instead gives large areas of one
// colour, as in drawings: long strings.
Bytes MakeGif(int width, int height, int frames, bool flat) {
  nxtest::GifDesc desc;
  desc.width = width;
  desc.height = height;
  for (int i = 0; i < 256; ++i) {
    desc.global_table.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                                 static_cast<std::uint8_t>(i * 7)});
  }
  for (int f = 0; f < frames; ++f) {
    nxtest::GifFrameDesc frame;
    frame.width = width;
    frame.height = height;
    frame.indices.resize(std::size_t(width) * height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const std::uint32_t h = Hash(std::uint32_t(y) * 65536 + x + f * 7919);
        std::uint8_t index;
        if (flat) {
          index = static_cast<std::uint8_t>(Hash((x + f * 40) / 50 * 4096 + y / 50) % 16);
        } else {
          index = h % 6 == 0 ? static_cast<std::uint8_t>(h >> 8)
                             : static_cast<std::uint8_t>((x + f * 40) / 12 + y / 9);
        }
        frame.indices[std::size_t(y) * width + x] = index;
      }
    }
    frame.control = true;
    frame.delay = 10;
    desc.frames.push_back(std::move(frame));
  }
  return nxtest::WriteGif(desc);
}

Bytes MakeBmp(int width, int height) {
  nxtest::BmpDesc desc;
  desc.width = width;
  desc.height_field = height;
  desc.bit_count = 24;
  desc.rows.resize(height);
  for (int y = 0; y < height; ++y) {
    desc.rows[y].resize(width);
    for (int x = 0; x < width; ++x) desc.rows[y][x] = Hash(std::uint32_t(y) * 8192 + x) & 0xFFFFFF;
  }
  return nxtest::WriteBmp(desc);
}

struct GifReader {
  const Bytes* bytes;
  std::size_t at;
};
int ReadGifBytes(GifFileType* gif, GifByteType* out, int count) {
  auto* r = static_cast<GifReader*>(gif->UserData);
  const std::size_t n = std::min<std::size_t>(count, r->bytes->size() - r->at);
  std::memcpy(out, r->bytes->data() + r->at, n);
  r->at += n;
  return static_cast<int>(n);
}

// Keeps the optimiser from dropping work whose result is not otherwise used.
volatile std::uint32_t g_sink;

void GifBenchmark(bool flat) {
  const int width = 2000, height = 2000, frames = 4;
  const Bytes gif = MakeGif(width, height, frames, flat);
  std::printf("GIF %dx%d, %d frames, %s, %zu bytes\n", width, height, frames,
              flat ? "flat areas" : "photo-like", gif.size());

  auto decode_all = [&](nx::GifStream::Blocks blocks) {
    nx::MemorySource source(gif.data(), gif.size());
    nx::GifStream stream;
    if (!stream.Open(source, {}, blocks)) std::abort();
    for (int f = 0; f < frames; ++f) {
      nx::GifFrame frame;
      if (!stream.NextFrame(&frame)) std::abort();
      g_sink = frame.block[nx::kDibPixelOffset + 12345];
    }
  };
  // As DecodePicture reads: the stream works on the caller's bytes.
  const double ours = Measure([&] { decode_all(nx::GifStream::Blocks::kBorrow); });
  // As an animation sets up: the stream first takes its own copy of the bytes.
  const double ours_copy = Measure([&] { decode_all(nx::GifStream::Blocks::kCopy); });
  const double giflib = Measure([&] {
    GifReader reader{&gif, 0};
    int error = 0;
    GifFileType* file = DGifOpen(&reader, ReadGifBytes, &error);
    if (file == nullptr || DGifSlurp(file) != GIF_OK || file->ImageCount != frames) std::abort();
    g_sink = file->SavedImages[frames - 1].RasterBits[12345];
    DGifCloseFile(file, &error);
  });
  const double stb = Measure([&] {
    int* delays = nullptr;
    int x = 0, y = 0, z = 0, comp = 0;
    stbi_uc* pixels = stbi_load_gif_from_memory(gif.data(), static_cast<int>(gif.size()), &delays,
                                                &x, &y, &z, &comp, 0);
    if (pixels == nullptr || z != frames) std::abort();
    g_sink = pixels[12345];
    stbi_image_free(pixels);
    std::free(delays);
  });
  std::printf("  ours (every frame to a DIB block)    %8.1f ms\n", ours);
  std::printf("  ours, copying the bytes first        %8.1f ms\n", ours_copy);
  std::printf("  giflib DGifSlurp                     %8.1f ms   ours/giflib %.2f\n", giflib,
              ours / giflib);
  std::printf("  stb_image (composites to RGBA)       %8.1f ms   ours/stb    %.2f\n", stb,
              ours / stb);
}

void BmpBenchmark() {
  const int width = 4000, height = 3000;
  const Bytes bmp = MakeBmp(width, height);
  const std::size_t pixel_bytes = std::size_t(width) * 3 * height;
  std::printf("BMP %dx%d, 24 bits, %zu bytes\n", width, height, bmp.size());

  // The floor: a fresh block of the picture's size filled from the file's pixel bytes.
  const double copy = Measure([&] {
    auto* out = static_cast<std::uint8_t*>(std::malloc(pixel_bytes));
    std::memcpy(out, bmp.data() + 54, pixel_bytes);
    g_sink = out[pixel_bytes / 2];
    std::free(out);
  });
  const double ours = Measure([&] {
    nx::MemorySource source(bmp.data(), bmp.size());
    nx::DecodedPicture* picture = nx::DecodeBmp(source);
    if (picture == nullptr) std::abort();
    g_sink = picture->pixels[pixel_bytes / 2];
    nx::FreeDecodedMemory(picture);
  });
  const double stb = Measure([&] {
    int x = 0, y = 0, comp = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(bmp.data(), static_cast<int>(bmp.size()), &x, &y, &comp, 3);
    if (pixels == nullptr) std::abort();
    g_sink = pixels[pixel_bytes / 2];
    stbi_image_free(pixels);
  });
  std::printf("  plain copy of the pixel bytes        %8.1f ms\n", copy);
  std::printf("  ours                                 %8.1f ms   ours/copy   %.2f\n", ours,
              ours / copy);
  std::printf("  stb_image (RGB, top row first)       %8.1f ms   ours/stb    %.2f\n", stb,
              ours / stb);
}

}  // namespace

int main() {
  // Large blocks come from the reused heap rather than fresh mappings, for every decoder
  // alike: the figures then compare decoding work, not the cost of first-touch page faults
  // (which on virtual machines can outweigh the decoding).
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  std::printf("CPU time, best of %d runs after a warm-up, heap blocks reused\n", kRuns);
  GifBenchmark(false);
  GifBenchmark(true);
  BmpBenchmark();
  return 0;
}
