// The installer executable's layout as the loader meets it: every section lies at a page
// boundary in the file, as in memory, so the loader can map the carried archive from the file
// instead of copying it into private memory at every start; and the DLLs loaded before its first
// line runs are only those every start needs.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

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

// The names of the DLLs in the image's import table, as they stand there.
std::vector<std::string> ImportedDlls(const std::string& image) {
  std::vector<std::string> dlls;
  IMAGE_DOS_HEADER dos;
  std::memcpy(&dos, image.data(), sizeof dos);
  const std::size_t nt = static_cast<std::size_t>(dos.e_lfanew);
  IMAGE_FILE_HEADER file;
  std::memcpy(&file, image.data() + nt + sizeof(DWORD), sizeof file);
  const std::size_t optional = nt + sizeof(DWORD) + sizeof file;
  WORD magic = 0;
  std::memcpy(&magic, image.data() + optional, sizeof magic);
  const std::size_t directory_at =
      optional + (magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC
                      ? offsetof(IMAGE_OPTIONAL_HEADER64, DataDirectory)
                      : offsetof(IMAGE_OPTIONAL_HEADER32, DataDirectory)) +
      IMAGE_DIRECTORY_ENTRY_IMPORT * sizeof(IMAGE_DATA_DIRECTORY);
  IMAGE_DATA_DIRECTORY imports;
  std::memcpy(&imports, image.data() + directory_at, sizeof imports);

  const std::size_t sections = optional + file.SizeOfOptionalHeader;
  auto file_offset = [&](DWORD rva) -> std::size_t {
    for (WORD i = 0; i < file.NumberOfSections; ++i) {
      IMAGE_SECTION_HEADER section;
      std::memcpy(&section, image.data() + sections + i * sizeof section, sizeof section);
      if (rva >= section.VirtualAddress && rva < section.VirtualAddress + section.SizeOfRawData)
        return section.PointerToRawData + (rva - section.VirtualAddress);
    }
    return image.size();
  };
  for (std::size_t at = file_offset(imports.VirtualAddress);
       at + sizeof(IMAGE_IMPORT_DESCRIPTOR) <= image.size(); at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
    IMAGE_IMPORT_DESCRIPTOR descriptor;
    std::memcpy(&descriptor, image.data() + at, sizeof descriptor);
    if (descriptor.Name == 0) break;
    std::size_t name = file_offset(descriptor.Name);
    if (name >= image.size()) break;
    dlls.emplace_back(image.c_str() + name);
  }
  return dlls;
}

// The shell and the common controls are loaded when a folder is browsed for, a link opened or a
// spin box made; importing them made every start load and initialise them (and the three DLLs
// the shell brings along) before the window could appear.
TEST(InstallerImage, ImportsNeitherTheShellNorTheCommonControls) {
  std::vector<std::string> dlls = ImportedDlls(ReadWholeFile(TestBinFolder() + "\\VarnelSetup.exe"));
  std::string listed;
  for (const std::string& dll : dlls) listed += dll + " ";
  bool kernel = false;
  for (const std::string& dll : dlls) {
    kernel = kernel || _stricmp(dll.c_str(), "kernel32.dll") == 0;
    EXPECT_NE(_stricmp(dll.c_str(), "shell32.dll"), 0) << listed;
    EXPECT_NE(_stricmp(dll.c_str(), "comctl32.dll"), 0) << listed;
  }
  EXPECT_TRUE(kernel) << "the import table was read: " << listed;
}

}  // namespace
}  // namespace nxtest
