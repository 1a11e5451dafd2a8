// Entries whose unpacked data disagree with what the archive declares, and the archive
// library's report on its last unpack: where and why it failed, what it wrote, and taking back
// what it created.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/libs/archive/unzip_calls.h"
#include "tests/libs/archive/zip_builder.h"
#include "tests/support/test_paths.h"

namespace nxtest {
namespace {

using Events = std::vector<std::int32_t>;

// One damaged-entry case. `what` labels the SCOPED_TRACE, and `entry` goes into the archive after
// a good entry.
struct LengthCase {
  const char* what;
  ZipEntrySpec entry;
};

// Every case names its entry bad.bin, so one check covers the failure path for all of them. The
// ZipEntrySpec fields a case does not set keep their defaults.
ZipEntrySpec Damaged(bool deflate, std::string data) {
  ZipEntrySpec e;
  e.name = "bad.bin";
  e.deflate = deflate;
  e.data = std::move(data);
  return e;
}

std::vector<LengthCase> LengthCases() {
  std::vector<LengthCase> cases;
  {
    // The stream ends properly, but after fewer bytes than the headers promise.
    ZipEntrySpec e = Damaged(true, std::string(5000, 'a'));
    // Declared 6000 but 5000 unpacked: the stream ends properly, 1000 bytes short.
    e.declared_size = 6000;
    cases.push_back({"deflated data shorter than declared", e});
  }
  {
    // The packed bytes stop in the middle of the stream.
    ZipEntrySpec e = Damaged(true, NoisyBytes(100000));
    // Noise hardly deflates, so keeping 50000 packed bytes of roughly 100000 cuts the stream about
    // halfway through.
    e.packed_keep = 50000;
    cases.push_back({"truncated deflate stream", e});
  }
  {
    // A stream cut where its data happen to be whole (at a flush point): the length and the
    // checksum agree, but the stream never ends.
    ZipEntrySpec e = Damaged(true, NoisyBytes(40000));
    e.unfinished = true;
    cases.push_back({"deflate stream cut at a flush point", e});
  }
  {
    ZipEntrySpec e = Damaged(false, NoisyBytes(3000));
    // Declared 4000, but only 3000 stored bytes, so the data run out 1000 bytes early.
    e.declared_size = 4000;
    cases.push_back({"stored entry shorter than declared", e});
  }
  {
    // The checksum covers the declared part: only the length shows the extra bytes.
    ZipEntrySpec e = Damaged(false, NoisyBytes(3000));
    // A reader that stopped at 2000 would find the checksum matching and would never see the last
    // 1000 bytes.
    e.declared_size = 2000;
    e.crc_over = 2000;
    cases.push_back({"stored entry longer than declared", e});
  }
  {
    ZipEntrySpec e = Damaged(true, NoisyBytes(5000));
    // The deflated counterpart: 5000 bytes unpack against 4000 declared and checksummed.
    e.declared_size = 4000;
    e.crc_over = 4000;
    cases.push_back({"deflated data longer than declared", e});
  }
  return cases;
}

// Each case gets a fresh folder. In every case the unzip gives 0 and progress reports only 0 and
// 100. good.txt, written before the damaged entry, stays, and every kind of length mismatch is
// reported as ERROR_CRC on out\bad.bin.
TEST(EntryLength, AnEntryWhoseLengthDiffersFromTheDeclaredOneFailsLikeADamagedOne) {
  SetProgressAnswer(ProgressAnswer::kNothing);
  for (const LengthCase& c : LengthCases()) {
    SCOPED_TRACE(c.what);
    TempFolder temp;
    std::string archive = temp.File("test.zip");
    WriteWholeFile(archive, ZipBuilder().File("good.txt", "good").Entry(c.entry).Build());
    std::string out = temp.File("out");
    EXPECT_EQ(Unzip(archive.c_str(), out.c_str()), 0);
    EXPECT_EQ(Percents(), (Events{0, 100}));
    EXPECT_EQ(ReadWholeFile(out + "\\good.txt"), "good");
    EXPECT_FALSE(FileExists(out + "\\bad.bin")) << "no damaged copy stays under the entry's name";
    UnpackFailure failure = LastUnpackFailure();
    EXPECT_EQ(failure.path, out + "\\bad.bin");
    EXPECT_EQ(failure.code, static_cast<std::uint32_t>(ERROR_CRC));
  }
}

TEST(EntryLength, EntriesOfExactlyTheDeclaredLengthStillUnpack) {
  // Sizes around the 16 KB pieces the reader works in, stored and deflated.
  TempFolder temp;
  ZipBuilder builder;
  // The sizes 16383, 16384 and 16385 straddle one piece, and 100000 spans seven: 6 × 16384 =
  // 98304, which leaves 1696 bytes for the seventh.
  const std::size_t sizes[] = {0, 1, 16383, 16384, 16385, 100000};
  for (std::size_t size : sizes) {
    for (bool deflate : {false, true}) {
      ZipEntrySpec e;
      e.name = std::to_string(size) + (deflate ? ".deflated" : ".stored");
      e.data = NoisyBytes(size);
      e.deflate = deflate;
      builder.Entry(e);
    }
  }
  std::string archive = temp.File("test.zip");
  WriteWholeFile(archive, builder.Build());
  std::string out = temp.File("out");
  ASSERT_EQ(Unzip(archive.c_str(), out.c_str()), 1);
  for (std::size_t size : sizes) {
    EXPECT_EQ(ReadWholeFile(out + "\\" + std::to_string(size) + ".stored"), NoisyBytes(size));
    EXPECT_EQ(ReadWholeFile(out + "\\" + std::to_string(size) + ".deflated"), NoisyBytes(size));
  }
  // A successful run leaves the report empty: code 0 and no path.
  EXPECT_EQ(LastUnpackFailure().code, 0u);
  EXPECT_EQ(LastUnpackFailure().path, "");
}

// Three kinds of failure: a destination file that cannot be opened, a missing archive, and a file
// that is not a zip.
TEST(UnpackReport, NamesThePathAndTheSystemsReasonOfAFailure) {
  TempFolder temp;
  std::string archive = temp.File("test.zip");
  WriteWholeFile(archive, ZipBuilder().File("a.txt", "alpha").File("locked.txt", "new").Build());
  std::string out = temp.File("out");
  ASSERT_TRUE(CreateDirectoryA(out.c_str(), nullptr));
  std::string locked = out + "\\locked.txt";
  WriteWholeFile(locked, "old");
  // Held open without sharing, as a running program holds its files.
  HANDLE holder = CreateFileA(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  // a.txt comes first and unpacks, so the run fails at the second entry, locked.txt.
  EXPECT_EQ(Unzip(archive.c_str(), out.c_str()), 0);
  UnpackFailure failure = LastUnpackFailure();
  EXPECT_EQ(failure.path, locked);
  EXPECT_EQ(failure.code, static_cast<std::uint32_t>(ERROR_SHARING_VIOLATION));
  CloseHandle(holder);
  EXPECT_EQ(ReadWholeFile(locked), "old") << "a file that could not be opened is left alone";

  struct Case {
    const char* what;
    std::string archive;
    std::string expected_path;
    std::uint32_t code;
  };
  // Each case's report must replace the one before it, including the sharing violation from above.
  WriteWholeFile(temp.File("text.zip"), "just some text, no archive at all");
  const Case cases[] = {
      {"missing archive", temp.File("missing.zip"), temp.File("missing.zip"), ERROR_FILE_NOT_FOUND},
      {"no archive", temp.File("text.zip"), temp.File("text.zip"), ERROR_FILE_CORRUPT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The return value is left unchecked, because only the report is under test here.
    Unzip(c.archive.c_str(), out.c_str());
    EXPECT_EQ(LastUnpackFailure().path, c.expected_path);
    EXPECT_EQ(LastUnpackFailure().code, c.code);
  }
}

TEST(UnpackReport, ListsWhatWasWrittenAndTakesBackOnlyWhatThatRunCreated) {
  TempFolder temp;
  std::string archive = temp.File("test.zip");
  WriteWholeFile(archive, ZipBuilder()
                              .File("earlier.txt", "new")
                              .Folder("sub/")
                              .File("sub/fresh.txt", "fresh")
                              .Build());
  std::string out = temp.File("out");
  ASSERT_TRUE(CreateDirectoryA(out.c_str(), nullptr));
  WriteWholeFile(out + "\\earlier.txt", "old");  // from an earlier installation
  WriteWholeFile(out + "\\mine.txt", "mine");    // the user's own
  ASSERT_EQ(Unzip(archive.c_str(), out.c_str()), 1);
  // One line per item, in archive order: a label, the full path, then CRLF. A folder's path ends
  // in a backslash. mine.txt is not in the archive and is not listed.
  EXPECT_EQ(LastUnpackedItems(), "替换文件：" + out + "\\earlier.txt\r\n" + "新建文件夹：" +
                                     out + "\\sub\\\r\n" + "新建文件：" + out +
                                     "\\sub\\fresh.txt\r\n");

  EXPECT_EQ(RemoveLastUnpacked(), 0);
  EXPECT_FALSE(FileExists(out + "\\sub\\fresh.txt"));
  EXPECT_FALSE(FileExists(out + "\\sub"));
  EXPECT_EQ(ReadWholeFile(out + "\\earlier.txt"), "new") << "a replaced file stays";
  EXPECT_EQ(ReadWholeFile(out + "\\mine.txt"), "mine");
  EXPECT_TRUE(FileExists(out)) << "the destination existed before";
  // Taking back clears the list, so a second remove finds nothing and still gives 0.
  EXPECT_EQ(LastUnpackedItems(), "") << "taken back once";
  EXPECT_EQ(RemoveLastUnpacked(), 0);
}

TEST(UnpackReport, AFolderThatNowHoldsSomethingElseIsCountedAsLeftBehind) {
  TempFolder temp;
  std::string archive = temp.File("test.zip");
  WriteWholeFile(archive, ZipBuilder().Folder("sub/").File("sub/a.txt", "a").Build());
  std::string out = temp.File("out");
  ASSERT_EQ(Unzip(archive.c_str(), out.c_str()), 1);
  WriteWholeFile(out + "\\sub\\user.txt", "user");
  // The count is of created items left in place. Both folders still hold something, so they stay,
  // while a.txt, which only the run wrote, is still removed.
  EXPECT_EQ(RemoveLastUnpacked(), 2) << "sub\\ and the destination itself hold the user's file";
  EXPECT_FALSE(FileExists(out + "\\sub\\a.txt"));
  EXPECT_EQ(ReadWholeFile(out + "\\sub\\user.txt"), "user");
}

}  // namespace
}  // namespace nxtest
