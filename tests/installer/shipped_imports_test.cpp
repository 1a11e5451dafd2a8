// What the programs that ship import, read from their files: the setup program and the
// uninstaller run elevated from folders anyone can write to (wherever the setup program was
// downloaded to, the temporary folder). A DLL a program imports is loaded before its first line,
// from the program's own folder first unless the system protects that DLL's name (the KnownDLLs),
// so anything else imported could be replaced by a file placed beside the program.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "payload/installed_entries.h"
#include "tests/support/test_paths.h"

namespace nxtest {
namespace {

// DLLs the system always takes from its own folder: the KnownDLLs that Windows 7 and Windows 10
// both list, and ntdll, which is mapped into every process before any search.
constexpr const char* kProtectedDlls[] = {
    "advapi32.dll", "clbcatq.dll", "comdlg32.dll", "gdi32.dll",    "imagehlp.dll", "imm32.dll",
    "kernel32.dll", "msctf.dll",   "msvcrt.dll",   "normaliz.dll", "nsi.dll",      "ntdll.dll",
    "ole32.dll",    "oleaut32.dll", "psapi.dll",   "rpcrt4.dll",   "sechost.dll",  "setupapi.dll",
    "shell32.dll",  "shlwapi.dll", "user32.dll",   "wldap32.dll",  "ws2_32.dll"};

bool IsProtected(const std::string& dll) {
  for (const char* known : kProtectedDlls) {
    if (_stricmp(dll.c_str(), known) == 0) return true;
  }
  return false;
}

// One of the suite's own libraries, which its programs import from the installation folder.
bool IsSuiteLibrary(const std::string& dll) {
  const std::string prefix = std::string(varnel::kTopFolder) + "/";
  for (const varnel::InstalledEntry& entry : varnel::kInstalledEntries) {
    const std::string name = entry.name;
    if (entry.folder || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string file = name.substr(prefix.size());
    if (file.find('/') == std::string::npos && file.size() > 4 &&
        _stricmp(file.c_str() + file.size() - 4, ".dll") == 0 &&
        _stricmp(file.c_str(), dll.c_str()) == 0)
      return true;
  }
  return false;
}

// The import directory of a PE file, read with every offset checked against the file's size.
class ImportReader {
 public:
  explicit ImportReader(std::string image) : image_(std::move(image)) {}

  // The DLL names of the import directory, in order; false (with `problem_`) when the file is
  // not a PE image whose import directory can be read whole.
  bool Read(std::vector<std::string>* dlls) {
    IMAGE_DOS_HEADER dos;
    if (!Copy(0, &dos) || dos.e_magic != IMAGE_DOS_SIGNATURE) return Fail("no MZ header");
    const std::size_t nt = static_cast<std::size_t>(dos.e_lfanew);
    DWORD signature = 0;
    IMAGE_FILE_HEADER file;
    if (!Copy(nt, &signature) || signature != IMAGE_NT_SIGNATURE ||
        !Copy(nt + sizeof signature, &file))
      return Fail("no PE header");
    const std::size_t optional = nt + sizeof signature + sizeof file;
    WORD magic = 0;
    if (!Copy(optional, &magic)) return Fail("no optional header");
    std::size_t directory_at;
    if (magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC) {
      directory_at = optional + offsetof(IMAGE_OPTIONAL_HEADER64, DataDirectory);
    } else if (magic == IMAGE_NT_OPTIONAL_HDR32_MAGIC) {
      directory_at = optional + offsetof(IMAGE_OPTIONAL_HEADER32, DataDirectory);
    } else {
      return Fail("unknown optional header");
    }
    IMAGE_DATA_DIRECTORY imports;
    if (!Copy(directory_at + IMAGE_DIRECTORY_ENTRY_IMPORT * sizeof imports, &imports))
      return Fail("no import directory entry");
    sections_at_ = optional + file.SizeOfOptionalHeader;
    section_count_ = file.NumberOfSections;
    if (imports.VirtualAddress == 0) return true;  // imports nothing

    std::size_t at = FileOffset(imports.VirtualAddress);
    for (;; at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
      IMAGE_IMPORT_DESCRIPTOR descriptor;
      if (!Copy(at, &descriptor)) return Fail("import directory runs past the file");
      if (descriptor.Name == 0) return true;
      const std::size_t name = FileOffset(descriptor.Name);
      const std::size_t end = name < image_.size() ? image_.find('\0', name) : std::string::npos;
      if (end == std::string::npos) return Fail("a DLL name lies outside the file");
      dlls->push_back(image_.substr(name, end - name));
    }
  }

  const std::string& problem() const { return problem_; }

 private:
  template <typename T>
  bool Copy(std::size_t at, T* out) const {
    if (at > image_.size() || image_.size() - at < sizeof(T)) return false;
    std::memcpy(out, image_.data() + at, sizeof(T));
    return true;
  }

  // The file offset of an address in the image; past the file's end when no section holds it.
  std::size_t FileOffset(DWORD rva) const {
    for (WORD i = 0; i < section_count_; ++i) {
      IMAGE_SECTION_HEADER section;
      if (!Copy(sections_at_ + i * sizeof section, &section)) break;
      if (rva >= section.VirtualAddress && rva - section.VirtualAddress < section.SizeOfRawData)
        return static_cast<std::size_t>(section.PointerToRawData) + (rva - section.VirtualAddress);
    }
    return image_.size();
  }

  bool Fail(const char* problem) {
    problem_ = problem;
    return false;
  }

  std::string image_;
  std::string problem_;
  std::size_t sections_at_ = 0;
  WORD section_count_ = 0;
};

struct ShippedProgram {
  const char* file;            // its copy next to the tests
  bool imports_suite_libraries;  // it runs from the installation, beside the suite's libraries
};

void PrintTo(const ShippedProgram& program, std::ostream* out) {
  const char* name = std::strrchr(program.file, '\\');
  *out << (name ? name + 1 : program.file);
}

class ShippedProgramImports : public ::testing::TestWithParam<ShippedProgram> {};

TEST_P(ShippedProgramImports, NameOnlyDllsTheSystemProtects) {
  const ShippedProgram& program = GetParam();
  const std::string image = ReadWholeFile(TestBinFolder() + "\\" + program.file);
  ASSERT_FALSE(image.empty()) << program.file << " lies next to the tests";
  ImportReader reader(image);
  std::vector<std::string> dlls;
  ASSERT_TRUE(reader.Read(&dlls)) << reader.problem();
  std::string listed;
  for (const std::string& dll : dlls) listed += dll + " ";
  bool kernel = false;
  for (const std::string& dll : dlls) {
    kernel = kernel || _stricmp(dll.c_str(), "kernel32.dll") == 0;
    if (program.imports_suite_libraries && IsSuiteLibrary(dll)) continue;
    EXPECT_TRUE(IsProtected(dll)) << program.file << " imports " << dll
                                  << ", which the system does not protect; all: " << listed;
  }
  EXPECT_TRUE(kernel) << "the import directory was read: " << listed;
}

INSTANTIATE_TEST_SUITE_P(EveryShippedProgram, ShippedProgramImports,
                         ::testing::Values(ShippedProgram{"VarnelSetup.exe", false},
                                           ShippedProgram{"xzcxa.exe", false},
                                           ShippedProgram{"suite\\VarnelAnq.exe", true},
                                           ShippedProgram{"suite\\VarnelScan.exe", true}));

// The reader itself, on images it must refuse or read as empty: a check that read nothing
// would pass every program.
TEST(ImportReader, RefusesWhatIsNoImageAndFindsNothingWhereNothingIsImported) {
  std::vector<std::string> dlls;
  EXPECT_FALSE(ImportReader("").Read(&dlls));
  EXPECT_FALSE(ImportReader("MZ and then nothing of a PE file").Read(&dlls));
  EXPECT_TRUE(dlls.empty());
}

TEST(ImportReader, ListsTheDllsTheTestProgramImports) {
  // This test program is a PE image too; the system's own view of its imports is the check.
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  ImportReader reader(ReadWholeFile(self));
  std::vector<std::string> dlls;
  ASSERT_TRUE(reader.Read(&dlls)) << reader.problem();
  std::vector<std::string> loaded;
  auto* base = reinterpret_cast<const BYTE*>(GetModuleHandleA(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (auto* d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
       d->Name != 0; ++d) {
    loaded.emplace_back(reinterpret_cast<const char*>(base + d->Name));
  }
  EXPECT_EQ(dlls, loaded);
  EXPECT_GE(dlls.size(), 2u);
}

}  // namespace
}  // namespace nxtest
