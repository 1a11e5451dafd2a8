// The elevated installer never writes through a link: a link (made on the host, which Wine shows
// as a reparse point) at "Varnelweis" or at one of its folders fails the install with a message,
// and nothing appears where the link leads.
#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <string>

#include "tests/installer/installer_driver.h"
#include "tests/support/dialogs.h"
#include "tests/support/host_shell.h"
#include "tests/support/test_paths.h"

namespace nxtest {
namespace {

constexpr char kFailureStart[] = "安装失败！请检查安装目录是否可以写入，然后重试。";
constexpr char kLinkReason[] = "该位置是一个链接（符号链接或目录联接），安装程序不会通过链接写入文件";

struct LinkCase {
  const char* what;
  const char* link;    // below the installation folder
  const char* target;  // below the folder elsewhere ("" for that folder)
  const char* step;    // the step the message names
  const char* name;    // of the case
};

void PrintTo(const LinkCase& c, std::ostream* out) {
  *out << "a link at " << c.what;
}

class InstallBesideLinks : public ::testing::TestWithParam<LinkCase> {
 protected:
  void SetUp() override {
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey);
    folder_ = temp_.File("Varnel\\");
    elsewhere_ = temp_.File("elsewhere");
    ASSERT_TRUE(CreateDirectoryA(folder_.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((folder_ + "Varnelweis").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(elsewhere_.c_str(), nullptr));
    // What the link leads to holds files under the suite's names, someone else's.
    for (const char* name : {"VarnelAnq.exe", "xzcxa.exe", "shield.png"})
      WriteWholeFile(elsewhere_ + "\\" + name, std::string("theirs ") + name);
  }
  void TearDown() override {
    installer_.Process().Kill();
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey);
    // Taken away on the host first: clearing the temporary folder from Windows would follow it.
    if (!link_.empty()) {
      EXPECT_TRUE(RemoveHostLink(link_, temp_.Path()));
    }
  }

  TempFolder temp_;
  std::string folder_;
  std::string elsewhere_;
  std::string link_;
  InstallerDriver installer_;
};

TEST_P(InstallBesideLinks, FailsWithAMessageAndWritesNothingWhereTheLinkLeads) {
  const LinkCase& c = GetParam();
  link_ = folder_ + c.link;
  if (std::string(c.link) == "Varnelweis") RemoveDirectoryA(link_.c_str());
  const std::string target = *c.target ? elsewhere_ + "\\" + c.target : elsewhere_;
  ASSERT_TRUE(PlantHostLink(target, link_, temp_.Path()));
  const auto target_before = FolderTree(elsewhere_);

  ASSERT_TRUE(installer_.Start());
  installer_.SetFolder(folder_);
  installer_.Click(installer_.Control(kInstallButton));
  HWND box = installer_.WaitForDialog(90000);
  ASSERT_NE(box, nullptr) << "no message";
  const std::string message = MessageBoxText(box);
  PressDialogButton(box, IDOK);
  WaitWindowGone(box);

  EXPECT_EQ(message.rfind(kFailureStart, 0), 0u) << message;
  EXPECT_NE(message.find(std::string(c.step) + "失败：" + link_), std::string::npos) << message;
  EXPECT_NE(message.find(kLinkReason), std::string::npos) << message;
  EXPECT_EQ(FolderTree(elsewhere_), target_before) << "something was written where the link leads";
  EXPECT_FALSE(FileExists(folder_ + "Varnelsafe.zip"));
  EXPECT_FALSE(UninstallKeyExists());
}

INSTANTIATE_TEST_SUITE_P(
    Links, InstallBesideLinks,
    ::testing::Values(
        LinkCase{"the suite's folder", "Varnelweis", "", "准备安装目录", "AtTheSuitesFolder"},
        LinkCase{"a folder inside it", "Varnelweis\\images", "", "解压文件", "AtAFolderInsideIt"},
        // Wine shows a host link to a file as that file: only where it leads gives it away.
        LinkCase{"the main program's name", "Varnelweis\\VarnelAnq.exe", "VarnelAnq.exe",
                 "解压文件", "AtAProgramsName"}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nxtest
