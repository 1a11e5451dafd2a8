// CmdRunShellVerb: a probe program started through the shell reports its working folder, its
// show command and its arguments; a file that cannot be started gives false and the reason.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "runtime/core/gates.h"
#include "runtime/libs/commands/os_ui_commands.h"
#include "tests/libs/libs_program.h"
#include "tests/support/child_process.h"
#include "tests/support/test_paths.h"

namespace nx {
namespace {

constexpr std::int32_t kOsUiPosition = 3;

class ShellVerbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetCurrentDirectoryA(MAX_PATH, previous_folder_);
    // A folder and file name with spaces: the shell must take the path whole.
    std::string folder = temp_.File("probe folder");
    CreateDirectoryA(folder.c_str(), nullptr);
    probe_ = folder + "\\shell probe.exe";
    ASSERT_TRUE(CopyFileA((nxtest::TestBinFolder() + "\\nx_shell_probe.exe").c_str(),
                          probe_.c_str(), FALSE));
    work_ = temp_.File("work");
    CreateDirectoryA(work_.c_str(), nullptr);
    ASSERT_TRUE(SetCurrentDirectoryA(work_.c_str()));
    report_ = temp_.File("report.txt");
    SetEnvironmentVariableA("NX_SHELL_PROBE_OUT", report_.c_str());
  }
  void TearDown() override {
    SetCurrentDirectoryA(previous_folder_);
    SetEnvironmentVariableA("NX_SHELL_PROBE_OUT", nullptr);
  }

  // Runs the command and waits for the probe's report; empty when the probe never ran.
  std::map<std::string, std::string> Run(std::int32_t count, ArgSlot (&args)[5]) {
    DeleteFileA(report_.c_str());
    ArgSlot result = nx::Gates().CallLibraryCommand(kOsUiPosition, &CmdRunShellVerb, count, args);
    EXPECT_EQ(result.kind, kKindLogical);
    EXPECT_EQ(result.low, 1u) << "started";
    // Read until it can be: right after the probe's rename, Wine may still hold the file open
    // for it, and a read then finds nothing.
    std::map<std::string, std::string> report;
    nxtest::WaitUntil([&] { return !(report = nxtest::ReadReportFields(report_)).empty(); }, 20000);
    return report;
  }

  nxtest::TempFolder temp_;
  char previous_folder_[MAX_PATH] = {};
  std::string probe_, work_, report_;
};

TEST_F(ShellVerbTest, OnlyTheFileGivenStartsItShownNormallyInTheCurrentFolder) {
  ArgSlot args[5] = {ArgSlot::None(), ArgSlot::Text(probe_.c_str()), ArgSlot::None(),
                     ArgSlot::None(), ArgSlot::None()};
  auto report = Run(5, args);
  ASSERT_FALSE(report.empty()) << "the probe did not run";
  EXPECT_EQ(report["folder"], work_);
  EXPECT_EQ(report["show"], "1");
  EXPECT_EQ(report["args"], "");
}

TEST_F(ShellVerbTest, ShowModesMapToShowCommands) {
  const std::pair<std::int32_t, const char*> cases[] = {
      {1, "0"}, {2, "1"}, {3, "2"}, {4, "3"}, {5, "8"}, {6, "6"}, {7, "1"}, {0, "1"},
  };
  for (const auto& [mode, show] : cases) {
    SCOPED_TRACE(mode);
    ArgSlot args[5] = {ArgSlot::None(), ArgSlot::Text(probe_.c_str()), ArgSlot::None(),
                       ArgSlot::None(), ArgSlot::Int(mode)};
    auto report = Run(5, args);
    ASSERT_FALSE(report.empty()) << "the probe did not run";
    EXPECT_EQ(report["show"], show);
  }
}

TEST_F(ShellVerbTest, AShowModeBeyondTheArgumentCountIsNotRead) {
  ArgSlot args[5] = {ArgSlot::None(), ArgSlot::Text(probe_.c_str()), ArgSlot::None(),
                     ArgSlot::None(), ArgSlot::Int(3)};
  auto report = Run(4, args);
  ASSERT_FALSE(report.empty()) << "the probe did not run";
  EXPECT_EQ(report["show"], "1");
}

TEST_F(ShellVerbTest, OpenWithParametersAndAWorkingFolder) {
  std::string folder = temp_.File("其他目录");
  CreateDirectoryA(folder.c_str(), nullptr);
  ArgSlot args[5] = {ArgSlot::Int(4), ArgSlot::Text(probe_.c_str()),
                     ArgSlot::Text("alpha \"two words\""), ArgSlot::Text(folder.c_str()),
                     ArgSlot::Int(2)};
  auto report = Run(5, args);
  ASSERT_FALSE(report.empty()) << "the probe did not run";
  EXPECT_EQ(report["folder"], folder);
  EXPECT_EQ(report["args"], "alpha \"two words\"");
}

// What the caller can tell the user: the command's false, and the reason in the thread's last
// error, read right after the gate returns as the program reads it.
TEST_F(ShellVerbTest, AFileThatCannotBeStartedGivesFalseAndTheReasonAsLastError) {
  // A document of a type no program is registered for: the shell's own result, mapped.
  const std::string unassociated = temp_.File("report.nxnoassoc");
  nxtest::WriteWholeFile(unassociated, "x");
  const struct {
    std::string file;
    DWORD error;
  } cases[] = {
      {temp_.File("probe folder\\missing.exe"), ERROR_FILE_NOT_FOUND},
      {unassociated, ERROR_NO_ASSOCIATION},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ArgSlot args[5] = {ArgSlot::None(), ArgSlot::Text(c.file.c_str()), ArgSlot::None(),
                       ArgSlot::None(), ArgSlot::None()};
    SetLastError(0);
    ArgSlot result = nx::Gates().CallLibraryCommand(kOsUiPosition, &CmdRunShellVerb, 5, args);
    const DWORD error = GetLastError();
    EXPECT_EQ(result.kind, kKindLogical);
    EXPECT_EQ(result.low, 0u);
    EXPECT_EQ(error, c.error);
  }
  EXPECT_FALSE(nxtest::FileExists(report_)) << "nothing ran";
}

}  // namespace
}  // namespace nx
