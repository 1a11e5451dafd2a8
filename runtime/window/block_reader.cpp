/*
 * Implements the block encoding on top of ByteReader. The reader takes the version dword first and
 * refuses any version above the type's highest. The writer emits the same little-endian layout.
 * The font helpers treat only a 60-byte array as a LOGFONTA record.
 */
#include "runtime/window/block_reader.h"

#include <cstdlib>
#include <cstring>

#include "runtime/window/block_fields.h"

namespace nx {

BlockReader::BlockReader(std::span<const std::uint8_t> block, std::uint32_t highest_version)
    : reader_(block), present_(!block.empty()) {
  if (!present_) return;
  version_ = reader_.ReadU32();
  // Refusal needs the version dword to have been read, so a block shorter than four bytes counts
  // as malformed, not refused.
  refused_ = reader_.Ok() && version_ > highest_version;
}

void BlockWriter::Dword(std::uint32_t v) {
  // Low byte first: 0x01020304 is written as 04 03 02 01.
  for (int i = 0; i < 4; ++i) data_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void BlockWriter::Word16(std::uint16_t v) {
  data_.push_back(static_cast<std::uint8_t>(v));
  data_.push_back(static_cast<std::uint8_t>(v >> 8));
}

void BlockWriter::Bytes(std::span<const std::uint8_t> bytes) {
  // The length dword comes before the bytes, which is the layout ByteReader::ReadByteArray
  // expects.
  Dword(static_cast<std::uint32_t>(bytes.size()));
  data_.insert(data_.end(), bytes.begin(), bytes.end());
}

void BlockWriter::Text(std::string_view text) {
  // No terminator is written; the count alone bounds the text.
  Bytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

LogFontA ReadLogFont(std::span<const std::uint8_t> font) {
  LogFontA f{};
  // Any other length leaves every field zero.
  if (IsStoredFont(font)) std::memcpy(&f, font.data(), sizeof f);
  return f;
}

std::string_view FontFaceName(std::span<const std::uint8_t> font) {
  if (!IsStoredFont(font)) return {};
  const char* face = reinterpret_cast<const char*>(font.data()) + offsetof(LogFontA, face_name);
  std::size_t n = 0;
  while (n < sizeof(LogFontA::face_name) - 1 && face[n] != '\0') ++n;
  return {face, n};
}

namespace detail {

void FieldTableError(const char* /*what*/) {
  std::abort();  // only ever reached while a constant table is built, where it stops the build
}

}  // namespace detail

}  // namespace nx
