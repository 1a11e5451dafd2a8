// A unit's font: made from a stored 60-byte LOGFONTA (its face name the program's text), or the
// stock DEFAULT_GUI_FONT when the bytes are no stored font or the font cannot be made. Owns what it
// creates.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <vector>

#include "runtime/core/handles.h"

namespace nx {

class UnitFont {
 public:
  UnitFont() = default;
  UnitFont(const UnitFont&) = delete;
  UnitFont& operator=(const UnitFont&) = delete;

  // Keeps a copy of the bytes and makes the font from them.
  void Set(std::span<const std::uint8_t> bytes);
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  // The font to select: the unit's own, or the stock default GUI font.
  HFONT Handle() const {
    return own_ ? own_.get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  }

 private:
  std::vector<std::uint8_t> bytes_;
  FontHandle own_;
};

}  // namespace nx
