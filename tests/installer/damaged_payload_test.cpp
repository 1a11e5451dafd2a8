// A setup program whose carried archive was damaged (one byte changed, as a bad download or a
// failing disk does) refuses to install before it writes, ends or registers anything.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "tests/installer/installer_driver.h"
#include "tests/support/dialogs.h"
#include "tests/support/test_paths.h"

namespace nxtest {
namespace {

// A copy of the setup program with one byte in the middle of its archive changed.
std::string DamagedInstaller(const TempFolder& temp) {
  std::string program = ReadWholeFile(TestBinFolder() + "\\VarnelSetup.exe");
  const std::string archive = ReadWholeFile(TestBinFolder() + "\\Varnelsafe.zip");
  EXPECT_GT(archive.size(), 1000u);
  const std::size_t at = program.find(archive);
  EXPECT_NE(at, std::string::npos) << "the program carries the archive byte for byte";
  if (at == std::string::npos) return std::string();
  program[at + archive.size() / 2] ^= 0x20;
  const std::string path = temp.File("VarnelSetup.exe");
  WriteWholeFile(path, program);
  return path;
}

TEST(DamagedPayload, IsRefusedBeforeAnythingIsWritten) {
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey);
  TempFolder temp;
  const std::string program = DamagedInstaller(temp);
  ASSERT_FALSE(program.empty());
  InstallerDriver installer;
  ASSERT_TRUE(installer.Start(program)) << "the installer window did not appear";
  const std::string folder = temp.File("new\\suite\\");
  installer.SetFolder(folder);
  installer.Click(installer.Control(kInstallButton));

  HWND box = installer.WaitForDialog(60000);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(WindowText(box), "提示");
  EXPECT_EQ(MessageBoxText(box),
            "安装程序文件已损坏（安装数据校验失败），无法安装。请重新下载安装程序后再试。");
  EXPECT_FALSE(FileExists(temp.File("new"))) << "not even the folder is created";
  EXPECT_FALSE(UninstallKeyExists());
  PressDialogButton(box, IDOK);
  WaitWindowGone(box);

  // The window stays ready: the user can only quit (or read the notice again).
  Sleep(300);
  EXPECT_EQ(installer.Process().ExitCode(), STILL_ACTIVE);
  EXPECT_TRUE(IsWindowEnabled(installer.Control(kInstallButton)));
  EXPECT_TRUE(IsWindowVisible(installer.Control(kQuitButton)));
  EXPECT_FALSE(IsWindowVisible(installer.Control(kProgressFrame))) << "no progress bar";
  EXPECT_FALSE(FileExists(temp.File("new")));
  installer.Process().Kill();
}

}  // namespace
}  // namespace nxtest
