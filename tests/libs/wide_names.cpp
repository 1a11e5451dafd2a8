/*
 * Test helpers that list, read, write and delete files through the W functions of the Windows API,
 * so names outside the ANSI code page are handled in UTF-16 as they really are. WideListing
 * supplies names both to WideFolderTree, which walks a folder recursively into a map from relative
 * path to bytes, and to the WideTempFolder destructor, which deletes every entry before its narrow
 * TempFolder member removes the folder itself. A test also checks that the run has the ANSI code
 * page it expects.
 */
#include "tests/libs/wide_names.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/core/wide_text.h"
#include "tests/support/code_page.h"

namespace nxtest {
namespace {

// Removes depth first: files get their attributes reset so DeleteFileW is not refused on read-only
// ones, subfolders are emptied by recursion, and only then can RemoveDirectoryW take the now empty
// folder.
void RemoveWideTree(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      // FindFirstFileW reports the folder itself and its parent; recursing into them would never
      // end.
      if (name == L"." || name == L"..") continue;
      const std::wstring path = folder + L"\\" + name;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveWideTree(path);
      } else {
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(path.c_str());
      }
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  RemoveDirectoryW(folder.c_str());
}

}  // namespace

// Every other case of the run means something only under the code page it was started for.
TEST(CodePageOfThisRun, IsTheOneTheRunWasStartedFor) {
  EXPECT_EQ(GetACP(), ExpectedCodePage());
}

std::vector<std::wstring> WideListing(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  // Sorted so a listing compares equal whatever order the file system returns entries in.
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

void AddTree(const std::wstring& folder, const std::wstring& prefix,
             std::map<std::wstring, std::string>* tree) {
  for (const std::wstring& name : WideListing(folder)) {
    const std::wstring path = folder + L"\\" + name;
    // A folder's key ends in a backslash and has empty bytes, so an empty folder still appears and
    // cannot be mistaken for an empty file of the same name.
    if (GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY) {
      (*tree)[prefix + name + L"\\"] = "";
      AddTree(path, prefix + name + L"\\", tree);
    } else {
      (*tree)[prefix + name] = WideReadFile(path);
    }
  }
}

}  // namespace

std::map<std::wstring, std::string> WideFolderTree(const std::wstring& folder) {
  std::map<std::wstring, std::string> tree;
  AddTree(folder, L"", &tree);
  return tree;
}

bool WideExists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string WideReadFile(const std::wstring& path) {
  // Opened with write sharing too, so a file another handle still holds for writing can be read.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<missing>";
  std::string bytes;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  CloseHandle(file);
  return bytes;
}

void WideWriteFile(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  // An ASSERT in a helper returns only from the helper; the calling test goes on after a failed
  // open.
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  // Checked after CloseHandle, so the handle is closed even when the write came up short.
  ASSERT_EQ(written, bytes.size());
}

WideTempFolder::WideTempFolder() = default;

WideTempFolder::~WideTempFolder() {
  // Emptied first: the A functions of TempFolder's own removal cannot reach these names.
  for (const std::wstring& name : WideListing(WidePath())) {
    const std::wstring path = WidePath() + L"\\" + name;
    RemoveWideTree(path);  // a folder
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(path.c_str());  // a file
  }
}

// Built anew on each call from the narrow path that the TempFolder member owns.
std::wstring WideTempFolder::WidePath() const {
  return nx::Wide(temp_.Path());
}

}  // namespace nxtest
