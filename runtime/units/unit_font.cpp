#include "runtime/units/unit_font.h"

#include <cstring>

#include "runtime/window/font_value.h"

namespace nx {

void UnitFont::Set(std::span<const std::uint8_t> bytes) {
  own_.Reset();
  bytes_.assign(bytes.begin(), bytes.end());
  if (bytes_.size() != sizeof(LOGFONTA)) return;
  LOGFONTA font;
  std::memcpy(&font, bytes_.data(), sizeof font);
  font.lfFaceName[sizeof font.lfFaceName - 1] = 0;  // the face ends at its first zero byte
  // The face name converted, the character set kept: a face named in Chinese is found whatever
  // the system's ANSI code page.
  const LOGFONTW wide = WideFont(font);
  own_.Reset(CreateFontIndirectW(&wide));
}

}  // namespace nx
