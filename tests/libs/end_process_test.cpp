// CmdEndProcess against real child processes: copies of a helper that shows a titled window.
#include <windows.h>

#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <string>

#include "runtime/libs/commands/app_api_commands.h"
#include "tests/libs/libs_program.h"
#include "tests/support/child_process.h"
#include "tests/support/import_patch.h"
#include "tests/support/test_paths.h"

namespace nx {
namespace {

constexpr std::int32_t kAppApiPosition = 5;
constexpr char kHelper[] = "nx_titled_window.exe";
constexpr DWORD kEndWaitMs = 20000;

ArgSlot EndProcess(ArgSlot target) {
  return nxtest::CallLibrary(kAppApiPosition, &CmdEndProcess, {target});
}

// The helper copied under another name, for tests that find processes by executable name.
std::string CopyHelper(const nxtest::TempFolder& temp, const std::string& name) {
  std::string copy = temp.File(name);
  EXPECT_TRUE(CopyFileA((nxtest::TestBinFolder() + "\\" + kHelper).c_str(), copy.c_str(), FALSE));
  return copy;
}

// Starts the helper and waits until its window is up, so it surely runs when the test acts.
nxtest::ChildProcess StartTitled(const std::string& exe, const std::string& title) {
  nxtest::ChildProcess child = nxtest::ChildProcess::Start(exe, title);
  EXPECT_TRUE(child.Started()) << exe;
  DWORD start = GetTickCount();
  while (!FindWindowA("NxTitledWindow", title.c_str()) && GetTickCount() - start < kEndWaitMs)
    Sleep(20);
  EXPECT_NE(FindWindowA("NxTitledWindow", title.c_str()), nullptr) << title;
  return child;
}

// Ended by the command: TerminateProcess with exit code 0 (the helper's own end is 7).
void ExpectEnded(nxtest::ChildProcess& child) {
  ASSERT_TRUE(child.Wait(kEndWaitMs));
  EXPECT_EQ(child.ExitCode(), 0u);
}

// Not ended by the command: the test's own end (exit code 0xDEAD) is the first one it gets.
// An end the command had started would have fixed exit code 0 already.
void ExpectNotEnded(nxtest::ChildProcess& child) {
  child.Kill();
  EXPECT_EQ(child.ExitCode(), 0xDEADu);
}

// The first process of the system's snapshot whose executable name is `name` (any case).
DWORD FirstInSnapshot(const char* name) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  DWORD found = 0;
  for (BOOL more = Process32First(snapshot, &entry); more && !found;
       more = Process32Next(snapshot, &entry)) {
    if (_stricmp(entry.szExeFile, name) == 0) found = entry.th32ProcessID;
  }
  CloseHandle(snapshot);
  return found;
}

TEST(EndProcess, ByExecutableNameInAnotherCaseEndsOnlyTheFirstOfTwo) {
  nxtest::TempFolder temp;
  std::string exe = CopyHelper(temp, "NxEndByName.exe");
  nxtest::ChildProcess a = StartTitled(exe, "nx-by-name-a");
  nxtest::ChildProcess b = StartTitled(exe, "nx-by-name-b");
  DWORD first = FirstInSnapshot("NxEndByName.exe");
  ASSERT_TRUE(first == a.Id() || first == b.Id());
  nxtest::ChildProcess& ended = first == a.Id() ? a : b;
  nxtest::ChildProcess& other = first == a.Id() ? b : a;

  ArgSlot result = EndProcess(ArgSlot::Text("nxendbyNAME.EXE"));
  EXPECT_NE(result.low, 0u);
  EXPECT_EQ(result.kind, kKindLogical);
  ExpectEnded(ended);
  ExpectNotEnded(other);
}

ArgSlot EndProcessesAndWait(const std::string& programs, std::int32_t wait_ms = 10000) {
  return nxtest::CallLibrary(kAppApiPosition, &CmdEndProcessesAndWait,
                             {ArgSlot::Text(programs.c_str()), ArgSlot::Int(wait_ms)});
}

// The helper copied to `name` in the folder `folder` (made when missing).
std::string CopyHelperInto(const std::string& folder, const std::string& name) {
  CreateDirectoryA(folder.c_str(), nullptr);
  std::string copy = folder + "\\" + name;
  EXPECT_TRUE(CopyFileA((nxtest::TestBinFolder() + "\\" + kHelper).c_str(), copy.c_str(), FALSE));
  return copy;
}

// The path with its ASCII letters in upper case (double-byte characters kept whole).
std::string UpperAscii(std::string path) {
  for (std::size_t i = 0; i < path.size(); ++i) {
    auto c = static_cast<unsigned char>(path[i]);
    if (c >= 0x80) {
      ++i;
    } else if (c >= 'a' && c <= 'z') {
      path[i] = static_cast<char>(c - 'a' + 'A');
    }
  }
  return path;
}

TEST(EndProcessesAndWait, EndsEveryInstanceOfThatFileInAnyCaseAndHasWaitedForThem) {
  nxtest::TempFolder temp;
  const std::string mine = CopyHelperInto(temp.Path(), "Every.exe");
  nxtest::ChildProcess one = StartTitled(mine, "every one");
  nxtest::ChildProcess two = StartTitled(mine, "every two");
  // The same program name in another folder, and the helper under its own name.
  nxtest::ChildProcess same_name =
      StartTitled(CopyHelperInto(temp.File("elsewhere"), "Every.exe"), "every elsewhere");
  nxtest::ChildProcess other = StartTitled(nxtest::TestBinFolder() + "\\" + kHelper, "other");
  ArgSlot left = EndProcessesAndWait(UpperAscii(mine));
  EXPECT_EQ(left.kind, kKindInt);
  EXPECT_EQ(left.AsInt(), 0) << "none of that file is left";
  // Both have ended by the time the command returns, not only been told to.
  EXPECT_TRUE(one.Wait(0));
  EXPECT_TRUE(two.Wait(0));
  EXPECT_EQ(one.ExitCode(), 0u);
  EXPECT_EQ(two.ExitCode(), 0u);
  ExpectNotEnded(same_name);
  ExpectNotEnded(other);
  EXPECT_EQ(EndProcessesAndWait(mine).AsInt(), 0) << "nothing to end";
}

// Texts that name no full path of a program file end nothing, however a program of that name
// runs; a bar-separated list ends the programs of each of its paths, in whatever form a path
// names its file.
TEST(EndProcessesAndWait, OnlyFullPathsNameProgramsToEndInAnyOfTheirForms) {
  nxtest::TempFolder temp;
  const std::string first = CopyHelperInto(temp.Path(), "ListFirst.exe");
  const std::string second = CopyHelperInto(temp.File("sub"), "ListSecond.exe");
  nxtest::ChildProcess one = StartTitled(first, "list first");
  nxtest::ChildProcess two = StartTitled(second, "list second");

  char current[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, current);
  ASSERT_TRUE(SetCurrentDirectoryA(temp.Path().c_str()));
  for (const char* nothing : {"ListFirst.exe", "listfirst.exe|ListSecond.exe", ".\\ListFirst.exe",
                              "sub\\ListSecond.exe", "C:ListFirst.exe", "||", ""}) {
    SCOPED_TRACE(nothing);
    EXPECT_EQ(EndProcessesAndWait(nothing).AsInt(), 0);
    EXPECT_FALSE(one.Wait(0)) << "ended by a text that is no full path";
    EXPECT_FALSE(two.Wait(0)) << "ended by a text that is no full path";
  }
  SetCurrentDirectoryA(current);

  std::string slashed = first;
  for (char& c : slashed) c = c == '\\' ? '/' : c;
  const std::string roundabout = temp.File("sub\\..\\sub\\.\\ListSecond.exe");
  EXPECT_EQ(EndProcessesAndWait("|" + slashed + "||" + roundabout + "|").AsInt(), 0)
      << "none of either file is left";
  EXPECT_TRUE(one.Wait(0)) << slashed;
  EXPECT_TRUE(two.Wait(0)) << roundabout;
  EXPECT_EQ(one.ExitCode(), 0u);
  EXPECT_EQ(two.ExitCode(), 0u);

  // A short 8.3 form names the same file as its long form.
  const std::string long_named =
      CopyHelperInto(temp.File("Long Folder Name"), "LongProgramName.exe");
  char short_path[MAX_PATH] = {};
  ASSERT_GT(GetShortPathNameA(long_named.c_str(), short_path, MAX_PATH), 0u);
  nxtest::ChildProcess three = StartTitled(long_named, "list long");
  EXPECT_EQ(EndProcessesAndWait(short_path).AsInt(), 0) << short_path;
  EXPECT_TRUE(three.Wait(0)) << short_path;
}

// The image path cannot be read: the process is not known to be one of the given files.
BOOL WINAPI UnreadableImage(HANDLE, DWORD, LPWSTR, PDWORD) {
  SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}

TEST(EndProcessesAndWait, AProcessWhoseImageCannotBeReadIsLeftAlone) {
  nxtest::TempFolder temp;
  const std::string program = CopyHelperInto(temp.Path(), "Unreadable.exe");
  nxtest::ChildProcess child = StartTitled(program, "unreadable");
  {
    nxtest::ImportPatch unreadable("kernel32.dll", "QueryFullProcessImageNameW",
                                   reinterpret_cast<void*>(&UnreadableImage));
    ASSERT_TRUE(unreadable.Active());
    EXPECT_EQ(EndProcessesAndWait(program).AsInt(), 0) << "not counted as one of them either";
  }
  ExpectNotEnded(child);
}

TEST(EndProcess, AWindowTitleWinsOverAnExecutableOfThatName) {
  nxtest::TempFolder temp;
  nxtest::ChildProcess named = StartTitled(CopyHelper(temp, "NxTitleClash.exe"), "nx-clash-other");
  nxtest::ChildProcess titled = StartTitled(kHelper, "NxTitleClash.exe");
  EXPECT_NE(EndProcess(ArgSlot::Text("NxTitleClash.exe")).low, 0u);
  ExpectEnded(titled);
  ExpectNotEnded(named);
}

TEST(EndProcess, ByAChineseWindowTitle) {
  nxtest::ChildProcess titled = StartTitled(kHelper, "结束我的窗口");
  EXPECT_NE(EndProcess(ArgSlot::Text("结束我的窗口")).low, 0u);
  ExpectEnded(titled);
}

TEST(EndProcess, ByProcessIdAsIntegerOrTruncatedDouble) {
  struct Case {
    const char* label;
    ArgSlot (*slot)(DWORD pid);
  };
  const Case cases[] = {
      {"int", [](DWORD pid) { return ArgSlot::Int(static_cast<std::int32_t>(pid)); }},
      {"double x.9", [](DWORD pid) { return ArgSlot::Double(pid + 0.9); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    nxtest::ChildProcess child = StartTitled(kHelper, std::string("nx-by-id-") + c.label);
    EXPECT_NE(EndProcess(c.slot(child.Id())).low, 0u);
    ExpectEnded(child);
  }
}

TEST(EndProcess, ALongIntegerGivesZeroAndEndsNothing) {
  nxtest::ChildProcess child = StartTitled(kHelper, "nx-by-long");
  EXPECT_EQ(EndProcess(ArgSlot::Long(child.Id())).low, 0u);
  ExpectNotEnded(child);
}

TEST(EndProcess, NothingFoundOrNothingNamedGivesZero) {
  EXPECT_EQ(EndProcess(ArgSlot::Text("nx-no-such-program-or-title.exe")).low, 0u);
  EXPECT_EQ(EndProcess(ArgSlot::Text("")).low, 0u);
  EXPECT_EQ(EndProcess(ArgSlot::Text(nullptr)).low, 0u);
  EXPECT_EQ(EndProcess(ArgSlot::Int(0)).low, 0u);
  EXPECT_EQ(EndProcess(ArgSlot::Double(0.5)).low, 0u);
  EXPECT_EQ(EndProcess(ArgSlot::Logical(true)).low, 0u);
  EXPECT_EQ(EndProcess(ArgSlot::None()).low, 0u);
}

}  // namespace
}  // namespace nx
