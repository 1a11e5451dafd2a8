// Folder creation for the archive unit: every missing folder of a path, from the left.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nx {

// True when the path names an existing file or folder.
bool PathExists(const std::string& path);

// Whether the last character of `path` is a backslash of its own (not a byte of a longer
// character).
bool EndsWithBackslash(std::string_view path);

// Creates every missing folder of `path`: a backslash is appended when the path does not end
// with one; then each prefix up to and including a backslash character is tested and, when
// missing, created. Characters are never split, so a second byte 0x5C is no separator. False
// at the first folder that cannot be created.
bool CreateFolderTree(std::string path);

// What CreateFolderTree did: the levels it created, in order, and where and why it stopped.
struct FolderTreeReport {
  std::vector<std::string> created;
  std::string failed_level;      // empty when every level exists now
  unsigned long error_code = 0;  // the system's reason for the failed level
};
bool CreateFolderTree(std::string path, FolderTreeReport* report);

}  // namespace nx
