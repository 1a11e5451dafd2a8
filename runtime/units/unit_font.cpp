#include "runtime/units/unit_font.h"

#include <cstring>

namespace nx {

void UnitFont::Set(std::span<const std::uint8_t> bytes) {
  own_.Reset();
  bytes_.assign(bytes.begin(), bytes.end());
  if (bytes_.size() != sizeof(LOGFONTA)) return;
  LOGFONTA font;
  std::memcpy(&font, bytes_.data(), sizeof font);
  font.lfFaceName[sizeof font.lfFaceName - 1] = 0;  // the face ends at its first zero byte
  own_.Reset(CreateFontIndirectA(&font));
}

}  // namespace nx
