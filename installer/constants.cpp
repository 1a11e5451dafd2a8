/*
 * Defines the installer's constant texts and places each, through NX_CONST, in the ".rdata$nxc_m"
 * section, which the linker lays out between the one-byte markers in ".rdata$nxc_a" and
 * ".rdata$nxc_z". ConstantsBegin and ConstantsLength report that range as a start address and a
 * byte count, the range the header describes as never freed by the memory manager. Each uninstall
 * entry path below shares one registry key prefix and differs only in its final value name.
 */
#include "installer/constants.h"

#include "nx_version.h"  // generated from the build's one version number

// The markers: the linker orders ".rdata$nxc_a" < ".rdata$nxc_m" < ".rdata$nxc_z".
extern "C" {
// The markers are one byte each and marked used, so the linker keeps them even though nothing
// reads their contents; only their addresses matter, as the range's bounds.
__attribute__((section(".rdata$nxc_a"), used)) extern const std::uint8_t nx_constants_begin[] = {0};
__attribute__((section(".rdata$nxc_z"), used)) extern const std::uint8_t nx_constants_end[] = {0};
}

namespace installer {

const std::uint8_t* ConstantsBegin() {
  return nx_constants_begin;
}
std::uint32_t ConstantsLength() {
  // The length runs from the begin marker's first byte to the end marker's first byte. It
  // therefore includes the begin marker itself and any padding the linker places between the
  // sections, not just the constants.
  return static_cast<std::uint32_t>(nx_constants_end - nx_constants_begin);
}

NX_CONST extern const char kEmptyText[] = "";
// This follows the array header form used elsewhere, {1, n, bytes}: one dimension and zero
// elements, so it stands for an empty one-dimensional array.
NX_CONST extern const std::int32_t kEmptyArray[2] = {1, 0};

NX_CONST extern const char kArchiveName[] = "Varnelsafe.zip";
NX_CONST extern const char kMainProgram[] = "Varnelweis\\VarnelAnq.exe";
NX_CONST extern const char kMainProgramName[] = "VarnelAnq.exe";
NX_CONST extern const char kUninstaller[] = "Varnelweis\\xzcxa.exe";
NX_CONST extern const char kDisplayName[] = "Varnel卫士";
// NX_VERSION_TEXT comes from the generated header as a string literal, and adjacent literal
// concatenation joins it to "V" at compile time.
NX_CONST extern const char kDisplayVersion[] = "V" NX_VERSION_TEXT;
NX_CONST extern const char kPublisher[] = "Varnel软件科技";
NX_CONST extern const char kCompletionText[] = "恭喜您！《Varnel卫士》 已经安装完成！";
NX_CONST extern const char kFailureText[] = "安装失败！请检查安装目录是否可以写入，然后重试。";
NX_CONST extern const char kDisplayIconPath[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Didu\\DisplayIcon";
NX_CONST extern const char kDisplayNamePath[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Didu\\DisplayName";
NX_CONST extern const char kDisplayVersionPath[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Didu\\DisplayVersion";
NX_CONST extern const char kUninstallStringPath[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Didu\\UninstallString";
NX_CONST extern const char kPublisherPath[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Didu\\Publisher";
NX_CONST extern const char kSuiteFolder[] = "Varnelweis\\";
NX_CONST extern const char kInstallLocationPath[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Didu\\InstallLocation";
NX_CONST extern const char kEstimatedSizePath[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Didu\\EstimatedSize";
NX_CONST extern const char kNoModifyPath[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Didu\\NoModify";
NX_CONST extern const char kNoRepairPath[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Didu\\NoRepair";

NX_CONST extern const char kEventName[] = "kbfitqqvppyz0fgslvv;jtkdoelwd;cpdqx";
NX_CONST extern const char kAlreadyRunning[] = "安装程序正在运行中！不能重复运行。";
NX_CONST extern const char kGuardCaption[] = "友情提醒:";
NX_CONST extern const char kDefaultEventName[] = "Quenby";
NX_CONST extern const char kDefaultNotice[] = "对不起,该进程已打开!";
NX_CONST extern const char kNoticeCaption[] = "友情提醒";
NX_CONST extern const char kQuitQuestion[] = "您确定要退出安装?";
NX_CONST extern const char kHintCaption[] = "提示";
NX_CONST extern const char kNoFolder[] = "请先输入安装地址";
NX_CONST extern const char kRelativeFolder[] =
    "请输入完整的安装路径，例如 C:\\Program Files\\ 或 \\\\服务器\\共享\\目录\\";

}  // namespace installer
