// The installer executable's layout as the loader meets it: every section lies at a page
// boundary in the file, as in memory, so the loader can map the carried archive from the file
// instead of copying it into private memory at every start.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "tests/support/test_paths.h"

namespace nxtest {
namespace {

constexpr DWORD kPage = 4096;

TEST(InstallerImage, EverySectionStartsAtAPageBoundaryInTheFile) {
  std::string image = ReadWholeFile(TestBinFolder() + "\\VarnelSetup.exe");
  ASSERT_GT(image.size(), sizeof(IMAGE_DOS_HEADER));
  IMAGE_DOS_HEADER dos;
  std::memcpy(&dos, image.data(), sizeof dos);
  ASSERT_EQ(dos.e_magic, IMAGE_DOS_SIGNATURE);
  const std::size_t nt = static_cast<std::size_t>(dos.e_lfanew);
  ASSERT_LE(nt + sizeof(DWORD) + sizeof(IMAGE_FILE_HEADER), image.size());
  IMAGE_FILE_HEADER file;
  std::memcpy(&file, image.data() + nt + sizeof(DWORD), sizeof file);
  const std::size_t optional = nt + sizeof(DWORD) + sizeof file;

  // FileAlignment lies at the same offset in the 32-bit and the 64-bit optional header.
  const std::size_t alignment_at = optional + offsetof(IMAGE_OPTIONAL_HEADER64, FileAlignment);
  static_assert(offsetof(IMAGE_OPTIONAL_HEADER64, FileAlignment) ==
                offsetof(IMAGE_OPTIONAL_HEADER32, FileAlignment));
  ASSERT_LE(alignment_at + sizeof(DWORD), image.size());
  DWORD file_alignment = 0;
  std::memcpy(&file_alignment, image.data() + alignment_at, sizeof file_alignment);
  EXPECT_EQ(file_alignment, kPage);

  const std::size_t sections = optional + file.SizeOfOptionalHeader;
  ASSERT_LE(sections + file.NumberOfSections * sizeof(IMAGE_SECTION_HEADER), image.size());
  int with_data = 0;
  for (WORD i = 0; i < file.NumberOfSections; ++i) {
    IMAGE_SECTION_HEADER section;
    std::memcpy(&section, image.data() + sections + i * sizeof section, sizeof section);
    if (section.SizeOfRawData == 0) continue;  // nothing in the file (.bss)
    ++with_data;
    EXPECT_EQ(section.PointerToRawData % kPage, 0u)
        << std::string(reinterpret_cast<const char*>(section.Name), 8).c_str();
  }
  EXPECT_GT(with_data, 2);
}

}  // namespace
}  // namespace nxtest
