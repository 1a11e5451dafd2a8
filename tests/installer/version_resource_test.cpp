// The version information of every file that ships, read back the way Windows reads it for a
// file's properties (GetFileVersionInfoW, VerQueryValueW), from the built files of both
// architectures: the setup program and every program and library its archive carries.
#include <gtest/gtest.h>

#include <windows.h>

#include <minizip/unzip.h>

#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "installer/constants.h"
#include "payload/installed_entries.h"
#include "tests/installer/shipped_files.h"
#include "tests/support/test_paths.h"

namespace nxtest {
namespace {

// What Explorer shows as each file's description; every library of the suite says the same.
const std::map<std::string, std::wstring> kDescriptions = {
    {"VarnelSetup.exe", L"Varnel安全卫士安装程序"},
    {"xzcxa.exe", L"Varnel卫士卸载程序"},
    {"VarnelAnq.exe", L"Varnel卫士"},
    {"VarnelScan.exe", L"Varnel卫士文件检查"},
};
constexpr wchar_t kLibraryDescription[] = L"Varnel卫士组件库";

// The texts of the string block, but for the two that name the file itself.
constexpr struct {
  const wchar_t* key;
  const wchar_t* value;
} kProductTexts[] = {
    {L"ProductName", L"Varnel卫士"},
    {L"CompanyName", L"Varnel软件科技"},
    {L"LegalCopyright", L"Copyright (C) 2026 Varnel软件科技"},
    {L"FileVersion", L"1.0.1"},
    {L"ProductVersion", L"1.0.1"},
};
// Simplified Chinese, Unicode: the block's name and the one translation must say the same.
constexpr wchar_t kStringBlock[] = L"\\StringFileInfo\\080404B0\\";
constexpr WORD kLanguage = 0x0804, kCodePage = 1200;

bool EndsWith(const std::string& text, const char* tail) {
  const std::size_t n = std::strlen(tail);
  return text.size() >= n && _stricmp(text.c_str() + text.size() - n, tail) == 0;
}

bool IsLibrary(const std::string& name) {
  return EndsWith(name, ".dll");
}

std::wstring Wide(const std::string& text) {
  std::wstring wide(text.size() + 1, L'\0');
  const int n =
      MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
  wide.resize(n > 0 ? n - 1 : 0);
  return wide;
}

// A value's name, for messages.
std::string Ascii(const wchar_t* key) {
  std::string text;
  for (; *key; ++key) text += static_cast<char>(*key);
  return text;
}

// A file's version resource, as GetFileVersionInfoW copies it out.
class VersionInfo {
 public:
  explicit VersionInfo(const std::string& path) {
    const std::wstring wide = Wide(path);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(wide.c_str(), &ignored);
    if (size == 0) return;
    data_.resize(size);
    if (!GetFileVersionInfoW(wide.c_str(), 0, size, data_.data())) data_.clear();
  }
  bool Present() const { return !data_.empty(); }

  // A value of the Simplified Chinese string block, up to its terminating zero; `found` says
  // whether there is one.
  std::wstring Text(const wchar_t* key, bool* found) const {
    void* value = nullptr;
    UINT length = 0;
    const std::wstring query = std::wstring(kStringBlock) + key;
    *found = Query(query.c_str(), &value, &length);
    if (!*found || value == nullptr) return {};
    const auto* text = static_cast<const wchar_t*>(value);
    return std::wstring(text, wcsnlen(text, length));
  }
  std::vector<WORD> Translations() const {
    void* value = nullptr;
    UINT length = 0;
    if (!Query(L"\\VarFileInfo\\Translation", &value, &length) || value == nullptr) return {};
    const auto* words = static_cast<const WORD*>(value);
    return std::vector<WORD>(words, words + length / sizeof(WORD));
  }
  const VS_FIXEDFILEINFO* Fixed() const {
    void* value = nullptr;
    UINT length = 0;
    if (!Query(L"\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO)) return nullptr;
    return static_cast<const VS_FIXEDFILEINFO*>(value);
  }

 private:
  bool Query(const wchar_t* path, void** value, UINT* length) const {
    return !data_.empty() &&
           VerQueryValueW(const_cast<char*>(data_.data()), path, value, length) != FALSE;
  }
  std::vector<char> data_;
};

// The machine a PE file is built for (0 when it is none).
WORD MachineOf(const std::string& path) {
  const std::string image = ReadWholeFile(path);
  IMAGE_DOS_HEADER dos;
  if (image.size() < sizeof dos) return 0;
  std::memcpy(&dos, image.data(), sizeof dos);
  const std::size_t at = static_cast<std::size_t>(dos.e_lfanew) + sizeof(DWORD);
  IMAGE_FILE_HEADER file;
  if (dos.e_magic != IMAGE_DOS_SIGNATURE || image.size() < at + sizeof file) return 0;
  std::memcpy(&file, image.data() + at, sizeof file);
  return file.Machine;
}

// The programs and libraries of the suite: the .exe and .dll entries of the archive.
std::vector<std::string> SuiteFileEntries() {
  std::vector<std::string> names;
  for (const varnel::InstalledEntry& entry : varnel::kInstalledEntries) {
    const std::string name = entry.name;
    if (!entry.folder && (EndsWith(name, ".exe") || IsLibrary(name))) names.push_back(name);
  }
  return names;
}

struct ShippedFile {
  std::string name;  // the file's own name
  std::string path;  // where the test reads it
};

struct Architecture {
  const char* name;
  WORD machine;
  std::string (*setup_program)();
};
void PrintTo(const Architecture& architecture, std::ostream* out) {
  *out << architecture.name;
}

// The setup program and the suite's files its archive carries, unpacked into a folder of the
// test. Fails the test when any is missing.
class VersionResource : public ::testing::TestWithParam<Architecture> {
 protected:
  void SetUp() override {
    const std::string setup = GetParam().setup_program();
    if (std::string(GetParam().name) == "i686") {
      ASSERT_FALSE(setup.empty()) << "no Windows name for " << HowToBuildI686SetupProgram();
      ASSERT_TRUE(FileExists(setup)) << HowToBuildI686SetupProgram();
    }
    ASSERT_TRUE(FileExists(setup)) << setup;
    files_.push_back({"VarnelSetup.exe", setup});

    const std::string archive = CarriedArchive(ReadWholeFile(setup));
    ASSERT_FALSE(archive.empty()) << setup << " carries no archive";
    const std::string zip_path = temp_.File("carried.zip");
    WriteWholeFile(zip_path, archive);
    unzFile zip = unzOpen64(zip_path.c_str());
    ASSERT_NE(zip, nullptr) << "the archive " << setup << " carries cannot be opened";
    for (const std::string& entry : SuiteFileEntries()) {
      const std::string name = entry.substr(entry.find_last_of('/') + 1);
      std::string bytes;
      if (unzLocateFile(zip, entry.c_str(), 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        char buffer[65536];
        for (int n; (n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0;)
          bytes.append(buffer, n);
        EXPECT_EQ(unzCloseCurrentFile(zip), UNZ_OK) << entry << ": damaged in the archive";
      }
      EXPECT_FALSE(bytes.empty()) << entry << " is not in the archive " << setup << " carries";
      files_.push_back({name, temp_.File(name)});
      WriteWholeFile(files_.back().path, bytes);
    }
    unzClose(zip);
    // The setup program, three programs and the libraries: no list that lost its files, which
    // would make every check pass.
    ASSERT_GE(files_.size(), 5u);
    for (const ShippedFile& file : files_) {
      ASSERT_EQ(MachineOf(file.path), GetParam().machine)
          << file.name << " is not a " << GetParam().name << " file";
    }
  }

  TempFolder temp_;
  std::vector<ShippedFile> files_;
};

TEST_P(VersionResource, EveryFileNamesTheProductItsVersionAndItself) {
  for (const ShippedFile& file : files_) {
    SCOPED_TRACE(file.name);
    const VersionInfo info(file.path);
    ASSERT_TRUE(info.Present()) << "no version resource";
    const auto described = kDescriptions.find(file.name);
    ASSERT_TRUE(described != kDescriptions.end() || IsLibrary(file.name))
        << "no description is known for this file";
    const std::wstring description =
        described != kDescriptions.end() ? described->second : kLibraryDescription;

    struct Expected {
      const wchar_t* key;
      std::wstring value;
    };
    std::vector<Expected> expected = {{L"FileDescription", description},
                                      {L"OriginalFilename", Wide(file.name)}};
    for (const auto& text : kProductTexts) expected.push_back({text.key, text.value});
    for (const Expected& value : expected) {
      bool found = false;
      EXPECT_EQ(info.Text(value.key, &found), value.value) << Ascii(value.key);
      EXPECT_TRUE(found) << "no " << Ascii(value.key);
    }
  }
}

TEST_P(VersionResource, TheOneTranslationIsSimplifiedChineseInUnicode) {
  for (const ShippedFile& file : files_) {
    SCOPED_TRACE(file.name);
    const VersionInfo info(file.path);
    ASSERT_TRUE(info.Present()) << "no version resource";
    EXPECT_EQ(info.Translations(), (std::vector<WORD>{kLanguage, kCodePage}));
  }
}

// The numbers Windows compares versions by are the texts' version, and each file says what kind
// of file it is.
TEST_P(VersionResource, TheFixedNumbersAreTheTextsVersion) {
  for (const ShippedFile& file : files_) {
    SCOPED_TRACE(file.name);
    const VersionInfo info(file.path);
    const VS_FIXEDFILEINFO* fixed = info.Fixed();
    ASSERT_NE(fixed, nullptr) << "no fixed version information";
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // 1.0.1.0: the text "1.0.1" in Windows' four parts.
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(0, 1));
    EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(0, 1));
    EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(0, 1));
    EXPECT_EQ(fixed->dwProductVersionLS, MAKELONG(0, 1));
    bool found = false;
    const std::wstring text = info.Text(L"FileVersion", &found);
    wchar_t numbers[64];
    swprintf(numbers, 64, L"%u.%u.%u", HIWORD(fixed->dwFileVersionMS),
             LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS));
    EXPECT_EQ(text, numbers) << "the text and the numbers tell different versions";
    EXPECT_EQ(fixed->dwFileType, IsLibrary(file.name) ? DWORD{VFT_DLL} : DWORD{VFT_APP});
    EXPECT_EQ(fixed->dwFileOS, DWORD{VOS_NT_WINDOWS32});
    EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u) << "no debug or pre-release flag";
  }
}

// The list of installed programs shows the version the setup program writes ("V1.0.1"); the
// file's properties show its product version: both are the one number of the build.
TEST_P(VersionResource, TheUninstallEntrysVersionIsTheSetupProgramsProductVersion) {
  const VersionInfo info(files_.front().path);
  bool found = false;
  const std::wstring product_version = info.Text(L"ProductVersion", &found);
  ASSERT_TRUE(found);
  EXPECT_EQ(L"V" + product_version, Wide(installer::kDisplayVersion));
  EXPECT_STREQ(installer::kDisplayVersion, "V1.0.1");
}

INSTANTIATE_TEST_SUITE_P(
    BuiltFiles, VersionResource,
    ::testing::Values(Architecture{"x86_64", IMAGE_FILE_MACHINE_AMD64, &X86_64SetupProgram},
                      Architecture{"i686", IMAGE_FILE_MACHINE_I386, &I686SetupProgram}),
    [](const ::testing::TestParamInfo<Architecture>& info) {
      return std::string(info.param.name);
    });

}  // namespace
}  // namespace nxtest
