// The installation folder as typed: which folders count as one place wherever the installer
// runs, and which levels are created for a folder that does not exist yet.
#include "installer/folder_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace installer {
namespace {

using Levels = std::vector<std::string>;

TEST(IsAbsoluteFolder, OnlyADriveRootOrANetworkShareNamesOnePlace) {
  struct Case {
    const char* folder;
    bool absolute;
  } cases[] = {
      {"C:\\Program Files\\", true},
      {"c:/x", true},
      {"Z:\\", true},
      {"\\\\server\\share", true},
      {"\\\\server\\share\\dir\\", true},
      {"//server/share/dir", true},
      {"\\\\服务器\\共享\\", true},
      {"\\\\?\\C:\\x\\", true},
      {"Varnel", false},
      {"Varnel\\", false},
      {"..\\x", false},
      {".\\x", false},
      {"\\x", false},  // the root of whichever drive is current
      {"/x", false},
      {"C:x", false},  // relative to the current folder of drive C:
      {"C:", false},
      {"1:\\x", false},
      {"誠:\\x", false},
      {"\\\\server", false},
      {"\\\\server\\", false},
      {"\\\\\\share\\", false},
      {"\\\\server\\\\dir", false},
      {"", false},
      {nullptr, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsAbsoluteFolder(c.folder), c.absolute) << (c.folder ? c.folder : "(null)");
  }
}

// "淺" and "誠" end with the byte 0x5C; inside them it is no separator.
TEST(FolderLevelsToCreate, StartsBelowTheDriveRootOrTheNetworkShare) {
  struct Case {
    const char* folder;
    Levels levels;
  } cases[] = {
      {"C:\\Program Files\\Varnel\\", {"C:\\Program Files\\", "C:\\Program Files\\Varnel\\"}},
      {"D:\\Soft", {"D:\\Soft"}},
      {"C:\\", {}},
      {"C:/a/b/", {"C:/a/", "C:/a/b/"}},
      {"D:\\淺水\\誠\\", {"D:\\淺水\\", "D:\\淺水\\誠\\"}},
      {"D:\\誠\\淺", {"D:\\誠\\", "D:\\誠\\淺"}},
      {"C:\\a\\\\b\\", {"C:\\a\\", "C:\\a\\\\b\\"}},  // an empty name is no level
      // The server and its share exist or not; neither can be created.
      {"\\\\server\\share\\dir\\", {"\\\\server\\share\\dir\\"}},
      {"\\\\server\\share\\a\\b", {"\\\\server\\share\\a\\", "\\\\server\\share\\a\\b"}},
      {"\\\\server\\share\\", {}},
      {"\\\\server\\share", {}},
      {"//server/share/dir/", {"//server/share/dir/"}},
      {"\\\\srv\\誠\\淺水\\", {"\\\\srv\\誠\\淺水\\"}},
      {"\\\\服务器\\共享\\新文件夹\\", {"\\\\服务器\\共享\\新文件夹\\"}},
      {"\\\\?\\C:\\x\\", {"\\\\?\\C:\\x\\"}},
      {"", {}},
      {nullptr, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FolderLevelsToCreate(c.folder), c.levels) << (c.folder ? c.folder : "(null)");
  }
}

}  // namespace
}  // namespace installer
