#include "runtime/units/label_text.h"

#include "runtime/core/handles.h"
#include "runtime/core/wide_text.h"

namespace nx {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

void DrawAt(HDC dc, RECT rect, int dx, int dy, std::string_view text, COLORREF colour, UINT flags) {
  OffsetRect(&rect, dx, dy);
  SetTextColor(dc, colour);
  const std::wstring wide = Wide(text);
  DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &rect, flags);
}

}  // namespace

UINT LabelTextFlags(const LabelTextStyle& style) {
  UINT flags = DT_NOCLIP;
  if (style.horizontal == 1) flags |= DT_CENTER;
  if (style.horizontal == 2) flags |= DT_RIGHT;
  if (style.word_wrap == 1) {
    // DT_VCENTER only acts on single lines: with wrapping the text starts at the top.
    flags |= DT_WORDBREAK | DT_VCENTER;
  } else {
    flags |= DT_SINGLELINE;
    if (style.vertical == 1) flags |= DT_VCENTER;
    if (style.vertical == 2) flags |= DT_BOTTOM;
  }
  return flags;
}

void DrawLabelText(HDC dc, const RECT& rect, std::string_view text, HFONT font,
                   const LabelTextStyle& style) {
  if (text.empty()) return;
  ScopedSelect selection(dc, font);
  const int old_mode = SetBkMode(dc, TRANSPARENT);
  const COLORREF old_colour = GetTextColor(dc);
  const UINT flags = LabelTextFlags(style);
  switch (style.effect) {
    case 1:  // raised: a white edge below and right of the text
      DrawAt(dc, rect, 1, 1, text, kWhite, flags);
      DrawAt(dc, rect, 0, 0, text, style.colour, flags);
      break;
    case 2:  // sunken: a white edge above and left of the text
      DrawAt(dc, rect, 0, 0, text, kWhite, flags);
      DrawAt(dc, rect, 1, 1, text, style.colour, flags);
      break;
    case 3:  // shadow: black, two pixels down and right
      DrawAt(dc, rect, 2, 2, text, kBlack, flags);
      DrawAt(dc, rect, 0, 0, text, style.colour, flags);
      break;
    default:
      DrawAt(dc, rect, 0, 0, text, style.colour, flags);
      break;
  }
  SetTextColor(dc, old_colour);
  SetBkMode(dc, old_mode);
}

}  // namespace nx
