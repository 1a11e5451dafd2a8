/*
 * Implements the bounded reads. Each typed read goes through ReadBytes, which checks the sticky
 * ok_ flag and the remaining length. A failed read therefore leaves position_ unchanged, and every
 * later read returns zero or an empty range.
 */
#include "runtime/window/byte_reader.h"

#include <cstring>

namespace nx {

std::span<const std::uint8_t> ByteReader::ReadBytes(std::size_t n) {
  // Comparing n with Remaining(), not position_ + n with the size, keeps a huge count from
  // overflowing.
  if (!ok_ || n > Remaining()) {
    ok_ = false;
    return {};
  }
  auto out = bytes_.subspan(position_, n);
  position_ += n;
  return out;
}

std::uint32_t ByteReader::ReadU32() {
  auto b = ReadBytes(4);
  return b.empty() ? 0 : LoadU32(b.data());
}

std::uint16_t ByteReader::ReadU16() {
  auto b = ReadBytes(2);
  // Little-endian: the bytes 0x34 0x12 give 0x1234.
  return b.empty() ? 0 : static_cast<std::uint16_t>(b[0] | b[1] << 8);
}

std::span<const std::uint8_t> ByteReader::ReadByteArray() {
  // The count is unsigned: a "negative" count is simply larger than what remains.
  std::uint32_t n = ReadU32();
  return ReadBytes(n);
}

std::string_view ByteReader::ReadCountedText() {
  // A counted text is a byte array viewed as characters, so it carries no terminator.
  auto b = ReadByteArray();
  return {reinterpret_cast<const char*>(b.data()), b.size()};
}

std::string_view ByteReader::ReadZeroText() {
  if (!ok_ || Remaining() == 0) {
    ok_ = false;
    return {};
  }
  const std::uint8_t* start = bytes_.data() + position_;
  // Only the remaining bytes are searched; without a zero the read fails and the position stays
  // put.
  const void* end = std::memchr(start, 0, Remaining());
  if (!end) {
    ok_ = false;
    return {};
  }
  std::size_t n = static_cast<const std::uint8_t*>(end) - start;
  // The +1 consumes the terminator: for "ab\0", n is 2 and the position advances 3.
  position_ += n + 1;
  return {reinterpret_cast<const char*>(start), n};
}

}  // namespace nx
