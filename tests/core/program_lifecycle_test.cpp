// A program on the runtime, run as a child process: start, message loop, EndProgram, exit
// procedures and exit codes as its parent sees them.
#include <gtest/gtest.h>

#include "tests/support/child_process.h"
#include "tests/support/dialogs.h"
#include "tests/support/test_paths.h"

namespace {

using nxtest::ChildProcess;
using nxtest::ReadWholeFile;
using nxtest::TempFolder;

// runtime_probe registers its exit procedure twice, so a single "exit" line shows that the list
// keeps one entry and runs it once.
TEST(ProgramLifecycle, EndProgramInsideAnEventProcedureRunsTheExitListOnceAndExitsWith0) {
  TempFolder temp;
  std::string marker = temp.File("marker.txt");
  EXPECT_EQ(nxtest::RunToEnd("runtime_probe.exe", "loop-end " + marker), 0u);
  // The loop never returns to the start procedure: the process ends inside EndProgram.
  EXPECT_EQ(ReadWholeFile(marker), "event\nexit\n");
}

// The worker ends the program with code 7 after 300 ms; the missing "loop ended" line shows that
// RunMessageLoop never returned.
TEST(ProgramLifecycle, EndProgramFromAnotherThreadIsCarriedOutOnTheMainThread) {
  TempFolder temp;
  std::string marker = temp.File("marker.txt");
  EXPECT_EQ(nxtest::RunToEnd("runtime_probe.exe", "thread-end " + marker), 7u);
  EXPECT_EQ(ReadWholeFile(marker), "exit\n");
}

// Destroying the only window ends the loop, so the start procedure appends its line before the
// exit procedure runs.
TEST(ProgramLifecycle, TheLoopEndsWhenTheLastWindowIsGoneAndShutdownFollowsWithCode0) {
  TempFolder temp;
  std::string marker = temp.File("marker.txt");
  EXPECT_EQ(nxtest::RunToEnd("runtime_probe.exe", "quit-loop " + marker), 0u);
  EXPECT_EQ(ReadWholeFile(marker), "loop ended\nexit\n");
}

TEST(ProgramLifecycle, NoTemplateSegmentMeansTheStartupWindowCannotLoad) {
  TempFolder temp;
  std::string marker = temp.File("marker.txt");
  ChildProcess child = ChildProcess::Start("runtime_probe.exe", "no-template " + marker);
  ASSERT_TRUE(child.Started());
  HWND box = nxtest::WaitForDialog(child.Id());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(nxtest::WindowText(box), "错误");
  EXPECT_EQ(nxtest::MessageBoxText(box), "运行时出错!\r\n\r\n错误信息：载入启动窗口失败\r\n");
  ASSERT_TRUE(nxtest::PressDialogButton(box, IDOK));
  ASSERT_TRUE(child.Wait(20000));
  // 0xFFFFFFFF is exit code -1, read as an unsigned DWORD.
  EXPECT_EQ(child.ExitCode(), 0xFFFFFFFFu);
  EXPECT_FALSE(nxtest::FileExists(marker)) << "exit procedures must not run after a run-time error";
}

TEST(ProgramLifecycle, ASecondCallOfADeclaredFunctionLoadsNothing) {
  TempFolder temp;
  std::string marker = temp.File("marker.txt");
  // The probe frees nx_probe.dll once and reports whether it is still mapped; "unloaded" means the
  // two calls loaded it only once.
  EXPECT_EQ(nxtest::RunToEnd("runtime_probe.exe", "declared-twice " + marker), 0u);
  EXPECT_EQ(ReadWholeFile(marker), "unloaded\n");
}

}  // namespace
