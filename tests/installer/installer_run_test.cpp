// The setup program run as a user runs it: installing into a folder, the agreement, the notices,
// the quit question, a second copy, and a failed install.
#include <gtest/gtest.h>

#include <windows.h>

#include <tlhelp32.h>

#include <string>

#include "tests/installer/installer_driver.h"
#include "tests/support/dialogs.h"
#include "tests/support/test_paths.h"

namespace nxtest {
namespace {

constexpr char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Didu";

std::string RegistryText(const char* name) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return "<no key>";
  char value[1024] = {};
  DWORD size = sizeof value, type = 0;
  LONG status = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) return "<no value>";
  return type == REG_SZ ? std::string(value) : "<not a string>";
}

// Ends every running process of this executable name; returns how many there were.
int EndProcessesNamed(const char* name) {
  int n = 0;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    if (_stricmp(entry.szExeFile, name) != 0) continue;
    ++n;
    if (HANDLE p = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ProcessID)) {
      TerminateProcess(p, 0);
      WaitForSingleObject(p, 5000);
      CloseHandle(p);
    }
  }
  CloseHandle(snapshot);
  return n;
}

bool WaitUntil(const std::function<bool()>& done, DWORD timeout_ms) {
  DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > timeout_ms) return false;
    Sleep(50);
  }
  return true;
}

class InstallerRun : public ::testing::Test {
 protected:
  void SetUp() override {
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey);
    EndProcessesNamed("VarnelAnq.exe");
    ASSERT_TRUE(driver_.Start()) << "the installer window did not appear";
  }
  void TearDown() override {
    driver_.Process().Kill();
    EndProcessesNamed("VarnelAnq.exe");
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey);
  }
  InstallerDriver driver_;
  TempFolder temp_;
};

TEST_F(InstallerRun, InstallingWritesUnpacksRegistersStartsTheSuiteAndEnds) {
  EXPECT_EQ(driver_.FolderText(), "C:\\Program Files\\") << "the preset folder";
  ASSERT_TRUE(IsWindowEnabled(driver_.Control(kInstallButton)))
      << "the agreement is ticked at start";
  std::string folder = temp_.Path() + "\\";
  driver_.SetFolder(folder);
  driver_.Click(driver_.Control(kInstallButton));
  ASSERT_TRUE(driver_.Process().Wait(120000)) << "the installer did not finish";
  EXPECT_EQ(driver_.Process().ExitCode(), 0u);

  EXPECT_TRUE(FileExists(folder + "Varnelweis\\VarnelAnq.exe"));
  EXPECT_FALSE(FileExists(folder + "Varnelsafe.zip"))
      << "the written archive is removed at the end";
  EXPECT_EQ(RegistryText("DisplayIcon"), folder + "Varnelweis\\VarnelAnq.exe");
  EXPECT_EQ(RegistryText("DisplayName"), "Varnel卫士");
  EXPECT_EQ(RegistryText("DisplayVersion"), "V1.0.1");
  EXPECT_EQ(RegistryText("UninstallString"), folder + "Varnelweis\\xzcxa.exe");
  EXPECT_EQ(RegistryText("Publisher"), "Varnel软件科技");
  EXPECT_TRUE(WaitUntil([] { return FindWindowA(nullptr, "Varnel卫士") != nullptr; },
                        WithProcessStart(20000)))
      << "the installed main program was started";
}

TEST_F(InstallerRun, AFolderWithoutTrailingBackslashStillReceivesTheFiles) {
  driver_.SetFolder(temp_.Path());
  driver_.Click(driver_.Control(kInstallButton));
  ASSERT_TRUE(driver_.Process().Wait(120000));
  EXPECT_TRUE(FileExists(temp_.File("Varnelweis\\VarnelAnq.exe")));
  EXPECT_EQ(RegistryText("DisplayIcon"), temp_.File("Varnelweis\\VarnelAnq.exe"));
}

TEST_F(InstallerRun, AFolderThatDoesNotExistYetIsCreatedLevelByLevel) {
  const std::string folder = temp_.File("淺水\\Varnel\\");  // the second byte of "淺" is 0x5C
  driver_.SetFolder(folder);
  driver_.Click(driver_.Control(kInstallButton));
  ASSERT_TRUE(driver_.Process().Wait(120000));
  EXPECT_EQ(driver_.Process().ExitCode(), 0u);
  EXPECT_TRUE(FileExists(folder + "Varnelweis\\VarnelAnq.exe"));
  EXPECT_EQ(RegistryText("DisplayIcon"), folder + "Varnelweis\\VarnelAnq.exe");
}

TEST_F(InstallerRun, TheInstallButtonIsUsableExactlyWhileTheAgreementIsTicked) {
  HWND install = driver_.Control(kInstallButton);
  driver_.Click(driver_.Control(kAgreeBox));
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowEnabled(install); }, 5000));
  driver_.Click(driver_.Control(kAgreeBox));
  EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(install) != 0; }, 5000));
}

TEST_F(InstallerRun, AnEmptyFolderOnlyShowsANotice) {
  driver_.SetFolder("");
  driver_.Click(driver_.Control(kInstallButton));
  HWND box = driver_.WaitForDialog();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(WindowText(box), "提示");
  EXPECT_EQ(MessageBoxText(box), "请先输入安装地址");
  PressDialogButton(box, IDOK);
  WaitWindowGone(box);
  EXPECT_EQ(driver_.Process().ExitCode(), STILL_ACTIVE);
  EXPECT_TRUE(IsWindowVisible(driver_.Control(kQuitButton)));
  EXPECT_FALSE(IsWindowVisible(driver_.Control(kProgressFrame))) << "no progress bar";
  EXPECT_TRUE(IsWindowEnabled(driver_.Control(kInstallButton)));
}

TEST_F(InstallerRun, QuittingAsksFirst) {
  driver_.Click(driver_.Control(kQuitButton));
  HWND box = driver_.WaitForDialog();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(WindowText(box), "提示");
  EXPECT_EQ(MessageBoxText(box), "您确定要退出安装?");
  PressDialogButton(box, IDNO);
  WaitWindowGone(box);
  Sleep(300);
  EXPECT_EQ(driver_.Process().ExitCode(), STILL_ACTIVE) << "No leaves the window as it was";
  driver_.Click(driver_.Control(kQuitButton));
  box = driver_.WaitForDialog();
  ASSERT_NE(box, nullptr);
  PressDialogButton(box, IDYES);
  ASSERT_TRUE(driver_.Process().Wait(20000));
  EXPECT_EQ(driver_.Process().ExitCode(), 0u);
}

TEST_F(InstallerRun, ASecondCopyIsRefusedWithANotice) {
  ChildProcess second = ChildProcess::Start("VarnelSetup.exe");
  ASSERT_TRUE(second.Started());
  HWND box = nxtest::WaitForDialog(second.Id(), WithProcessStart(20000));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(WindowText(box), "友情提醒:");
  EXPECT_EQ(MessageBoxText(box), "安装程序正在运行中！不能重复运行。");
  PressDialogButton(box, IDOK);
  ASSERT_TRUE(second.Wait(20000));
  EXPECT_EQ(second.ExitCode(), 0u);
  EXPECT_EQ(driver_.Process().ExitCode(), STILL_ACTIVE) << "the first copy goes on";
}

TEST_F(InstallerRun, AFailedInstallSaysSoAndLetsTheUserTryAgain) {
  // The folder lies under a file: nothing can be written there.
  WriteWholeFile(temp_.File("blocker"), "x");
  driver_.SetFolder(temp_.File("blocker\\sub\\"));
  driver_.Click(driver_.Control(kInstallButton));
  HWND box = driver_.WaitForDialog(60000);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(MessageBoxText(box), "安装失败！请检查安装目录是否可以写入，然后重试。");
  PressDialogButton(box, IDOK);
  WaitWindowGone(box);
  EXPECT_TRUE(
      WaitUntil([&] { return IsWindowEnabled(driver_.Control(kInstallButton)) != 0; }, 5000));
  EXPECT_TRUE(IsWindowVisible(driver_.Control(kQuitButton)));
  EXPECT_TRUE(IsWindowEnabled(driver_.FolderField()));
  EXPECT_EQ(driver_.Process().ExitCode(), STILL_ACTIVE) << "no completion";
  EXPECT_EQ(RegistryText("DisplayName"), "<no key>");
}

// The program's manifest makes Windows ask for an administrator before it starts: it writes
// below Program Files and into the machine's list of installed programs.
TEST(InstallerProgram, AsksForAnAdministratorThroughItsManifest) {
  const std::string program = TestBinFolder() + "\\VarnelSetup.exe";
  HMODULE image = LoadLibraryExA(program.c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(image, nullptr);
  HRSRC found = FindResourceA(image, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
  ASSERT_NE(found, nullptr) << "the process manifest";
  const auto* bytes = static_cast<const char*>(LockResource(LoadResource(image, found)));
  const std::string manifest(bytes, SizeofResource(image, found));
  FreeLibrary(image);
  EXPECT_NE(manifest.find("<requestedExecutionLevel level=\"requireAdministrator\""),
            std::string::npos);
  EXPECT_EQ(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos)
      << "the controls keep the classic look the restyling paints over";
}

}  // namespace
}  // namespace nxtest
