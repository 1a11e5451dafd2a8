// CmdBackUpRegistryKey and CmdRestoreRegistryKey on real keys, each read back value by value.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "runtime/libs/commands/core_commands.h"
#include "tests/libs/libs_program.h"

namespace nx {
namespace {

// Root key codes as the commands take them; the RootKeyCodes test maps 4 to HKEY_LOCAL_MACHINE and
// 3 to HKEY_CURRENT_USER.
constexpr std::int32_t kMachine = 4;  // HKEY_LOCAL_MACHINE
constexpr std::int32_t kUser = 3;     // HKEY_CURRENT_USER
// Where the installer keeps its uninstall entry, under a test key of its own.
constexpr char kEntry[] = "SOFTWARE\\NxBackupTest\\Uninstall\\Varnel卫士";
// Tests that need no machine-wide rights work under this HKEY_CURRENT_USER key, which each of them
// deletes as a whole before and after.
constexpr char kUserKey[] = "Software\\NxBackupTest";

// One registry value as raw bytes; equality compares name, type and data, while ordering looks at
// the name alone so that Read can sort snapshots into a stable order before they are compared.
struct Value {
  std::string name;
  DWORD type;
  std::string data;
  bool operator==(const Value& other) const {
    return std::tie(name, type, data) == std::tie(other.name, other.type, other.data);
  }
  bool operator<(const Value& other) const { return name < other.name; }
};

// gtest prints a Value with this on a failed comparison, each data byte in hex, so Dword(5) shows
// as "4 bytes: 5 0 0 0" on a little-endian machine.
void PrintTo(const Value& v, std::ostream* os) {
  *os << "{\"" << v.name << "\", type " << v.type << ", " << v.data.size() << " bytes:";
  for (unsigned char c : v.data) *os << ' ' << std::hex << static_cast<int>(c) << std::dec;
  *os << '}';
}

// The four bytes of `v` in host order, which on little-endian Windows is the layout of REG_DWORD
// data; Dword(26358) is always exactly 4 bytes long.
std::string Dword(std::uint32_t v) {
  return std::string(reinterpret_cast<const char*>(&v), sizeof v);
}

// Opened with query rights only, so a key that exists but refuses queries counts as absent here.
bool KeyExists(HKEY root, const std::string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// Every value of the key, by name; the registry's own count beside it.
struct Snapshot {
  std::vector<Value> values;
  DWORD count = 0;
};

// Not being able to open the key is a test failure, and an empty snapshot with count 0 is
// returned.
Snapshot Read(HKEY root, const std::string& path) {
  Snapshot snapshot;
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
    ADD_FAILURE() << "cannot open " << path;
    return snapshot;
  }
  RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &snapshot.count,
                   nullptr, nullptr, nullptr, nullptr);
  // Enumerates until RegEnumValueA reports anything but success, normally when it runs out of
  // items; a name longer than 512 bytes would also end the loop.
  for (DWORD i = 0;; ++i) {
    char name[512];
    DWORD name_size = sizeof name;
    DWORD data_size = 0;
    DWORD type = 0;
    // The first call passes no data buffer and only learns the type and the size the data needs.
    if (RegEnumValueA(key, i, name, &name_size, nullptr, &type, nullptr, &data_size) !=
        ERROR_SUCCESS) {
      break;
    }
    // On return `name_size` counts the name's characters without the terminator, so the default
    // value becomes an empty name rather than a lost one.
    Value value = {std::string(name, name_size), type, std::string(data_size, '\0')};
    DWORD size = data_size;
    RegQueryValueExA(key, value.name.c_str(), nullptr, &value.type,
                     reinterpret_cast<BYTE*>(value.data.data()), &size);
    // The second read may report fewer bytes than the first asked for; the string is cut to what
    // was written.
    value.data.resize(size);
    snapshot.values.push_back(value);
  }
  RegCloseKey(key);
  std::sort(snapshot.values.begin(), snapshot.values.end());
  return snapshot;
}

// Creates the key, with any missing parents, before writing; a failed ASSERT returns from this
// helper only, while the calling test goes on.
void Put(HKEY root, const std::string& path, const Value& value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExA(key, value.name.c_str(), 0, value.type,
                           reinterpret_cast<const BYTE*>(value.data.data()),
                           static_cast<DWORD>(value.data.size())),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

void Remove(HKEY root, const std::string& path, const std::string& name) {
  ASSERT_EQ(RegDeleteKeyValueA(root, path.c_str(), name.c_str()), ERROR_SUCCESS) << name;
}

// Removes a test key tree before and after the test.
class KeyCleanup {
 public:
  KeyCleanup(HKEY root, std::string path) : root_(root), path_(std::move(path)) {
    RegDeleteTreeA(root_, path_.c_str());
  }
  ~KeyCleanup() { RegDeleteTreeA(root_, path_.c_str()); }

 private:
  HKEY root_;
  std::string path_;
};

// Replaces a key's access list by one that grants `allowed` to everyone, and puts the old list
// back at scope end (the owner may always do that).
class KeyAccess {
 public:
  // The handle opened here holds READ_CONTROL and WRITE_DAC from the start, so the destructor can
  // put the saved list back through it even while the new list grants nothing.
  KeyAccess(HKEY root, const std::string& path, REGSAM allowed) {
    EXPECT_EQ(RegOpenKeyExA(root, path.c_str(), 0, READ_CONTROL | WRITE_DAC, &key_),
              ERROR_SUCCESS);
    // A descriptor larger than 4096 bytes fails this EXPECT and leaves nothing saved to put back.
    DWORD size = sizeof saved_;
    EXPECT_EQ(RegGetKeySecurity(key_, DACL_SECURITY_INFORMATION, saved_, &size), ERROR_SUCCESS);
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    PSID everyone = nullptr;
    AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone);
    InitializeAcl(reinterpret_cast<PACL>(acl_), sizeof acl_, ACL_REVISION);
    // With `allowed` 0 the list stays empty, and an empty list denies everyone, including reading.
    if (allowed != 0) AddAccessAllowedAce(reinterpret_cast<PACL>(acl_), ACL_REVISION, allowed, everyone);
    FreeSid(everyone);
    SECURITY_DESCRIPTOR sd;
    InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION);
    SetSecurityDescriptorDacl(&sd, TRUE, reinterpret_cast<PACL>(acl_), FALSE);
    EXPECT_EQ(RegSetKeySecurity(key_, DACL_SECURITY_INFORMATION, &sd), ERROR_SUCCESS);
  }
  ~KeyAccess() {
    RegSetKeySecurity(key_, DACL_SECURITY_INFORMATION, saved_);
    RegCloseKey(key_);
  }

 private:
  HKEY key_ = nullptr;
  alignas(8) BYTE saved_[4096] = {};
  alignas(8) BYTE acl_[256] = {};
};

// Success shows as low 1 of kind logical; failure shows as low 0, with the reason in the last
// error.
ArgSlot BackUp(std::int32_t root, const std::string& path) {
  return nxtest::CallCore(&CmdBackUpRegistryKey,
                          {ArgSlot::Int(root), ArgSlot::Text(path.c_str())});
}

// Takes no argument and acts on the most recent successful backup; with none kept, it fails with
// ERROR_INVALID_FUNCTION.
ArgSlot Restore() {
  return nxtest::CallCore(&CmdRestoreRegistryKey, {});
}

// An uninstall entry as the installer writes it, with a value of each kind beside.
const std::vector<Value> kEntryValues = {
    {"DisplayName", REG_SZ, std::string("Varnel卫士 V1.0") + '\0'},
    {"", REG_SZ, std::string("默认") + '\0'},
    {"EstimatedSize", REG_DWORD, Dword(26358)},
    {"Blob", REG_BINARY, std::string("\x00\x01\xFF\x00", 4)},
    {"Empty", REG_BINARY, ""},
    {"Paths", REG_MULTI_SZ, std::string("C:\\a\0D:\\b\0\0", 11)},
    {"UninstallString", REG_EXPAND_SZ, std::string("%ProgramFiles%\\x.exe") + '\0'},
};

TEST(RegistryBackup, ARestoredKeyHoldsEveryBackedUpValueByteForByteAndNoOther) {
  KeyCleanup cleanup(HKEY_LOCAL_MACHINE, "SOFTWARE\\NxBackupTest");
  for (const Value& v : kEntryValues) Put(HKEY_LOCAL_MACHINE, kEntry, v);
  Snapshot before = Read(HKEY_LOCAL_MACHINE, kEntry);
  ASSERT_EQ(before.values.size(), kEntryValues.size());

  ArgSlot backed_up = BackUp(kMachine, kEntry);
  EXPECT_EQ(backed_up.low, 1u);
  EXPECT_EQ(backed_up.kind, kKindLogical);

  // What a failed install may leave: values overwritten (one with another type), added,
  // deleted, and one replaced by a name that differs only in case.
  Put(HKEY_LOCAL_MACHINE, kEntry, {"DisplayName", REG_SZ, std::string("Varnel卫士 V2.0") + '\0'});
  Put(HKEY_LOCAL_MACHINE, kEntry, {"EstimatedSize", REG_SZ, std::string("9") + '\0'});
  Put(HKEY_LOCAL_MACHINE, kEntry, {"Blob", REG_BINARY, "\x07"});
  Put(HKEY_LOCAL_MACHINE, kEntry, {"InstallLocation", REG_SZ, std::string("C:\\x") + '\0'});
  Put(HKEY_LOCAL_MACHINE, kEntry, {"NoModify", REG_DWORD, Dword(1)});
  Remove(HKEY_LOCAL_MACHINE, kEntry, "");
  Remove(HKEY_LOCAL_MACHINE, kEntry, "Empty");
  Remove(HKEY_LOCAL_MACHINE, kEntry, "Paths");
  // "PATHS" replaces the removed "Paths"; because std::string compares case by case, the restore
  // must bring the name back as it was spelled when backed up.
  Put(HKEY_LOCAL_MACHINE, kEntry, {"PATHS", REG_SZ, std::string("z") + '\0'});
  // Makes sure the damage took effect, since otherwise a restore that does nothing would pass.
  ASSERT_NE(Read(HKEY_LOCAL_MACHINE, kEntry).values, before.values);

  ArgSlot restored = Restore();
  EXPECT_EQ(restored.low, 1u);
  EXPECT_EQ(restored.kind, kKindLogical);
  Snapshot after = Read(HKEY_LOCAL_MACHINE, kEntry);
  // Checked beside the values, so that a value left over that enumeration skipped still fails the
  // test.
  EXPECT_EQ(after.count, before.count);
  EXPECT_EQ(after.values, before.values);
}

TEST(RegistryBackup, AKeyThatDidNotExistIsGoneAfterTheRestore) {
  struct Case {
    const char* label;
    bool create;  // the install created the key and wrote values
    const char* path;
  };
  const Case cases[] = {
      {"created since", true, "SOFTWARE\\NxBackupTest\\Uninstall\\Varnel"},
      {"still absent", false, "SOFTWARE\\NxBackupTest\\Uninstall\\Varnel"},
      {"parent absent too", false, "SOFTWARE\\NxBackupTest\\Missing\\Varnel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Made afresh for each case, so every case starts without the test tree.
    KeyCleanup cleanup(HKEY_LOCAL_MACHINE, "SOFTWARE\\NxBackupTest");
    // A sibling value in the parent key, checked after the restore to show that only the backed-up
    // key itself is removed.
    Put(HKEY_LOCAL_MACHINE, "SOFTWARE\\NxBackupTest\\Uninstall", {"Sibling", REG_DWORD, Dword(5)});
    ASSERT_EQ(BackUp(kMachine, c.path).low, 1u);
    if (c.create) {
      Put(HKEY_LOCAL_MACHINE, c.path, {"DisplayName", REG_SZ, std::string("V") + '\0'});
      Put(HKEY_LOCAL_MACHINE, c.path, {"EstimatedSize", REG_DWORD, Dword(1)});
    }
    EXPECT_EQ(Restore().low, 1u);
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, c.path));
    // The key above is no part of it.
    Snapshot parent = Read(HKEY_LOCAL_MACHINE, "SOFTWARE\\NxBackupTest\\Uninstall");
    EXPECT_EQ(parent.values, (std::vector<Value>{{"Sibling", REG_DWORD, Dword(5)}}));
  }
}

// Restore cannot delete a key that has gained a sub-key from elsewhere; it fails with
// ERROR_DIR_NOT_EMPTY, yet still removes the values it added.
TEST(RegistryBackup, AKeyThatDidNotExistButHasSubKeysNowLosesOnlyItsValues) {
  const std::string path = std::string(kUserKey) + "\\Varnel";
  KeyCleanup cleanup(HKEY_CURRENT_USER, kUserKey);
  ASSERT_EQ(BackUp(kUser, path).low, 1u);
  Put(HKEY_CURRENT_USER, path, {"DisplayName", REG_SZ, std::string("V") + '\0'});
  Put(HKEY_CURRENT_USER, path + "\\Someone", {"Theirs", REG_DWORD, Dword(3)});

  SetLastError(0);
  EXPECT_EQ(Restore().low, 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
  ASSERT_TRUE(KeyExists(HKEY_CURRENT_USER, path));
  // A count of 0 shows that DisplayName was removed even though the call failed.
  EXPECT_EQ(Read(HKEY_CURRENT_USER, path).count, 0u);
  EXPECT_EQ(Read(HKEY_CURRENT_USER, path + "\\Someone").values,
            (std::vector<Value>{{"Theirs", REG_DWORD, Dword(3)}}));
}

TEST(RegistryBackup, AKeyDeletedSinceIsCreatedAgainWithItsValues) {
  const std::string path = std::string(kUserKey) + "\\Varnel";
  KeyCleanup cleanup(HKEY_CURRENT_USER, kUserKey);
  for (const Value& v : kEntryValues) Put(HKEY_CURRENT_USER, path, v);
  Snapshot before = Read(HKEY_CURRENT_USER, path);
  ASSERT_EQ(BackUp(kUser, path).low, 1u);
  // Deletes the parent as well, so the restore has to create the whole path again.
  ASSERT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, kUserKey), ERROR_SUCCESS);

  EXPECT_EQ(Restore().low, 1u);
  EXPECT_EQ(Read(HKEY_CURRENT_USER, path).values, before.values);
}

TEST(RegistryBackup, ANewBackupReplacesTheOneBefore) {
  const std::string first = std::string(kUserKey) + "\\First";
  const std::string second = std::string(kUserKey) + "\\Second";
  KeyCleanup cleanup(HKEY_CURRENT_USER, kUserKey);
  Put(HKEY_CURRENT_USER, first, {"V", REG_DWORD, Dword(1)});
  Put(HKEY_CURRENT_USER, second, {"V", REG_DWORD, Dword(2)});
  // Only the second backup is kept, so the restore brings back 2 for Second and leaves First at
  // 10.
  ASSERT_EQ(BackUp(kUser, first).low, 1u);
  ASSERT_EQ(BackUp(kUser, second).low, 1u);
  Put(HKEY_CURRENT_USER, first, {"V", REG_DWORD, Dword(10)});
  Put(HKEY_CURRENT_USER, second, {"V", REG_DWORD, Dword(20)});

  EXPECT_EQ(Restore().low, 1u);
  EXPECT_EQ(Read(HKEY_CURRENT_USER, second).values,
            (std::vector<Value>{{"V", REG_DWORD, Dword(2)}}));
  EXPECT_EQ(Read(HKEY_CURRENT_USER, first).values,
            (std::vector<Value>{{"V", REG_DWORD, Dword(10)}}))
      << "the first backup is gone";
}

// A backup that fails leaves none: restoring then must not bring back an older key's state.
TEST(RegistryBackup, AKeyThatCannotBeReadFailsAndLeavesNothingToRestore) {
  const std::string earlier = std::string(kUserKey) + "\\Earlier";
  const std::string locked = std::string(kUserKey) + "\\Locked";
  KeyCleanup cleanup(HKEY_CURRENT_USER, kUserKey);
  Put(HKEY_CURRENT_USER, earlier, {"V", REG_DWORD, Dword(1)});
  Put(HKEY_CURRENT_USER, locked, {"V", REG_DWORD, Dword(2)});
  ASSERT_EQ(BackUp(kUser, earlier).low, 1u);
  Put(HKEY_CURRENT_USER, earlier, {"V", REG_DWORD, Dword(10)});
  {
    // With 0 nobody may read the key; the old list comes back at the end of this block, before
    // Restore is called.
    KeyAccess denied(HKEY_CURRENT_USER, locked, 0);
    SetLastError(0);
    ArgSlot backed_up = BackUp(kUser, locked);
    EXPECT_EQ(backed_up.low, 0u);
    EXPECT_EQ(backed_up.kind, kKindLogical);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  }
  SetLastError(0);
  EXPECT_EQ(Restore().low, 0u);
  // The failed backup dropped the one taken of Earlier, so there is nothing left to restore.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FUNCTION));
  EXPECT_EQ(Read(HKEY_CURRENT_USER, earlier).values,
            (std::vector<Value>{{"V", REG_DWORD, Dword(10)}}));
}

// A restore that cannot write says why; the backup stays, and a second try completes it.
TEST(RegistryBackup, ARestoreThatCannotWriteFailsWithTheReasonAndCanBeTriedAgain) {
  const std::string path = std::string(kUserKey) + "\\Varnel";
  KeyCleanup cleanup(HKEY_CURRENT_USER, kUserKey);
  for (const Value& v : kEntryValues) Put(HKEY_CURRENT_USER, path, v);
  Snapshot before = Read(HKEY_CURRENT_USER, path);
  ASSERT_EQ(BackUp(kUser, path).low, 1u);
  Put(HKEY_CURRENT_USER, path, {"DisplayName", REG_SZ, std::string("V2") + '\0'});
  Put(HKEY_CURRENT_USER, path, {"Added", REG_DWORD, Dword(1)});
  Snapshot changed = Read(HKEY_CURRENT_USER, path);
  {
    // Grants Everyone KEY_READ alone, so the restore can read the key but not write it.
    KeyAccess read_only(HKEY_CURRENT_USER, path, KEY_READ);
    SetLastError(0);
    EXPECT_EQ(Restore().low, 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  }
  // The failed attempt changed nothing, and the backup is kept for the second try below.
  EXPECT_EQ(Read(HKEY_CURRENT_USER, path).values, changed.values);

  EXPECT_EQ(Restore().low, 1u);
  EXPECT_EQ(Read(HKEY_CURRENT_USER, path).values, before.values);
}

// The root key codes are CmdWriteRegistryValue's.
TEST(RegistryBackup, RootKeyCodes) {
  struct Case {
    std::int32_t code;
    HKEY root;
    const char* path;
  };
  // Codes 1 to 5 each name a root; 0 and 9 are expected to act on HKEY_CURRENT_USER, since this
  // test writes and reads those paths there.
  const Case cases[] = {
      {1, HKEY_CLASSES_ROOT, "NxBackupTestClass"},
      {2, HKEY_CURRENT_CONFIG, "Software\\NxBackupTest"},
      {3, HKEY_CURRENT_USER, "Software\\NxBackupTest\\Root3"},
      {4, HKEY_LOCAL_MACHINE, "SOFTWARE\\NxBackupTest"},
      {5, HKEY_USERS, ".DEFAULT\\Software\\NxBackupTest"},
      {0, HKEY_CURRENT_USER, "Software\\NxBackupTest\\Root0"},
      {9, HKEY_CURRENT_USER, "Software\\NxBackupTest\\Root9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    KeyCleanup cleanup(c.root, c.path);
    // The value holds the code itself; the restore turns 99 back into it only if the backup was
    // taken at this root and path.
    Put(c.root, c.path, {"Code", REG_DWORD, Dword(c.code)});
    ASSERT_EQ(BackUp(c.code, c.path).low, 1u);
    Put(c.root, c.path, {"Code", REG_DWORD, Dword(99)});
    EXPECT_EQ(Restore().low, 1u);
    EXPECT_EQ(Read(c.root, c.path).values,
              (std::vector<Value>{{"Code", REG_DWORD, Dword(c.code)}}));
  }
}

}  // namespace
}  // namespace nx
