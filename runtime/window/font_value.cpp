/*
 * Converts fonts between the 60-byte LOGFONTA a unit stores and the values programs read and
 * write: single attributes, a face-name text, or a whole FontRecord. FontFromBytes turns stored
 * bytes into a LOGFONTA, ReadFontMember and WriteFontMember read or change it, and WideFont and
 * StoredFont carry it across to the UTF-16 W functions and back. Point sizes map to negative
 * character heights through the screen's vertical DPI.
 */
#include "runtime/window/font_value.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "runtime/core/gb18030.h"
#include "runtime/core/handles.h"
#include "runtime/core/memory.h"
#include "runtime/core/wide_text.h"

namespace nx {
namespace {

// Face used when a written face name is null, empty or longer than the record holds.
constexpr char kDefaultFace[] = "宋体";

// Falls back to 96 when the device context cannot be had or reports a non-positive value.
int ScreenDpi() {
  WindowDc screen(nullptr);
  int dpi = screen ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 96;
  return dpi > 0 ? dpi : 96;
}

// A null face counts as empty; zeroing first and copying at most 31 bytes leaves the name
// terminated.
void SetFace(LOGFONTA* font, const char* face) {
  std::size_t n = face ? std::strlen(face) : 0;
  // 1 to 31 bytes fit the record; anything else falls back to the default face.
  const char* chosen = (n >= 1 && n <= 31) ? face : kDefaultFace;
  std::memset(font->lfFaceName, 0, sizeof font->lfFaceName);
  std::strncpy(font->lfFaceName, chosen, sizeof font->lfFaceName - 1);
}

}  // namespace

// MulDiv rounds, so sizes survive the round trip: at 96 DPI, 10 points give -MulDiv(10, 96, 72) =
// -13, and HeightToPoints(-13) gives MulDiv(13, 72, 96) = 10.
std::int32_t PointsToHeight(std::int32_t points) {
  return -MulDiv(points, ScreenDpi(), 72);
}
std::int32_t HeightToPoints(std::int32_t height) {
  return MulDiv(std::abs(height), 72, ScreenDpi());
}

LOGFONTW WideFont(const LOGFONTA& font) {
  LOGFONTW wide = {};
  static_assert(offsetof(LOGFONTA, lfFaceName) == offsetof(LOGFONTW, lfFaceName));
  // Every member before the face name has the same layout in both structs, so one copy carries
  // height, weight, flags and character set.
  std::memcpy(&wide, &font, offsetof(LOGFONTA, lfFaceName));
  // strnlen keeps an unterminated 32-byte name from being read past the record.
  const std::size_t n = strnlen(font.lfFaceName, sizeof font.lfFaceName);
  const std::wstring face = Wide(std::string_view(font.lfFaceName, n));
  // 31 bytes never make more than 31 UTF-16 units.
  face.copy(wide.lfFaceName, std::min<std::size_t>(face.size(), LF_FACESIZE - 1));
  return wide;
}

LOGFONTA StoredFont(const LOGFONTW& wide) {
  LOGFONTA font = {};
  std::memcpy(&font, &wide, offsetof(LOGFONTA, lfFaceName));
  const std::string face =
      Narrow(std::wstring_view(wide.lfFaceName, wcsnlen(wide.lfFaceName, LF_FACESIZE)));
  std::size_t fits = 0;
  // Adds whole characters while they fit in 31 bytes, so no multibyte character is split: sixteen
  // two-byte characters keep fifteen (30 bytes); the zeroed tail terminates the name.
  while (fits < face.size()) {
    const std::size_t next = fits + CharacterLength(face, fits);
    if (next > sizeof font.lfFaceName - 1) break;
    fits = next;
  }
  face.copy(font.lfFaceName, fits);
  return font;
}

LOGFONTA FontFromBytes(std::span<const std::uint8_t> bytes) {
  LOGFONTA font = {};
  static_assert(sizeof(LOGFONTA) == 60);
  // Only exactly 60 bytes count as a stored font; any other size, empty included, gives the stock
  // font.
  if (bytes.size() == sizeof font) {
    std::memcpy(&font, bytes.data(), sizeof font);
    font.lfFaceName[sizeof font.lfFaceName - 1] = 0;
    return font;
  }
  LOGFONTW system = {};
  // If the stock font cannot be described, the zero-filled font is returned.
  if (GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof system, &system) == 0) return font;
  return StoredFont(system);
}

std::uint64_t ReadFontMember(const LOGFONTA& font, std::int32_t member) {
  // Zero-extends: -1 becomes 0x00000000FFFFFFFF.
  auto as_word = [](std::int32_t v) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(v));
  };
  switch (member) {
    case kFontEscapement:
      return as_word(font.lfEscapement);
    case kFontBold:
      // Only weights of 700 and above read as bold, so 600 reads 0.
      return as_word(font.lfWeight >= 700 ? 1 : 0);
    case kFontItalic:
      return as_word(font.lfItalic ? 1 : 0);
    case kFontStrikeout:
      return as_word(font.lfStrikeOut ? 1 : 0);
    case kFontUnderline:
      return as_word(font.lfUnderline ? 1 : 0);
    case kFontSize:
      return as_word(HeightToPoints(font.lfHeight));
    case kFontFace:
      return reinterpret_cast<Word>(NewText(font.lfFaceName));
    default: {
      auto* record = static_cast<FontRecord*>(MemAlloc(sizeof(FontRecord)));
      record->escapement = font.lfEscapement;
      record->bold = font.lfWeight >= 700 ? 1 : 0;
      record->italic = font.lfItalic ? 1 : 0;
      record->strikeout = font.lfStrikeOut ? 1 : 0;
      record->underline = font.lfUnderline ? 1 : 0;
      record->size = HeightToPoints(font.lfHeight);
      record->face = NewText(font.lfFaceName);
      return reinterpret_cast<Word>(record);
    }
  }
}

bool WriteFontMember(LOGFONTA* font, std::int32_t member, Word low) {
  auto v = static_cast<std::int32_t>(low);
  switch (member) {
    case kFontEscapement: {
      // Reduces any angle to 0-3599 tenths of a degree and sets orientation along with escapement:
      // -450 stays -450 after %, then becomes 3150.
      std::int32_t angle = v % 3600;
      if (angle < 0) angle += 3600;
      font->lfEscapement = font->lfOrientation = angle;
      return true;
    }
    case kFontBold:
      font->lfWeight = v ? 700 : 0;
      return true;
    case kFontItalic:
      font->lfItalic = v ? 1 : 0;
      return true;
    case kFontStrikeout:
      font->lfStrikeOut = v ? 1 : 0;
      return true;
    case kFontUnderline:
      font->lfUnderline = v ? 1 : 0;
      return true;
    case kFontSize:
      font->lfHeight = PointsToHeight(v);
      return true;
    case kFontFace:
      SetFace(font, reinterpret_cast<const char*>(low));
      return true;
    default: {
      // A whole record replaces every member, so width, quality and the stored character set are
      // lost and the set becomes DEFAULT_CHARSET; a null record leaves the font unchanged.
      const auto* record = reinterpret_cast<const FontRecord*>(low);
      if (!record) return false;
      LOGFONTA fresh = {};
      fresh.lfCharSet = DEFAULT_CHARSET;
      fresh.lfEscapement = fresh.lfOrientation = record->escapement;
      fresh.lfWeight = record->bold ? 700 : 0;
      fresh.lfItalic = record->italic ? 1 : 0;
      fresh.lfStrikeOut = record->strikeout ? 1 : 0;
      fresh.lfUnderline = record->underline ? 1 : 0;
      fresh.lfHeight = PointsToHeight(record->size);
      SetFace(&fresh, record->face);
      *font = fresh;
      return true;
    }
  }
}

}  // namespace nx
