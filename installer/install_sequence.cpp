#include "installer/install_sequence.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "installer/archive_size.h"
#include "installer/constants.h"
#include "installer/declared.h"
#include "installer/folder_path.h"
#include "installer/gate_calls.h"
#include "installer/globals.h"
#include "installer/install_failure.h"
#include "installer/install_log.h"
#include "installer/suite_programs.h"
#include "installer/window_ids.h"
#include "runtime/core/gb18030.h"
#include "runtime/core/wide_text.h"

namespace installer {
namespace {

constexpr std::int32_t kLocalMachine = 4;  // root key code of CmdWriteRegistryValue

// Runs a command on a joined path and releases the path right after.
template <typename Use>
auto WithJoined(std::initializer_list<const char*> parts, Use use) {
  char* joined = JoinTexts(parts);
  auto result = use(joined);
  Free(joined);
  return result;
}

constexpr char kStepWriteArchive[] = "写入安装包";
constexpr char kStepUnpack[] = "解压文件";
constexpr char kStepRegister[] = "写入注册表";
constexpr char kMachineRoot[] = "HKEY_LOCAL_MACHINE\\";

// One value of the uninstall entry: logged when written, noted with its reason when not.
bool WriteUninstallSlot(const char* path, nx::ArgSlot value, const std::string& shown) {
  bool ok =
      Call(kCoreLib, kWriteRegistryValue, {nx::ArgSlot::Int(kLocalMachine), TextArg(path), value})
          .low != 0;
  if (ok) {
    Log().Line(std::string("注册：") + kMachineRoot + path + " = " + shown);
  } else {
    NoteFailure(kStepRegister, std::string(kMachineRoot) + path, LastError());
  }
  return ok;
}

bool WriteUninstallValue(const char* path, const char* value) {
  return WriteUninstallSlot(path, TextArg(value), value);
}

// An integer goes to the registry as a REG_DWORD.
bool WriteUninstallNumber(const char* path, std::int32_t value) {
  return WriteUninstallSlot(path, nx::ArgSlot::Int(value), std::to_string(value));
}

// The text a command returned, taken over (released here).
std::string TakeText(nx::ArgSlot slot) {
  std::string text = slot.AsText() ? slot.AsText() : "";
  Free(slot.AsPointer());
  return text;
}

constexpr char kStepPrepareSuiteFolder[] = "准备安装目录";
constexpr char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Didu";
constexpr char kQuietUninstallStringPath[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Didu\\QuietUninstallString";

// The archive, written and held open: nobody else can change or replace it before it is
// unpacked, and it is removed through the same handle at the end.
bool WriteArchive(const char* path) {
  bool ok = Call(kZipLib, kWriteHeldArchive, {TextArg(path), nx::ArgSlot::Bytes(PayloadBlock())})
                .low != 0;
  if (ok) {
    Log().Line(std::string("写入：") + path);
  } else {
    NoteFailure(kStepWriteArchive, path, LastError());
  }
  return ok;
}

// The folder the suite goes into gets an access list of its own (administrators and the system
// may change it, users may only read and run it) before anything is unpacked into it, and is
// held so that it cannot be renamed or replaced by a link meanwhile. An existing link under its
// name fails the install: nothing is written through it.
bool HoldSuiteFolder(const char* path) {
  // Named without its closing backslash: a name with one would be followed through a link.
  std::string folder = path;
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  bool ok = Call(kCoreLib, kHoldProtectedFolder, {TextArg(folder.c_str())}).low != 0;
  if (ok) {
    Log().Line(std::string("保护：") + path);
  } else {
    NoteFailure(kStepPrepareSuiteFolder, path, LastError());
  }
  return ok;
}

// Unpacked through the window's archive unit from the held archive, checked through its handle
// first; every entry is staged beside its target and the whole set put in place at the end.
bool UnpackArchive(const char* path, const char* folder) {
  nx::ArgSlot unit = nx::ArgSlot::Object(kWindow, kArchiveUnit, kArchiveUnitType);
  bool ok = Call(kZipLib, kUnzipHeldArchive, {unit, TextArg(folder)}).AsInt() == 1;
  Log().Line(std::string("解压：") + path);
  Log().Lines(TakeText(Call(kZipLib, kUnpackedItems, {})).c_str());
  if (!ok) {
    std::string failed = TakeText(Call(kZipLib, kUnpackFailedPath, {}));
    NoteFailure(kStepUnpack, failed,
                static_cast<std::uint32_t>(Call(kZipLib, kUnpackFailureCode, {}).AsInt()));
  }
  return ok;
}

// The uninstall entry as it stands before this install writes it: a failed install puts it back.
bool BackUpUninstallEntry() {
  bool ok = Call(kCoreLib, kBackUpRegistryKey,
                 {nx::ArgSlot::Int(kLocalMachine), TextArg(kUninstallKey)})
                .low != 0;
  if (!ok) NoteFailure(kStepRegister, std::string(kMachineRoot) + kUninstallKey, LastError());
  return ok;
}

bool PathExists(const std::string& path) {
  constexpr std::uint32_t kInvalidAttributes = 0xFFFFFFFFu;
  const std::wstring wide = nx::Wide(path);
  return static_cast<std::uint32_t>(CallDeclared(
             kGetFileAttributesW, {reinterpret_cast<nx::Word>(wide.c_str())})) !=
         kInvalidAttributes;
}

// What an install changed before it failed: all of it is undone.
struct InstallChanges {
  std::vector<std::string> created_levels;  // of the installation folder, outermost first
  bool suite_folder_existed = true;
  bool archive_written = false;
  bool unpack_ran = false;
  bool entry_backed_up = false;
};

// After a failure: the state before the install comes back. Files it replaced return byte for
// byte, files and folders it created go, the earlier uninstall entry's values come back.
void RollBack(const char* folder, const InstallChanges& changes) {
  if (changes.unpack_ran) {
    // A failed unpack has already undone itself; this then finds nothing left to do.
    std::int32_t left = Call(kZipLib, kRollBackUnpack, {}).AsInt();
    Log().Line("撤销：恢复被替换的文件，删除本次解压的文件和文件夹" +
               (left > 0 ? "，" + std::to_string(left) + " 项未能恢复" : std::string()));
  }
  if (changes.entry_backed_up) {
    bool restored = Call(kCoreLib, kRestoreRegistryKey, {}).low != 0;
    Log().Line(restored ? std::string("撤销：恢复卸载信息")
                        : "撤销：卸载信息未能恢复：" + SystemReason(LastError()));
  }
  if (changes.archive_written) {
    const std::string archive = std::string(folder) + kArchiveName;
    if (Call(kZipLib, kRemoveHeldArchive, {}).low) {
      Log().Line("删除：" + archive);
    } else {
      Log().Line("未能删除：" + archive + "：" + SystemReason(LastError()));
    }
  }
  Call(kCoreLib, kReleaseHeldFolder, {});
  std::vector<std::string> created = changes.created_levels;
  if (!changes.suite_folder_existed) created.push_back(std::string(folder) + kSuiteFolder);
  // Innermost first; a folder that holds anything else now stays.
  for (auto it = created.rbegin(); it != created.rend(); ++it) {
    const std::wstring wide = nx::Wide(*it);
    if (CallDeclared(kRemoveDirectoryW, {reinterpret_cast<nx::Word>(wide.c_str())}))
      Log().Line("删除：" + *it);
  }
}

// The unpacked suite in KB, as the carried archive declares its entries.
std::int32_t SuiteKilobytes() {
  const auto* block = static_cast<const std::int32_t*>(PayloadBlock());
  std::optional<std::uint64_t> bytes = UnpackedBytes(
      reinterpret_cast<const std::uint8_t*>(block + 2), static_cast<std::size_t>(block[1]));
  return static_cast<std::int32_t>(KilobytesRoundedUp(bytes.value_or(0)));
}

// Every value is written even when an earlier one failed; true when all were. Besides the
// five values that name the suite and the silent uninstall command, the list of installed programs reads where it lies, its
// size, and that it offers neither a change nor a repair (the uninstaller is all it has).
bool RegisterUninstallEntry(const char* folder) {
  bool ok = WithJoined({folder, kMainProgram},
                       [](char* icon) { return WriteUninstallValue(kDisplayIconPath, icon); });
  ok = WriteUninstallValue(kDisplayNamePath, kDisplayName) && ok;
  ok = WriteUninstallValue(kDisplayVersionPath, kDisplayVersion) && ok;
  // Quoted: Windows runs the command line, and an unquoted path with a space in it would run
  // "C:\Program.exe" if such a file existed.
  ok = WithJoined({"\"", folder, kUninstaller, "\""},
                  [](char* uninstaller) {
                    return WriteUninstallValue(kUninstallStringPath, uninstaller);
                  }) &&
       ok;
  // The silent form, which deployment tools and the list of installed programs run to remove
  // the suite without questions.
  ok = WithJoined({"\"", folder, kUninstaller, "\" /S"},
                  [](char* uninstaller) {
                    return WriteUninstallValue(kQuietUninstallStringPath, uninstaller);
                  }) &&
       ok;
  ok = WriteUninstallValue(kPublisherPath, kPublisher) && ok;
  ok = WithJoined(
           {folder, kSuiteFolder},
           [](char* location) { return WriteUninstallValue(kInstallLocationPath, location); }) &&
       ok;
  ok = WriteUninstallNumber(kEstimatedSizePath, SuiteKilobytes()) && ok;
  ok = WriteUninstallNumber(kNoModifyPath, 1) && ok;
  ok = WriteUninstallNumber(kNoRepairPath, 1) && ok;
  return ok;
}

// Creates the folder and each missing folder above it, so that a folder the user typed need not
// exist yet; returns the ones it created. Failures are left to the writes that follow, which
// report them.
std::vector<std::string> CreateFolders(const char* folder) {
  std::vector<std::string> created;
  for (const std::string& level : FolderLevelsToCreate(folder)) {
    const std::wstring wide = nx::Wide(level);
    if (CallDeclared(kCreateDirectoryW, {reinterpret_cast<nx::Word>(wide.c_str()), 0}))
      created.push_back(level);
  }
  return created;
}

}  // namespace

char* JoinTexts(std::initializer_list<const char*> texts) {
  std::size_t total = 0;
  for (const char* t : texts) total += t ? std::strlen(t) : 0;
  auto* joined = static_cast<char*>(Gate().MemAlloc(static_cast<std::int32_t>(total + 1)));
  std::size_t at = 0;
  for (const char* t : texts) {
    std::size_t n = t ? std::strlen(t) : 0;
    std::memcpy(joined + at, t, n);
    at += n;
  }
  joined[at] = 0;
  return joined;
}

char* FolderForJoining(const char* folder) {
  std::size_t n = folder ? std::strlen(folder) : 0;
  // The last character, taken whole: a two-byte character's second byte may be 0x5C.
  const std::string_view text(folder ? folder : "", n);
  bool ends_with_separator = false;
  for (std::size_t i = 0; i < n; i += nx::CharacterLength(text, i)) {
    ends_with_separator = text[i] == '\\' || text[i] == '/';
  }
  return JoinTexts({folder, n > 0 && !ends_with_separator ? "\\" : ""});
}

bool InstallPayload() {
  const char* folder = g_installation_folder;
  ClearFailure();
  Log().Begin(folder);
  BindLastError();
  // Running programs of the suite hold their files: all of them end first.
  EndRunningSuite();
  InstallChanges changes;
  changes.created_levels = CreateFolders(folder);
  changes.suite_folder_existed = PathExists(std::string(folder) + kSuiteFolder);
  // 1. The archive, written whole and held.
  bool ok = changes.archive_written =
      WithJoined({folder, kArchiveName}, [](char* path) { return WriteArchive(path); });
  // 2. The suite's folder protected, then the archive unpacked into the installation folder
  //    through the window's archive unit.
  if (ok) {
    ok = WithJoined({folder, kSuiteFolder}, [](char* path) { return HoldSuiteFolder(path); });
  }
  if (ok) {
    changes.unpack_ran = true;
    ok = WithJoined({folder, kArchiveName},
                    [folder](char* path) { return UnpackArchive(path, folder); });
  }
  // 3. The uninstall entry, value by value, once the one it replaces is saved.
  if (ok) ok = changes.entry_backed_up = BackUpUninstallEntry();
  if (ok) ok = RegisterUninstallEntry(folder);
  if (ok) {
    // The install stands: the old files set aside go.
    std::int32_t left = Call(kZipLib, kCommitUnpack, {}).AsInt();
    if (left > 0) Log().Line("旧文件 " + std::to_string(left) + " 个仍在使用，将在重新启动后删除");
  } else {
    RollBack(folder, changes);
  }
  Log().Line(ok ? "安装完成" : "安装失败");
  Log().Save();
  return ok;
}

void RemoveWrittenArchive() {
  // Through the handle it was held by since it was written.
  if (Call(kZipLib, kRemoveHeldArchive, {}).low) {
    Log().Line(std::string("删除：") + g_installation_folder + kArchiveName);
  } else {
    Log().Line(std::string("未能删除：") + g_installation_folder + kArchiveName + "：" +
               SystemReason(LastError()));
  }
}

void FinishInstallation() {
  WriteInt(kTimer, kInterval, 0);
  WriteInt(kInstallButton, kDisabled, 0);
  WriteText(kSlogan, kCaption, kCompletionText);
  RemoveWrittenArchive();
  // A main program that cannot be started is reported and logged there; the install itself
  // succeeded (its files and uninstall entry stay), so the exit code stays 0.
  StartInstalledSuite(g_installation_folder);
  Gate().EndProgram(0);
}

void ReportInstallFailure() {
  WriteInt(kTimer, kInterval, 0);
  WriteInt(kProgressFrame, kVisible, 0);
  // The fixed first sentence, then the step, the path or value and the system's reason.
  char* message = JoinTexts({FailureMessage(LastFailure(), Log().Path()).c_str()});
  Call(kCoreLib, kMessageBox, {TextArg(message), nx::ArgSlot::Int(0x10), TextArg(kHintCaption)});
  Free(message);
  // Back to the ready state: the user may pick another folder and try again.
  WriteInt(kFolderEdit, kDisabled, 0);
  WriteInt(kBrowseButton, kDisabled, 0);
  WriteInt(kAgreeBox, kDisabled, 0);
  WriteInt(kQuitButton, kVisible, 1);
  WriteInt(kInstallButton, kDisabled, ReadInt(kAgreeBox, kChecked) == 1 ? 0 : 1);
}

}  // namespace installer
