// CmdWriteFile and CmdDeleteFile against real files.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "runtime/libs/commands/core_commands.h"
#include "tests/libs/libs_program.h"
#include "tests/support/test_paths.h"

namespace nx {
namespace {

using nxtest::ByteArray;
using nxtest::CallCore;

TEST(WriteFileCommand, WritesTheByteArraysOneAfterAnother) {
  nxtest::TempFolder temp;
  std::string path = temp.File("out.bin");
  ByteArray abc("abc"), empty(""), tail(std::string("d\0e", 3));
  ArgSlot result = CallCore(&CmdWriteFile, {ArgSlot::Text(path.c_str()), abc.Slot(), empty.Slot()});
  EXPECT_EQ(result.low, 1u);
  EXPECT_EQ(result.kind, kKindLogical);
  EXPECT_EQ(nxtest::ReadWholeFile(path), "abc");

  result =
      CallCore(&CmdWriteFile, {ArgSlot::Text(path.c_str()), tail.Slot(), empty.Slot(), abc.Slot()});
  EXPECT_EQ(result.low, 1u);
  EXPECT_EQ(nxtest::ReadWholeFile(path), std::string("d\0eabc", 6));
}

TEST(WriteFileCommand, TruncatesALongerFile) {
  nxtest::TempFolder temp;
  std::string path = temp.File("long.txt");
  nxtest::WriteWholeFile(path, std::string(100, 'x'));
  ByteArray short_bytes("xyz");
  EXPECT_EQ(CallCore(&CmdWriteFile, {ArgSlot::Text(path.c_str()), short_bytes.Slot()}).low, 1u);
  EXPECT_EQ(nxtest::ReadWholeFile(path), "xyz");
}

TEST(WriteFileCommand, NoArraysGiveAnEmptyFile) {
  nxtest::TempFolder temp;
  std::string path = temp.File("none.bin");
  EXPECT_EQ(CallCore(&CmdWriteFile, {ArgSlot::Text(path.c_str())}).low, 1u);
  EXPECT_TRUE(nxtest::FileExists(path));
  EXPECT_EQ(nxtest::ReadWholeFile(path), "");
}

TEST(WriteFileCommand, AnEmptyPathGivesZeroAndCreatesNothing) {
  nxtest::TempFolder temp;
  char previous[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, previous);
  ASSERT_TRUE(SetCurrentDirectoryA(temp.Path().c_str()));
  ByteArray bytes("abc");
  EXPECT_EQ(CallCore(&CmdWriteFile, {ArgSlot::Text(""), bytes.Slot()}).low, 0u);
  EXPECT_EQ(CallCore(&CmdWriteFile, {ArgSlot::Text(nullptr), bytes.Slot()}).low, 0u);
  SetCurrentDirectoryA(previous);
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA((temp.Path() + "\\*").c_str(), &data);
  int entries = 0;
  if (search != INVALID_HANDLE_VALUE) {
    do {
      std::string name = data.cFileName;
      if (name != "." && name != "..") ++entries;
    } while (FindNextFileA(search, &data));
    FindClose(search);
  }
  EXPECT_EQ(entries, 0);
}

TEST(WriteFileCommand, AFileThatCannotBeOpenedGivesZero) {
  nxtest::TempFolder temp;
  std::string path = temp.File("held.txt");
  nxtest::WriteWholeFile(path, "kept");
  // Held open without sharing: the command's exclusive open must fail.
  HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  ByteArray bytes("new");
  EXPECT_EQ(CallCore(&CmdWriteFile, {ArgSlot::Text(path.c_str()), bytes.Slot()}).low, 0u);
  CloseHandle(held);
  EXPECT_EQ(nxtest::ReadWholeFile(path), "kept");

  // A folder that does not exist cannot hold the file either.
  EXPECT_EQ(
      CallCore(&CmdWriteFile, {ArgSlot::Text(temp.File("missing\\x.bin").c_str()), bytes.Slot()})
          .low,
      0u);
}

// The program may run elevated and write into folders others can plant names in (the temporary
// folder): a hard link under the name ties it to a file elsewhere, which must not change.
TEST(WriteFileCommand, AHardLinkUnderTheNameLeavesTheFileItLinksToAlone) {
  nxtest::TempFolder temp;
  const std::string victim = temp.File("victim.txt");
  const std::string path = temp.File("VarnelSetup.log");
  nxtest::WriteWholeFile(victim, "someone else's file");
  ASSERT_TRUE(CreateHardLinkA(path.c_str(), victim.c_str(), nullptr));
  ByteArray bytes("log");
  EXPECT_EQ(CallCore(&CmdWriteFile, {ArgSlot::Text(path.c_str()), bytes.Slot()}).low, 1u);
  EXPECT_EQ(nxtest::ReadWholeFile(victim), "someone else's file");
  EXPECT_EQ(nxtest::ReadWholeFile(path), "log");
}

TEST(WriteFileCommand, AnArgumentThatIsNoByteArrayFailsAndLeavesTheFileAsItWas) {
  ByteArray ok("ok");
  // An integer, a text or a logical read as a byte-array block would point anywhere, so none
  // is written; the file would then not be the one asked for, which must not count as done.
  for (const ArgSlot& odd : {ArgSlot::Int(0x1234), ArgSlot::Text("zz"), ArgSlot::Logical(true)}) {
    SCOPED_TRACE(testing::Message() << std::hex << odd.kind);
    nxtest::TempFolder temp;
    std::string path = temp.File("kinds.bin");
    nxtest::WriteWholeFile(path, "kept");
    EXPECT_EQ(CallCore(&CmdWriteFile, {ArgSlot::Text(path.c_str()), ok.Slot(), odd, ok.Slot()}).low,
              0u);
    EXPECT_EQ(nxtest::ReadWholeFile(path), "kept");
  }
}

TEST(WriteFileCommand, AnArgumentLeftOutAsksForNothing) {
  nxtest::TempFolder temp;
  std::string path = temp.File("omitted.bin");
  ByteArray ok("ok");
  EXPECT_EQ(CallCore(&CmdWriteFile, {ArgSlot::Text(path.c_str()), ArgSlot::None(), ok.Slot()}).low,
            1u);
  EXPECT_EQ(nxtest::ReadWholeFile(path), "ok");
}

TEST(DeleteFileCommand, DeletesAndReportsOneAMissingFileGivesZero) {
  nxtest::TempFolder temp;
  std::string path = temp.File("gone.txt");
  nxtest::WriteWholeFile(path, "x");
  ArgSlot result = CallCore(&CmdDeleteFile, {ArgSlot::Text(path.c_str())});
  EXPECT_EQ(result.low, 1u);
  EXPECT_EQ(result.kind, kKindLogical);
  EXPECT_FALSE(nxtest::FileExists(path));
  EXPECT_EQ(CallCore(&CmdDeleteFile, {ArgSlot::Text(path.c_str())}).low, 0u);
  EXPECT_EQ(CallCore(&CmdDeleteFile, {ArgSlot::Text(nullptr)}).low, 0u);
}

}  // namespace
}  // namespace nx
