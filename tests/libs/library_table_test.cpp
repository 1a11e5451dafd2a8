// The library records the program header points at, and the notify contract through which the
// libraries reach the runtime.
#include "runtime/libs/library_table.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "runtime/core/service.h"
#include "runtime/libs/commands/app_api_commands.h"
#include "runtime/libs/commands/archive_commands.h"
#include "runtime/libs/commands/core_commands.h"
#include "runtime/libs/commands/os_ui_commands.h"
#include "runtime/libs/restyle/xp_style_commands.h"
#include "runtime/window/unit_type.h"
#include "runtime/window/window_type.h"
#include "tests/libs/libs_program.h"

namespace nx {
namespace {

struct Expected {
  const char* name;
  std::int32_t major, minor;
  std::int32_t type_count;
  std::vector<CommandFn> commands;  // null: a slot another layer fills
};

// Each record is checked against one row: the magic 0x01312D65, name, version, type count, command
// slots in order, a non-null notify and a 32-digit hex identifier. The types pointer must be set
// exactly when type_count is positive. The loop reads expected[i] for every i below kLibraryCount,
// so the vector needs at least that many rows.
TEST(LibraryTable, SixRecordsInProgramOrder) {
  const std::vector<Expected> expected = {
      {"系统核心支持库",
       5,
       3,
       51,
       {&CmdMessageBox, &CmdWriteFile, &CmdWriteRegistryValue, &CmdDeleteFile, &CmdFindText,
        &CmdBlankText, &CmdHoldProtectedFolder, &CmdReleaseHeldFolder, &CmdBackUpRegistryKey,
        &CmdRestoreRegistryKey}},
      {"扩展界面支持库一", 2, 0, 5, {}},
      {"XP风格界面库", 2, 0, 0, {&CmdSetControlLook}},
      {"操作系统界面功能支持库", 3, 0, 0, {&CmdRunShellVerb, &CmdBrowseForFolder}},
      {"压缩解压支持库",
       2,
       0,
       1,
       {&CmdUnzipToFolder, &CmdUnpackFailedPath, &CmdUnpackFailureCode, &CmdUnpackedItems,
        &CmdRemoveUnpacked, &CmdWriteHeldArchive, &CmdUnzipHeldArchive, &CmdCommitUnpack,
        &CmdRollBackUnpack, &CmdRemoveHeldArchive}},
      {"应用接口支持库", 3, 1, 11, {&CmdEndProcess, &CmdEndProcessesAndWait}},
  };
  // The identifiers are collected into a set so duplicates collapse. The final size equals
  // kLibraryCount only when no two records share one.
  std::set<std::string> identifiers;
  for (int i = 0; i < kLibraryCount; ++i) {
    SCOPED_TRACE(expected[i].name);
    const LibraryRecord& lib = *kLibraryTable[i];
    EXPECT_EQ(lib.magic, 0x01312D65u);
    EXPECT_STREQ(lib.name, expected[i].name);
    EXPECT_EQ(lib.major_version, expected[i].major);
    EXPECT_EQ(lib.minor_version, expected[i].minor);
    EXPECT_EQ(lib.type_count, expected[i].type_count);
    EXPECT_EQ(lib.types != nullptr, expected[i].type_count > 0);
    // This is an ASSERT rather than an EXPECT. If the counts differed, the loop below would index
    // expected[i].commands past its end.
    ASSERT_EQ(lib.command_count, static_cast<std::int32_t>(expected[i].commands.size()));
    for (std::int32_t c = 0; c < lib.command_count; ++c)
      EXPECT_EQ(lib.commands[c], expected[i].commands[c]);
    EXPECT_NE(lib.notify, nullptr);
    std::string id = lib.identifier;
    EXPECT_EQ(id.size(), 32u);
    for (char ch : id) EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(ch))) << id;
    identifiers.insert(id);
  }
  EXPECT_EQ(identifiers.size(), static_cast<std::size_t>(kLibraryCount))
      << "identifiers are distinct";
}

// A type id holds the library number in its high 16 bits and the type number in its low 16, both
// counted from 1. For example, 0x00010001 is type 1 of library 1, whose record lists 51 types. So
// 0x00010034 (52) is one past the end, and 0x00070001 names a seventh library where only six
// exist.
TEST(LibraryTable, TypeIdsResolveToTheUnitTypesOfTheirLibrary) {
  std::span<const LibraryRecord* const> table(kLibraryTable, kLibraryCount);
  const TypeDescriptor* window = ResolveUnitType(0x00010001, table);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->interface_fn, &WindowTypeInterface);
  EXPECT_STREQ(window->english_name, "Window");
  EXPECT_EQ(window->property_count, 32);
  // A slot no unit type fills yet resolves, but cannot create anything.
  const TypeDescriptor* empty = ResolveUnitType(0x00010002, table);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->interface_fn, nullptr);
  EXPECT_EQ(ResolveUnitType(0x00010034, table), nullptr) << "type 52 of 51";
  EXPECT_EQ(ResolveUnitType(0x00070001, table), nullptr) << "library 7 of 6";
}

// A service entry that records which codes the library asked for, then lets the runtime answer.
std::vector<std::int32_t> g_codes;
// The code is logged first and then handed to RuntimeService, so the library still gets a real
// answer. The log is a global because the library reaches this entry through a bare function
// pointer that carries no context.
Word NX_STDCALL RecordingService(std::int32_t code, Word a, Word b) {
  g_codes.push_back(code);
  return RuntimeService(code, a, b);
}

// The order matters: notify code 1 hands the library a service entry, and code 6 is the end notice
// that drops it. The test hands back RuntimeService at the end so later tests in the same process
// still find a working entry.
TEST(LibraryTable, NotifyKeepsTheServiceEntryUntilTheProgramEnds) {
  const LibraryRecord& core = *kLibraryTable[0];
  // The runtime's start-up already handed every library its entry.
  EXPECT_EQ(nxtest::TakeText(nxtest::CallCore(&CmdBlankText, {ArgSlot::Int(2)})), "  ");

  g_codes.clear();
  ASSERT_EQ(core.notify(1, reinterpret_cast<Word>(&RecordingService), 0), 1);
  EXPECT_EQ(nxtest::TakeText(nxtest::CallCore(&CmdBlankText, {ArgSlot::Int(3)})), "   ");
  // A three-space text needs exactly one allocation from the runtime, so kSvcAllocate is the only
  // code recorded.
  EXPECT_EQ(g_codes, std::vector<std::int32_t>{kSvcAllocate}) << "the text came from the runtime";

  // After the end notice the library has no runtime to ask: no text can be made.
  g_codes.clear();
  ASSERT_EQ(core.notify(6, 0, 0), 1);
  ArgSlot orphan = nxtest::CallCore(&CmdBlankText, {ArgSlot::Int(3)});
  // A low of 0 means no text was made. The empty log shows that the library no longer calls the
  // entry it held before the end notice.
  EXPECT_EQ(orphan.low, 0u);
  EXPECT_TRUE(g_codes.empty());

  ASSERT_EQ(core.notify(1, reinterpret_cast<Word>(&RuntimeService), 0), 1);
  EXPECT_EQ(nxtest::TakeText(nxtest::CallCore(&CmdBlankText, {ArgSlot::Int(1)})), " ");
}

}  // namespace
}  // namespace nx
