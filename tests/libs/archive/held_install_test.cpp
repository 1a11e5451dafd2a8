// The install commands of the archive library: the archive written and held so that nobody can
// change it between writing and unpacking, its bytes checked through the held handle, and an
// unpack that puts every entry in place or leaves the folder as it was.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "runtime/libs/archive/held_archive.h"
#include "tests/libs/archive/unzip_calls.h"
#include "tests/libs/archive/zip_builder.h"
#include "tests/support/test_paths.h"

namespace nxtest {
namespace {

// Reads a file the way another program may while the archive is held: sharing the writing and
// removal the holder asked for.
std::string ReadShared(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<cannot be read>";
  std::string bytes;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  CloseHandle(file);
  return bytes;
}

// Why the last unpack failed, for the failure message of a check.
std::string Why() {
  UnpackFailure failure = LastUnpackFailure();
  return failure.path + " (code " + std::to_string(failure.code) + ")";
}

class HeldInstall : public ::testing::Test {
 protected:
  void SetUp() override { SetProgressAnswer(ProgressAnswer::kNothing); }
  void TearDown() override {
    RollBackUnpack();
    RemoveHeld();
  }
  std::string ArchivePath() const { return temp_.File("Varnelsafe.zip"); }
  std::string Destination() const { return temp_.File("suite"); }

  // An installation as an earlier version left it: "old <name>" in each of `names`.
  void OlderInstallation(const std::vector<std::string>& names) {
    CreateDirectoryA(Destination().c_str(), nullptr);
    for (const std::string& name : names) WriteWholeFile(Destination() + "\\" + name, "old " + name);
  }

  TempFolder temp_;
};

// The new version: five files, each "new <name>".
std::string NewVersion(int damaged_entry = -1) {
  ZipBuilder zip;
  const char* names[] = {"a.dll", "b.dll", "c.dll", "d.dll", "e.exe"};
  for (int i = 0; i < 5; ++i) {
    ZipEntrySpec entry;
    entry.name = names[i];
    entry.data = std::string("new ") + names[i] + std::string(3000, 'x');
    entry.wrong_crc = i == damaged_entry;
    zip.Entry(entry);
  }
  return zip.Build();
}

const std::vector<std::string> kOldNames = {"a.dll", "b.dll", "c.dll", "d.dll", "e.exe"};

TEST_F(HeldInstall, WhileHeldTheArchiveCanBeReadButNotWrittenRenamedOrDeleted) {
  ASSERT_TRUE(WriteHeld(ArchivePath(), NewVersion()).ok);
  const std::string path = ArchivePath();
  // What another program (an ordinary user's) would try between writing and unpacking.
  HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(writer, INVALID_HANDLE_VALUE) << "opened for writing";
  if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
  EXPECT_FALSE(DeleteFileA(path.c_str())) << "deleted";
  EXPECT_FALSE(MoveFileA(path.c_str(), temp_.File("moved.zip").c_str())) << "renamed";
  EXPECT_EQ(ReadShared(path), NewVersion()) << "readers are welcome";

  EXPECT_EQ(UnzipHeld(Destination().c_str()), 1) << Why();
  EXPECT_EQ(CommitUnpack(), 0);
  EXPECT_EQ(ReadWholeFile(Destination() + "\\a.dll").substr(0, 9), "new a.dll");
  HeldResult removed = RemoveHeld();
  EXPECT_TRUE(removed.ok) << removed.error;
  EXPECT_FALSE(FileExists(path)) << "removed through its handle";
}

// A change that reaches the file anyway (here through the held handle itself, standing for
// anything that gets past the sharing) is caught before the first entry is unpacked.
TEST_F(HeldInstall, TheArchiveIsCheckedThroughTheHeldHandleBeforeAnythingIsUnpacked) {
  ASSERT_TRUE(WriteHeld(ArchivePath(), NewVersion()).ok);
  HANDLE held = nx::TheHeldArchive().Handle();
  LARGE_INTEGER at;
  at.QuadPart = 40;
  ASSERT_TRUE(SetFilePointerEx(held, at, nullptr, FILE_BEGIN));
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(held, "Z", 1, &written, nullptr));
  EXPECT_EQ(UnzipHeld(Destination().c_str()), 0);
  UnpackFailure failure = LastUnpackFailure();
  EXPECT_EQ(failure.path, ArchivePath());
  EXPECT_EQ(failure.code, static_cast<std::uint32_t>(ERROR_CRC));
  EXPECT_FALSE(FileExists(Destination())) << "nothing was unpacked";
}

// A hard link under the archive's name ties it to a file elsewhere: written over, that file
// would change. The name is removed and the archive made anew.
TEST_F(HeldInstall, AHardLinkUnderTheArchivesNameLeavesTheFileItLinksToAlone) {
  const std::string victim = temp_.File("victim.txt");
  WriteWholeFile(victim, "someone else's file");
  ASSERT_TRUE(CreateHardLinkA(ArchivePath().c_str(), victim.c_str(), nullptr));
  ASSERT_TRUE(WriteHeld(ArchivePath(), NewVersion()).ok);
  EXPECT_EQ(ReadWholeFile(victim), "someone else's file");
  EXPECT_EQ(ReadShared(ArchivePath()), NewVersion());
}

// A fault at the third of five entries: every old file byte for byte, and no other name.
TEST_F(HeldInstall, AFailureAtAnEntryLeavesEveryOldFileAsItWas) {
  struct Case {
    const char* what;
    int damaged_entry;    // an entry whose data do not match its checksum
    bool hold_c;          // c.dll held by a program that shares nothing
    bool folder_at_c;     // a folder of the user's where c.dll goes
    DWORD code;
  };
  const Case cases[] = {
      {"a damaged entry", 2, false, false, ERROR_CRC},
      {"a file held open", -1, true, false, ERROR_SHARING_VIOLATION},
      {"a folder in the way", -1, false, true, ERROR_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder temp;
    const std::string destination = temp.File("suite");
    CreateDirectoryA(destination.c_str(), nullptr);
    std::vector<std::string> old_names = kOldNames;
    if (c.folder_at_c) {
      old_names.erase(std::find(old_names.begin(), old_names.end(), "c.dll"));
      CreateDirectoryA((destination + "\\c.dll").c_str(), nullptr);
    }
    for (const std::string& name : old_names) WriteWholeFile(destination + "\\" + name, "old " + name);
    const auto before = FolderTree(destination);
    HANDLE holder = INVALID_HANDLE_VALUE;
    if (c.hold_c) {
      holder = CreateFileA((destination + "\\c.dll").c_str(), GENERIC_READ, 0, nullptr,
                           OPEN_EXISTING, 0, nullptr);
      ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    }
    ASSERT_TRUE(WriteHeld(temp.File("Varnelsafe.zip"), NewVersion(c.damaged_entry)).ok);
    EXPECT_EQ(UnzipHeld(destination.c_str()), 0);
    const UnpackFailure failure = LastUnpackFailure();
    if (holder != INVALID_HANDLE_VALUE) CloseHandle(holder);
    EXPECT_EQ(failure.path, destination + "\\c.dll");
    EXPECT_EQ(failure.code, c.code);
    EXPECT_EQ(FolderTree(destination), before) << "old files changed, or something was left behind";
    EXPECT_EQ(RollBackUnpack(), 0) << "a failed unpack leaves nothing to roll back";
    EXPECT_TRUE(RemoveHeld().ok);
  }
}

TEST_F(HeldInstall, ACommittedUnpackReplacesTheOldFilesAndLeavesNoOtherName) {
  OlderInstallation({"a.dll", "c.dll"});
  ASSERT_TRUE(WriteHeld(ArchivePath(), NewVersion()).ok);
  ASSERT_EQ(UnzipHeld(Destination().c_str()), 1) << Why();
  EXPECT_EQ(CommitUnpack(), 0);
  const auto tree = FolderTree(Destination());
  std::vector<std::string> names;
  for (const auto& [name, bytes] : tree) {
    names.push_back(name);
    EXPECT_EQ(bytes.substr(0, 4 + name.size()), "new " + name);
  }
  EXPECT_EQ(names, kOldNames) << "the old copies set aside are gone";
  EXPECT_NE(LastUnpackedItems().find("替换文件：" + Destination() + "\\a.dll\r\n"),
            std::string::npos)
      << LastUnpackedItems();
}

// The unpack succeeded but a later step of the install failed: everything goes back.
TEST_F(HeldInstall, RollingBackASuccessfulUnpackRestoresTheFolderAsItWas) {
  OlderInstallation({"a.dll", "e.exe"});
  // The new version also brings a folder the old one did not have.
  std::string archive = ZipBuilder()
                            .File("a.dll", "new a.dll")
                            .File("b.dll", "new b.dll")
                            .Folder("images/")
                            .File("images/logo.png", "new logo")
                            .File("e.exe", "new e.exe")
                            .Build();
  const auto before = FolderTree(Destination());
  ASSERT_TRUE(WriteHeld(ArchivePath(), archive).ok);
  ASSERT_EQ(UnzipHeld(Destination().c_str()), 1) << Why();
  ASSERT_EQ(ReadWholeFile(Destination() + "\\images\\logo.png"), "new logo");
  EXPECT_EQ(RollBackUnpack(), 0);
  EXPECT_EQ(FolderTree(Destination()), before);
  // A second roll back, or a commit, finds nothing left to do.
  EXPECT_EQ(RollBackUnpack(), 0);
  EXPECT_EQ(CommitUnpack(), 0);
  EXPECT_EQ(FolderTree(Destination()), before);
}

TEST_F(HeldInstall, WithoutAHeldArchiveTheUnpackGivesMinusOne) {
  EXPECT_EQ(UnzipHeld(Destination().c_str()), -1);
  EXPECT_FALSE(FileExists(Destination()));
}

}  // namespace
}  // namespace nxtest
