/*
 * Builds picture files byte by byte for the tests: BMP, GIF, PCX and icon or cursor files, each
 * appended to a Bytes vector through the little-endian Put16 and Put32. WriteBmp and WriteIconFile
 * share PutInfoHeader for the 40-byte info header. WriteGif writes the screen descriptor, colour
 * tables sized by TableBits and PutTable, optional extensions and then each frame;
 * EncodeGifImageData turns the frame's indices into LZW codes, which CodeWriter packs into
 * sub-blocks. Both PCX writers build on PcxHeader and the run-length coder PutPcxLine.
 */
#include "tests/picture/picture_writers.h"

#include <cstring>

namespace nxtest {

// Appends the low 16 bits of v, low byte first; higher bits are dropped, so 0x12345 writes 0x45,
// 0x23.
void Put16(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Low half first, so 0x11223344 is written as 44 33 22 11.
void Put32(Bytes& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

namespace {

// Writes the 40-byte info header: size 40, width, height cast to unsigned so a negative (top-down)
// height keeps its two's-complement bytes, one plane, the bit depth, compression, an image size of
// 0, 2835 in both resolution fields, colours used, and 0 important colours.
void PutInfoHeader(Bytes& out, std::int32_t width, std::int32_t height, std::uint16_t bits,
                   std::uint32_t compression, std::uint32_t colours_used) {
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(width));
  Put32(out, static_cast<std::uint32_t>(height));
  Put16(out, 1);
  Put16(out, bits);
  Put32(out, compression);
  Put32(out, 0);
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, colours_used);
  Put32(out, 0);
}

// Returns the smallest bit count, at least 1, whose power of two holds `count` entries: 1 or 2
// entries give 1, 4 give 2, 5 give 3.
int TableBits(std::size_t count) {
  int bits = 1;
  while ((std::size_t{1} << bits) < count) ++bits;
  return bits;
}

// Writes exactly 2^bits R,G,B triples, padding past the given table with black; a 5-colour table
// at 3 bits writes 8 entries, the last three black.
void PutTable(Bytes& out, const std::vector<Rgb>& table, int bits) {
  for (std::size_t i = 0; i < (std::size_t{1} << bits); ++i) {
    const Rgb c = i < table.size() ? table[i] : Rgb{0, 0, 0};
    out.insert(out.end(), {c.r, c.g, c.b});
  }
}

// Codes, least significant bit first, cut into sub-blocks of up to 255 bytes.
class CodeWriter {
 public:
  // ORs the code in above the pending bits and emits whole bytes low first; count_ is below 8
  // between calls, so codes of up to 12 bits fit the 64-bit buffer. Example: 3 pending bits plus a
  // 9-bit code make 12, one byte goes out and 4 bits stay.
  void Put(unsigned code, unsigned width) {
    bits_ |= static_cast<std::uint64_t>(code) << count_;
    count_ += width;
    while (count_ >= 8) {
      bytes_.push_back(static_cast<std::uint8_t>(bits_));
      bits_ >>= 8;
      count_ -= 8;
    }
  }
  // Flushes any leftover bits as a final zero-padded byte, then frames everything as
  // length-prefixed sub-blocks of at most 255 bytes and a zero-length terminator; 600 bytes become
  // blocks of 255, 255 and 90. Expected once, after the last Put, since bytes_ is not cleared.
  void Finish(Bytes& out) {
    if (count_ > 0) bytes_.push_back(static_cast<std::uint8_t>(bits_));
    for (std::size_t i = 0; i < bytes_.size(); i += 255) {
      const std::size_t n = bytes_.size() - i < 255 ? bytes_.size() - i : 255;
      out.push_back(static_cast<std::uint8_t>(n));
      out.insert(out.end(), bytes_.begin() + i, bytes_.begin() + i + n);
    }
    out.push_back(0);
  }

 private:
  Bytes bytes_;
  // Bits not yet making a full byte, held in the low count_ bits.
  std::uint64_t bits_ = 0;
  unsigned count_ = 0;
};

// Reorders rows into GIF's four interlace passes: every 8th row from 0, every 8th from 4, every
// 4th from 2, every 2nd from 1. For height 5 the order is rows 0, 4, 2, 1, 3. Expects width *
// height indices.
std::vector<std::uint8_t> InterlacedOrder(const std::vector<std::uint8_t>& indices, int width,
                                          int height) {
  std::vector<std::uint8_t> out;
  out.reserve(indices.size());
  const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    for (int y = start[pass]; y < height; y += step[pass]) {
      out.insert(out.end(), indices.begin() + y * width, indices.begin() + (y + 1) * width);
    }
  }
  return out;
}

// PCX run-length coding; values from 0xC0 up always go as runs so no reader mistakes them.
void PutPcxLine(Bytes& out, const std::uint8_t* line, int count) {
  // Each step emits either a run pair (0xC0 + length, value) or one literal byte; runs stop at 63
  // because the length lives in the marker's low six bits.
  int x = 0;
  while (x < count) {
    int run = 1;
    while (x + run < count && run < 63 && line[x + run] == line[x]) ++run;
    // A lone 0xC5 goes out as C1 C5, since a bare byte with its top two bits set would be read as
    // a run marker.
    if (run > 1 || line[x] >= 0xC0) {
      out.push_back(static_cast<std::uint8_t>(0xC0 + run));
      out.push_back(line[x]);
    } else {
      out.push_back(line[x]);
    }
    x += run;
  }
}

// Returns the 128-byte header: 0x0A, the given version, encoding 1, bits per pixel, a window from
// 0,0 to width-1,height-1 in little-endian words, one plane at offset 65 and bytes per line at 66;
// all else stays zero.
Bytes PcxHeader(int width, int height, int bits, int bytes_per_line, int version) {
  Bytes h(128, 0);
  h[0] = 0x0A;
  h[1] = static_cast<std::uint8_t>(version);
  h[2] = 1;
  h[3] = static_cast<std::uint8_t>(bits);
  h[8] = static_cast<std::uint8_t>(width - 1);
  h[9] = static_cast<std::uint8_t>((width - 1) >> 8);
  h[10] = static_cast<std::uint8_t>(height - 1);
  h[11] = static_cast<std::uint8_t>((height - 1) >> 8);
  h[65] = 1;
  h[66] = static_cast<std::uint8_t>(bytes_per_line);
  h[67] = static_cast<std::uint8_t>(bytes_per_line >> 8);
  return h;
}

}  // namespace

// Packs each row in the order given, then pads it to a multiple of 4 bytes. Depths below 8 fill
// each byte from its top bits down: at 4 bits the row {1, 2, 3} becomes 0x12, 0x30 and two zero
// pad bytes.
Bytes WriteBmp(const BmpDesc& desc) {
  Bytes pixels;
  for (const auto& row : desc.rows) {
    const std::size_t start = pixels.size();
    // 24 and 32 bits split each 0x00RRGGBB value into B, G, R bytes.
    if (desc.bit_count >= 24) {
      for (std::uint32_t v : row) {
        pixels.insert(pixels.end(),
                      {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                       static_cast<std::uint8_t>(v >> 16)});
        if (desc.bit_count == 32) pixels.push_back(0xEE);  // a fourth byte the decoder drops
      }
    } else {
      unsigned acc = 0, used = 0;
      for (std::uint32_t v : row) {
        acc = (acc << desc.bit_count) | v;
        used += desc.bit_count;
        if (used == 8) {
          pixels.push_back(static_cast<std::uint8_t>(acc));
          acc = used = 0;
        }
      }
      if (used != 0) pixels.push_back(static_cast<std::uint8_t>(acc << (8 - used)));
    }
    while ((pixels.size() - start) % 4 != 0) pixels.push_back(0);
  }
  Bytes palette;
  for (const Rgb& c : desc.palette) palette.insert(palette.end(), {c.b, c.g, c.r, 0});

  // Pixels begin after the 14-byte file header, the 40-byte info header and the palette at 4 bytes
  // (B, G, R, 0) an entry; 16 colours give offset 118.
  const std::uint32_t offset = 54 + static_cast<std::uint32_t>(palette.size());
  Bytes out{'B', 'M'};
  // The file-size field, followed by the zero reserved field.
  Put32(out, offset + static_cast<std::uint32_t>(pixels.size()));
  Put32(out, 0);
  Put32(out, offset);
  PutInfoHeader(out, desc.width, desc.height_field, desc.bit_count, desc.compression,
                desc.colours_used);
  out.insert(out.end(), palette.begin(), palette.end());
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

// LZW: `current` is the code of the longest string matched so far. Each new index either extends
// it through the trie or makes the encoder emit `current`, give current-plus-index the next code
// and restart from that index.
Bytes EncodeGifImageData(const std::vector<std::uint8_t>& indices, int min_code_size) {
  Bytes out{static_cast<std::uint8_t>(min_code_size)};
  // Clear and end codes sit just past the colour indices: minimum code size 2 gives clear 4, end
  // 5, and 6 as the first new code.
  const unsigned clear = 1u << min_code_size, end = clear + 1;
  // The string table as a trie: child[code * 256 + index], valid when stamped with the
  // current generation (a clear starts a new generation instead of wiping the table).
  std::vector<std::uint16_t> child(4096 * 256);
  std::vector<std::uint32_t> stamp(4096 * 256, 0);
  std::uint32_t generation = 1;
  // Codes start one bit wider than the minimum code size, e.g. 3 bits for size 2.
  unsigned width = min_code_size + 1, next = end;  // `next`: the newest code in use
  CodeWriter codes;
  codes.Put(clear, width);
  // Empty input still gives a valid stream: clear, end, and the sub-block framing.
  if (indices.empty()) {
    codes.Put(end, width);
    codes.Finish(out);
    return out;
  }
  unsigned current = indices[0];
  for (std::size_t i = 1; i < indices.size(); ++i) {
    // Trie slot for string `current` followed by the next index.
    const std::size_t slot = std::size_t{current} * 256 + indices[i];
    if (stamp[slot] == generation) {
      current = child[slot];
      continue;
    }
    codes.Put(current, width);
    ++next;
    if (next < 4096) {
      child[slot] = static_cast<std::uint16_t>(next);
      stamp[slot] = generation;
    }
    // The width grows once the newest code needs another bit: at minimum size 2, `next` reaching 8
    // switches to 4-bit codes, never past 12.
    if (next >= (1u << width) && width < 12) ++width;
    // Near the 4096-code limit a clear is sent at the current width; bumping the generation
    // invalidates every trie entry without rewriting the arrays, and numbering restarts after the
    // end code.
    if (next >= 4095) {
      codes.Put(clear, width);
      width = min_code_size + 1;
      next = end;
      ++generation;
    }
    // The index that did not match starts the next string.
    current = indices[i];
  }
  // Flush the last match, then the end code.
  codes.Put(current, width);
  codes.Put(end, width);
  codes.Finish(out);
  return out;
}

// Writes, in order: signature, logical screen (width, height, flags, background, aspect 0), global
// table, optional looping and comment extensions, then per frame an optional graphic control
// extension, the image descriptor, a local table and LZW data, and the 0x3B trailer unless turned
// off.
Bytes WriteGif(const GifDesc& desc) {
  const char* signature = desc.gif89 ? "GIF89a" : "GIF87a";
  Bytes out(signature, signature + 6);
  Put16(out, desc.width);
  Put16(out, desc.height);
  // The flags byte holds 0x80 for a global table and its size as bits - 1: 4 colours give 0x81,
  // read back as 2^(1 + 1) entries.
  const int global_bits = desc.global_table.empty() ? 0 : TableBits(desc.global_table.size());
  out.push_back(
      static_cast<std::uint8_t>(desc.global_table.empty() ? 0 : 0x80 | (global_bits - 1)));
  out.push_back(desc.background);
  out.push_back(0);
  if (!desc.global_table.empty()) PutTable(out, desc.global_table, global_bits);
  if (desc.loop_extension) {
    // Application extension: an 11-byte identifier, then a 3-byte sub-block of 0x01 and a loop
    // count of 0, then the terminator.
    out.insert(out.end(), {0x21, 0xFF, 0x0B});
    const char* id = "NETSCAPE2.0";
    out.insert(out.end(), id, id + 11);
    out.insert(out.end(), {0x03, 0x01, 0x00, 0x00, 0x00});
  }
  if (desc.comment) {
    // Comment extension: one 5-byte sub-block and its terminator.
    out.insert(out.end(), {0x21, 0xFE, 0x05, 'h', 'e', 'l', 'l', 'o', 0x00});
  }
  for (const GifFrameDesc& f : desc.frames) {
    if (f.control) {
      const int transparent = f.transparent_index >= 0 ? 1 : 0;
      // Graphic control: disposal in bits 2-4, the transparency flag in bit 0; disposal 2 with
      // transparency makes 0x09.
      out.insert(out.end(),
                 {0x21, 0xF9, 0x04, static_cast<std::uint8_t>((f.disposal << 2) | transparent)});
      Put16(out, f.delay);
      // The transparent index is written as 0 when there is none; the block terminator follows.
      out.push_back(static_cast<std::uint8_t>(transparent ? f.transparent_index : 0));
      out.push_back(0);
    }
    out.push_back(0x2C);
    Put16(out, f.left);
    Put16(out, f.top);
    Put16(out, f.width);
    Put16(out, f.height);
    const int local_bits = f.local_table.empty() ? 0 : TableBits(f.local_table.size());
    // 0x40 marks an interlaced image alongside the local-table flag and size bits.
    out.push_back(static_cast<std::uint8_t>((f.local_table.empty() ? 0 : 0x80 | (local_bits - 1)) |
                                            (f.interlaced ? 0x40 : 0)));
    if (!f.local_table.empty()) PutTable(out, f.local_table, local_bits);
    // The LZW minimum code size follows the table in force, or 8 with no table, and is raised to
    // 2, since GIF allows no smaller: a 2-colour table (1 bit) still codes at 2.
    const int table_bits = local_bits != 0 ? local_bits : (global_bits != 0 ? global_bits : 8);
    // Callers give rows in natural order; interlaced frames are encoded in pass order.
    const std::vector<std::uint8_t> order =
        f.interlaced ? InterlacedOrder(f.indices, f.width, f.height) : f.indices;
    const Bytes data = EncodeGifImageData(order, table_bits < 2 ? 2 : table_bits);
    out.insert(out.end(), data.begin(), data.end());
  }
  if (desc.trailer) out.push_back(0x3B);
  return out;
}

// Each row is copied into a buffer of even length, so odd widths get a zero pad byte: width 3
// writes 4 bytes a line. With a palette, a 0x0C marker and exactly 256 R,G,B entries follow,
// padded with black.
Bytes WritePcx8(int width, int height, const std::vector<std::uint8_t>& indices,
                const std::vector<Rgb>& palette) {
  const int bytes_per_line = (width + 1) & ~1;
  Bytes out = PcxHeader(width, height, 8, bytes_per_line, 5);
  std::vector<std::uint8_t> line(bytes_per_line, 0);
  for (int y = 0; y < height; ++y) {
    std::memcpy(line.data(), indices.data() + y * width, width);
    PutPcxLine(out, line.data(), bytes_per_line);
  }
  if (!palette.empty()) {
    out.push_back(0x0C);
    for (int i = 0; i < 256; ++i) {
      const Rgb c = i < static_cast<int>(palette.size()) ? palette[i] : Rgb{0, 0, 0};
      out.insert(out.end(), {c.r, c.g, c.b});
    }
  }
  return out;
}

// Packs one bit per pixel, most significant first, into lines rounded up to whole bytes and then
// to an even count: width 10 takes 2 bytes, width 17 takes 3, rounded to 4.
Bytes WritePcx1(int width, int height, const std::vector<std::uint8_t>& bits) {
  const int bytes_per_line = ((width + 7) / 8 + 1) & ~1;
  Bytes out = PcxHeader(width, height, 1, bytes_per_line, 3);
  for (int y = 0; y < height; ++y) {
    std::vector<std::uint8_t> line(bytes_per_line, 0);
    for (int x = 0; x < width; ++x) {
      if (bits[y * width + x]) line[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    PutPcxLine(out, line.data(), bytes_per_line);
  }
  return out;
}

// Each image is a 32-bit info header and pixels with no file header: the doubled height counts the
// colour rows and the mask rows together, then B,G,R,A rows, where transparent columns are
// zero-alpha black, then a 1-bit AND mask.
Bytes WriteIconFile(int type, const std::vector<IconEntryDesc>& entries) {
  std::vector<Bytes> images;
  for (const IconEntryDesc& e : entries) {
    Bytes image;
    PutInfoHeader(image, e.width, e.height * 2, 32, 0, 0);
    for (int y = 0; y < e.height; ++y) {
      for (int x = 0; x < e.width; ++x) {
        if (x < e.transparent_columns) {
          image.insert(image.end(), {0, 0, 0, 0});
        } else {
          image.insert(image.end(), {e.colour.b, e.colour.g, e.colour.r, 0xFF});
        }
      }
    }
    // AND mask: 1 where transparent.
    const int mask_stride = (e.width + 31) / 32 * 4;
    // Mask rows pad to 4 bytes: width 16 gives a 4-byte row, and 4 transparent columns set 0xF0 in
    // its first byte.
    for (int y = 0; y < e.height; ++y) {
      Bytes row(mask_stride, 0);
      for (int x = 0; x < e.transparent_columns && x < e.width; ++x) {
        row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      }
      image.insert(image.end(), row.begin(), row.end());
    }
    images.push_back(std::move(image));
  }
  Bytes out;
  Put16(out, 0);
  Put16(out, type);
  Put16(out, static_cast<std::uint32_t>(entries.size()));
  // Images start after the 6-byte header and one 16-byte directory entry each; two entries put the
  // first image at 38.
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const IconEntryDesc& e = entries[i];
    // Width and height take one byte each, so 256 is stored as 0.
    out.insert(out.end(), {static_cast<std::uint8_t>(e.width), static_cast<std::uint8_t>(e.height),
                           e.colour_count, 0});
    Put16(out, 1);   // planes (hotspot x for cursors)
    Put16(out, 32);  // bits (hotspot y for cursors)
    Put32(out, static_cast<std::uint32_t>(images[i].size()));
    Put32(out, offset);
    offset += static_cast<std::uint32_t>(images[i].size());
  }
  for (const Bytes& image : images) out.insert(out.end(), image.begin(), image.end());
  return out;
}

}  // namespace nxtest
