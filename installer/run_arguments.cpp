#include "installer/run_arguments.h"

#include <string>

#include "installer/constants.h"
#include "installer/declared.h"
#include "installer/exit_codes.h"
#include "installer/gate_calls.h"
#include "installer/globals.h"
#include "installer/install_log.h"
#include "installer/install_refusal.h"
#include "installer/install_sequence.h"
#include "installer/window_ids.h"
#include "runtime/core/wide_text.h"

namespace installer {
namespace {

InstallerArguments g_arguments;
bool g_last_attempt_failed = false;

NX_CONST extern const char kUsage[] =
    "Varnel安全卫士安装程序的命令行参数：\n"
    "\n"
    "/S\t静默安装：不显示窗口和任何提示，安装后不启动程序\n"
    "/D=目录\t安装目录；须是最后一个参数，直到行尾，含空格也不加引号\n"
    "/LOG=文件\t安装日志的保存位置（默认在临时文件夹中）\n"
    "/?\t显示本说明\n"
    "\n"
    "退出码：\n"
    "0\t安装完成\n"
    "1\t用户取消了安装\n"
    "2\t参数无效、安装目录被拒绝、安装程序已损坏或安装失败\n"
    "3\t已有一个安装程序在运行\n"
    "\n"
    "例如：VarnelSetup.exe /S /D=C:\\Program Files\\";
NX_CONST extern const char kUnknownArgument[] = "无法识别的参数：";

constexpr std::int32_t kInformation = 0x40, kWarning = 0x30;

void ApplyLogSwitch() {
  if (g_arguments.log_path) Log().UseFile(*g_arguments.log_path);
}

}  // namespace

const InstallerArguments& RunArguments() {
  return g_arguments;
}

void UseCommandLine(const char* command_line) {
  g_arguments = ParseInstallerArguments(command_line ? command_line : "");
  g_last_attempt_failed = false;
  ApplyLogSwitch();
}

void ReadCommandLine() {
  // Converted whole, then parsed: a folder or log path after /D= or /LOG= may hold any
  // character, which the ANSI form of the line would have turned into '?'.
  UseCommandLine(
      nx::Narrow(reinterpret_cast<const wchar_t*>(CallDeclared(kGetCommandLineW, {}))).c_str());
  if (!g_arguments.unknown.empty()) {
    if (!g_arguments.silent) {
      char* message =
          JoinTexts({kUnknownArgument, g_arguments.unknown.c_str(), "\n\n", kUsage});
      Call(kCoreLib, kMessageBox,
           {TextArg(message), nx::ArgSlot::Int(kWarning), TextArg(kHintCaption)});
      Free(message);
    }
    Gate().EndProgram(kExitRefused);
  }
  // Asked for explicitly, the usage is shown even with /S.
  if (g_arguments.help) {
    Call(kCoreLib, kMessageBox,
         {TextArg(kUsage), nx::ArgSlot::Int(kInformation), TextArg(kHintCaption)});
    Gate().EndProgram(kExitInstalled);
  }
}

std::int32_t InstallSilently() {
  char* folder = ReadText(kFolderEdit, kContent);
  if (std::optional<InstallRefusal> refusal = RefusalBeforeInstall(folder)) {
    // Nobody sees the notice: the log says why nothing was installed.
    Log().Begin(folder);
    Log().Line(refusal->notice);
    Log().Line("安装失败");
    Log().Save();
    Free(folder);
    return kExitRefused;
  }
  Assign(&g_installation_folder, FolderForJoining(folder));
  Free(folder);
  // A failed install has undone itself and saved its log.
  if (!InstallPayload()) return kExitRefused;
  RemoveWrittenArchive();
  return kExitInstalled;
}

void NoteInstallOutcome(bool installed) {
  g_last_attempt_failed = !installed;
}

std::int32_t QuitExitCode() {
  if (!g_arguments.any) return 0;
  return g_last_attempt_failed ? kExitRefused : kExitCancelled;
}

std::int32_t SecondCopyExitCode() {
  return g_arguments.any ? kExitAnotherCopyRuns : 0;
}

}  // namespace installer
