// Names with characters code page 936 does not have, for the commands that take paths and
// texts, and the file system seen through the wide functions, which show a name as it really
// is. These tests run twice: under zh_CN.UTF-8 (ANSI code page 936) and under C.UTF-8 (1252,
// as under en_US.UTF-8), and each run first checks that it got the code page it was built for.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/test_paths.h"

namespace nxtest {

// A name as the program keeps it (GB18030 bytes: the narrow literals' character set) and as
// Windows names it (UTF-16).
struct WideName {
  const char* label;
  const char* text;
  const wchar_t* wide;
};

// Greek (whose "έ" code page 936 lacks: a four-byte code), Korean (every syllable four bytes)
// and a character beyond the Basic Multilingual Plane (U+20000: four bytes, two UTF-16 units).
inline const WideName kWideNames[] = {
    {"greek", "Ελένη", L"Ελένη"},
    {"korean", "김민준", L"김민준"},
    {"beyondBmp", "𠀀", L"𠀀"},
};

// The names `folder` holds (without "." and ".."), as FindFirstFileW gives them, sorted.
std::vector<std::wstring> WideListing(const std::wstring& folder);

// Every file and folder below `folder` by its path relative to it (a folder's ends with "\"),
// with a file's bytes (a folder's are empty), as the wide functions name them.
std::map<std::wstring, std::string> WideFolderTree(const std::wstring& folder);

// Whether a file or folder stands under the name.
bool WideExists(const std::wstring& path);

// The bytes of a file, or "<missing>".
std::string WideReadFile(const std::wstring& path);
void WideWriteFile(const std::wstring& path, const std::string& bytes);

// A new empty folder under the temporary folder, removed with everything below it through the
// wide functions (the A functions cannot reach these names).
class WideTempFolder {
 public:
  WideTempFolder();
  ~WideTempFolder();
  WideTempFolder(const WideTempFolder&) = delete;
  WideTempFolder& operator=(const WideTempFolder&) = delete;

  // The folder as the program names it (ASCII: the temporary folder of the test prefix).
  const std::string& Path() const { return temp_.Path(); }
  std::wstring WidePath() const;

 private:
  TempFolder temp_;
};

}  // namespace nxtest
