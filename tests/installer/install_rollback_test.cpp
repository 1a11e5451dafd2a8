// A reinstall over an older installation that fails part-way leaves that installation exactly as
// it was: every old file byte for byte, no new file, the old uninstall entry's values.
#include <gtest/gtest.h>

#include <windows.h>

#include <zlib.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "payload/installed_entries.h"
#include "tests/installer/install_log_file.h"
#include "tests/installer/installer_driver.h"
#include "tests/support/dialogs.h"
#include "tests/support/test_paths.h"

namespace nxtest {
namespace {

constexpr char kFailureStart[] = "安装失败！请检查安装目录是否可以写入，然后重试。";

// The tenth entry of the archive (a file), counted from one as the archive lists them.
constexpr std::size_t kEntryTen = 9;

// Every value of the uninstall entry: name -> type and bytes. Empty when the key is missing.
std::map<std::string, std::pair<DWORD, std::string>> UninstallValues() {
  std::map<std::string, std::pair<DWORD, std::string>> values;
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return values;
  for (DWORD i = 0;; ++i) {
    char name[256];
    BYTE data[2048];
    DWORD name_size = sizeof name, data_size = sizeof data, type = 0;
    if (RegEnumValueA(key, i, name, &name_size, nullptr, &type, data, &data_size) != ERROR_SUCCESS)
      break;
    values[std::string(name, name_size)] = {type, std::string(reinterpret_cast<char*>(data), data_size)};
  }
  RegCloseKey(key);
  return values;
}

void SetText(HKEY key, const char* name, const std::string& text) {
  RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 static_cast<DWORD>(text.size() + 1));
}

// The archive's entry path with "\" for "/".
std::string EntryPath(const char* name) {
  std::string path = name;
  for (char& c : path) c = c == '/' ? '\\' : c;
  return path;
}

std::uint32_t Crc32(const std::string& bytes) {
  return static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

std::uint32_t Le32(const std::string& bytes, std::size_t at) {
  std::uint32_t v;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}
std::uint16_t Le16(const std::string& bytes, std::size_t at) {
  std::uint16_t v;
  std::memcpy(&v, bytes.data() + at, 2);
  return v;
}

// A copy of the setup program whose archive has one byte of entry `index`'s packed data
// changed, with the archive's own checksum made to match again: the program's check of its
// archive passes, and the damage shows only when that entry is unpacked.
std::string InstallerWithDamagedEntry(const TempFolder& temp, std::size_t index) {
  std::string program = ReadWholeFile(TestBinFolder() + "\\VarnelSetup.exe");
  std::string archive = ReadWholeFile(TestBinFolder() + "\\Varnelsafe.zip");
  const std::size_t at = program.find(archive);
  if (at == std::string::npos || archive.size() < 22) return "";
  // The central directory, from the end record; then entry `index`'s local header.
  const std::size_t end = archive.rfind(std::string("PK\x05\x06", 4));
  std::size_t central = Le32(archive, end + 16);
  for (std::size_t i = 0; i < index; ++i)
    central += 46 + Le16(archive, central + 28) + Le16(archive, central + 30) +
               Le16(archive, central + 32);
  const std::uint32_t packed = Le32(archive, central + 20);
  const std::size_t local = Le32(archive, central + 42);
  const std::size_t data = local + 30 + Le16(archive, local + 26) + Le16(archive, local + 28);
  if (packed < 2) return "";
  std::string damaged = archive;
  damaged[data + packed / 2] ^= 0x55;
  // The old checksum stands once in the program outside the archive: its own digest.
  std::string old_crc(4, '\0'), new_crc(4, '\0');
  const std::uint32_t before = Crc32(archive), after = Crc32(damaged);
  std::memcpy(old_crc.data(), &before, 4);
  std::memcpy(new_crc.data(), &after, 4);
  program.replace(at, archive.size(), damaged);
  std::size_t digest = std::string::npos;
  int found = 0;
  for (std::size_t p = program.find(old_crc); p != std::string::npos;
       p = program.find(old_crc, p + 1)) {
    if (p >= at && p < at + archive.size()) continue;
    digest = p;
    ++found;
  }
  if (found != 1) return "";
  program.replace(digest, 4, new_crc);
  const std::string path = temp.File("VarnelSetup.exe");
  WriteWholeFile(path, program);
  return path;
}

class FailedReinstall : public ::testing::Test {
 protected:
  void SetUp() override {
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey);
    DeleteFileA(InstallLogPath().c_str());
    folder_ = temp_.File("Varnel\\");
    // The older installation: every entry of the archive, each file with content of its own,
    // and its uninstall entry (with a value the new version does not write).
    CreateDirectoryA(folder_.c_str(), nullptr);
    for (const varnel::InstalledEntry& entry : varnel::kInstalledEntries) {
      const std::string path = folder_ + EntryPath(entry.name);
      if (entry.folder) {
        ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr)) << path;
      } else {
        WriteWholeFile(path, std::string("older ") + entry.name);
      }
    }
    HKEY key;
    ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, kUninstallKey, &key), ERROR_SUCCESS);
    SetText(key, "DisplayName", "Varnel卫士");
    SetText(key, "DisplayVersion", "V1.0.0");
    SetText(key, "UninstallString", "\"" + folder_ + "Varnelweis\\xzcxa.exe\"");
    SetText(key, "OlderOnly", "kept by the older version");
    RegCloseKey(key);
    tree_before_ = FolderTree(folder_);
    values_before_ = UninstallValues();
  }
  void TearDown() override {
    installer_.Process().Kill();
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey);
  }

  // Installs into the older installation's folder and returns the failure message shown.
  std::string InstallAndReadFailure(const std::string& program = "VarnelSetup.exe") {
    if (!installer_.Start(program)) return "<no window>";
    installer_.SetFolder(folder_);
    installer_.Click(installer_.Control(kInstallButton));
    HWND box = installer_.WaitForDialog(90000);
    if (!box) return "<no message>";
    std::string message = MessageBoxText(box);
    PressDialogButton(box, IDOK);
    WaitWindowGone(box);
    return message;
  }

  // Everything as the older installation had it, and no sign of the new one.
  void ExpectOlderInstallationIntact() {
    EXPECT_EQ(FolderTree(folder_), tree_before_) << "an old file changed, or a new name was left";
    EXPECT_EQ(UninstallValues(), values_before_) << "the old uninstall entry changed";
    EXPECT_FALSE(FileExists(folder_ + "Varnelsafe.zip"));
  }

  TempFolder temp_;
  std::string folder_;
  InstallerDriver installer_;
  std::map<std::string, std::string> tree_before_;
  std::map<std::string, std::pair<DWORD, std::string>> values_before_;
};

TEST_F(FailedReinstall, AtEntryTenHeldOpenByAnotherProgram) {
  const std::string held = folder_ + EntryPath(varnel::kInstalledEntries[kEntryTen].name);
  HANDLE holder = CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  const std::string message = InstallAndReadFailure();
  CloseHandle(holder);
  EXPECT_EQ(message.rfind(kFailureStart, 0), 0u) << message;
  EXPECT_NE(message.find("解压文件失败：" + held), std::string::npos) << message;
  EXPECT_NE(message.find("（错误代码 32）"), std::string::npos) << message;
  ExpectOlderInstallationIntact();
}

TEST_F(FailedReinstall, AtEntryTenDamagedInTheArchive) {
  TempFolder programs;
  const std::string program = InstallerWithDamagedEntry(programs, kEntryTen);
  ASSERT_FALSE(program.empty()) << "could not make the damaged copy";
  const std::string damaged = folder_ + EntryPath(varnel::kInstalledEntries[kEntryTen].name);
  const std::string message = InstallAndReadFailure(program);
  EXPECT_EQ(message.rfind(kFailureStart, 0), 0u) << message;
  EXPECT_NE(message.find("解压文件失败：" + damaged), std::string::npos) << message;
  EXPECT_NE(message.find("（错误代码 23）"), std::string::npos) << message << " (a CRC error)";
  ExpectOlderInstallationIntact();
  const std::string log = ReadInstallLog(InstallLogPath());
  EXPECT_NE(log.find("撤销"), std::string::npos) << log;
  // The damaged copy goes with its folder: it must not be running then.
  installer_.Process().Kill();
}

}  // namespace
}  // namespace nxtest
