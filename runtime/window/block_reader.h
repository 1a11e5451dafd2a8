// Per-type blocks: the versioned property records that unit types keep in the window template
// and hand back when asked for their current block (interface request 5).
//
// Encoding: a version dword, then the type's dwords (one type has a 16-bit word among them),
// then byte arrays (dword length + bytes: fonts, pictures), then counted texts (dword length +
// code page 936 bytes, no terminator). A reader refuses a version above the type's highest and
// the type then keeps its defaults; an empty block means "all defaults".
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "runtime/window/byte_reader.h"

namespace nx {

class BlockReader {
 public:
  // Reads the version dword. An empty block is absent (Present() false, version 0, nothing to
  // read); a version above `highest_version` is refused; a block too short for its version
  // dword is malformed. Ok() is false in the last two cases and after any read past the end.
  BlockReader(std::span<const std::uint8_t> block, std::uint32_t highest_version);

  bool Present() const { return present_; }
  bool Refused() const { return refused_; }
  bool Ok() const { return !refused_ && reader_.Ok(); }
  std::uint32_t Version() const { return version_; }
  std::size_t Remaining() const { return reader_.Remaining(); }
  // True when the whole block has been read without a fault.
  bool AtEnd() const { return Ok() && reader_.AtEnd(); }

  std::uint32_t Dword() { return Readable() ? reader_.ReadU32() : 0; }
  std::int32_t Int() { return static_cast<std::int32_t>(Dword()); }
  std::uint16_t Word16() { return Readable() ? reader_.ReadU16() : 0; }
  std::span<const std::uint8_t> Bytes() {
    return Readable() ? reader_.ReadByteArray() : std::span<const std::uint8_t>{};
  }
  std::string_view Text() { return Readable() ? reader_.ReadCountedText() : std::string_view{}; }

 private:
  bool Readable() {
    if (!present_ || refused_) reader_.Fail();
    return Ok();
  }

  ByteReader reader_;
  std::uint32_t version_ = 0;
  bool present_ = false;
  bool refused_ = false;
};

class BlockWriter {
 public:
  explicit BlockWriter(std::uint32_t version) { Dword(version); }

  void Dword(std::uint32_t v);
  void Int(std::int32_t v) { Dword(static_cast<std::uint32_t>(v)); }
  void Word16(std::uint16_t v);
  void Bytes(std::span<const std::uint8_t> bytes);
  void Text(std::string_view text);

  const std::vector<std::uint8_t>& Data() const { return data_; }
  std::vector<std::uint8_t> Take() { return std::move(data_); }

 private:
  std::vector<std::uint8_t> data_;
};

// The LOGFONTA record stored in font byte arrays (60 bytes, the ANSI face name last).
struct LogFontA {
  std::int32_t height;
  std::int32_t width;
  std::int32_t escapement;
  std::int32_t orientation;
  std::int32_t weight;
  std::uint8_t italic;
  std::uint8_t underline;
  std::uint8_t strike_out;
  std::uint8_t char_set;
  std::uint8_t out_precision;
  std::uint8_t clip_precision;
  std::uint8_t quality;
  std::uint8_t pitch_and_family;
  char face_name[32];
};
static_assert(sizeof(LogFontA) == 60, "a stored font is exactly one LOGFONTA");
static_assert(offsetof(LogFontA, face_name) == 28);

inline constexpr std::size_t kLogFontSize = sizeof(LogFontA);
// A font array of any other length stands for the default GUI font.
inline bool IsStoredFont(std::span<const std::uint8_t> font) {
  return font.size() == kLogFontSize;
}
// The stored font as a record (all zero when the array is not a stored font).
LogFontA ReadLogFont(std::span<const std::uint8_t> font);
// The face name of a stored font: its bytes up to the first zero, at most 31 (the record's
// last byte is the terminator's place). Bytes after the zero are left-overs of the design tool
// and mean nothing. Empty for an array that is not a stored font.
std::string_view FontFaceName(std::span<const std::uint8_t> font);

}  // namespace nx
