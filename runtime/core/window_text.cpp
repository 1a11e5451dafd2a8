/*
 * Reads a window's text and class name through the W functions and converts them with Narrow to
 * the program's own text form.
 */
#include "runtime/core/window_text.h"

#include "runtime/core/wide_text.h"

namespace nx {

std::string WindowTextOf(HWND hwnd) {
  return Narrow(WideWindowTextOf(hwnd));
}

std::wstring WideWindowTextOf(HWND hwnd) {
  int length = GetWindowTextLengthW(hwnd);
  // Empty or failed text returns without a second call.
  if (length <= 0) return {};
  // The buffer has one extra unit for the terminator, which GetWindowTextW counts in the buffer
  // size.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  int copied = GetWindowTextW(hwnd, text.data(), length + 1);
  // Fewer units may be copied than the length promised.
  text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
  return text;
}

std::string ClassNameOf(HWND hwnd) {
  // Class names are at most 256 characters long.
  wchar_t name[257] = {};
  // The buffer holds 256 characters plus the terminator.
  int length = GetClassNameW(hwnd, name, 257);
  return Narrow(std::wstring_view(name, length > 0 ? static_cast<std::size_t>(length) : 0));
}

}  // namespace nx
