#include "runtime/picture/gif_lzw.h"

#include <cstring>

namespace nx {
namespace {

// Codes from the sub-blocks, least significant bit first.
class CodeReader {
 public:
  CodeReader(const std::uint8_t* data, std::size_t size, std::size_t* cursor)
      : data_(data), size_(size), cursor_(*cursor), cursor_out_(cursor) {}
  ~CodeReader() { *cursor_out_ = cursor_; }
  CodeReader(const CodeReader&) = delete;
  CodeReader& operator=(const CodeReader&) = delete;

  unsigned Read(unsigned width) {
    if (bit_count_ < width) Refill();
    const auto code = static_cast<unsigned>(bits_ & ((1u << width) - 1));
    bits_ >>= width;
    bit_count_ -= width;
    return code;
  }

  // Leaves the cursor after the empty sub-block that ends the image data.
  void SkipRest() {
    if (ended_) return;
    cursor_ += in_block_;
    while (cursor_ < size_) {
      const std::uint8_t n = data_[cursor_++];
      if (n == 0) return;
      cursor_ += n;
    }
    cursor_ = size_;
  }

 private:
  // Tops the bit buffer up to at least 57 bits: whole runs of the current sub-block at once,
  // byte by byte (with the sub-block and end checks) only at their edges.
  void Refill() {
    while (bit_count_ <= 56) {
      std::size_t run = (64 - bit_count_) / 8;
      if (run > in_block_) run = in_block_;
      if (run > size_ - cursor_) run = size_ - cursor_;
      if (run == 0) {
        bits_ |= std::uint64_t{NextByte()} << bit_count_;
        bit_count_ += 8;
        continue;
      }
      const std::uint8_t* p = data_ + cursor_;
      for (std::size_t i = 0; i < run; ++i, bit_count_ += 8) {
        bits_ |= std::uint64_t{p[i]} << bit_count_;
      }
      cursor_ += run;
      in_block_ -= run;
    }
  }

  std::uint8_t NextByte() {
    if (in_block_ == 0) {
      if (ended_ || cursor_ >= size_) return End();
      in_block_ = data_[cursor_++];
      if (in_block_ == 0) return End();  // the terminator: the image data is over
    }
    if (cursor_ >= size_) return End();
    --in_block_;
    return data_[cursor_++];
  }
  std::uint8_t End() {
    ended_ = true;
    in_block_ = 0;
    if (cursor_ > size_) cursor_ = size_;
    return 0xFF;
  }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t cursor_;
  std::size_t* cursor_out_;
  std::size_t in_block_ = 0;  // bytes left in the current sub-block
  bool ended_ = false;        // terminator read or data exhausted
  std::uint64_t bits_ = 0;
  unsigned bit_count_ = 0;
};

// Places decoded strings row by row, in interlaced order when asked.
//
// Every string the table defines is some earlier string plus one index, so it usually lies in
// the output already, in one piece: where that is known the string is copied from there
// instead of being walked back through the table one index at a time.
class RowWriter {
 public:
  explicit RowWriter(const LzwTarget& t) : t_(t) {
    done_ = t.width == 0 || t.height == 0;
    row_ = t.pixels;
  }
  bool Done() const { return done_; }

  // Records where the string of the entry `code` just defined lies: the previous string, if
  // it was written in one piece ending where the next string starts, followed by that next
  // string's first index (written there before the entry is used).
  void Define(unsigned code) { where_[code] = last_end_ == row_ + x_ ? last_start_ : nullptr; }

  // Writes the string of `code` (its length `length`, at most 4096).
  void Put(const LzwEntry* table, unsigned code, unsigned length) {
    std::uint8_t* const dst = row_ + x_;
    if (length <= t_.width - x_) {
      if (length == 1) {
        *dst = table[code].suffix;
      } else if (const std::uint8_t* src = where_[code]; src != nullptr) {
        Copy(dst, src, length);
      } else {
        // Walked back from the string's end through its prefixes.
        std::uint8_t* p = dst + length;
        for (unsigned c = code; p != dst; c = table[c].prefix) *--p = table[c].suffix;
      }
      where_[code] = dst;
      last_start_ = dst;
      last_end_ = dst + length;
      x_ += length;
      if (x_ == t_.width) NextRow();
      return;
    }
    // The string runs over the end of the row: spelled out, then placed piece by piece.
    last_start_ = last_end_ = nullptr;
    std::uint8_t string[kLzwTableEntries];
    for (unsigned i = length; i-- != 0;) {
      string[i] = table[code].suffix;
      code = table[code].prefix;
    }
    const std::uint8_t* s = string;
    while (length != 0 && !done_) {
      unsigned n = t_.width - x_;
      if (n > length) n = length;
      std::memcpy(row_ + x_, s, n);
      s += n;
      length -= n;
      x_ += n;
      if (x_ == t_.width) NextRow();
    }
  }

 private:
  void NextRow() {
    static constexpr std::uint32_t kStart[4] = {0, 4, 2, 1};
    static constexpr std::uint32_t kStep[4] = {8, 8, 4, 2};
    x_ = 0;
    if (!t_.interlaced) {
      ++y_;
    } else {
      y_ += kStep[pass_];
      while (y_ >= t_.height && pass_ < 3) y_ = kStart[++pass_];
    }
    if (y_ >= t_.height) {
      done_ = true;
      return;
    }
    row_ = t_.pixels + y_ * t_.stride;
  }

  // Forward, so a string defined by itself (the previous string plus its own first index,
  // ending one byte into the copy) reads the byte it has just written.
  static void Copy(std::uint8_t* dst, const std::uint8_t* src, unsigned length) {
    if (length > 16 && (src + length <= dst || dst + length <= src)) {
      std::memcpy(dst, src, length);
      return;
    }
    for (unsigned i = 0; i < length; ++i) dst[i] = src[i];
  }

  const LzwTarget& t_;
  const std::uint8_t* where_[kLzwTableEntries];
  const std::uint8_t* last_start_ = nullptr;
  const std::uint8_t* last_end_ = nullptr;
  std::uint8_t* row_;
  std::uint32_t x_ = 0;
  std::uint32_t y_ = 0;
  unsigned pass_ = 0;
  bool done_;
};

constexpr unsigned kMaxCodeWidth = 12;
constexpr unsigned kNoCode = 0xFFFF;

}  // namespace

bool DecodeLzwImage(const std::uint8_t* data, std::size_t size, std::size_t* cursor,
                    const LzwTarget& target, LzwEntry* table) {
  if (*cursor >= size) return false;
  const unsigned min_size = data[(*cursor)++];
  // Pixels are at most 8 bits. A size of 0 would make the clear code all ones, which the
  // 0xFF padding repeats without end; above 11 the codes would not fit the table.
  if (min_size < 1 || min_size > 8) return false;

  const unsigned clear = 1u << min_size;
  const unsigned end = clear + 1;
  for (unsigned i = 0; i < clear; ++i) {
    table[i] = LzwEntry{static_cast<std::uint16_t>(kNoCode), 1, static_cast<std::uint8_t>(i),
                        static_cast<std::uint8_t>(i)};
  }

  CodeReader codes(data, size, cursor);
  RowWriter out(target);
  unsigned width = min_size + 1;
  unsigned next = clear + 2;
  unsigned previous = kNoCode;
  // The previous string's length and first index, kept out of the table for speed.
  unsigned previous_length = 0;
  std::uint8_t previous_first = 0;
  while (!out.Done()) {
    const unsigned code = codes.Read(width);
    if (code == clear) {
      width = min_size + 1;
      next = clear + 2;
      previous = kNoCode;
      continue;
    }
    if (code == end) break;
    unsigned length;
    std::uint8_t first;
    if (previous == kNoCode) {
      if (code >= clear) break;  // only a single index can follow a clear
      length = 1;
      first = static_cast<std::uint8_t>(code);
    } else if (code < next) {
      length = table[code].length;
      first = table[code].first;
      if (next < kLzwTableEntries) {
        out.Define(next);
        table[next++] =
            LzwEntry{static_cast<std::uint16_t>(previous),
                     static_cast<std::uint16_t>(previous_length + 1), first, previous_first};
      }
    } else if (code == next && next < kLzwTableEntries) {
      // The string being defined: the previous string plus its own first index.
      length = previous_length + 1;
      first = previous_first;
      out.Define(next);
      table[next++] = LzwEntry{static_cast<std::uint16_t>(previous),
                               static_cast<std::uint16_t>(length), first, first};
    } else {
      break;  // a code the table does not hold yet: the data is damaged
    }
    out.Put(table, code, length);
    previous_length = length;
    previous_first = first;
    // Checked after every code, the first after a clear included (it matters for 1-bit
    // code sizes, whose first free code already needs the wider width).
    if (next == (1u << width) && width < kMaxCodeWidth) ++width;
    previous = code;
  }
  codes.SkipRest();
  return true;
}

}  // namespace nx
