#include "payload/uninstaller/paths.h"

#include <windows.h>

#include <vector>

#include "runtime/core/handles.h"

namespace varnel {
namespace {

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

// The byte offset of the last separator, or npos; double-byte characters are taken whole.
std::size_t LastSeparator(const std::string& path) {
  std::size_t last = std::string::npos;
  for (const char* p = path.c_str(); *p; p = CharNextA(p)) {
    if (IsSeparator(*p)) last = static_cast<std::size_t>(p - path.c_str());
  }
  return last;
}

bool EndsWithSeparator(const std::string& path) {
  std::size_t last = LastSeparator(path);
  return last != std::string::npos && last + 1 == path.size();
}

std::wstring Wide(const std::string& text) {
  int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  if (n <= 0) return std::wstring();
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), n);
  wide.resize(static_cast<std::size_t>(n - 1));
  return wide;
}

std::string FullPath(const std::string& path) {
  DWORD n = GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
  if (n == 0) return path;
  std::vector<char> full(n + 1);
  if (GetFullPathNameA(path.c_str(), n + 1, full.data(), nullptr) == 0) return path;
  return full.data();
}

// The long form of an existing path; the path itself when it does not exist.
std::string LongPath(const std::string& path) {
  DWORD n = GetLongPathNameA(path.c_str(), nullptr, 0);
  if (n == 0) return path;
  std::vector<char> long_path(n + 1);
  if (GetLongPathNameA(path.c_str(), long_path.data(), n + 1) == 0) return path;
  return long_path.data();
}

}  // namespace

std::string OwnImagePath() {
  std::vector<char> buffer(MAX_PATH);
  for (;;) {
    DWORD n = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return std::string();
    if (n < buffer.size()) return std::string(buffer.data(), n);
    if (buffer.size() >= 32768) return std::string();
    buffer.resize(buffer.size() * 2);
  }
}

std::string ParentOf(const std::string& path) {
  std::size_t last = LastSeparator(path);
  return last == std::string::npos ? std::string() : path.substr(0, last);
}

std::string LastComponent(const std::string& path) {
  std::size_t last = LastSeparator(path);
  return last == std::string::npos ? path : path.substr(last + 1);
}

std::string WithoutTrailingSeparators(const std::string& path) {
  std::string trimmed = path;
  while (EndsWithSeparator(trimmed)) trimmed.pop_back();
  return trimmed;
}

std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return EndsWithSeparator(folder) ? folder + name : folder + "\\" + name;
}

std::string FromStoredName(const char* name) {
  std::string path;
  for (const char* p = name; *p;) {
    const char* next = CharNextA(p);
    if (*p == '/') {
      path += '\\';
    } else {
      path.append(p, next);
    }
    p = next;
  }
  if (EndsWithSeparator(path)) path.pop_back();
  return path;
}

bool IsAbsolute(const std::string& path) {
  const bool drive = path.size() >= 3 &&
                     ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
                     path[1] == ':' && IsSeparator(path[2]);
  const bool unc =
      path.size() >= 3 && IsSeparator(path[0]) && IsSeparator(path[1]) && !IsSeparator(path[2]);
  return drive || unc;
}

bool SameName(const std::string& a, const std::string& b) {
  std::wstring wa = Wide(a), wb = Wide(b);
  return CompareStringOrdinal(wa.c_str(), static_cast<int>(wa.size()), wb.c_str(),
                              static_cast<int>(wb.size()), TRUE) == CSTR_EQUAL;
}

bool SamePath(const std::string& a, const std::string& b) {
  return SameName(LongPath(FullPath(a)), LongPath(FullPath(b)));
}

std::string ErrorText(unsigned long code) {
  nx::LocalMemory text;  // FormatMessage allocates the text
  DWORD n = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(text.Receive()), 0, nullptr);
  std::string result =
      n && text ? std::string(static_cast<const char*>(text.get()), n) : std::string();
  while (!result.empty() && (result.back() == '\r' || result.back() == '\n' ||
                             result.back() == ' ' || result.back() == '.'))
    result.pop_back();
  // The system's Chinese texts end with a full-width full stop (A1A3).
  if (result.size() >= 2 && static_cast<unsigned char>(result[result.size() - 2]) == 0xA1 &&
      static_cast<unsigned char>(result.back()) == 0xA3)
    result.resize(result.size() - 2);
  const std::string number = "错误代码 " + std::to_string(code);
  return result.empty() ? number : result + "（" + number + "）";
}

}  // namespace varnel
