// CmdWriteRegistryValue, read back with RegQueryValueExA.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "runtime/libs/commands/core_commands.h"
#include "tests/libs/libs_program.h"

namespace nx {
namespace {

// Every HKEY_CURRENT_USER test below works in its own subkey of this key, so the KeyCleanup of one
// test never deletes another test's values.
constexpr char kTestKey[] = "Software\\NxLibsTest";

// A value exactly as the registry returns it: its type code and its raw bytes, so text keeps its
// terminating zero and a REG_DWORD shows up as four bytes.
struct StoredValue {
  DWORD type;
  std::string data;
};

// Reads in two passes: the first RegQueryValueExA call has a null buffer and only fills in the
// size, and the second fetches that many bytes. Returns nullopt when the key cannot be opened or
// either query fails, and the tests take that to mean no value was written.
std::optional<StoredValue> ReadValue(HKEY root, const std::string& subkey,
                                     const std::string& name) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, subkey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  StoredValue value = {};
  DWORD size = 0;
  LONG status = RegQueryValueExA(key, name.c_str(), nullptr, &value.type, nullptr, &size);
  if (status == ERROR_SUCCESS) {
    value.data.resize(size);
    status = RegQueryValueExA(key, name.c_str(), nullptr, &value.type,
                              reinterpret_cast<BYTE*>(value.data.data()), &size);
    // The second call reports how many bytes it actually copied, so the string is cut to that
    // length.
    value.data.resize(size);
  }
  // The key is closed on every path once it has been opened, before status decides the result.
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) return std::nullopt;
  return value;
}

// The four bytes of a REG_DWORD in memory order, so that stored data can be compared as a string.
std::string Dword(std::uint32_t v) {
  return std::string(reinterpret_cast<const char*>(&v), 4);
}

// Calls CmdWriteRegistryValue through the test harness with the root key code, a path whose last
// backslash-separated part is the value name, and the value to store. In these tests the result's
// low field is 1 when a value was written and 0 when it was not.
ArgSlot Write(std::int32_t root, const std::string& path, ArgSlot value) {
  return nxtest::CallCore(&CmdWriteRegistryValue,
                          {ArgSlot::Int(root), ArgSlot::Text(path.c_str()), value});
}

// Removes a test key tree when the test ends, whatever it left there.
class KeyCleanup {
 public:
  KeyCleanup(HKEY root, std::string subkey) : root_(root), subkey_(std::move(subkey)) {
    // Deleting the tree at the start as well means a value left by an earlier run that crashed
    // cannot decide this run's result.
    RegDeleteTreeA(root_, subkey_.c_str());
  }
  ~KeyCleanup() { RegDeleteTreeA(root_, subkey_.c_str()); }

 private:
  HKEY root_;
  std::string subkey_;
};

// Root code 4 writes under HKEY_LOCAL_MACHINE, so the test needs write access there. The earlier
// state is put back before any expectation runs, so a failing check still leaves the machine as it
// was.
TEST(WriteRegistryValue, UninstallEntryKeyIsCreatedAndTheTextStoredWithItsTerminator) {
  const std::string key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Didu";
  // The installer's own runs may have left the entry; give back what was there.
  HKEY existing = nullptr;
  // existed picks the restore: if the key was absent, the whole tree goes; if it had a
  // DisplayName, that value's type and bytes are written back; otherwise only the new value is
  // deleted.
  bool existed =
      RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &existing) == ERROR_SUCCESS;
  if (existed) RegCloseKey(existing);
  std::optional<StoredValue> before = ReadValue(HKEY_LOCAL_MACHINE, key, "DisplayName");

  // The last part of the path, DisplayName, becomes the value name, and the keys above it are
  // created when they are missing.
  ArgSlot result = Write(4, key + "\\DisplayName", ArgSlot::Text("V1.0.1"));
  std::optional<StoredValue> stored = ReadValue(HKEY_LOCAL_MACHINE, key, "DisplayName");

  if (!existed) {
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, key.c_str());
  } else if (before) {
    HKEY k;
    RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_WRITE, &k);
    RegSetValueExA(k, "DisplayName", 0, before->type,
                   reinterpret_cast<const BYTE*>(before->data.data()),
                   static_cast<DWORD>(before->data.size()));
    RegCloseKey(k);
  } else {
    RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, key.c_str(), "DisplayName");
  }

  EXPECT_EQ(result.low, 1u);
  EXPECT_EQ(result.kind, kKindLogical);
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->type, static_cast<DWORD>(REG_SZ));
  // Seven bytes: six characters plus the terminating zero that REG_SZ data carries.
  EXPECT_EQ(stored->data, std::string("V1.0.1\0", 7));
}

// One row of the kind table: the argument to write, the expected low part of the result, and the
// type and bytes expected back, or nullopt when the kind is refused.
struct KindCase {
  const char* label;
  ArgSlot value;
  std::uint32_t expected_result;
  std::optional<StoredValue> expected;  // nullopt: no value written
};

// Makes gtest name a failing case by its label instead of printing the struct's bytes.
void PrintTo(const KindCase& c, std::ostream* os) {
  *os << c.label;
}

class RegistryKindTest : public ::testing::TestWithParam<KindCase> {};

// A zero byte sits in the middle, so the expected three bytes show that the array is stored by its
// length and not up to a zero.
const nxtest::ByteArray kThreeBytes(std::string("\x01\x00\xFF", 3));
const nxtest::ByteArray kNoBytes("");

TEST_P(RegistryKindTest, TheValueKindDecidesTheRegistryType) {
  const KindCase& c = GetParam();
  // Each case gets a subkey named after its label, so no case can read another's value.
  std::string subkey = std::string(kTestKey) + "\\Kinds_" + c.label;
  KeyCleanup cleanup(HKEY_CURRENT_USER, subkey);
  ArgSlot result = Write(3, subkey + "\\Value", c.value);
  EXPECT_EQ(result.low, c.expected_result);
  std::optional<StoredValue> stored = ReadValue(HKEY_CURRENT_USER, subkey, "Value");
  // Checking presence first makes a refused kind fail if anything was stored, and a supported kind
  // fail if nothing was.
  ASSERT_EQ(stored.has_value(), c.expected.has_value());
  if (stored) {
    EXPECT_EQ(stored->type, c.expected->type);
    EXPECT_EQ(stored->data, c.expected->data);
  }
}

// Every numeric kind is stored as REG_DWORD: byte 200 stays 200, short 0xFFFE is sign-extended to
// 0xFFFFFFFE, the long 0x100000005 keeps its low 32 bits (5), and float 7.9 and double -3.99 are
// truncated toward zero to 7 and -3 (0xFFFFFFFD). Text becomes REG_SZ with its terminator, a null
// text becomes a single zero byte, and byte arrays become REG_BINARY. Logical, date-time and
// omitted values give 0 and store nothing.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RegistryKindTest,
    ::testing::Values(
        KindCase{"int", ArgSlot::Int(0x12345678), 1, StoredValue{REG_DWORD, Dword(0x12345678)}},
        KindCase{"byte", ArgSlot{200, 0, kKindByte}, 1, StoredValue{REG_DWORD, Dword(200)}},
        KindCase{"short", ArgSlot{0xFFFE, 0, kKindShort}, 1,
                 StoredValue{REG_DWORD, Dword(0xFFFFFFFE)}},
        KindCase{"long", ArgSlot::Long(0x100000005LL), 1, StoredValue{REG_DWORD, Dword(5)}},
        KindCase{"float", ArgSlot::Float(7.9f), 1, StoredValue{REG_DWORD, Dword(7)}},
        KindCase{"double", ArgSlot::Double(-3.99), 1, StoredValue{REG_DWORD, Dword(0xFFFFFFFD)}},
        KindCase{"text", ArgSlot::Text("卫士"), 1, StoredValue{REG_SZ, std::string("卫士") + '\0'}},
        KindCase{"nullText", ArgSlot::Text(nullptr), 1, StoredValue{REG_SZ, std::string(1, '\0')}},
        KindCase{"bytes", kThreeBytes.Slot(), 1,
                 StoredValue{REG_BINARY, std::string("\x01\x00\xFF", 3)}},
        KindCase{"noBytes", kNoBytes.Slot(), 1, StoredValue{REG_BINARY, ""}},
        KindCase{"logical", ArgSlot::Logical(true), 0, std::nullopt},
        KindCase{"dateTime", ArgSlot::Double(45000.0, kKindDateTime), 0, std::nullopt},
        KindCase{"omitted", ArgSlot::None(), 0, std::nullopt}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(WriteRegistryValue, AnUnsupportedKindStillLeavesTheKeyCreated) {
  std::string subkey = std::string(kTestKey) + "\\Unsupported";
  KeyCleanup cleanup(HKEY_CURRENT_USER, subkey);
  // The write is refused, but the key path has already been created by then, so the key is still
  // there after the failure.
  EXPECT_EQ(Write(3, subkey + "\\Value", ArgSlot::Logical(false)).low, 0u);
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, subkey.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
  if (key) RegCloseKey(key);
}

// A caller that has to tell the user why a value was not written finds the reason in the
// thread's last error (the registry functions themselves only return it).
TEST(WriteRegistryValue, AFailureLeavesItsReasonInTheLastError) {
  std::string subkey = std::string(kTestKey) + "\\Reason";
  KeyCleanup cleanup(HKEY_CURRENT_USER, subkey);
  // Clearing the last error first shows that ERROR_INVALID_DATATYPE comes from this write and not
  // from an earlier call.
  SetLastError(0);
  EXPECT_EQ(Write(3, subkey + "\\Value", ArgSlot::Logical(true)).low, 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATATYPE));
}

// Codes 1 to 5 pick HKEY_CLASSES_ROOT, HKEY_CURRENT_CONFIG, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE
// and HKEY_USERS, and any other code, as 0 and 9 show, falls back to HKEY_CURRENT_USER. Each case
// writes its own code into a subkey of its own, so reading the value back from the expected root
// proves which root was chosen.
TEST(WriteRegistryValue, RootKeyCodes) {
  struct Case {
    std::int32_t code;
    HKEY root;
    const char* subkey;
  };
  const Case cases[] = {
      {1, HKEY_CLASSES_ROOT, "NxLibsTestClass"},
      {2, HKEY_CURRENT_CONFIG, "Software\\NxLibsTest"},
      {3, HKEY_CURRENT_USER, "Software\\NxLibsTest\\Root3"},
      {4, HKEY_LOCAL_MACHINE, "SOFTWARE\\NxLibsTest"},
      {5, HKEY_USERS, ".DEFAULT\\Software\\NxLibsTest"},
      {0, HKEY_CURRENT_USER, "Software\\NxLibsTest\\Root0"},
      {9, HKEY_CURRENT_USER, "Software\\NxLibsTest\\Root9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // The cleanup is scoped to one pass of the loop, so each case's key is gone before the next
    // case runs.
    KeyCleanup cleanup(c.root, c.subkey);
    EXPECT_EQ(Write(c.code, std::string(c.subkey) + "\\Code", ArgSlot::Int(c.code)).low, 1u);
    std::optional<StoredValue> stored = ReadValue(c.root, c.subkey, "Code");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->data, Dword(c.code));
  }
}

// With no backslash there is no subkey part: the whole path is the value name, written straight
// under the root, and ReadValue with an empty subkey reads the root itself.
TEST(WriteRegistryValue, PathWithoutBackslashNamesAValueOfTheRootKey) {
  constexpr char kName[] = "NxLibsTestRootValue";
  // There is no test subkey to delete here, so the value is removed by name before and after the
  // write.
  RegDeleteKeyValueA(HKEY_CURRENT_USER, nullptr, kName);
  EXPECT_EQ(Write(3, kName, ArgSlot::Int(11)).low, 1u);
  std::optional<StoredValue> stored = ReadValue(HKEY_CURRENT_USER, "", kName);
  RegDeleteKeyValueA(HKEY_CURRENT_USER, nullptr, kName);
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->data, Dword(11));
}

TEST(WriteRegistryValue, TrailingBackslashNamesTheDefaultValue) {
  std::string subkey = std::string(kTestKey) + "\\Default";
  KeyCleanup cleanup(HKEY_CURRENT_USER, subkey);
  // The trailing backslash leaves an empty value name, which the registry treats as the key's
  // default value.
  EXPECT_EQ(Write(3, subkey + "\\", ArgSlot::Text("默认")).low, 1u);
  std::optional<StoredValue> stored = ReadValue(HKEY_CURRENT_USER, subkey, "");
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->data, std::string("默认") + '\0');
}

TEST(WriteRegistryValue, ASecondByteOf5CIsNoSeparator) {
  // "嘰" is a double-byte character whose second byte is '\'.
  static constexpr char kChar[] = "嘰";
  // The build stops here unless the source is compiled with a code page in which this character
  // takes two bytes.
  static_assert(sizeof kChar == 3 && kChar[1] == '\\');
  std::string subkey = std::string(kTestKey) + "\\Dbcs";
  // The character sits inside the name, so splitting the path at its second byte would give a
  // different key and name, and the read at the expected key would find nothing.
  std::string name = std::string("名") + kChar + "字";
  KeyCleanup cleanup(HKEY_CURRENT_USER, subkey);
  EXPECT_EQ(Write(3, subkey + "\\" + name, ArgSlot::Int(7)).low, 1u);
  std::optional<StoredValue> stored = ReadValue(HKEY_CURRENT_USER, subkey, name);
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->data, Dword(7));
}

}  // namespace
}  // namespace nx
