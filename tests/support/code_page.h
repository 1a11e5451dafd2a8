// The ANSI code page a test program was started under. The runner starts every program under
// the locale that gives the code page NX_CODE_PAGE names (scripts/lib.sh; CODE_PAGES in
// tests/CMakeLists.txt registers a program's cases under several), and Wine hands the variable
// on to the program, which checks it got that code page before its cases mean anything.
#pragma once

#include <windows.h>

#include <cstdlib>

namespace nxtest {

// 936 when the variable is missing (a program started by hand under the default runner).
inline UINT ExpectedCodePage() {
  wchar_t text[16] = {};
  const DWORD length = GetEnvironmentVariableW(L"NX_CODE_PAGE", text, 16);
  if (length == 0 || length >= 16) return 936;
  return static_cast<UINT>(std::wcstoul(text, nullptr, 10));
}

}  // namespace nxtest
