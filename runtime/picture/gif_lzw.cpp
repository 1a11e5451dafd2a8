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
    while (bit_count_ < width) {
      bits_ |= std::uint32_t{NextByte()} << bit_count_;
      bit_count_ += 8;
    }
    const unsigned code = bits_ & ((1u << width) - 1);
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
  std::uint32_t bits_ = 0;
  unsigned bit_count_ = 0;
};

// Places decoded strings row by row, in interlaced order when asked.
class RowWriter {
 public:
  explicit RowWriter(const LzwTarget& t) : t_(t) {
    done_ = t.width == 0 || t.height == 0;
    row_ = t.pixels;
  }
  bool Done() const { return done_; }

  // Writes the string of `code` (its length `length`, at most 4096).
  void Put(const LzwEntry* table, unsigned code, unsigned length) {
    if (length <= t_.width - x_) {
      // Common case: the whole string fits in the current row; written from its end back.
      std::uint8_t* p = row_ + x_ + length;
      std::uint8_t* const start = row_ + x_;
      while (p != start) {
        *--p = table[code].suffix;
        code = table[code].prefix;
      }
      x_ += length;
      if (x_ == t_.width) NextRow();
      return;
    }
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

  const LzwTarget& t_;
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
  while (!out.Done()) {
    const unsigned code = codes.Read(width);
    if (code == clear) {
      width = min_size + 1;
      next = clear + 2;
      previous = kNoCode;
      continue;
    }
    if (code == end) break;
    if (previous == kNoCode) {
      if (code >= clear) break;  // only a single index can follow a clear
    } else if (code < next) {
      if (next < kLzwTableEntries) {
        table[next] = LzwEntry{static_cast<std::uint16_t>(previous),
                               static_cast<std::uint16_t>(table[previous].length + 1),
                               table[code].first, table[previous].first};
        ++next;
      }
    } else if (code == next && next < kLzwTableEntries) {
      // The string being defined: the previous string plus its own first index.
      table[next] = LzwEntry{static_cast<std::uint16_t>(previous),
                             static_cast<std::uint16_t>(table[previous].length + 1),
                             table[previous].first, table[previous].first};
      ++next;
    } else {
      break;  // a code the table does not hold yet: the data is damaged
    }
    out.Put(table, code, table[code].length);
    // Checked after every code, the first after a clear included (it matters for 1-bit
    // code sizes, whose first free code already needs the wider width).
    if (next == (1u << width) && width < kMaxCodeWidth) ++width;
    previous = code;
  }
  codes.SkipRest();
  return true;
}

}  // namespace nx
