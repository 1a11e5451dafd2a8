/*
 * Lays out and draws the captions of restyled controls. LayOutCaption grows each line one whole
 * character at a time, measuring the candidate with ampersand markers removed. It starts a new
 * line at CR LF, or when the candidate passes the width or the byte limit. DrawCaption stacks the
 * lines by the height of "a" and places each one by its own width.
 */
#include "runtime/libs/restyle/restyle_caption.h"

#include "runtime/core/dbcs_text.h"
#include "runtime/core/wide_text.h"

namespace nx {
namespace {

constexpr std::size_t kMaxLineBytes = 1023;

// The text as DrawText shows it: a single ampersand marks the next character, a doubled one
// stands for itself.
std::string Shown(std::string_view text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&') {
        shown += '&';
        ++i;
      }
      continue;
    }
    shown += text[i];
  }
  return shown;
}

int WidthOf(HDC dc, std::string_view text) {
  const std::wstring shown = Wide(Shown(text));
  SIZE size = {};
  if (!shown.empty())
    GetTextExtentPoint32W(dc, shown.data(), static_cast<int>(shown.size()), &size);
  return size.cx;
}

}  // namespace

int AlignmentOfStyle(std::uint32_t style) {
  // BS_LEFT with BS_VCENTER gives kAlignLeftMiddle; BS_CENTER with BS_VCENTER, or no bits at all,
  // falls through to kAlignCentreMiddle.
  std::uint32_t horizontal = style & (BS_LEFT | BS_RIGHT);  // BS_CENTER is both bits
  std::uint32_t vertical = style & (BS_TOP | BS_BOTTOM);    // BS_VCENTER is both bits
  switch (vertical) {
    case BS_TOP:
      if (horizontal == BS_LEFT) return kAlignLeftTop;
      if (horizontal == BS_CENTER) return kAlignCentreTop;
      if (horizontal == BS_RIGHT) return kAlignRightTop;
      break;
    case BS_VCENTER:
      if (horizontal == BS_LEFT) return kAlignLeftMiddle;
      if (horizontal == BS_RIGHT) return kAlignRightMiddle;
      break;
    case BS_BOTTOM:
      if (horizontal == BS_LEFT) return kAlignLeftBottom;
      if (horizontal == BS_CENTER) return kAlignCentreBottom;
      if (horizontal == BS_RIGHT) return kAlignRightBottom;
      break;
    default:
      break;
  }
  return kAlignCentreMiddle;
}

std::vector<CaptionLine> LayOutCaption(HDC dc, std::string_view text, int width) {
  std::vector<CaptionLine> lines;
  std::string current;
  int current_width = 0;
  auto end_line = [&]() {
    lines.push_back({current, current_width});
    current.clear();
    current_width = 0;
  };
  for (std::size_t i = 0; i < text.size();) {
    // A lone CR or LF is not a break: it is measured and kept as an ordinary character.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      end_line();
      i += 2;
      continue;
    }
    const std::size_t n = CharacterLength(text, i);
    std::string candidate = current + std::string(text.substr(i, n));
    int candidate_width = WidthOf(dc, candidate);
    if (!current.empty() && (candidate_width > width || candidate.size() > kMaxLineBytes)) {
      end_line();
      candidate.assign(text.substr(i, n));
      candidate_width = WidthOf(dc, candidate);
    }
    current = std::move(candidate);
    current_width = candidate_width;
    i += n;
  }
  // A trailing CR LF adds no empty last line, but two CR LFs in a row in the middle yield an empty
  // line of width 0.
  if (!current.empty()) end_line();
  return lines;
}

RECT DrawCaption(HDC dc, const RECT& area, std::string_view text, int alignment) {
  RECT covered = {};
  if (text.empty()) return covered;
  std::vector<CaptionLine> lines = LayOutCaption(dc, text, area.right - area.left);
  if (lines.empty()) return covered;
  SIZE a = {};
  GetTextExtentPoint32W(dc, L"a", 1, &a);
  int line_height = a.cy;
  int total_height = line_height * static_cast<int>(lines.size());

  int y;
  // Any top code starts at area.top, any bottom code ends at area.bottom, and anything else is
  // centred. For example, 3 lines of 16 pixels in an area from 0 to 100 start at (100 - 48) / 2 =
  // 26.
  if (alignment & (kAlignLeftTop | kAlignCentreTop | kAlignRightTop)) {
    y = area.top;
  } else if (alignment & (kAlignLeftBottom | kAlignCentreBottom | kAlignRightBottom)) {
    y = area.bottom - total_height;
  } else {
    y = area.top + (area.bottom - area.top - total_height) / 2;
  }
  bool left = alignment & (kAlignLeftTop | kAlignLeftMiddle | kAlignLeftBottom);
  bool right = alignment & (kAlignRightTop | kAlignRightMiddle | kAlignRightBottom);

  bool first = true;
  for (const CaptionLine& line : lines) {
    int x = left    ? area.left
            : right ? area.right - line.width
                    : area.left + (area.right - area.left - line.width) / 2;
    RECT box = {x, y, x + line.width + 1, y + line_height};
    const std::wstring shown = Wide(line.text);
    DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &box, 0);
    RECT drawn = {x, y, x + line.width, y + line_height};
    if (first) {
      covered = drawn;
      first = false;
    } else {
      UnionRect(&covered, &covered, &drawn);
    }
    y += line_height;
  }
  return covered;
}

}  // namespace nx
