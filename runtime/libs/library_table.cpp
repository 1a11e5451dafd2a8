/*
 * Builds the program's library table. Each library gets a record holding its identifier, two
 * numbers, its name, its unit type table and its command table. Each record also carries a notify
 * function that passes the runtime's notices to that library's service link. The records are
 * listed in library-number order, matching the number each NotifyLibrary instance is built with.
 */
#include "runtime/libs/library_table.h"

#include "runtime/libs/commands/app_api_commands.h"
#include "runtime/libs/commands/archive_commands.h"
#include "runtime/libs/commands/core_commands.h"
#include "runtime/libs/commands/os_ui_commands.h"
#include "runtime/libs/unit_types.h"
#include "runtime/libs/restyle/xp_style_commands.h"

namespace nx {
namespace {

// Command tables, in each library's command order.
constexpr CommandFn kCoreCommands[] = {
    &CmdMessageBox, &CmdWriteFile, &CmdWriteRegistryValue,
    &CmdDeleteFile, &CmdFindText,  &CmdBlankText,
    &CmdHoldProtectedFolder, &CmdReleaseHeldFolder,
    &CmdBackUpRegistryKey, &CmdRestoreRegistryKey,
};

constexpr CommandFn kXpStyleCommands[] = {
    &CmdSetControlLook,  // the control restyling command
};

constexpr CommandFn kOsUiCommands[] = {
    &CmdRunShellVerb,
    &CmdBrowseForFolder,
};

constexpr CommandFn kArchiveCommands[] = {
    &CmdUnzipToFolder,  // the archive unit's method
    &CmdUnpackFailedPath, &CmdUnpackFailureCode, &CmdUnpackedItems, &CmdRemoveUnpacked,
    &CmdWriteHeldArchive, &CmdUnzipHeldArchive, &CmdCommitUnpack, &CmdRollBackUnpack,
    &CmdRemoveHeldArchive,
};

constexpr CommandFn kAppApiCommands[] = {
    &CmdEndProcess,
    &CmdEndProcessesAndWait,
};

// Takes the count from the array type itself, so a record's command count follows its table when
// entries are added or removed.
template <typename T, int N>
constexpr std::int32_t CountOf(const T (&)[N]) {
  return N;
}

// Each library's identifier: 32 hexadecimal characters, ours alone.
constexpr LibraryRecord kCore = {
    kLibraryMagic,
    "6DF9A01FAB6F428086CFA6CDBD764642",
    5,
    3,
    "系统核心支持库",
    kCoreTypeCount,
    kCoreTypes,
    CountOf(kCoreCommands),
    kCoreCommands,
    &NotifyLibrary<kLibCore>,
};
// The extended UI library brings only unit types: its command count is 0 and its command table
// null.
constexpr LibraryRecord kExtendedUi = {
    kLibraryMagic,
    "32102120A3D3476C881BA20C4704D0B6",
    2,
    0,
    "扩展界面支持库一",
    kExtendedUiTypeCount,
    kExtendedUiTypes,
    0,
    nullptr,
    &NotifyLibrary<kLibExtendedUi>,
};
// The XP-style and OS UI libraries have no unit types: type count 0, type table null.
constexpr LibraryRecord kXpStyle = {
    kLibraryMagic,
    "B9AC951798A2474C92B763E0C32E29C3",
    2,
    0,
    "XP风格界面库",
    0,
    nullptr,
    CountOf(kXpStyleCommands),
    kXpStyleCommands,
    &NotifyLibrary<kLibXpStyle>,
};
constexpr LibraryRecord kOsUi = {
    kLibraryMagic,
    "1A71BAE13D4D4227A320A1770879E319",
    3,
    0,
    "操作系统界面功能支持库",
    0,
    nullptr,
    CountOf(kOsUiCommands),
    kOsUiCommands,
    &NotifyLibrary<kLibOsUi>,
};
constexpr LibraryRecord kArchive = {
    kLibraryMagic,
    "4FC21F6EED97478D9B81422CD5D3D56E",
    2,
    0,
    "压缩解压支持库",
    kArchiveTypeCount,
    kArchiveTypes,
    CountOf(kArchiveCommands),
    kArchiveCommands,
    &NotifyLibrary<kLibArchive>,
};
constexpr LibraryRecord kAppApi = {
    kLibraryMagic,
    "FDFB2FC4926D4062A4CCA96E7215B9DB",
    3,
    1,
    "应用接口支持库",
    kAppApiTypeCount,
    kAppApiTypes,
    CountOf(kAppApiCommands),
    kAppApiCommands,
    &NotifyLibrary<kLibAppApi>,
};

}  // namespace

// Position here is the library numbering: kCore at index 0 is library 1 and kAppApi at index 5 is
// library 6. Swapping two entries would send one library's notices to another's service link.
extern const LibraryRecord* const kLibraryTable[kLibraryCount] = {
    &kCore, &kExtendedUi, &kXpStyle, &kOsUi, &kArchive, &kAppApi,
};

}  // namespace nx
