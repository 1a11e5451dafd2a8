// The installer over an older installation on a drive that fills up while it installs: it says
// the disk is full, and everything is as it was: every older file byte for byte, no other name
// anywhere in the installation folder (nothing staged or set aside left behind), the archive
// gone, the older uninstall entry value for value.
//
// The drive is a small tmpfs mapped as X: by run_on_small_drive.sh, which runs this program in
// a namespace of its own with a Wine prefix of its own (CTest: disk_full_tests). Started any
// other way there is no drive to fill, and the cases skip themselves; under the script they
// never skip.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "payload/installed_entries.h"
#include "tests/installer/installer_driver.h"
#include "tests/support/dialogs.h"
#include "tests/support/test_paths.h"

namespace nxtest {
namespace {

constexpr char kFailureText[] = "安装失败！请检查安装目录是否可以写入，然后重试。";
// The drive the script maps is far smaller than any real disk: a drive this large is not it.
constexpr ULONGLONG kLargestSmallDrive = 64ull << 20;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// "X:" when run_on_small_drive.sh mapped the small drive, else empty.
std::string SmallDrive() {
  const char* drive = std::getenv("NX_SMALL_DRIVE");
  return drive ? drive : "";
}

// --- the archive the installer carries ------------------------------------------------------

std::uint32_t Le(const std::string& bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

struct ArchiveEntry {
  std::string name;
  std::uint32_t size = 0;  // unpacked
};

// The entries as the archive's central directory lists them; empty when it cannot be read.
std::vector<ArchiveEntry> CentralDirectory(const std::string& zip) {
  constexpr std::size_t kEndRecord = 22, kHeader = 46;
  std::size_t end = std::string::npos;
  for (std::size_t at = zip.size() >= kEndRecord ? zip.size() - kEndRecord : 0;
       zip.size() >= kEndRecord; --at) {
    if (Le(zip, at, 4) == 0x06054b50) {
      end = at;
      break;
    }
    if (at == 0) break;
  }
  if (end == std::string::npos) return {};
  const std::uint32_t count = Le(zip, end + 10, 2);
  std::size_t at = Le(zip, end + 16, 4);
  std::vector<ArchiveEntry> entries;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (at + kHeader > end || Le(zip, at, 4) != 0x02014b50) return {};
    const std::size_t name_length = Le(zip, at + 28, 2);
    const std::size_t skip = name_length + Le(zip, at + 30, 2) + Le(zip, at + 32, 2);
    if (at + kHeader + name_length > end) return {};
    entries.push_back({zip.substr(at + kHeader, name_length), Le(zip, at + 24, 4)});
    at += kHeader + skip;
  }
  return entries;
}

// --- the drive ------------------------------------------------------------------------------

ULONGLONG FreeBytes(const std::string& root) {
  ULARGE_INTEGER available = {}, total = {}, free = {};
  if (!GetDiskFreeSpaceExA(root.c_str(), &available, &total, &free)) return 0;
  return available.QuadPart;
}

ULONGLONG TotalBytes(const std::string& root) {
  ULARGE_INTEGER available = {}, total = {}, free = {};
  if (!GetDiskFreeSpaceExA(root.c_str(), &available, &total, &free)) return 0;
  return total.QuadPart;
}

// What a file takes on the drive is whole clusters.
ULONGLONG ClusterBytes(const std::string& root) {
  DWORD sectors = 0, sector_bytes = 0, free_clusters = 0, clusters = 0;
  if (!GetDiskFreeSpaceA(root.c_str(), &sectors, &sector_bytes, &free_clusters, &clusters))
    return 0;
  return static_cast<ULONGLONG>(sectors) * sector_bytes;
}

ULONGLONG RoundUp(ULONGLONG bytes, ULONGLONG unit) {
  return (bytes + unit - 1) / unit * unit;
}

// Writes `bytes` of zeros (written, not just a length set: a file only extended to a length
// takes no room on the drive).
bool WriteZeros(const std::string& path, ULONGLONG bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const std::string zeros(1 << 20, '\0');
  bool ok = true;
  for (ULONGLONG done = 0; ok && done < bytes;) {
    const DWORD step = static_cast<DWORD>(std::min<ULONGLONG>(bytes - done, zeros.size()));
    DWORD written = 0;
    ok = WriteFile(file, zeros.data(), step, &written, nullptr) && written == step;
    done += written;
  }
  CloseHandle(file);
  return ok;
}

void RemoveTree(const std::string& folder) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = found.cFileName;
      if (name == "." || name == "..") continue;
      const std::string path = folder + "\\" + name;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(path);
        RemoveDirectoryA(path.c_str());
      } else {
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
      }
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
}

// Every file and folder below `folder` by its path relative to it, folders ending with "\":
// a file maps to its bytes (when `contents` is asked for), a folder to nothing.
using Tree = std::map<std::string, std::string>;
void ReadTree(const std::string& folder, const std::string& relative, bool contents, Tree* tree) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      (*tree)[relative + name + "\\"] = "";
      ReadTree(folder + "\\" + name, relative + name + "\\", contents, tree);
    } else {
      (*tree)[relative + name] = contents ? ReadWholeFile(folder + "\\" + name) : "";
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
}
Tree TreeBelow(const std::string& folder, bool contents = true) {
  Tree tree;
  ReadTree(folder, "", contents, &tree);
  return tree;
}

// The names only, one per line, for a failure message that shows what differs.
std::string Names(const Tree& tree) {
  std::string names;
  for (const auto& [name, bytes] : tree) names += "\n  " + name;
  return names;
}

// A file's bytes in a few words: its length and how it begins.
std::string Describe(const std::string& bytes) {
  std::string begins;
  for (unsigned char c : bytes.substr(0, 16)) {
    if (c >= 0x20 && c < 0x7f) {
      begins += static_cast<char>(c);
      continue;
    }
    char shown[8];
    std::snprintf(shown, sizeof shown, "\\x%02x", c);
    begins += shown;
  }
  return std::to_string(bytes.size()) + " bytes beginning \"" + begins + "\"";
}

// --- the uninstall entry --------------------------------------------------------------------

struct StoredValue {
  DWORD type = REG_NONE;
  std::string bytes;
  bool operator==(const StoredValue&) const = default;
};
std::ostream& operator<<(std::ostream& out, const StoredValue& v) {
  out << "type " << v.type << ", " << v.bytes.size() << " bytes:";
  for (unsigned char c : v.bytes) out << ' ' << std::hex << static_cast<int>(c) << std::dec;
  return out;
}
using Values = std::map<std::string, StoredValue>;

StoredValue Text(const std::string& text) {
  return {REG_SZ, text + '\0'};  // stored with its terminator
}
StoredValue Dword(DWORD value) {
  return {REG_DWORD, std::string(reinterpret_cast<const char*>(&value), sizeof value)};
}

// Every value of the uninstall entry with its type and bytes; `exists` says whether there is
// an entry at all.
Values UninstallValues(bool* exists) {
  Values values;
  HKEY key;
  *exists = RegOpenKeyExA(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_READ, &key) == ERROR_SUCCESS;
  if (!*exists) return values;
  for (DWORD i = 0;; ++i) {
    char name[256];
    DWORD name_size = sizeof name, type = 0;
    std::string data(4096, '\0');
    DWORD size = static_cast<DWORD>(data.size());
    if (RegEnumValueA(key, i, name, &name_size, nullptr, &type, reinterpret_cast<BYTE*>(&data[0]),
                      &size) != ERROR_SUCCESS)
      break;
    data.resize(size);
    values[std::string(name, name_size)] = {type, data};
  }
  RegCloseKey(key);
  return values;
}

bool WriteUninstallValues(const Values& values) {
  HKEY key;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kUninstallKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return false;
  bool ok = true;
  for (const auto& [name, value] : values) {
    ok = RegSetValueExA(key, name.c_str(), 0, value.type,
                        reinterpret_cast<const BYTE*>(value.bytes.data()),
                        static_cast<DWORD>(value.bytes.size())) == ERROR_SUCCESS &&
         ok;
  }
  RegCloseKey(key);
  return ok;
}

// The system's text for a Windows error as the installer words a reason: the text, then the
// code in brackets.
std::string SystemReason(DWORD code) {
  char text[512] = {};
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           code, 0, text, sizeof text, nullptr);
  std::string reason(text, n < sizeof text ? n : 0);
  while (!reason.empty() && (reason.back() == '\r' || reason.back() == '\n' || reason.back() == ' '))
    reason.pop_back();
  if (reason.empty()) reason = "未知错误";
  return reason + "（错误代码 " + std::to_string(code) + "）";
}

// --- the cases ------------------------------------------------------------------------------

struct Sizes {
  ULONGLONG archive = 0;   // the archive as written, in whole clusters
  ULONGLONG unpacked = 0;  // every entry unpacked, each in whole clusters
};

struct FullDriveCase {
  const char* label;
  // The room left on the drive before the install, from the sizes of what it writes.
  ULONGLONG (*room)(const Sizes&);
  const char* step;     // the step the failure names
  const char* subject;  // the start of what it names, below the installation folder
};

std::ostream& operator<<(std::ostream& out, const FullDriveCase& c) {
  return out << c.label;
}

const FullDriveCase kCases[] = {
    // The archive fits; the suite unpacked beside it does not: the disk fills while entries are
    // staged, with the older files still in place.
    {"WhileUnpacking",
     [](const Sizes& s) { return s.archive + s.unpacked / 2; },
     "解压文件", "Varnelweis\\"},
    // Not even the archive fits.
    {"WhileWritingTheArchive",
     [](const Sizes& s) { return s.archive / 2; },
     "写入安装包", "Varnelsafe.zip"},
};

class InstallOnAFullDrive : public ::testing::TestWithParam<FullDriveCase> {
 protected:
  void SetUp() override {
    if (SmallDrive().empty()) {
      GTEST_SKIP() << "no small drive: run through tests/installer/run_on_small_drive.sh "
                      "(CTest test disk_full_tests)";
    }
    root_ = SmallDrive() + "\\";
    folder_ = root_ + "Varnel\\";
    const ULONGLONG total = TotalBytes(root_);
    ASSERT_GT(total, 0u) << root_ << " is not mapped";
    ASSERT_LE(total, kLargestSmallDrive) << root_ << " is not the small drive";
    cluster_ = ClusterBytes(root_);
    ASSERT_GT(cluster_, 0u);
    RemoveTree(SmallDrive());
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey);

    // What the installer will write: the archive it carries (its copy lies beside the tests)
    // and every entry of it unpacked.
    const std::string archive = ReadWholeFile(TestBinFolder() + "\\Varnelsafe.zip");
    ASSERT_FALSE(archive.empty()) << "the archive beside the tests";
    const std::vector<ArchiveEntry> entries = CentralDirectory(archive);
    ASSERT_EQ(entries.size(), std::size(varnel::kInstalledEntries)) << "entries of the archive";
    sizes_.archive = RoundUp(archive.size(), cluster_);
    for (const ArchiveEntry& entry : entries) sizes_.unpacked += RoundUp(entry.size, cluster_);

    // The older installation: every file the archive lists, each with bytes of its own.
    ASSERT_TRUE(CreateDirectoryA(folder_.c_str(), nullptr));
    for (const varnel::InstalledEntry& entry : varnel::kInstalledEntries) {
      std::string path = folder_ + entry.name;
      for (char& c : path) c = c == '/' ? '\\' : c;
      if (entry.folder) {
        ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr)) << path;
      } else {
        WriteWholeFile(path, std::string("older ") + entry.name);
      }
    }
    older_tree_ = TreeBelow(folder_);
    ASSERT_EQ(older_tree_.size(), std::size(varnel::kInstalledEntries)) << Names(older_tree_);
    // Its uninstall entry: values the install writes anew (two of them with other contents
    // than the new ones) and one it does not write.
    const Values older = {
        {"DisplayName", Text("Varnel卫士")},
        {"DisplayVersion", Text("V1.0.0")},
        {"UninstallString", Text("\"" + folder_ + "Varnelweis\\xzcxa.exe\"")},
        {"EstimatedSize", Dword(7)},
        {"Comments", Text("较早的版本")},
    };
    ASSERT_TRUE(WriteUninstallValues(older));
    bool exists = false;
    older_values_ = UninstallValues(&exists);
    ASSERT_EQ(older_values_, older);
  }

  void TearDown() override {
    driver_.Process().Kill();
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey);
    if (!root_.empty()) RemoveTree(SmallDrive());
  }

  // Leaves `room` bytes free on the drive (to within a cluster below) with a file outside the
  // installation folder.
  void FillDriveLeaving(ULONGLONG room) {
    const ULONGLONG free = FreeBytes(root_);
    ASSERT_GT(free, room + cluster_) << "the drive is too small for this case";
    ASSERT_TRUE(WriteZeros(root_ + "filler", RoundUp(free - room, cluster_)));
  }

  std::string root_, folder_;
  ULONGLONG cluster_ = 0;
  Sizes sizes_;
  Tree older_tree_;
  Values older_values_;
  InstallerDriver driver_;
};

TEST_P(InstallOnAFullDrive, SaysTheDiskIsFullAndLeavesTheOlderInstallationAsItWas) {
  const FullDriveCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(FillDriveLeaving(c.room(sizes_)));
  const ULONGLONG room = FreeBytes(root_);
  ASSERT_LT(room, sizes_.archive + sizes_.unpacked) << "the whole install would fit";
  if (c.room(sizes_) >= sizes_.archive) {
    ASSERT_GE(room, sizes_.archive) << "the archive must fit";
  } else {
    ASSERT_LT(room, sizes_.archive) << "the archive must not fit";
  }

  ASSERT_TRUE(driver_.Start()) << "the installer window did not appear";
  driver_.SetFolder(folder_);
  driver_.Click(driver_.Control(kInstallButton));
  HWND box = driver_.WaitForDialog(60000);
  ASSERT_NE(box, nullptr) << "no message (free before the install: " << room << " bytes)";
  const std::string message = MessageBoxText(box);
  EXPECT_EQ(message.rfind(kFailureText, 0), 0u) << message;
  EXPECT_TRUE(Contains(message, std::string(c.step) + "失败：" + folder_ + c.subject)) << message;
  // The reason is the full disk, in the system's words and with its code (ERROR_DISK_FULL).
  EXPECT_TRUE(Contains(message, SystemReason(ERROR_DISK_FULL))) << message;
  EXPECT_TRUE(Contains(message, "（错误代码 112）")) << message;
  PressDialogButton(box, IDOK);
  WaitWindowGone(box);
  // Back to the ready state: the install is over, what it did is undone.
  EXPECT_TRUE(
      WaitUntil([&] { return IsWindowEnabled(driver_.Control(kInstallButton)) != 0; }, 10000));
  ASSERT_EQ(driver_.Process().ExitCode(), STILL_ACTIVE) << "the installer ended";

  const Tree now = TreeBelow(folder_);
  EXPECT_EQ(Names(now), Names(older_tree_)) << "no name added or lost (the archive among them)";
  for (const auto& [name, bytes] : older_tree_) {
    auto found = now.find(name);
    if (found != now.end() && found->second != bytes) {
      ADD_FAILURE() << name << " was not given back: it holds " << Describe(found->second)
                    << ", not " << Describe(bytes);
    }
  }
  bool exists = false;
  EXPECT_EQ(UninstallValues(&exists), older_values_) << "the older uninstall entry";
  EXPECT_TRUE(exists);
  // The drive holds nothing else of the install either.
  Tree expected_drive = {{"filler", ""}, {"Varnel\\", ""}};
  for (const auto& [name, bytes] : older_tree_) expected_drive["Varnel\\" + name] = bytes;
  EXPECT_EQ(Names(TreeBelow(SmallDrive(), false)), Names(expected_drive));
}

INSTANTIATE_TEST_SUITE_P(DiskFull, InstallOnAFullDrive, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace nxtest
