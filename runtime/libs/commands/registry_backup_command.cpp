// CmdBackUpRegistryKey and CmdRestoreRegistryKey: one key's values kept before the install
// changes them (the uninstall entry), so that a failed install can leave the key as it was.
#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "runtime/core/handles.h"
#include "runtime/core/wide_text.h"
#include "runtime/libs/arguments.h"
#include "runtime/libs/commands/core_commands.h"
#include "runtime/libs/commands/registry_root.h"

namespace nx {
namespace {

// Names and data as the registry keeps them (UTF-16 texts), never through a code page: what
// comes back is what was there, whatever characters it holds.
struct SavedValue {
  std::wstring name;  // L"" is the key's default value
  DWORD type;
  std::string data;  // the bytes as the W functions give them
};

struct KeyBackup {
  bool taken = false;
  HKEY root = nullptr;
  std::wstring path;
  bool existed = false;
  std::vector<SavedValue> values;
};

KeyBackup& LastBackup() {
  static KeyBackup backup;  // one at a time: the window thread is the only one that installs
  return backup;
}

// A value's name holds at most 16,383 characters, and its terminator.
constexpr DWORD kNameRoom = 16383 + 1;

// Every value of `key`, in the registry's order. ERROR_SUCCESS or the registry's reason.
LONG ReadValues(HKEY key, std::vector<SavedValue>* values) {
  DWORD longest_data = 0;
  LONG status = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, &longest_data, nullptr, nullptr);
  if (status != ERROR_SUCCESS) return status;
  std::wstring name(kNameRoom, L'\0');
  std::string data(longest_data, '\0');
  for (DWORD index = 0;;) {
    DWORD name_size = kNameRoom;
    DWORD data_size = static_cast<DWORD>(data.size());
    DWORD type = REG_NONE;
    status = RegEnumValueW(key, index, name.data(), &name_size, nullptr, &type,
                           reinterpret_cast<BYTE*>(data.data()), &data_size);
    if (status == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
    if (status == ERROR_MORE_DATA) {
      // The value grew since the key was asked: the same index again with room for it.
      data.resize(std::max<std::size_t>(data_size, data.size() * 2 + 64));
      continue;
    }
    if (status != ERROR_SUCCESS) return status;
    values->push_back(
        {std::wstring(name.data(), name_size), type, std::string(data.data(), data_size)});
    ++index;
  }
}

// The names of the values `key` holds now.
LONG ReadValueNames(HKEY key, std::vector<std::wstring>* names) {
  std::wstring name(kNameRoom, L'\0');
  for (DWORD index = 0;; ++index) {
    DWORD name_size = kNameRoom;
    LONG status =
        RegEnumValueW(key, index, name.data(), &name_size, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
    if (status != ERROR_SUCCESS) return status;
    names->emplace_back(name.data(), name_size);
  }
}

// Deletes every value of `key` whose name is not, unit for unit, one of `kept`'s. A value
// whose name differs from a kept one only in case goes too: the kept one is written back under
// its own spelling. ERROR_SUCCESS or the first failure; the rest is still tried.
LONG DeleteValuesExcept(HKEY key, const std::vector<SavedValue>& kept) {
  std::vector<std::wstring> names;
  LONG first_failure = ReadValueNames(key, &names);
  for (const std::wstring& name : names) {
    bool keep = std::any_of(kept.begin(), kept.end(),
                            [&](const SavedValue& value) { return value.name == name; });
    if (keep) continue;
    LONG status = RegDeleteValueW(key, name.c_str());
    if (status != ERROR_SUCCESS && first_failure == ERROR_SUCCESS) first_failure = status;
  }
  return first_failure;
}

// The key existed: every value not in the backup goes, every backed-up value comes back.
LONG PutBack(const KeyBackup& backup) {
  RegistryKey key;
  // Created again if it was deleted since.
  LONG status =
      RegCreateKeyExW(backup.root, backup.path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, key.Receive(), nullptr);
  if (status != ERROR_SUCCESS) return status;
  LONG first_failure = DeleteValuesExcept(key.get(), backup.values);
  for (const SavedValue& value : backup.values) {
    status = RegSetValueExW(key.get(), value.name.c_str(), 0, value.type,
                            reinterpret_cast<const BYTE*>(value.data.data()),
                            static_cast<DWORD>(value.data.size()));
    if (status != ERROR_SUCCESS && first_failure == ERROR_SUCCESS) first_failure = status;
  }
  return first_failure;
}

// The key did not exist: it goes again.
LONG RemoveKey(const KeyBackup& backup) {
  RegistryKey key;
  LONG status = RegOpenKeyExW(backup.root, backup.path.c_str(), 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                              key.Receive());
  if (status == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;  // still absent
  if (status != ERROR_SUCCESS) return status;
  DWORD subkeys = 0;
  status = RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr, nullptr);
  if (status != ERROR_SUCCESS) return status;
  if (subkeys == 0) {
    key.Close();
    status = RegDeleteKeyW(backup.root, backup.path.c_str());
    return status == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : status;
  }
  // Sub-keys came from someone else (the install writes values only) and are not ours to
  // delete: the values go, the key stays, and the restore says it is not as it was.
  status = DeleteValuesExcept(key.get(), {});
  return status != ERROR_SUCCESS ? status : ERROR_DIR_NOT_EMPTY;
}

}  // namespace

void CmdBackUpRegistryKey(ArgSlot* result, std::int32_t count, ArgSlot* args) {
  result->low = 0;
  result->kind = kKindLogical;
  KeyBackup& backup = LastBackup();
  // A backup that fails leaves none, so that no later restore puts back an older key's state.
  backup = KeyBackup();
  KeyBackup taken;
  taken.root = RegistryRoot(ArgAt(count, args, 0).AsInt());
  taken.path = Wide(TextOrEmpty(ArgAt(count, args, 1)));
  RegistryKey key;
  LONG status = RegOpenKeyExW(taken.root, taken.path.c_str(), 0, KEY_QUERY_VALUE, key.Receive());
  if (status == ERROR_SUCCESS) {
    taken.existed = true;
    status = ReadValues(key.get(), &taken.values);
  } else if (status == ERROR_FILE_NOT_FOUND) {
    status = ERROR_SUCCESS;  // nothing there: what the restore brings back
  }
  // The registry functions return their reason; the caller finds it in the last error.
  if (status != ERROR_SUCCESS) {
    SetLastError(static_cast<DWORD>(status));
    return;
  }
  taken.taken = true;
  backup = std::move(taken);
  result->low = 1;
}

void CmdRestoreRegistryKey(ArgSlot* result, std::int32_t /*count*/, ArgSlot* /*args*/) {
  result->low = 0;
  result->kind = kKindLogical;
  const KeyBackup& backup = LastBackup();
  if (!backup.taken) {
    SetLastError(ERROR_INVALID_FUNCTION);
    return;
  }
  // The backup stays: a restore that failed may be tried again.
  LONG status = backup.existed ? PutBack(backup) : RemoveKey(backup);
  if (status != ERROR_SUCCESS) {
    SetLastError(static_cast<DWORD>(status));
    return;
  }
  result->low = 1;
}

}  // namespace nx
