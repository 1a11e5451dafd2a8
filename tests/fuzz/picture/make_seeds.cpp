// Writes small valid files of every variant the picture fuzz targets read, as their seeds:
//   picture_fuzz_seeds <tests/fuzz/seeds folder>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/picture/picture_writers.h"

namespace {

using nxtest::Bytes;

// Joins folder and name with a slash and writes the bytes in binary mode. It returns false if the
// file cannot be opened, if fewer bytes are written than given, or if closing fails. It never
// creates the folder.
bool Save(const std::string& folder, const std::string& name, const Bytes& bytes) {
  const std::string path = folder + "/" + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// Entry i is (i * 7 + i / 5) % modulo, so every value stays below modulo. For example, i = 6 gives
// (42 + 1) % 16 = 11.
std::vector<std::uint8_t> Pattern(int count, int modulo) {
  std::vector<std::uint8_t> v(count);
  for (int i = 0; i < count; ++i) v[i] = static_cast<std::uint8_t>((i * 7 + i / 5) % modulo);
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <seeds folder>\n", argv[0]);
    return 2;
  }
  const std::string root = argv[1];
  bool ok = true;

  // Builds one 5×3 BMP seed per bit depth. Only the 24-bit seed gets a negative height field, so
  // seeds exist with both signs.
  for (int bits : {1, 4, 8, 24, 32}) {
    nxtest::BmpDesc desc;
    desc.width = 5;
    desc.height_field = bits == 24 ? -3 : 3;
    desc.bit_count = static_cast<std::uint16_t>(bits);
    if (bits <= 8) {
      // The palette holds at most 16 entries: 1-bit gets 2, and 4-bit and 8-bit get 16.
      // colours_used records that count.
      for (int i = 0; i < (1 << bits) && i < 16; ++i) {
        desc.palette.push_back(
            {static_cast<std::uint8_t>(i * 15), 0, static_cast<std::uint8_t>(255 - i)});
      }
      desc.colours_used = static_cast<std::uint32_t>(desc.palette.size());
    }
    for (int y = 0; y < 3; ++y) {
      std::vector<std::uint32_t> row;
      for (int x = 0; x < 5; ++x) {
        // Paletted rows hold (x + y) % palette size, so 1-bit row y = 1 is 1,0,1,0,1. Other depths
        // hold 0x102030 * (x + 1) + y, so x = 1, y = 2 gives 0x204062.
        row.push_back(bits <= 8 ? (x + y) % desc.palette.size() : 0x102030u * (x + 1) + y);
      }
      desc.rows.push_back(row);
    }
    ok &= Save(root + "/bmp", "bmp" + std::to_string(bits) + ".bmp", nxtest::WriteBmp(desc));
  }

  std::vector<nxtest::Rgb> table;
  for (int i = 0; i < 16; ++i) table.push_back({static_cast<std::uint8_t>(i * 16), 0, 0});
  nxtest::GifDesc still;
  still.width = 9;
  still.height = 7;
  still.global_table = table;
  nxtest::GifFrameDesc frame;
  frame.width = 9;
  frame.height = 7;
  // 9 × 7 = 63 indices, all below the 16-entry global table.
  frame.indices = Pattern(63, 16);
  still.frames = {frame};
  ok &= Save(root + "/gif", "still.gif", nxtest::WriteGif(still));
  nxtest::GifDesc animated = still;
  animated.comment = animated.loop_extension = true;
  nxtest::GifFrameDesc second = frame;
  second.left = 2;
  second.top = 1;
  second.width = 4;
  second.height = 5;
  // 4 × 5 = 20 indices, kept below 4 to fit the second frame's four-entry local table.
  second.indices = Pattern(20, 4);
  second.local_table = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}};
  second.interlaced = true;
  second.control = true;
  second.disposal = 2;
  second.delay = 5;
  second.transparent_index = 1;
  animated.frames.push_back(second);
  ok &= Save(root + "/gif", "animated.gif", nxtest::WriteGif(animated));

  std::vector<nxtest::Rgb> palette(256, nxtest::Rgb{0, 0, 0});
  palette[3] = {1, 2, 3};
  ok &= Save(root + "/pcx", "pcx8.pcx", nxtest::WritePcx8(7, 4, Pattern(28, 256), palette));
  // The same picture with an empty palette, its values kept below 200.
  ok &= Save(root + "/pcx", "pcx8_no_palette.pcx", nxtest::WritePcx8(7, 4, Pattern(28, 200), {}));
  ok &= Save(root + "/pcx", "pcx1.pcx", nxtest::WritePcx1(13, 3, Pattern(39, 2)));

  nxtest::IconEntryDesc small, large;
  small.width = small.height = 16;
  large.width = large.height = 32;
  large.colour_count = 16;
  ok &= Save(root + "/icon", "two_entries.ico", nxtest::WriteIconFile(1, {small, large}));
  // The first argument is the directory's type field: 1 for the .ico seed, 2 for the .cur seed.
  ok &= Save(root + "/icon", "cursor.cur", nxtest::WriteIconFile(2, {small}));

  // ok is combined with &=, so every later seed is still written after one fails.
  if (!ok) std::fprintf(stderr, "could not write every seed (do the folders exist?)\n");
  return ok ? 0 : 1;
}
