#include "runtime/units/window_text.h"

namespace nx {

std::string WindowTextOf(HWND hwnd) {
  // The length may be larger than the text (double-byte characters); the copy says how much.
  int length = GetWindowTextLengthA(hwnd);
  if (length <= 0) return {};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  int copied = GetWindowTextA(hwnd, text.data(), length + 1);
  text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
  return text;
}

}  // namespace nx
