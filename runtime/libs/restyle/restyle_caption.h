// The caption layout of the restyled controls: lines cut at CR LF and at the right edge, each
// drawn with DrawTextW (so an ampersand underlines the next character), placed by an alignment
// code taken from the button style.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nx {

enum CaptionAlignment : int {
  kAlignLeftTop = 1,
  kAlignCentreTop = 2,
  kAlignRightTop = 4,
  kAlignLeftMiddle = 8,
  kAlignCentreMiddle = 16,
  kAlignRightMiddle = 32,
  kAlignLeftBottom = 64,
  kAlignCentreBottom = 128,
  kAlignRightBottom = 256,
};

// The alignment code of a button style's BS_LEFT/BS_CENTER/BS_RIGHT and BS_TOP/BS_VCENTER/
// BS_BOTTOM bits; any combination without a code of its own is centred both ways.
int AlignmentOfStyle(std::uint32_t style);

struct CaptionLine {
  std::string text;
  int width;  // as drawn: a single ampersand takes no room, a doubled one counts once
};

// Cuts `text` into lines for an area `width` pixels wide in the DC's current font: at CR LF, and
// before a character that would pass the right edge (characters of two or four bytes stay
// whole); no line holds more than 1,023 bytes.
std::vector<CaptionLine> LayOutCaption(HDC dc, std::string_view text, int width);

// Draws the caption in `area` and returns the rectangle its lines cover (empty for no text).
RECT DrawCaption(HDC dc, const RECT& area, std::string_view text, int alignment);

}  // namespace nx
