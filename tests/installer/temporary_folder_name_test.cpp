// The setup program and the uninstaller with a temporary folder named with a character code
// page 936 does not have ("C:\users\Łukasz\Temp"): the install log and the uninstaller's copy go
// there. The programs inherit the folder from this program's environment (TMP and TEMP, set by
// their wide names).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "runtime/core/wide_text.h"
#include "tests/installer/install_log_file.h"
#include "tests/installer/installer_driver.h"
#include "tests/support/child_process.h"
#include "tests/support/test_paths.h"

namespace nxtest {
namespace {

constexpr wchar_t kUsers[] = L"C:\\users\\Łukasz";
constexpr wchar_t kTemporaryFolder[] = L"C:\\users\\Łukasz\\Temp";

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::wstring Variable(const wchar_t* name) {
  wchar_t value[MAX_PATH] = {};
  const DWORD n = GetEnvironmentVariableW(name, value, MAX_PATH);
  return n > 0 && n < MAX_PATH ? std::wstring(value, n) : std::wstring();
}

class TemporaryFolderOfAnyName : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateDirectoryW(kUsers, nullptr);
    ASSERT_TRUE(CreateDirectoryW(kTemporaryFolder, nullptr) ||
                GetLastError() == ERROR_ALREADY_EXISTS);
    DeleteFileW(Log().c_str());
    SetEnvironmentVariableW(L"TMP", kTemporaryFolder);
    SetEnvironmentVariableW(L"TEMP", kTemporaryFolder);
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey);
  }
  void TearDown() override {
    SetEnvironmentVariableW(L"TMP", tmp_.empty() ? nullptr : tmp_.c_str());
    SetEnvironmentVariableW(L"TEMP", temp_.empty() ? nullptr : temp_.c_str());
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey);
    EndProcessesNamed("VarnelAnq.exe");
    DeleteFileW(Log().c_str());
    // The uninstaller's copy is left for Windows to delete at its next start.
    RemoveDirectoryW(kTemporaryFolder);
    RemoveDirectoryW(kUsers);
  }
  static std::wstring Log() { return std::wstring(kTemporaryFolder) + L"\\VarnelSetup.log"; }

  const std::wstring tmp_ = Variable(L"TMP"), temp_ = Variable(L"TEMP");
  TempFolder target_;  // made under the temporary folder of the test's start
};

TEST_F(TemporaryFolderOfAnyName, TheInstallWritesItsLogThereAndTheUninstallerWorksFromThere) {
  const std::string folder = target_.Path() + "\\";
  ASSERT_EQ(RunToEnd("VarnelSetup.exe", "/S /D=" + folder, WithProcessStart(120000)), 0u);
  ASSERT_NE(GetFileAttributesW(Log().c_str()), INVALID_FILE_ATTRIBUTES)
      << "no log in the temporary folder";
  const std::string log = ReadInstallLog(nx::Narrow(Log()));
  EXPECT_TRUE(Contains(log, "安装目录：" + folder)) << log;
  EXPECT_TRUE(Contains(log, "安装完成")) << log;

  // The uninstaller's copy is made in the temporary folder and does the removal from there.
  EXPECT_EQ(RunToEnd(folder + "Varnelweis\\xzcxa.exe", "/S", WithProcessStart(120000)), 0u);
  // The copy removes the file of the process that waited for it, and the folder, once it ended.
  EXPECT_TRUE(
      WaitUntil([&] { return !FileExists(folder + "Varnelweis"); }, WithProcessStart(30000)));
  EXPECT_FALSE(UninstallKeyExists());
}

}  // namespace
}  // namespace nxtest
