#include "installer/folder_path.h"

#include <string_view>

#include "runtime/core/gb18030.h"

namespace installer {
namespace {

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

// The byte length of the character at `at`, taken whole (a two-byte character's second byte
// may be 0x5C, a four-byte character's bytes are no separators either).
std::size_t CharLength(const char* text, std::size_t at) {
  return nx::CharacterLength(std::string_view(text + at), 0);
}

// The end of the name starting at `at`: the next separator or the end of the text.
std::size_t NameEnd(const char* text, std::size_t at) {
  while (text[at] && !IsSeparator(text[at])) at += CharLength(text, at);
  return at;
}

// The length of the part that names where the folder lies and cannot be created, the drive's
// root "C:\" or the share "\\server\share\" (its separator included when there is one);
// 0 for a folder that has no such root.
std::size_t RootLength(const char* folder) {
  if (!folder) return 0;
  const auto first = static_cast<unsigned char>(folder[0]);
  if (((first | 0x20) >= 'a' && (first | 0x20) <= 'z') && folder[1] == ':' &&
      IsSeparator(folder[2])) {
    return 3;
  }
  if (!IsSeparator(folder[0]) || !IsSeparator(folder[1])) return 0;
  std::size_t server_end = NameEnd(folder, 2);
  if (server_end == 2 || !folder[server_end]) return 0;  // no server, or no share
  std::size_t share_end = NameEnd(folder, server_end + 1);
  if (share_end == server_end + 1) return 0;
  return folder[share_end] ? share_end + 1 : share_end;
}

}  // namespace

bool IsAbsoluteFolder(const char* folder) {
  return RootLength(folder) > 0;
}

std::vector<std::string> FolderLevelsToCreate(const char* folder) {
  std::vector<std::string> levels;
  if (!folder) return levels;
  // The drive's root or the share exists or not: it cannot be created, and asking a server
  // to create "\\server\" only costs a network round trip.
  std::size_t at = RootLength(folder);
  while (folder[at]) {
    const std::size_t end = NameEnd(folder, at);
    const std::size_t next = folder[end] ? end + 1 : end;
    if (end > at) levels.emplace_back(folder, next);  // an empty name ("a\\b") is no level
    at = next;
  }
  return levels;
}

}  // namespace installer
