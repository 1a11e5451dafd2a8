// The suite's main program as the installer starts it: from the unpacked folder, a window
// titled "Varnel卫士" that stays until it is closed, and no file written meanwhile.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/libs/archive/unzip_calls.h"
#include "tests/support/child_process.h"
#include "tests/support/test_paths.h"

namespace nxtest {
namespace {

// Names, sizes and write times of everything below `folder`.
std::vector<std::string> Snapshot(const std::string& folder) {
  // Each line holds a name and the low 32 bits of its size and of its write time, with names
  // inside subfolders prefixed by their folder. Sorting makes two snapshots comparable whatever
  // order the search returns. A folder that cannot be listed gives an empty list.
  std::vector<std::string> out;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return out;
  do {
    std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    out.push_back(name + " " + std::to_string(found.nFileSizeLow) + " " +
                  std::to_string(found.ftLastWriteTime.dwLowDateTime));
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      for (const std::string& inner : Snapshot(folder + "\\" + name))
        out.push_back(name + "\\" + inner);
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
  std::sort(out.begin(), out.end());
  return out;
}

// The process FindTitled looks for, and where it stores the window it finds.
struct Search {
  DWORD pid;
  HWND found;
};

// EnumWindows callback. Returning FALSE ends the enumeration at the first visible top-level window
// of that process with exactly this title; returning TRUE goes on.
BOOL CALLBACK FindTitled(HWND window, LPARAM lp) {
  auto* search = reinterpret_cast<Search*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  char title[64] = {};
  GetWindowTextA(window, title, sizeof title);
  if (pid == search->pid && std::string(title) == "Varnel卫士" && IsWindowVisible(window)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

TEST(SuiteProgram, ShowsItsWindowUntilClosedAndWritesNothing) {
  TempFolder temp;
  ASSERT_EQ(Unzip(PayloadArchive().c_str(), temp.Path().c_str()), 1);
  std::string folder = temp.Path() + "\\Varnelweis";
  // Taken after unpacking, so only changes made while the program runs can make the two snapshots
  // differ.
  std::vector<std::string> before = Snapshot(temp.Path());

  ChildProcess program = ChildProcess::Start(folder + "\\VarnelAnq.exe", "", folder);
  ASSERT_TRUE(program.Started());
  Search search = {program.Id(), nullptr};
  // Polls up to 200 times at 50 ms intervals, about 10 seconds in all, for the window to appear.
  for (int i = 0; i < 200 && !search.found; ++i) {
    Sleep(50);
    EnumWindows(&FindTitled, reinterpret_cast<LPARAM>(&search));
  }
  ASSERT_NE(search.found, nullptr) << "no window titled Varnel卫士";
  EXPECT_FALSE(program.Wait(500));  // it stays open by itself

  // Closes through the window's own message rather than by ending the process, so exit code 0 can
  // be required and anything written on closing shows up in the snapshot.
  PostMessageA(search.found, WM_CLOSE, 0, 0);
  ASSERT_TRUE(program.Wait(10000));
  EXPECT_EQ(program.ExitCode(), 0u);
  EXPECT_EQ(Snapshot(temp.Path()), before);
}

}  // namespace
}  // namespace nxtest
