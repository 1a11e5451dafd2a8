/*
 * Path helpers for GB18030 text: strings are walked a whole character at a time with
 * nx::CharacterLength, and turned into UTF-16 for every Windows call. Separators are found by
 * character, so trimming, splitting and joining never break a two-byte character. Comparisons go
 * through CompareStringOrdinal with case ignored, and SamePath first brings both sides to their
 * full, then long form, keeping the input wherever the system cannot resolve it. ErrorText turns a
 * Windows error code into one line of system text with the code appended.
 */
#include "payload/uninstaller/paths.h"

#include <windows.h>

#include <string_view>
#include <vector>

#include "runtime/core/gb18030.h"
#include "runtime/core/handles.h"
#include "runtime/core/wide_text.h"

namespace varnel {
namespace {

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

// The byte offset of the last separator, or npos; characters are taken whole (a two-byte
// character's second byte may be 0x5C).
std::size_t LastSeparator(const std::string& path) {
  std::size_t last = std::string::npos;
  // The step is a whole character, so a trailing byte of 0x5C is never taken for a separator.
  for (std::size_t at = 0; at < path.size(); at += nx::CharacterLength(path, at)) {
    if (IsSeparator(path[at])) last = at;
  }
  return last;
}

bool EndsWithSeparator(const std::string& path) {
  std::size_t last = LastSeparator(path);
  // "C:\a\" ends with one (last separator at 4, size 5); "C:\a" does not.
  return last != std::string::npos && last + 1 == path.size();
}

std::string FullPath(const std::string& path) {
  const std::wstring wide = nx::Wide(path);
  // A zero-sized first call returns the length needed; any failure leaves the path as it was.
  DWORD n = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (n == 0) return path;
  std::vector<wchar_t> full(n + 1);
  if (GetFullPathNameW(wide.c_str(), n + 1, full.data(), nullptr) == 0) return path;
  return nx::Narrow(full.data());
}

// The long form of an existing path; the path itself when it does not exist.
std::string LongPath(const std::string& path) {
  const std::wstring wide = nx::Wide(path);
  // Fails for a path that does not exist, which is then returned unchanged.
  DWORD n = GetLongPathNameW(wide.c_str(), nullptr, 0);
  if (n == 0) return path;
  std::vector<wchar_t> long_path(n + 1);
  if (GetLongPathNameW(wide.c_str(), long_path.data(), n + 1) == 0) return path;
  return nx::Narrow(long_path.data());
}

}  // namespace

std::string OwnImagePath() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    // A result equal to the buffer size means it was cut short, so the buffer doubles up to 32768
    // characters; past that, or on failure, the result is "".
    DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return std::string();
    if (n < buffer.size()) return nx::Narrow(std::wstring_view(buffer.data(), n));
    if (buffer.size() >= 32768) return std::string();
    buffer.resize(buffer.size() * 2);
  }
}

std::string ParentOf(const std::string& path) {
  std::size_t last = LastSeparator(path);
  // "C:\a\b.exe" gives "C:\a"; "b.exe" gives "".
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
  // "C:\" and "x" give "C:\x", with no doubled separator.
  return EndsWithSeparator(folder) ? folder + name : folder + "\\" + name;
}

std::string FromStoredName(const char* name) {
  std::string path;
  const std::string_view stored(name);
  for (std::size_t at = 0; at < stored.size();) {
    const std::size_t next = at + nx::CharacterLength(stored, at);
    // Only a character's first byte is looked at, and the character is copied whole.
    if (stored[at] == '/') {
      path += '\\';
    } else {
      path.append(stored.substr(at, next - at));
    }
    at = next;
  }
  // "Varnelweis/images/" becomes "Varnelweis\images".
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
  std::wstring wa = nx::Wide(a), wb = nx::Wide(b);
  // TRUE ignores case; the comparison is ordinal, not by locale.
  return CompareStringOrdinal(wa.c_str(), static_cast<int>(wa.size()), wb.c_str(),
                              static_cast<int>(wb.size()), TRUE) == CSTR_EQUAL;
}

bool SamePath(const std::string& a, const std::string& b) {
  return SameName(LongPath(FullPath(a)), LongPath(FullPath(b)));
}

std::string ErrorText(unsigned long code) {
  // The buffer FormatMessage allocates is freed with the holder; n excludes the closing zero.
  nx::LocalMemory text;  // FormatMessage allocates the text
  DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(text.Receive()), 0, nullptr);
  std::string result =
      n && text ? nx::Narrow(std::wstring_view(static_cast<const wchar_t*>(text.get()), n))
                : std::string();
  // Trailing line breaks, spaces and full stops go, so the text fits on one line.
  while (!result.empty() && (result.back() == '\r' || result.back() == '\n' ||
                             result.back() == ' ' || result.back() == '.'))
    result.pop_back();
  // The system's Chinese texts end with a full-width full stop (A1A3).
  if (result.size() >= 2 && static_cast<unsigned char>(result[result.size() - 2]) == 0xA1 &&
      static_cast<unsigned char>(result.back()) == 0xA3)
    result.resize(result.size() - 2);
  const std::string number = "错误代码 " + std::to_string(code);
  // Code 5 with system text T gives "T（错误代码 5）"; with no text, "错误代码 5" alone.
  return result.empty() ? number : result + "（" + number + "）";
}

}  // namespace varnel
