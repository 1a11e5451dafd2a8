// CmdEndProcess against real child processes: copies of a helper that shows a titled window.
#include <windows.h>

#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <string>

#include "runtime/libs/commands/app_api_commands.h"
#include "tests/libs/libs_program.h"
#include "tests/support/child_process.h"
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

TEST(EndProcessesAndWait, EndsEveryInstanceOfTheNameAndHasWaitedForThem) {
  nxtest::TempFolder temp;
  std::string copy = CopyHelper(temp, "Every.exe");
  nxtest::ChildProcess one = StartTitled(copy, "every one");
  nxtest::ChildProcess two = StartTitled(copy, "every two");
  nxtest::ChildProcess other = StartTitled(nxtest::TestBinFolder() + "\\" + kHelper, "other");
  ArgSlot left = nxtest::CallLibrary(kAppApiPosition, &CmdEndProcessesAndWait,
                                     {ArgSlot::Text("EVERY.exe"), ArgSlot::Int(10000)});
  EXPECT_EQ(left.AsInt(), 0) << "none of that name is left";
  // Both have ended by the time the command returns, not only been told to.
  EXPECT_TRUE(one.Wait(0));
  EXPECT_TRUE(two.Wait(0));
  EXPECT_EQ(one.ExitCode(), 0u);
  EXPECT_EQ(two.ExitCode(), 0u);
  ExpectNotEnded(other);
  EXPECT_EQ(
      nxtest::CallLibrary(kAppApiPosition, &CmdEndProcessesAndWait, {ArgSlot::Text("Every.exe")})
          .AsInt(),
      0)
      << "nothing to end";
}

TEST(EndProcessesAndWait, EndsEveryInstanceOfEachNameOfABarSeparatedList) {
  nxtest::TempFolder temp;
  nxtest::ChildProcess first = StartTitled(CopyHelper(temp, "ListFirst.exe"), "list first");
  nxtest::ChildProcess second = StartTitled(CopyHelper(temp, "ListSecond.exe"), "list second");
  nxtest::ChildProcess other = StartTitled(nxtest::TestBinFolder() + "\\" + kHelper, "list other");
  ArgSlot left = nxtest::CallLibrary(kAppApiPosition, &CmdEndProcessesAndWait,
                                     {ArgSlot::Text("listfirst.exe||LISTSECOND.EXE|"),
                                      ArgSlot::Int(10000)});
  EXPECT_EQ(left.AsInt(), 0) << "none of either name is left";
  EXPECT_TRUE(first.Wait(0));
  EXPECT_TRUE(second.Wait(0));
  ExpectNotEnded(other);
  // A list of no names ends nothing.
  EXPECT_EQ(nxtest::CallLibrary(kAppApiPosition, &CmdEndProcessesAndWait, {ArgSlot::Text("||")})
                .AsInt(),
            0);
  ExpectNotEnded(other);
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
