// A bounded little-endian reader over a byte range. Every read checks the bytes that remain;
// the first failure is sticky, so a caller can read a whole record and test Ok() once.
// After a failure every read returns zero or an empty range and the position stays put.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace nx {

class ByteReader {
 public:
  ByteReader() = default;
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool Ok() const { return ok_; }
  std::size_t Position() const { return position_; }
  std::size_t Remaining() const { return bytes_.size() - position_; }
  bool AtEnd() const { return ok_ && position_ == bytes_.size(); }

  std::uint32_t ReadU32();
  std::int32_t ReadI32() { return static_cast<std::int32_t>(ReadU32()); }
  std::uint16_t ReadU16();
  // n raw bytes.
  std::span<const std::uint8_t> ReadBytes(std::size_t n);
  // A byte array: dword count n, then n bytes.
  std::span<const std::uint8_t> ReadByteArray();
  // A counted text: dword count n, then n bytes without terminator.
  std::string_view ReadCountedText();
  // A zero-terminated text; the terminator is consumed but not part of the result.
  std::string_view ReadZeroText();
  void Skip(std::size_t n) { ReadBytes(n); }
  // Marks the read as failed (for checks the caller makes on what it read).
  void Fail() { ok_ = false; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
  bool ok_ = true;
};

// Little-endian access to a dword at `offset` of `bytes`; the caller has checked the range.
inline std::uint32_t LoadU32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}
inline void StoreU32(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
  p[2] = static_cast<std::uint8_t>(v >> 16);
  p[3] = static_cast<std::uint8_t>(v >> 24);
}

}  // namespace nx
