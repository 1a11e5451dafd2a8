// The install log in-process: named by the failure message only when it was saved, and lines
// added after saving (the start of the suite at completion) that still reach the file.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "installer/constants.h"
#include "installer/install_failure.h"
#include "installer/install_log.h"
#include "tests/installer/install_log_file.h"
#include "tests/installer/temporary_folder.h"
#include "tests/support/test_paths.h"

namespace installer {

char* g_installation_folder = nullptr;
void* g_window_list = const_cast<std::int32_t*>(kEmptyArray);

namespace {

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

const InstallFailure kUnpackFailure = {"解压文件", "D:\\Varnel\\Varnelweis\\VarnelHex.dll", 32};

TEST(FailureMessage, NamesTheLogOnlyWhenThereIsOne) {
  const std::string saved = FailureMessage(kUnpackFailure, "C:\\Temp\\VarnelSetup.log");
  EXPECT_EQ(saved, std::string(kFailureText) + "\r\n\r\n解压文件失败：" +
                       "D:\\Varnel\\Varnelweis\\VarnelHex.dll\r\n" + SystemReason(32) +
                       "\r\n\r\n安装日志：C:\\Temp\\VarnelSetup.log");
  const std::string unsaved = FailureMessage(kUnpackFailure, "");
  EXPECT_EQ(unsaved, std::string(kFailureText) + "\r\n\r\n解压文件失败：" +
                         "D:\\Varnel\\Varnelweis\\VarnelHex.dll\r\n" + SystemReason(32))
      << "no log named";
}

// A log saved in a folder that can be written is named by the failure message; one that cannot
// be saved (the temporary folder is missing) is not, and the message sends nobody to a file that
// does not hold this install's account.
TEST(InstallLog, TheFailureMessageNamesTheLogOnlyWhenItWasSaved) {
  nxtest::TempFolder temp;
  const struct {
    const char* label;
    std::string folder;
    bool saved;
  } cases[] = {
      {"a folder that can be written", temp.Path() + "\\", true},
      {"a folder that does not exist", temp.File("missing\\"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    nxtest::TemporaryFolderSetting setting(c.folder);
    InstallLog log;
    log.Begin("D:\\Varnel\\");
    log.Line("失败：解压文件 D:\\Varnel\\Varnelweis\\VarnelHex.dll");
    EXPECT_EQ(log.Save(), c.saved);
    const std::string file = c.folder + "VarnelSetup.log";
    const std::string message = FailureMessage(kUnpackFailure, log.Path());
    if (c.saved) {
      EXPECT_EQ(log.Path(), file);
      EXPECT_TRUE(Contains(message, "\r\n\r\n安装日志：" + file)) << message;
      EXPECT_TRUE(Contains(nxtest::ReadInstallLog(file), "VarnelHex.dll"));
    } else {
      EXPECT_EQ(log.Path(), "");
      EXPECT_FALSE(Contains(message, "安装日志")) << message;
      EXPECT_FALSE(nxtest::FileExists(file));
    }
  }
}

TEST(InstallLog, LinesAddedAfterSavingReachTheFile) {
  nxtest::TempFolder temp;
  nxtest::TemporaryFolderSetting setting(temp.Path() + "\\");
  InstallLog log;
  log.Begin("D:\\Varnel\\");
  log.Line("安装完成");
  EXPECT_EQ(log.Path(), "") << "nothing saved yet";
  ASSERT_TRUE(log.Save());
  const std::string file = temp.File("VarnelSetup.log");
  log.Line("启动：D:\\Varnel\\Varnelweis\\VarnelAnq.exe");
  log.Lines("listed line\r\n");
  EXPECT_EQ(nxtest::ReadInstallLog(file),
            "Varnel卫士 安装日志\r\n安装目录：D:\\Varnel\\\r\n安装完成\r\n"
            "启动：D:\\Varnel\\Varnelweis\\VarnelAnq.exe\r\nlisted line\r\n");
  // A new account is not the saved one until it is saved itself.
  log.Begin("E:\\Other\\");
  EXPECT_EQ(log.Path(), "");
}

}  // namespace
}  // namespace installer
