// The installed main program started at completion, in-process: quietly when it starts, and
// named with the system's reason, in a message and in the log, when it cannot be started.
#include <gtest/gtest.h>

#include <windows.h>

#include <tlhelp32.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "installer/install_log.h"
#include "installer/suite_programs.h"
#include "tests/installer/install_log_file.h"
#include "tests/installer/temporary_folder.h"
#include "tests/support/child_process.h"
#include "tests/support/dialog_watch.h"
#include "tests/support/dialogs.h"
#include "tests/support/test_paths.h"

namespace installer {
namespace {

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The program's own log (Log()) keeps its folder from its first use: this program has it in a
// folder of its own, never in the temporary folder the installer's runs share.
class ProgramLogFolder : public ::testing::Environment {
 public:
  void SetUp() override {
    folder_ = std::make_unique<nxtest::TempFolder>();
    setting_ = std::make_unique<nxtest::TemporaryFolderSetting>(folder_->Path() + "\\");
  }
  void TearDown() override {
    setting_.reset();
    folder_.reset();
  }

 private:
  std::unique_ptr<nxtest::TempFolder> folder_;
  std::unique_ptr<nxtest::TemporaryFolderSetting> setting_;
};
const ::testing::Environment* const kProgramLogFolder =
    ::testing::AddGlobalTestEnvironment(new ProgramLogFolder);

// Every dialog this process shows while it lives is counted and closed with OK.
class DialogCounter {
 public:
  DialogCounter()
      : thread_([this] {
          while (!stop_) {
            if (HWND dialog = nxtest::WaitForDialog(GetCurrentProcessId(), 50)) {
              ++seen_;
              nxtest::PressDialogButton(dialog, IDOK);
              nxtest::WaitWindowGone(dialog);
            }
          }
        }) {}
  ~DialogCounter() {
    stop_ = true;
    thread_.join();
  }
  DialogCounter(const DialogCounter&) = delete;
  DialogCounter& operator=(const DialogCounter&) = delete;
  int Seen() const { return seen_; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<int> seen_{0};
  std::thread thread_;
};

// The id of a running process whose program file is `path` (any case), or 0.
DWORD ProcessRunningFrom(const std::string& path) {
  DWORD found = 0;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more && !found;
       more = Process32Next(snapshot, &entry)) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
    if (!process) continue;
    char image[MAX_PATH * 4] = {};
    DWORD size = sizeof image;
    if (QueryFullProcessImageNameA(process, 0, image, &size) && _stricmp(image, path.c_str()) == 0)
      found = entry.th32ProcessID;
    CloseHandle(process);
  }
  CloseHandle(snapshot);
  return found;
}

// An installation folder with the suite's folder in it, and a saved log of the install.
class StartInstalledSuiteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = temp_.Path() + "\\";
    program_ = folder_ + "Varnelweis\\VarnelAnq.exe";
    ASSERT_TRUE(CreateDirectoryA((folder_ + "Varnelweis").c_str(), nullptr));
    Log().Begin(folder_.c_str());
    Log().Line("安装完成");
    ASSERT_TRUE(Log().Save());
  }
  nxtest::TempFolder temp_;
  std::string folder_, program_;
};

TEST_F(StartInstalledSuiteTest, StartsTheMainProgramQuietlyAndLogsIt) {
  // A program that stays until it is ended stands in for the main program.
  ASSERT_TRUE(CopyFileA((nxtest::TestBinFolder() + "\\nx_titled_window.exe").c_str(),
                        program_.c_str(), FALSE));
  bool started = false;
  int dialogs = 0;
  {
    DialogCounter counter;
    started = StartInstalledSuite(folder_.c_str());
    dialogs = counter.Seen();
  }
  EXPECT_TRUE(started);
  EXPECT_EQ(dialogs, 0) << "no message when it starts";
  DWORD id = 0;
  EXPECT_TRUE(nxtest::WaitUntil([&] { return (id = ProcessRunningFrom(program_)) != 0; }, 20000))
      << "the main program runs";
  if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id)) {
    TerminateProcess(process, 0);
    WaitForSingleObject(process, 10000);
    CloseHandle(process);
  }
  EXPECT_TRUE(
      Contains(nxtest::ReadInstallLog(Log().Path()), "安装完成\r\n启动：" + program_ + "\r\n"));
}

TEST_F(StartInstalledSuiteTest, AMainProgramThatCannotBeStartedIsNamedWithTheReasonAndLogged) {
  std::string caption, text;
  bool warning_icon = false;
  nxtest::DialogWatch watch([&](HWND dialog) {
    caption = nxtest::WindowText(dialog);
    text = nxtest::MessageBoxText(dialog);
    warning_icon = nxtest::MessageBoxIcon(dialog) == LoadIconA(nullptr, IDI_WARNING);
    nxtest::PressDialogButton(dialog, IDOK);
  });
  EXPECT_FALSE(StartInstalledSuite(folder_.c_str()));
  ASSERT_TRUE(watch.Finish()) << "no message";
  EXPECT_EQ(caption, "提示");
  EXPECT_TRUE(warning_icon);
  const std::string reason = SystemReason(ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(text,
            "《Varnel卫士》已经安装完成，但主程序未能启动。请从安装目录启动它。\r\n\r\n"
            "启动主程序失败：" +
                program_ + "\r\n" + reason + "\r\n\r\n安装日志：" + Log().Path());
  EXPECT_TRUE(Contains(reason, "（错误代码 2）")) << reason;
  const std::string log = nxtest::ReadInstallLog(Log().Path());
  EXPECT_TRUE(Contains(log, "安装完成\r\n失败：启动主程序 " + program_ + "：" + reason + "\r\n"))
      << log;
}

}  // namespace
}  // namespace installer
