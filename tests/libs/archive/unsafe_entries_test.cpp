// Entry names that would reach outside the destination folder: the extraction refuses them
// before anything of the entry is written, fails there (result 0), and writes nothing outside.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/libs/archive/unzip_calls.h"
#include "tests/libs/archive/zip_builder.h"
#include "tests/support/test_paths.h"

namespace nxtest {
namespace {

// Every file below `folder`, relative to it.
void ListFiles(const std::string& folder, const std::string& prefix,
               std::vector<std::string>* out) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    out->push_back(prefix + name);
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      ListFiles(folder + "\\" + name, prefix + name + "\\", out);
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

TEST(UnsafeEntries, AreRefusedAndNothingIsWrittenOutsideTheDestination) {
  SetProgressAnswer(ProgressAnswer::kNothing);
  char root[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, root);
  std::string drive_root = std::string(root, 2) + "\\";  // e.g. "C:\"

  struct Case {
    const char* name;
    bool folder;
  };
  const Case cases[] = {
      {"../escaped.txt", false},
      {"..\\escaped.txt", false},
      {"inner/../../escaped.txt", false},
      {"inner/.../escaped.txt", false},
      {"../escaped_folder/", true},
      {"/nx_absolute_escape.txt", false},
      {"\\nx_absolute_escape.txt", false},
      {"C:/nx_drive_escape.txt", false},
      {"C:nx_drive_escape.txt", false},
      // A name the name check lets through but Windows resolves to a device, outside any
      // folder: only the check of the resolved path refuses it.
      {"NUL", false},
  };
  for (const Case& c : cases) {
    TempFolder temp;
    std::string destination = temp.File("dest");
    ZipBuilder zip;
    zip.File("first.txt", "before");
    if (c.folder) {
      zip.Folder(c.name);
    } else {
      zip.File(c.name, "outside");
    }
    zip.File("after.txt", "after");
    std::string archive = temp.File("unsafe.zip");
    WriteWholeFile(archive, zip.Build());

    EXPECT_EQ(Unzip(archive.c_str(), destination.c_str()), 0) << c.name;
    EXPECT_EQ(Percents(), (std::vector<std::int32_t>{0, 100})) << c.name;
    EXPECT_EQ(ReadWholeFile(destination + "\\first.txt"), "before") << c.name;
    EXPECT_FALSE(FileExists(destination + "\\after.txt")) << c.name;

    // Nothing else anywhere in the test's folder, nor at the drive's root.
    std::vector<std::string> files;
    ListFiles(temp.Path(), "", &files);
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"dest", "dest\\first.txt", "unsafe.zip"})) << c.name;
    EXPECT_FALSE(FileExists(drive_root + "nx_absolute_escape.txt")) << c.name;
    EXPECT_FALSE(FileExists(drive_root + "nx_drive_escape.txt")) << c.name;
    EXPECT_FALSE(FileExists(std::string(root) + "\\nx_drive_escape.txt")) << c.name;  // "C:" alone
  }
}

}  // namespace
}  // namespace nxtest
