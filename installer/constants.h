// The installer's constants. Everything the procedures hand to the runtime as a value (texts,
// the empty array, the payload byte array) lies in one read-only range, the constant segment,
// which the memory manager never frees: variables may point at constants and be released
// like heap values.
#pragma once

#include <cstdint>

// Places a constant in the constant segment (sorted between the two markers below by the
// linker: ".rdata$<name>" sections are laid out by name).
#define NX_CONST __attribute__((section(".rdata$nxc_m")))

namespace installer {

// The bounds of the constant segment.
const std::uint8_t* ConstantsBegin();
std::uint32_t ConstantsLength();

// The constant empty text and the constant empty one-dimensional array {1, 0}.
extern const char kEmptyText[];
extern const std::int32_t kEmptyArray[2];

// The suite, as a byte array {1, n, bytes}: the program links it from its payload archive
// (payload.cpp), a test program links one of its own.
const void* PayloadBlock();

// Texts of the install sequence.
extern const char kArchiveName[];      // "Varnelsafe.zip"
extern const char kMainProgram[];      // "Varnelweis\VarnelAnq.exe"
extern const char kMainProgramName[];  // "VarnelAnq.exe"
extern const char kUninstaller[];      // "Varnelweis\xzcxa.exe"
extern const char kDisplayName[];      // "Varnel卫士"
extern const char kDisplayVersion[];   // "V1.0.1"
extern const char kPublisher[];        // "Varnel软件科技"
extern const char kCompletionText[];
extern const char kFailureText[];
extern const char kDisplayIconPath[];  // "SOFTWARE\...\Uninstall\Didu\DisplayIcon" and the rest
extern const char kDisplayNamePath[];
extern const char kDisplayVersionPath[];
extern const char kUninstallStringPath[];
extern const char kPublisherPath[];
extern const char kSuiteFolder[];  // "Varnelweis\", the folder the archive unpacks to
extern const char kInstallLocationPath[];
extern const char kEstimatedSizePath[];
extern const char kNoModifyPath[];
extern const char kNoRepairPath[];

// Texts of the window procedures and the single-instance guard.
extern const char kEventName[];         // "kbfitqqvppyz0fgslvv;jtkdoelwd;cpdqx"
extern const char kAlreadyRunning[];    // "安装程序正在运行中！不能重复运行。"
extern const char kGuardCaption[];      // "友情提醒:"
extern const char kDefaultEventName[];  // "Quenby"
extern const char kDefaultNotice[];     // "对不起,该进程已打开!"
extern const char kNoticeCaption[];     // "友情提醒"
extern const char kQuitQuestion[];      // "您确定要退出安装?"
extern const char kHintCaption[];       // "提示"
extern const char kNoFolder[];          // "请先输入安装地址"
extern const char kRelativeFolder[];    // the notice for a folder that is not a full path

}  // namespace installer
