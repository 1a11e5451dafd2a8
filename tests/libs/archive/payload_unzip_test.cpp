// The suite archive the installer carries: its layout, and unpacking it as the installer does.
#include <windows.h>

#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/libs/archive/unzip_calls.h"
#include "tests/support/test_paths.h"

namespace nxtest {
namespace {

// One archive entry as minizip's central directory reports it: its name, its stored CRC-32 and its
// unpacked size, to be compared with what the extraction wrote.
struct StoredEntry {
  std::string name;
  std::uint32_t crc;
  std::uint64_t size;
};

// True when `s` ends with `tail`. An empty tail always matches, and a tail longer than `s` never
// does. Folder entries are told apart from files by their trailing "/".
bool EndsWith(const std::string& s, const char* tail) {
  std::size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// Reads a little-endian 16-bit value at byte offset `at`, the byte order of every ZIP header
// field. Each byte is cast to unsigned first so that a byte such as 0x80 does not sign-extend.
// There is no bounds check: `at + 1` must lie inside `b`.
std::uint32_t U16(const std::string& b, std::size_t at) {
  return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8;
}
// Built from two little-endian halves, with the half at `at + 2` supplying the high 16 bits.
std::uint32_t U32(const std::string& b, std::size_t at) {
  return U16(b, at) | U16(b, at + 2) << 16;
}

// The entries as the central directory lists them, with what a layout check needs.
std::vector<StoredEntry> ReadEntries() {
  std::vector<StoredEntry> entries;
  unzFile zip = unzOpen64(PayloadArchive().c_str());
  // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions returning
  // void. On failure the list comes back empty and the callers' loops do nothing.
  EXPECT_NE(zip, nullptr);
  if (!zip) return entries;
  for (int r = unzGoToFirstFile(zip); r == UNZ_OK; r = unzGoToNextFile(zip)) {
    unz_file_info64 info;
    char name[260];
    unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
    entries.push_back({name, static_cast<std::uint32_t>(info.crc), info.uncompressed_size});
  }
  unzClose(zip);
  return entries;
}

// zlib's CRC-32 of the whole buffer, started from 0 as a fresh checksum. It is the same checksum
// ZIP stores, so it compares directly with StoredEntry::crc.
std::uint32_t Crc(const std::string& data) {
  return static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

// Nothing that would keep a later installation from replacing the file. (Wine reports an
// ordinary file as "archive" whatever was set, so FILE_ATTRIBUTE_NORMAL itself cannot be read
// back.)
bool PlainFile(const std::string& path) {
  // A missing file (INVALID_FILE_ATTRIBUTES) counts as not plain, and so does a folder.
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         !(attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                         FILE_ATTRIBUTE_DIRECTORY));
}

// Turns an entry name's forward slashes into backslashes to build a Windows path below the
// destination, e.g. "a/b.txt" becomes "a\b.txt".
std::string Native(const std::string& name) {
  std::string path = name;
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

TEST(SuiteArchive, HasTheInstallersLayout) {
  unzFile zip = unzOpen64(PayloadArchive().c_str());
  ASSERT_NE(zip, nullptr);
  unz_global_info64 global;
  ASSERT_EQ(unzGetGlobalInfo64(zip, &global), UNZ_OK);
  // 17 entries: the 2 folders plus the 3 programs, 9 libraries and 3 pictures counted below. The
  // archive has no comment.
  EXPECT_EQ(global.number_entry, 17u);
  EXPECT_EQ(global.size_comment, 0u);

  int folders = 0, programs = 0, libraries = 0, pictures = 0;
  bool carries_uninstaller = false;
  for (int r = unzGoToFirstFile(zip); r == UNZ_OK; r = unzGoToNextFile(zip)) {
    unz_file_info64 info;
    char name[260];
    ASSERT_EQ(unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0),
              UNZ_OK);
    std::string n = name;
    SCOPED_TRACE(n);
    // rfind from position 0 can only match at the start, so this is a prefix test: every entry
    // must lie under the top folder.
    EXPECT_EQ(n.rfind("Varnelweis/", 0), 0u);
    EXPECT_EQ(info.version, 63u);          // made on a DOS/Windows host
    EXPECT_EQ(info.size_file_extra, 36u);  // the NTFS times
    if (EndsWith(n, "/")) {
      ++folders;
      // 0x10 is FILE_ATTRIBUTE_DIRECTORY in the external attributes. Folders are stored
      // uncompressed and carry no data.
      EXPECT_EQ(info.external_fa, 0x10u);
      EXPECT_EQ(info.compression_method, 0u);
      EXPECT_EQ(info.uncompressed_size, 0u);
    } else {
      // 0x20 is FILE_ATTRIBUTE_ARCHIVE, and files carry nothing else.
      EXPECT_EQ(info.external_fa, 0x20u);
      EXPECT_EQ(info.compression_method, static_cast<uLong>(Z_DEFLATED));
      // Each EndsWith result adds 1 or 0 to its counter.
      programs += EndsWith(n, ".exe");
      libraries += EndsWith(n, ".dll");
      pictures += EndsWith(n, ".png");
      carries_uninstaller = carries_uninstaller || n == "Varnelweis/xzcxa.exe";
    }
  }
  unzClose(zip);
  EXPECT_EQ(folders, 2);
  EXPECT_EQ(programs, 3);
  EXPECT_EQ(libraries, 9);
  EXPECT_EQ(pictures, 3);
  EXPECT_TRUE(carries_uninstaller) << "the uninstaller the uninstall entry names";

  // Local headers one after another from the first byte, none with an extra field; the end
  // record closes the file with no comment.
  std::string bytes = ReadWholeFile(PayloadArchive());
  // Walks the raw bytes. Each local header is 30 fixed bytes, followed by the name (length at
  // offset 26), the extra field (length at 28, required to be 0 here) and the packed data (size at
  // 18). The step is only right because the extra field is empty and no data descriptor follows
  // the data.
  std::size_t at = 0;
  for (int i = 0; i < 17; ++i) {
    ASSERT_EQ(U32(bytes, at), 0x04034B50u) << "entry " << i;
    EXPECT_EQ(U16(bytes, at + 28), 0u) << "entry " << i;
    at += 30 + U16(bytes, at + 26) + U32(bytes, at + 18);
  }
  // Right after the 17th entry the central directory must begin.
  EXPECT_EQ(U32(bytes, at), 0x02014B50u);
  ASSERT_GE(bytes.size(), 22u);
  // With an empty comment, the end-of-central-directory record is exactly the last 22 bytes, and
  // its last two bytes hold the comment length.
  EXPECT_EQ(U32(bytes, bytes.size() - 22), 0x06054B50u);
  EXPECT_EQ(U16(bytes, bytes.size() - 2), 0u);
}

// Every test here starts with the progress procedure answering nothing, since that answer is
// process-wide and an earlier test may have changed it.
class PayloadUnzip : public ::testing::Test {
 protected:
  void SetUp() override { SetProgressAnswer(ProgressAnswer::kNothing); }
  TempFolder temp_;
};

TEST_F(PayloadUnzip, UnpacksTheSuiteIntoAnEmptyFolder) {
  // The entry names below are appended to this folder directly, with no separator added.
  std::string folder = temp_.Path() + "\\";  // as the installer's preset folder, with a backslash
  ASSERT_EQ(Unzip(PayloadArchive().c_str(), folder.c_str()), 1);
  // One percent per entry. After entry i (counted from 0) the value is i*100/17 rounded down:
  // 1*100/17 = 5.88 gives 5, and 16*100/17 = 94.1 gives 94. A closing 100 follows, making 18
  // values for 17 entries.
  EXPECT_EQ(Percents(), (std::vector<std::int32_t>{0, 5, 11, 17, 23, 29, 35, 41, 47, 52, 58, 64, 70,
                                                   76, 82, 88, 94, 100}));
  EXPECT_TRUE(GetFileAttributesA((folder + "Varnelweis").c_str()) & FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_TRUE(GetFileAttributesA((folder + "Varnelweis\\images").c_str()) &
              FILE_ATTRIBUTE_DIRECTORY);
  int files = 0;
  // Each file entry must come out with its stored size and CRC, and with no attribute that would
  // block replacing it.
  for (const StoredEntry& e : ReadEntries()) {
    if (EndsWith(e.name, "/")) continue;
    ++files;
    std::string path = folder + Native(e.name);
    std::string data = ReadWholeFile(path);
    EXPECT_EQ(data.size(), e.size) << path;
    EXPECT_EQ(Crc(data), e.crc) << path;
    EXPECT_TRUE(PlainFile(path)) << path;
  }
  // The 17 entries minus the 2 folders.
  EXPECT_EQ(files, 15);
}

TEST_F(PayloadUnzip, ReplacesReadOnlyFilesOfAnEarlierInstallation) {
  const std::string& folder = temp_.Path();
  // The first run supplies the files, which are then overwritten with other content and marked
  // read-only, as an earlier installation could leave them.
  ASSERT_EQ(Unzip(PayloadArchive().c_str(), folder.c_str()), 1);
  std::vector<StoredEntry> entries = ReadEntries();
  for (const StoredEntry& e : entries) {
    if (EndsWith(e.name, "/")) continue;
    // temp_.Path() has no trailing separator, so one is added here.
    std::string path = folder + "\\" + Native(e.name);
    WriteWholeFile(path, "an older copy");
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
  }
  // The second run must replace each read-only file: its content has to match the stored CRC
  // again, and the read-only bit must be gone.
  ASSERT_EQ(Unzip(PayloadArchive().c_str(), folder.c_str()), 1);
  for (const StoredEntry& e : entries) {
    if (EndsWith(e.name, "/")) continue;
    std::string path = folder + "\\" + Native(e.name);
    EXPECT_EQ(Crc(ReadWholeFile(path)), e.crc) << path;
    EXPECT_TRUE(PlainFile(path)) << path;
  }
}

TEST_F(PayloadUnzip, StopsAfterTheTopFolderWhenTheFirstEventSaysFalse) {
  SetProgressAnswer(ProgressAnswer::kFalseOnFirstCall);
  const std::string& folder = temp_.Path();
  // Stopping on the procedure's answer still counts as success (1). Only the first event, with 0,
  // is sent; it comes after the top folder entry is made and before any file.
  EXPECT_EQ(Unzip(PayloadArchive().c_str(), folder.c_str()), 1);
  EXPECT_EQ(Percents(), std::vector<std::int32_t>{0});
  EXPECT_TRUE(FileExists(folder + "\\Varnelweis"));
  EXPECT_FALSE(FileExists(folder + "\\Varnelweis\\VarnelAnq.exe"));
}

}  // namespace
}  // namespace nxtest
