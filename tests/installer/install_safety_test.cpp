// The setup program run as a user runs it, where an install touches more than its own files or
// ends otherwise than planned: the suite's programs running elsewhere, a main program that
// cannot be started at completion, a log that cannot be saved.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "tests/installer/install_log_file.h"
#include "tests/installer/installer_driver.h"
#include "tests/support/dialogs.h"
#include "tests/support/test_paths.h"

namespace nxtest {
namespace {

constexpr char kStandIn[] = "nx_titled_window.exe";  // shows a window titled by its arguments

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

bool UninstallEntryExists() {
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return true;
}


// A stand-in for one of the suite's programs, running from `path` (a copy of a program that
// stays until it is ended) with its window up, so that it surely runs when the installer looks.
ChildProcess StartStandIn(const std::string& path, const std::string& title) {
  EXPECT_TRUE(CopyFileA((TestBinFolder() + "\\" + kStandIn).c_str(), path.c_str(), FALSE)) << path;
  ChildProcess child = ChildProcess::Start(path, title);
  EXPECT_TRUE(child.Started()) << path;
  EXPECT_TRUE(WaitUntil([&] { return FindWindowA("NxTitledWindow", title.c_str()) != nullptr; },
                        WithProcessStart(20000)))
      << path;
  return child;
}

class InstallSafety : public ::testing::Test {
 protected:
  void SetUp() override {
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey);
    DeleteFileA(InstallLogPath().c_str());
    folder_ = temp_.Path() + "\\";
  }
  void TearDown() override {
    driver_.Process().Kill();
    EndProcessesRunningFrom(folder_ + "Varnelweis\\VarnelAnq.exe");
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey);
  }
  // Starts the installer, points it at the folder and presses the install button.
  void StartInstall() {
    ASSERT_TRUE(driver_.Start()) << "the installer window did not appear";
    driver_.SetFolder(folder_);
    driver_.Click(driver_.Control(kInstallButton));
  }
  // Runs an install to its end; false when it showed a message or did not end with 0.
  bool InstallToEnd() {
    StartInstall();
    HWND box = nullptr;
    const bool ended = WaitUntil(
        [&] {
          box = driver_.WaitForDialog(0);
          return box != nullptr || driver_.Process().Wait(0);
        },
        120000);
    EXPECT_EQ(box, nullptr) << "the install failed: " << MessageBoxText(box);
    return ended && box == nullptr && driver_.Process().ExitCode() == 0;
  }
  TempFolder temp_;
  std::string folder_;
  InstallerDriver driver_;
};

// The suite's three programs run from the Varnelweis folder of an earlier installation in the
// target folder, and the same three names run from two other folders: only the first three are
// in the way of the files the install replaces.
TEST_F(InstallSafety, OnlyTheSuiteProgramsOfTheTargetFolderAreEndedBeforeInstalling) {
  ASSERT_TRUE(InstallToEnd()) << "the earlier installation";
  EndProcessesRunningFrom(folder_ + "Varnelweis\\VarnelAnq.exe");  // the copy it started
  driver_ = InstallerDriver();

  TempFolder elsewhere;
  const char* const kPrograms[] = {"VarnelAnq.exe", "VarnelScan.exe", "xzcxa.exe"};
  std::vector<ChildProcess> in_the_way, others;
  std::vector<std::string> in_the_way_paths, other_paths;
  for (const char* name : kPrograms) {
    in_the_way_paths.push_back(folder_ + "Varnelweis\\" + name);
    in_the_way.push_back(StartStandIn(in_the_way_paths.back(), std::string("target ") + name));
    // Another folder, and the installation folder itself (not the suite's folder within it).
    for (const std::string& other : {elsewhere.Path() + "\\", folder_}) {
      other_paths.push_back(other + name);
      others.push_back(StartStandIn(other_paths.back(), "other " + other_paths.back()));
    }
  }

  ASSERT_TRUE(InstallToEnd());
  for (std::size_t i = 0; i < in_the_way.size(); ++i) {
    EXPECT_TRUE(in_the_way[i].Wait(0)) << in_the_way_paths[i] << " still runs";
    EXPECT_EQ(in_the_way[i].ExitCode(), 0u) << in_the_way_paths[i] << " was not ended";
  }
  for (std::size_t i = 0; i < others.size(); ++i) {
    EXPECT_EQ(others[i].ExitCode(), STILL_ACTIVE) << other_paths[i] << " was ended";
  }
  const std::string log = ReadInstallLog(InstallLogPath());
  EXPECT_TRUE(Contains(log, "替换文件：" + folder_ + "Varnelweis\\VarnelScan.exe")) << log;
  EXPECT_TRUE(Contains(log, "安装完成")) << log;
}

// The main program is taken away after the unpack, while the progress bar runs: the install
// stands, the user is told which file could not be started and why, and the log says so too.
TEST_F(InstallSafety, AMainProgramThatCannotBeStartedIsNamedAndTheInstallStays) {
  const std::string program = folder_ + "Varnelweis\\VarnelAnq.exe";
  StartInstall();
  HWND frame = driver_.Control(kProgressFrame);
  // Deleted as soon as the unpack has put it in place and let go of it.
  ASSERT_TRUE(WaitUntil(
      [&] { return IsWindowVisible(frame) && FileExists(program) && DeleteFileA(program.c_str()); },
      60000))
      << "the main program was never there to be taken away";
  ASSERT_EQ(driver_.Process().ExitCode(), STILL_ACTIVE) << "completed before it was taken away";

  HWND box = driver_.WaitForDialog(60000);
  ASSERT_NE(box, nullptr) << "no message";
  EXPECT_EQ(WindowText(box), "提示");
  const std::string message = MessageBoxText(box);
  EXPECT_EQ(message.rfind("《Varnel卫士》已经安装完成，但主程序未能启动。", 0), 0u) << message;
  EXPECT_TRUE(Contains(message, "启动主程序失败：" + program)) << message;
  EXPECT_TRUE(Contains(message, "（错误代码 2）")) << message << " (the file was not found)";
  EXPECT_TRUE(Contains(message, "安装日志：" + InstallLogPath())) << message;
  PressDialogButton(box, IDOK);
  ASSERT_TRUE(driver_.Process().Wait(20000)) << "the installer did not end after the message";
  EXPECT_EQ(driver_.Process().ExitCode(), 0u) << "the install itself succeeded";

  EXPECT_TRUE(FileExists(folder_ + "Varnelweis\\VarnelScan.exe")) << "the suite stays";
  EXPECT_TRUE(FileExists(folder_ + "Varnelweis\\xzcxa.exe")) << "the suite stays";
  EXPECT_FALSE(FileExists(folder_ + "Varnelsafe.zip")) << "the archive is removed all the same";
  EXPECT_TRUE(UninstallEntryExists()) << "the uninstall entry stays";
  const std::string log = ReadInstallLog(InstallLogPath());
  EXPECT_TRUE(Contains(log, "安装完成")) << log;
  EXPECT_TRUE(Contains(log, "失败：启动主程序 " + program + "：")) << log;
  EXPECT_TRUE(Contains(log.substr(log.find("失败：启动主程序")), "（错误代码 2）")) << log;
}

// The temporary folder is missing, so the log cannot be saved: the failure message names no log.
TEST_F(InstallSafety, AFailureMessageNamesNoLogThatCouldNotBeSaved) {
  const std::string missing = temp_.File("no temporary folder");
  char tmp[MAX_PATH] = {}, temp[MAX_PATH] = {};
  GetEnvironmentVariableA("TMP", tmp, MAX_PATH);
  GetEnvironmentVariableA("TEMP", temp, MAX_PATH);
  SetEnvironmentVariableA("TMP", missing.c_str());  // the installer inherits them
  SetEnvironmentVariableA("TEMP", missing.c_str());
  const bool started = driver_.Start();
  SetEnvironmentVariableA("TMP", *tmp ? tmp : nullptr);
  SetEnvironmentVariableA("TEMP", *temp ? temp : nullptr);
  ASSERT_TRUE(started) << "the installer window did not appear";

  // The folder lies under a file: nothing can be written there.
  WriteWholeFile(temp_.File("blocker"), "x");
  driver_.SetFolder(temp_.File("blocker\\sub\\"));
  driver_.Click(driver_.Control(kInstallButton));
  HWND box = driver_.WaitForDialog(60000);
  ASSERT_NE(box, nullptr);
  const std::string message = MessageBoxText(box);
  EXPECT_EQ(message.rfind("安装失败！请检查安装目录是否可以写入，然后重试。", 0), 0u) << message;
  EXPECT_TRUE(Contains(message, "写入安装包失败：" + temp_.File("blocker\\sub\\Varnelsafe.zip")))
      << message;
  EXPECT_FALSE(Contains(message, "安装日志")) << message;
  EXPECT_FALSE(FileExists(missing + "\\VarnelSetup.log"));
  PressDialogButton(box, IDOK);
  WaitWindowGone(box);
}

}  // namespace
}  // namespace nxtest
