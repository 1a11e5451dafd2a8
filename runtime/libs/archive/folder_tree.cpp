#include "runtime/libs/archive/folder_tree.h"

#include <windows.h>

#include "runtime/core/dbcs_text.h"

namespace nx {

bool PathExists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool EndsWithBackslash(std::string_view path) {
  std::size_t last = FindLastSeparator(path, '\\');
  return last != std::string_view::npos && last + 1 == path.size();
}

bool CreateFolderTree(std::string path) {
  return CreateFolderTree(std::move(path), nullptr);
}

bool CreateFolderTree(std::string path, FolderTreeReport* report) {
  if (!EndsWithBackslash(path)) path += '\\';
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (IsLeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size()) {
      ++i;  // the second byte belongs to this character, whatever its value
      continue;
    }
    if (path[i] != '\\') continue;
    std::string prefix = path.substr(0, i + 1);
    if (PathExists(prefix)) continue;
    if (!CreateDirectoryA(prefix.c_str(), nullptr)) {
      if (report) {
        report->error_code = GetLastError();
        report->failed_level = prefix;
      }
      return false;
    }
    if (report) report->created.push_back(prefix);
  }
  return true;
}

}  // namespace nx
