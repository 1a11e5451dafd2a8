// The text of the label and the transparent label: DrawText flags from the alignments and word
// wrap, and the effect passes (raised, sunken, shadow) around the main text.
#pragma once

#include <windows.h>

#include <string_view>

namespace nx {

// How a label's text is placed and drawn. Values outside their ranges draw as 0 (left, top,
// no effect); word wrap is on only for 1.
struct LabelTextStyle {
  int effect = 0;  // 0 none, 1 raised, 2 sunken, 3 shadow
  COLORREF colour = 0;
  int horizontal = 0;  // 0 left, 1 centre, 2 right
  int word_wrap = 0;   // 1: wrap (vertical alignment then has no effect)
  int vertical = 1;    // 0 top, 1 centre, 2 bottom
};

// The text style a label's block gives (the label's and the transparent label's blocks name
// these fields alike); `colour` is the text colour already resolved.
template <class Block>
LabelTextStyle LabelTextStyleOf(const Block& block, COLORREF colour) {
  LabelTextStyle style;
  style.effect = block.effect;
  style.colour = colour;
  style.horizontal = block.horizontal_align;
  style.word_wrap = block.word_wrap;
  style.vertical = block.vertical_align;
  return style;
}

// DT_NOCLIP, the horizontal alignment, and either DT_WORDBREAK | DT_VCENTER (word wrap) or
// DT_SINGLELINE with the vertical alignment.
UINT LabelTextFlags(const LabelTextStyle& style);

// Draws `text` into `rect` with `font` on a transparent background, effect pass first. The
// DC's font, background mode and text colour are put back afterwards.
void DrawLabelText(HDC dc, const RECT& rect, std::string_view text, HFONT font,
                   const LabelTextStyle& style);

}  // namespace nx
