#include "installer/install_sequence.h"

#include <cstring>
#include <string>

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

bool WriteArchive(const char* path) {
  bool ok =
      Call(kCoreLib, kWriteFile, {TextArg(path), nx::ArgSlot::Bytes(PayloadBlock())}).low != 0;
  if (ok) {
    Log().Line(std::string("写入：") + path);
  } else {
    NoteFailure(kStepWriteArchive, path, LastError());
  }
  return ok;
}

bool UnpackArchive(const char* path, const char* folder) {
  nx::ArgSlot unit = nx::ArgSlot::Object(kWindow, kArchiveUnit, kArchiveUnitType);
  bool ok = Call(kZipLib, kUnzipToFolder, {unit, TextArg(path), TextArg(folder)}).AsInt() == 1;
  Log().Line(std::string("解压：") + path);
  Log().Lines(TakeText(Call(kZipLib, kUnpackedItems, {})).c_str());
  if (!ok) {
    std::string failed = TakeText(Call(kZipLib, kUnpackFailedPath, {}));
    NoteFailure(kStepUnpack, failed,
                static_cast<std::uint32_t>(Call(kZipLib, kUnpackFailureCode, {}).AsInt()));
  }
  return ok;
}

// After a failure: what this run unpacked anew and the archive go, so that no partial suite
// stays behind without an uninstall entry. Files an earlier installation had, and that this
// run replaced, stay: they still belong to that installation's entry.
void TakeBackUnpacked(const char* folder, bool unpack_ran) {
  if (unpack_ran) {
    std::int32_t left = Call(kZipLib, kRemoveUnpacked, {}).AsInt();
    Log().Line("撤销：删除本次解压新建的文件和文件夹" +
               (left > 0 ? "，" + std::to_string(left) + " 个未能删除" : std::string()));
  }
  WithJoined({folder, kArchiveName}, [](char* path) {
    if (Call(kCoreLib, kDeleteFile, {TextArg(path)}).low) Log().Line(std::string("删除：") + path);
    return 0;
  });
}

// The unpacked suite in KB, as the carried archive declares its entries.
std::int32_t SuiteKilobytes() {
  const auto* block = static_cast<const std::int32_t*>(PayloadBlock());
  std::optional<std::uint64_t> bytes = UnpackedBytes(
      reinterpret_cast<const std::uint8_t*>(block + 2), static_cast<std::size_t>(block[1]));
  return static_cast<std::int32_t>(KilobytesRoundedUp(bytes.value_or(0)));
}

// Every value is written even when an earlier one failed; true when all were. Besides the
// five values that name the suite, the list of installed programs reads where it lies, its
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
// exist yet. Failures are left to the writes that follow, which report them.
void CreateFolders(const char* folder) {
  for (const std::string& level : FolderLevelsToCreate(folder))
    CallDeclared(kCreateDirectoryA, {reinterpret_cast<nx::Word>(level.c_str()), 0});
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
  // The last character, taken whole: a double-byte character's second byte may be 0x5C.
  bool ends_with_separator = false;
  for (std::size_t i = 0; i < n; ++i) {
    if (static_cast<unsigned char>(folder[i]) >= 0x81 && i + 1 < n) {
      ends_with_separator = false;
      ++i;
      continue;
    }
    ends_with_separator = folder[i] == '\\' || folder[i] == '/';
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
  CreateFolders(folder);
  // 1. The archive, written whole.
  bool ok = WithJoined({folder, kArchiveName}, [](char* path) { return WriteArchive(path); });
  // 2. Unpacked into the installation folder through the window's archive unit.
  const bool unpack_runs = ok;
  if (unpack_runs) {
    ok = WithJoined({folder, kArchiveName},
                    [folder](char* path) { return UnpackArchive(path, folder); });
  }
  // 3. The uninstall entry, value by value.
  if (ok) ok = RegisterUninstallEntry(folder);
  if (!ok) TakeBackUnpacked(folder, unpack_runs);
  Log().Line(ok ? "安装完成" : "安装失败");
  Log().Save();
  return ok;
}

void FinishInstallation() {
  WriteInt(kTimer, kInterval, 0);
  WriteInt(kInstallButton, kDisabled, 0);
  WriteText(kSlogan, kCaption, kCompletionText);
  WithJoined({g_installation_folder, kArchiveName},
             [](char* path) { return Call(kCoreLib, kDeleteFile, {TextArg(path)}).low; });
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
