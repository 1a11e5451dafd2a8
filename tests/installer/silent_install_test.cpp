// The installer started by a deployment tool: the silent install, the folder and log given on
// the command line, the usage, and the exit codes a tool acts on.
#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <string>

#include "tests/installer/install_log_file.h"
#include "tests/installer/installer_driver.h"
#include "tests/support/dialogs.h"
#include "tests/support/process_windows.h"
#include "tests/support/test_paths.h"

namespace nxtest {
namespace {

constexpr char kDefaultFolder[] = "C:\\Program Files\\";

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A run of the installer watched from outside: how it ended, and the first window of it that
// was ever visible (a silent run must show none: no installer window, no message box).
struct WatchedRun {
  DWORD exit_code = 0xDEADBEEF;
  std::string first_window;  // "<class>: <title>", empty when none was seen
};

WatchedRun RunWatchingWindows(const std::string& arguments, DWORD timeout_ms = 120000) {
  WatchedRun run;
  ChildProcess installer = ChildProcess::Start("VarnelSetup.exe", arguments);
  if (!installer.Started()) return run;
  WaitUntil(
      [&] {
        if (run.first_window.empty()) {
          if (HWND shown = TopWindowOf(installer.Id()))
            run.first_window = ClassName(shown) + ": " + WindowText(shown);
        }
        return installer.Wait(0);
      },
      WithProcessStart(timeout_ms));
  run.exit_code = installer.ExitCode();
  return run;  // a run that did not end is ended here, with STILL_ACTIVE as its code
}

// A uninstall entry's text values with one folder put in place of another.
std::map<std::string, StoredValue> WithFolder(std::map<std::string, StoredValue> values,
                                              const std::string& from, const std::string& to) {
  for (auto& [name, value] : values) {
    if (value.type != REG_SZ) continue;
    for (std::size_t at; (at = value.bytes.find(from)) != std::string::npos;)
      value.bytes.replace(at, from.size(), to);
  }
  return values;
}

class SilentInstall : public ::testing::Test {
 protected:
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }
  static void Clean() {
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey);
    DeleteFileA(InstallLogPath().c_str());
    EndProcessesNamed("VarnelAnq.exe");
  }
  TempFolder temp_;
};

// Into the folder the window offers: the same files, byte for byte, and the same uninstall
// entry as a click on "安 装" writes, without a window, and the suite is not started.
TEST_F(SilentInstall, IntoTheDefaultFolderWritesWhatAClickWritesAndShowsNothing) {
  const std::string clicked = temp_.Path() + "\\";
  {
    InstallerDriver driver;
    ASSERT_TRUE(driver.Start());
    driver.SetFolder(clicked);
    driver.Click(driver.Control(kInstallButton));
    ASSERT_TRUE(driver.Process().Wait(120000));
    ASSERT_EQ(driver.Process().ExitCode(), 0u);
  }
  EndProcessesNamed("VarnelAnq.exe");  // the click install started it
  const auto clicked_files = FolderTree(clicked + "Varnelweis");
  const auto clicked_values = UninstallValues();
  ASSERT_EQ(clicked_values.size(), 10u);
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey);

  const std::string installed = std::string(kDefaultFolder) + "Varnelweis";
  ASSERT_FALSE(FileExists(installed)) << "left over from an earlier run";
  const WatchedRun run = RunWatchingWindows("/S");
  EXPECT_EQ(run.exit_code, 0u);
  EXPECT_EQ(run.first_window, "") << "a silent install showed a window";
  EXPECT_EQ(FolderTree(installed), clicked_files);
  EXPECT_FALSE(FileExists(std::string(kDefaultFolder) + "Varnelsafe.zip"));
  EXPECT_EQ(UninstallValues(), WithFolder(clicked_values, clicked, kDefaultFolder));
  EXPECT_EQ(ReadStoredValue("DisplayVersion"), (StoredValue{REG_SZ, std::string("V1.0.1", 7)}));
  EXPECT_EQ(EndProcessesNamed("VarnelAnq.exe"), 0) << "a silent install starts nothing";
  const std::string log = ReadInstallLog(InstallLogPath());
  EXPECT_TRUE(Contains(log, "安装完成")) << log;
  EXPECT_TRUE(Contains(log, "删除：" + std::string(kDefaultFolder) + "Varnelsafe.zip")) << log;
  RemoveTree(installed);
}

// The folder runs to the end of the line, spaces and double-byte characters included; the
// log goes where /LOG= says.
TEST_F(SilentInstall, IntoAFolderWithSpacesAndDoubleByteCharactersWithItsLogWhereAsked) {
  const std::string folder = temp_.File("软件 目录\\");
  const std::string log_file = temp_.File("安装 日志.txt");
  const WatchedRun run =
      RunWatchingWindows("/LOG=\"" + log_file + "\" /S /D=" + folder);
  EXPECT_EQ(run.exit_code, 0u);
  EXPECT_EQ(run.first_window, "");
  EXPECT_TRUE(FileExists(folder + "Varnelweis\\VarnelAnq.exe"));
  EXPECT_EQ(ReadStoredValue("InstallLocation"),
            (StoredValue{REG_SZ, folder + "Varnelweis\\" + '\0'}));
  EXPECT_EQ(ReadStoredValue("QuietUninstallString"),
            (StoredValue{REG_SZ, "\"" + folder + "Varnelweis\\xzcxa.exe\" /S" + '\0'}));
  const std::string log = ReadInstallLog(log_file);
  EXPECT_TRUE(Contains(log, "安装目录：" + folder)) << log;
  EXPECT_TRUE(Contains(log, "安装完成")) << log;
  EXPECT_FALSE(FileExists(InstallLogPath())) << "the log went to the temporary folder as well";
}

// Exit code 2 and nothing left behind; the log says why, since nobody saw a message.
TEST_F(SilentInstall, AFolderThatCannotBeWrittenOrIsRefusedEndsWithTwoAndLogsWhy) {
  WriteWholeFile(temp_.File("blocker"), "x");
  const std::string unwritable = temp_.File("blocker\\sub\\");
  const struct {
    std::string folder;
    std::string logged;
  } cases[] = {
      {unwritable, "失败：写入安装包 " + unwritable + "Varnelsafe.zip"},
      {"Varnel\\", "请输入完整的安装路径"},
      {"", "请先输入安装地址"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    DeleteFileA(InstallLogPath().c_str());
    const WatchedRun run = RunWatchingWindows("/S /D=" + c.folder);
    EXPECT_EQ(run.exit_code, 2u);
    EXPECT_EQ(run.first_window, "");
    EXPECT_EQ(FolderTree(temp_.Path()), (std::map<std::string, std::string>{{"blocker", "x"}}))
        << "nothing left in the folder";
    EXPECT_FALSE(FileExists(TestBinFolder() + "\\Varnel")) << "nothing beside the installer";
    EXPECT_FALSE(UninstallKeyExists());
    const std::string log = ReadInstallLog(InstallLogPath());
    EXPECT_TRUE(Contains(log, c.logged)) << log;
    EXPECT_TRUE(Contains(log, "安装失败")) << log;
  }
}

// Where the window would show the notice, a silent copy ends with 3; a copy with a command
// line but a window shows the notice and ends with 3 too.
TEST_F(SilentInstall, WhileAnotherCopyRunsEndsWithThree) {
  InstallerDriver first;
  ASSERT_TRUE(first.Start());
  const WatchedRun silent = RunWatchingWindows("/S /D=" + temp_.Path() + "\\");
  EXPECT_EQ(silent.exit_code, 3u);
  EXPECT_EQ(silent.first_window, "");
  EXPECT_FALSE(FileExists(temp_.File("Varnelweis"))) << "the second copy installed";

  ChildProcess second = ChildProcess::Start("VarnelSetup.exe", "/D=" + temp_.Path());
  HWND box = nxtest::WaitForDialog(second.Id(), WithProcessStart(20000));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(MessageBoxText(box), "安装程序正在运行中！不能重复运行。");
  PressDialogButton(box, IDOK);
  ASSERT_TRUE(second.Wait(20000));
  EXPECT_EQ(second.ExitCode(), 3u);
  EXPECT_EQ(first.Process().ExitCode(), STILL_ACTIVE) << "the first copy goes on";
}

// A switch not understood: the usage with the argument named, then exit code 2 (silent: no
// box); /? shows the usage and ends with 0. Neither installs anything.
TEST_F(SilentInstall, AnUnknownSwitchIsRefusedAndTheUsageIsShownOnRequest) {
  const struct {
    std::string arguments;
    std::string first_line;  // of the notice; empty when none may be shown
    DWORD exit_code;
  } cases[] = {
      {"/X", "无法识别的参数：/X", 2},
      {"/SILENT /D=" + temp_.Path(), "无法识别的参数：/SILENT", 2},
      {"/S /X /D=" + temp_.Path(), "", 2},
      {"/?", "Varnel安全卫士安装程序的命令行参数：", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    if (c.first_line.empty()) {
      const WatchedRun run = RunWatchingWindows(c.arguments);
      EXPECT_EQ(run.exit_code, c.exit_code);
      EXPECT_EQ(run.first_window, "");
      continue;
    }
    ChildProcess installer = ChildProcess::Start("VarnelSetup.exe", c.arguments);
    HWND box = nxtest::WaitForDialog(installer.Id(), WithProcessStart(20000));
    ASSERT_NE(box, nullptr);
    const std::string text = MessageBoxText(box);
    EXPECT_EQ(text.rfind(c.first_line, 0), 0u) << text;
    for (const char* line : {"/S\t", "/D=", "/LOG=", "/?\t", "0\t安装完成", "1\t用户取消了安装",
                             "3\t已有一个安装程序在运行"}) {
      EXPECT_TRUE(Contains(text, line)) << line << " missing from:\n" << text;
    }
    EXPECT_EQ(FindInstallerWindow(installer.Id()), nullptr) << "the window came as well";
    PressDialogButton(box, IDOK);
    ASSERT_TRUE(installer.Wait(20000));
    EXPECT_EQ(installer.ExitCode(), c.exit_code);
  }
  EXPECT_FALSE(FileExists(temp_.File("Varnelweis")));
  EXPECT_FALSE(UninstallKeyExists());
}

// Given a folder but not /S: the window offers it in the folder box; quitting is reported as
// cancelled, after a failed attempt as failed.
TEST_F(SilentInstall, AFolderWithoutSilentIsOfferedAndQuittingSaysHowItEnded) {
  for (bool failed_first : {false, true}) {
    SCOPED_TRACE(failed_first ? "after a failed attempt" : "at once");
    const std::string folder = failed_first ? temp_.File("blocker\\sub\\") : temp_.File("a b\\");
    if (failed_first) WriteWholeFile(temp_.File("blocker"), "x");
    InstallerDriver driver;
    ASSERT_TRUE(driver.Start("VarnelSetup.exe", "/D=" + folder));
    EXPECT_EQ(driver.FolderText(), folder);
    if (failed_first) {
      driver.Click(driver.Control(kInstallButton));
      HWND failure = driver.WaitForDialog(60000);
      ASSERT_NE(failure, nullptr);
      PressDialogButton(failure, IDOK);
      WaitWindowGone(failure);
      ASSERT_TRUE(WaitUntil(
          [&] { return IsWindowVisible(driver.Control(kQuitButton)) != 0; }, 10000));
    }
    driver.Click(driver.Control(kQuitButton));
    HWND question = driver.WaitForDialog();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(MessageBoxText(question), "您确定要退出安装?");
    PressDialogButton(question, IDYES);
    ASSERT_TRUE(driver.Process().Wait(20000));
    EXPECT_EQ(driver.Process().ExitCode(), failed_first ? 2u : 1u);
  }
}

}  // namespace
}  // namespace nxtest
