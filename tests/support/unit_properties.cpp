/*
 * Tests read and write unit properties through the gates the way a program does. ReadProperty
 * returns a Word, which is taken as an int, as a char pointer to a text, or as a byte-array block.
 * Texts and blocks are copied into standard containers before MemFree releases the runtime's copy.
 * Writes pass an int as its 32-bit pattern, a text as the pointer to the string's characters, and
 * bytes as a NewByteArray block that is released once WriteProperty returns.
 */
#include "tests/support/unit_properties.h"

#include "runtime/core/gates.h"
#include "runtime/core/memory.h"
#include "runtime/window/font_value.h"

namespace nxtest {
namespace {

std::string TakeText(std::uint32_t window, std::uint32_t unit, std::int32_t property,
                     std::int32_t member) {
  // The Word the gate returns is the text's address; a zero result yields an empty string.
  auto* text = reinterpret_cast<char*>(
      static_cast<nx::Word>(nx::Gates().ReadProperty(window, unit, property, member)));
  std::string copy = text ? text : "";
  // The release has to come after the copy, because the copy reads the runtime's own text.
  nx::Gates().MemFree(text);
  return copy;
}

}  // namespace

std::int32_t ReadInt(std::uint32_t unit, std::int32_t property, std::uint32_t window) {
  return static_cast<std::int32_t>(nx::Gates().ReadProperty(window, unit, property, -1));
}

std::string ReadText(std::uint32_t unit, std::int32_t property, std::uint32_t window) {
  return TakeText(window, unit, property, -1);
}

std::string ReadFontFace(std::uint32_t unit, std::int32_t property, std::uint32_t window) {
  return TakeText(window, unit, property, nx::kFontFace);
}

std::vector<std::uint8_t> ReadBytes(std::uint32_t unit, std::int32_t property,
                                    std::uint32_t window) {
  void* block = reinterpret_cast<void*>(
      static_cast<nx::Word>(nx::Gates().ReadProperty(window, unit, property, -1)));
  std::vector<std::uint8_t> bytes;
  if (block) {
    // Copies ByteArrayCount bytes starting at ByteArrayData; a null block leaves the vector empty.
    bytes.assign(nx::ByteArrayData(block), nx::ByteArrayData(block) + nx::ByteArrayCount(block));
  }
  nx::Gates().MemFree(block);
  return bytes;
}

void WriteInt(std::uint32_t unit, std::int32_t property, std::int32_t value, std::uint32_t window) {
  // Going through uint32_t first zero-extends the value, so -1 reaches the gate as 0xFFFFFFFF
  // whatever the width of Word.
  nx::Gates().WriteProperty(window, unit, property, -1,
                            static_cast<nx::Word>(static_cast<std::uint32_t>(value)), 0);
}

void WriteText(std::uint32_t unit, std::int32_t property, const std::string& text,
               std::uint32_t window) {
  nx::Gates().WriteProperty(window, unit, property, -1, reinterpret_cast<nx::Word>(text.c_str()),
                            0);
}

void WriteBytes(std::uint32_t unit, std::int32_t property, const std::vector<std::uint8_t>& bytes,
                std::uint32_t window) {
  void* block = nx::NewByteArray(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  nx::Gates().WriteProperty(window, unit, property, -1, reinterpret_cast<nx::Word>(block), 0);
  nx::Gates().MemFree(block);
}

}  // namespace nxtest
