// How unpacking reads the archive: minizip asks for its headers a field at a time and seeks back
// and forth between the central directory and the local headers; those requests must not each
// become a read of the file.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/libs/archive/unzip_calls.h"
#include "tests/libs/archive/zip_builder.h"
#include "tests/support/import_patch.h"
#include "tests/support/test_paths.h"

namespace nxtest {
namespace {

int g_reads = 0;
void* g_read_file = nullptr;
int g_seeks = 0;
void* g_set_file_pointer_ex = nullptr;

BOOL WINAPI CountingReadFile(HANDLE file, LPVOID buffer, DWORD size, LPDWORD got,
                             LPOVERLAPPED overlapped) {
  ++g_reads;
  return reinterpret_cast<decltype(&ReadFile)>(g_read_file)(file, buffer, size, got, overlapped);
}

BOOL WINAPI CountingSetFilePointerEx(HANDLE file, LARGE_INTEGER distance, PLARGE_INTEGER moved,
                                     DWORD method) {
  ++g_seeks;
  return reinterpret_cast<decltype(&SetFilePointerEx)>(g_set_file_pointer_ex)(file, distance, moved,
                                                                              method);
}

std::string ReadWhole(const std::string& path) {
  std::string bytes;
  HANDLE file =
      CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "(missing)";
  char chunk[4096];
  DWORD got = 0;
  while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.append(chunk, got);
  CloseHandle(file);
  return bytes;
}

TEST(ArchiveReading, ManySmallEntriesUnpackWholeFromAFewReadsOfTheArchive) {
  constexpr int kEntries = 40;
  TempFolder temp;
  ZipBuilder zip;
  std::vector<std::string> contents;
  zip.Folder("dir/");
  for (int i = 0; i < kEntries; ++i) {
    contents.push_back(NoisyBytes(3000 + 37 * i));
    zip.File("dir/file" + std::to_string(i) + ".bin", contents.back());
  }
  std::string archive = temp.File("many.zip");
  WriteWholeFile(archive, zip.Build());
  std::string out = temp.File("out");

  g_reads = 0;
  {
    ImportPatch counting("kernel32.dll", "ReadFile", reinterpret_cast<void*>(&CountingReadFile));
    ASSERT_TRUE(counting.Active());
    g_read_file = counting.Original();
    ASSERT_EQ(Unzip(archive.c_str(), out.c_str()), 1);
  }
  for (int i = 0; i < kEntries; ++i) {
    std::string path = out + "\\dir\\file" + std::to_string(i) + ".bin";
    EXPECT_TRUE(ReadWhole(path) == contents[static_cast<std::size_t>(i)]) << path;
  }
  // Read a field at a time, the headers alone took some 250 reads per entry; the end records,
  // looked for backwards a kilobyte at a time, another 64 reads of 64 KB.
  EXPECT_LE(g_reads, kEntries / 2) << "reads of the archive for " << kEntries << " entries";
}

TEST(ArchiveReading, ALargeEntrysPackedDataIsReadStraightThroughWithoutRepositioning) {
  // Noise does not deflate: the packed data is about as long as the file, 64 reads of 16 KB.
  constexpr std::size_t kSize = 1 << 20;
  TempFolder temp;
  const std::string content = NoisyBytes(kSize);
  std::string archive = temp.File("large.zip");
  WriteWholeFile(archive, ZipBuilder().File("large.bin", content).Build());
  std::string out = temp.File("out");

  g_reads = 0;
  g_seeks = 0;
  {
    ImportPatch counting_reads("kernel32.dll", "ReadFile",
                               reinterpret_cast<void*>(&CountingReadFile));
    ImportPatch counting_seeks("kernel32.dll", "SetFilePointerEx",
                               reinterpret_cast<void*>(&CountingSetFilePointerEx));
    ASSERT_TRUE(counting_reads.Active());
    ASSERT_TRUE(counting_seeks.Active());
    g_read_file = counting_reads.Original();
    g_set_file_pointer_ex = counting_seeks.Original();
    ASSERT_EQ(Unzip(archive.c_str(), out.c_str()), 1);
  }
  EXPECT_TRUE(ReadWhole(out + "\\large.bin") == content);
  // The end records and the directory are found in one read of the file's last 64 KB (minizip
  // looks for them backwards, a kilobyte at a time), the local header and the first data in one
  // more; the rest of the data takes 16 KB a read, each one continuing where the last ended.
  EXPECT_LE(g_reads, static_cast<int>(kSize / 16384) + 4);
  EXPECT_LE(g_seeks, 4) << "repositionings of the archive for " << g_reads << " reads";
}

}  // namespace
}  // namespace nxtest
