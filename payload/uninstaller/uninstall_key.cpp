/*
 * Reads and deletes the suite's entry in the installed-programs list. OwnerOfUninstallKey reads
 * the entry's UninstallString, takes its program with ProgramOfCommand and compares that path with
 * this installation's uninstaller.
 */
#include "payload/uninstaller/uninstall_key.h"

#include <windows.h>

#include <string_view>
#include <vector>

#include "payload/uninstaller/paths.h"
#include "runtime/core/handles.h"
#include "runtime/core/wide_text.h"

namespace varnel {
namespace {

constexpr wchar_t kUninstallKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Didu";

}  // namespace

std::string ProgramOfCommand(const std::string& command) {
  std::size_t start = command.find_first_not_of(" \t");
  if (start == std::string::npos) return std::string();
  if (command[start] == '"') {
    std::size_t end = command.find('"', start + 1);
    return command.substr(start + 1,
                          end == std::string::npos ? std::string::npos : end - start - 1);
  }
  // Unquoted: trailing blanks are trimmed, and inner blanks stay.
  std::size_t end = command.find_last_not_of(" \t");
  return command.substr(start, end - start + 1);
}

KeyOwner OwnerOfUninstallKey(const Install& install) {
  nx::RegistryKey key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_QUERY_VALUE, key.Receive()) !=
      ERROR_SUCCESS)
    return KeyOwner::kNone;
  std::vector<wchar_t> value(4096, 0);
  // One wchar_t is held back, so a value stored without a terminating zero still ends in one.
  DWORD size = static_cast<DWORD>((value.size() - 1) * sizeof(wchar_t)), type = 0;
  LONG status = RegQueryValueExW(key.get(), L"UninstallString", nullptr, &type,
                                 reinterpret_cast<BYTE*>(value.data()), &size);
  key.Close();
  // A missing value, or one that is not a string, counts as another installation's entry.
  if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
    return KeyOwner::kAnother;
  const std::wstring_view stored(value.data(), wcsnlen(value.data(), size / sizeof(wchar_t)));
  std::string program = ProgramOfCommand(nx::Narrow(stored));
  return SamePath(program, install.UninstallerPath()) ? KeyOwner::kThis : KeyOwner::kAnother;
}

bool DeleteUninstallKey(std::string* reason) {
  LONG status = RegDeleteKeyW(HKEY_LOCAL_MACHINE, kUninstallKey);
  // An entry that is already gone counts as deleted.
  if (status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND) return true;
  *reason = ErrorText(static_cast<unsigned long>(status));
  return false;
}

}  // namespace varnel
