// The one pair of conversions at the boundary with Windows: the program's texts are GB18030
// byte strings (runtime/core/gb18030.h) and every call into Windows that takes or returns text
// is the W form, given and giving UTF-16. Converting here, and only here, keeps a text's bytes
// what they always were and its meaning right whatever the system's ANSI code page is.
#pragma once

#include <string>
#include <string_view>

#include "runtime/core/gb18030.h"

namespace nx {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");

// A text for a W function (a null text reads as empty).
inline std::wstring Wide(std::string_view text) {
  const std::u16string utf16 = ToUtf16(text);
  return std::wstring(utf16.begin(), utf16.end());
}
inline std::wstring Wide(const char* text) {
  return Wide(std::string_view(text ? text : ""));
}

// A text a W function gave, as the program keeps it.
inline std::string Narrow(std::wstring_view text) {
  return FromUtf16(
      std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}
inline std::string Narrow(const wchar_t* text) {
  return Narrow(std::wstring_view(text ? text : L""));
}

}  // namespace nx
