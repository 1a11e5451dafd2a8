// The install log as the tests read it. The file is UTF-8 with a byte-order mark; read back
// into the program's texts (GB18030) it compares with the same literals as the account the
// installer kept. A file in any other form reads as a text that names what is wrong with it, so
// that every comparison with the account fails and shows why.
#pragma once

#include <windows.h>

#include <string>

#include "runtime/core/handles.h"
#include "runtime/core/wide_text.h"

namespace nxtest {

// The log file's bytes as they are ("" when it cannot be read); its path may hold any character.
inline std::string InstallLogBytes(const std::string& path) {
  std::string bytes;
  nx::KernelHandle file(CreateFileW(nx::Wide(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                    nullptr));
  if (!file) return bytes;
  char buffer[65536];
  DWORD n = 0;
  while (ReadFile(file.get(), buffer, sizeof buffer, &n, nullptr) && n > 0) bytes.append(buffer, n);
  return bytes;
}

// The account the log file holds, in the program's texts; "" when there is no file.
inline std::string ReadInstallLog(const std::string& path) {
  const std::string bytes = InstallLogBytes(path);
  if (bytes.empty()) return bytes;
  constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
  if (bytes.compare(0, 3, kByteOrderMark) != 0)
    return "<the log does not begin with the UTF-8 byte-order mark>";
  const char* utf8 = bytes.data() + 3;
  const int length = static_cast<int>(bytes.size() - 3);
  if (length == 0) return std::string();
  const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, length, nullptr, 0);
  if (units <= 0) return "<the log is not valid UTF-8>";
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, length, wide.data(), units);
  return nx::Narrow(wide);
}

}  // namespace nxtest
