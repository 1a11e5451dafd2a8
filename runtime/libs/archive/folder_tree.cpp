/*
 * Tests for existing paths and trailing backslashes, and creates a folder tree. The tree is walked
 * character by character from the left, each missing backslash-ended prefix is created, and when
 * asked, what was made and where creation stopped is reported.
 */
#include "runtime/libs/archive/folder_tree.h"

#include <windows.h>

#include "runtime/core/dbcs_text.h"
#include "runtime/core/wide_text.h"

namespace nx {

bool PathExists(const std::string& path) {
  return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool EndsWithBackslash(std::string_view path) {
  std::size_t last = FindLastSeparator(path, '\\');
  // True only when that backslash is the final byte: "C:\a\" gives last 4 with size 5.
  return last != std::string_view::npos && last + 1 == path.size();
}

bool CreateFolderTree(std::string path) {
  return CreateFolderTree(std::move(path), nullptr);
}

bool CreateFolderTree(std::string path, FolderTreeReport* report) {
  if (!EndsWithBackslash(path)) path += '\\';
  // Character by character: a byte of a longer character is never a separator, whatever its
  // value.
  for (std::size_t i = 0, n = 0; i < path.size(); i += n) {
    n = CharacterLength(path, i);
    if (n != 1 || path[i] != '\\') continue;
    // The prefix keeps its backslash: "C:\a\b\" gives "C:\", "C:\a\" and "C:\a\b\", and the
    // existing root is skipped.
    std::string prefix = path.substr(0, i + 1);
    if (PathExists(prefix)) continue;
    if (!CreateDirectoryW(Wide(prefix).c_str(), nullptr)) {
      if (report) {
        report->error_code = GetLastError();
        report->failed_level = prefix;
      }
      return false;
    }
    // Levels go in from the left, so walking the list backwards removes the deepest first.
    if (report) report->created.push_back(prefix);
  }
  return true;
}

}  // namespace nx
