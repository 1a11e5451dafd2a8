// The unpack commands with names that code page 936 cannot carry, or on a system whose ANSI
// code page is not 936: the archive lies in such a folder, is unpacked into one, and its
// entries are named in those scripts (an entry's name is the program's text: GB18030 bytes).
// What was created is read back through the wide functions. Built twice, run under code page
// 936 and under 1252 (see tests/libs/wide_names.h).
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/libs/archive/unzip_calls.h"
#include "tests/libs/archive/zip_builder.h"
#include "tests/libs/wide_names.h"

namespace nxtest {
namespace {

using Tree = std::map<std::wstring, std::string>;

// The greek, korean and beyond-the-plane names of wide_names.h, shorter.
const WideName& kGreek = kWideNames[0];
const WideName& kKorean = kWideNames[1];
const WideName& kBeyond = kWideNames[2];

std::string Joined(std::initializer_list<const char*> parts) {
  std::string text;
  for (const char* part : parts) text += part;
  return text;
}
std::wstring WideJoined(std::initializer_list<const wchar_t*> parts) {
  std::wstring text;
  for (const wchar_t* part : parts) text += part;
  return text;
}

// Entries named in every script, in folders of their own and at the top.
std::string Archive(const std::string& version) {
  return ZipBuilder()
      .Folder(Joined({kKorean.text, "/"}))
      .File(Joined({kKorean.text, "/", kGreek.text, ".txt"}), version + " greek")
      .Folder(Joined({kBeyond.text, "/"}))
      .File(Joined({kBeyond.text, "/", kBeyond.text, " 卫士.dll"}), version + " beyond")
      .File(Joined({"说明 ", kKorean.text, ".txt"}), version + " korean")
      .Build();
}

Tree Unpacked(const std::string& version) {
  return {
      {WideJoined({kKorean.wide, L"\\"}), ""},
      {WideJoined({kKorean.wide, L"\\", kGreek.wide, L".txt"}), version + " greek"},
      {WideJoined({kBeyond.wide, L"\\"}), ""},
      {WideJoined({kBeyond.wide, L"\\", kBeyond.wide, L" 卫士.dll"}), version + " beyond"},
      {WideJoined({L"说明 ", kKorean.wide, L".txt"}), version + " korean"},
  };
}

class UnzipInUtf16 : public ::testing::Test {
 protected:
  void SetUp() override {
    SetProgressAnswer(ProgressAnswer::kNothing);
    ASSERT_TRUE(CreateDirectoryW(ArchiveFolder().c_str(), nullptr));
  }
  void TearDown() override {
    RollBackUnpack();
    RemoveHeld();
  }

  // The archive's folder and name, and the destination (two levels, both missing), in the
  // scripts: as the program names them and as the file system does.
  std::wstring ArchiveFolder() const { return temp_.WidePath() + L"\\" + kKorean.wide; }
  std::string ArchivePath() const {
    return temp_.Path() + "\\" + kKorean.text + "\\Varnelsafe " + kBeyond.text + ".zip";
  }
  std::wstring WideArchivePath() const {
    return ArchiveFolder() + L"\\Varnelsafe " + kBeyond.wide + L".zip";
  }
  std::string Destination() const {
    return temp_.Path() + "\\" + kGreek.text + "\\" + kBeyond.text + " 安装";
  }
  std::wstring WideDestination() const {
    return temp_.WidePath() + L"\\" + kGreek.wide + L"\\" + kBeyond.wide + L" 安装";
  }

  WideTempFolder temp_;
};

TEST_F(UnzipInUtf16, TheUnzipCommandReadsTheArchiveAndCreatesEveryName) {
  WideWriteFile(WideArchivePath(), Archive("new"));
  EXPECT_EQ(Unzip(ArchivePath().c_str(), Destination().c_str()), 1)
      << LastUnpackFailure().path << " " << LastUnpackFailure().code;
  EXPECT_EQ(WideFolderTree(WideDestination()), Unpacked("new"));

  // What it created it can take back, names and all.
  EXPECT_EQ(RemoveLastUnpacked(), 0);
  EXPECT_FALSE(WideExists(WideDestination()));
}

TEST_F(UnzipInUtf16, TheHeldArchiveIsWrittenUnpackedCommittedAndRemovedUnderItsName) {
  const HeldResult written = WriteHeld(ArchivePath(), Archive("new"));
  ASSERT_TRUE(written.ok) << "error " << written.error;
  EXPECT_EQ(WideListing(ArchiveFolder()),
            std::vector<std::wstring>{WideJoined({L"Varnelsafe ", kBeyond.wide, L".zip"})});
  EXPECT_EQ(UnzipHeld(Destination().c_str()), 1)
      << LastUnpackFailure().path << " " << LastUnpackFailure().code;
  EXPECT_EQ(CommitUnpack(), 0);
  EXPECT_EQ(WideFolderTree(WideDestination()), Unpacked("new"));
  EXPECT_TRUE(RemoveHeld().ok);
  EXPECT_TRUE(WideListing(ArchiveFolder()).empty());
}

TEST_F(UnzipInUtf16, ARolledBackHeldUnpackLeavesTheOlderFilesAsTheyWere) {
  // An older installation with every name the archive has.
  ASSERT_TRUE(CreateDirectoryW(WideJoined({temp_.WidePath().c_str(), L"\\", kGreek.wide}).c_str(),
                               nullptr));
  ASSERT_TRUE(CreateDirectoryW(WideDestination().c_str(), nullptr));
  for (const auto& [name, bytes] : Unpacked("old")) {
    const std::wstring path = WideDestination() + L"\\" + name;
    if (name.back() == L'\\') {
      ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr));
    } else {
      WideWriteFile(path, bytes);
    }
  }
  const Tree before = WideFolderTree(WideDestination());
  ASSERT_EQ(before, Unpacked("old"));

  ASSERT_TRUE(WriteHeld(ArchivePath(), Archive("new")).ok);
  EXPECT_EQ(UnzipHeld(Destination().c_str()), 1)
      << LastUnpackFailure().path << " " << LastUnpackFailure().code;
  // In place, the older files set aside until the install commits or rolls back.
  for (const auto& [name, bytes] : Unpacked("new")) {
    if (name.back() != L'\\') {
      EXPECT_EQ(WideReadFile(WideDestination() + L"\\" + name), bytes);
    }
  }
  EXPECT_EQ(RollBackUnpack(), 0);
  EXPECT_EQ(WideFolderTree(WideDestination()), before);
}

}  // namespace
}  // namespace nxtest
