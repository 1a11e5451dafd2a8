// Font properties as the property gate converts them: a stored 60-byte LOGFONTA on one side,
// single attributes (member index 0-6) or a whole font record (member -1) on the other.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>

#include "runtime/core/types.h"

namespace nx {

// The whole-font value crossing the gates: seven words, the face name a text.
struct FontRecord {
  std::int32_t escapement;  // tenths of a degree
  std::int32_t bold;
  std::int32_t italic;
  std::int32_t strikeout;
  std::int32_t underline;
  std::int32_t size;  // points
  char* face;         // a text owned by whoever owns the record
};

enum FontMember : std::int32_t {
  kFontEscapement = 0,
  kFontBold = 1,
  kFontItalic = 2,
  kFontStrikeout = 3,
  kFontUnderline = 4,
  kFontSize = 5,
  kFontFace = 6,
};

// The stored font, or the stock DEFAULT_GUI_FONT's when the bytes are not a stored font.
LOGFONTA FontFromBytes(std::span<const std::uint8_t> bytes);

// A stored font as the W functions take it: the face name (the program's text) in UTF-16,
// every other member, the character set among them, as stored. And back, for a font the
// system describes: a face name longer than the record's 31 bytes is cut where a character
// ends.
LOGFONTW WideFont(const LOGFONTA& font);
LOGFONTA StoredFont(const LOGFONTW& font);

// The value a read of `member` gives: an integer in the low word, or for the face name and
// the whole record a new block owned by the caller.
std::uint64_t ReadFontMember(const LOGFONTA& font, std::int32_t member);

// Applies a written value to `font`: one member from the low word (member 0-5) or a text
// (member 6), or a whole record (member -1, low pointing to a FontRecord; null is ignored).
// False when nothing was applied.
bool WriteFontMember(LOGFONTA* font, std::int32_t member, Word low);

// Character height for a point size on the screen, and back.
std::int32_t PointsToHeight(std::int32_t points);
std::int32_t HeightToPoints(std::int32_t height);

}  // namespace nx
