// CmdWriteRegistryValue: one value named by a full path "key\...\name".
#include <windows.h>

#include <string>
#include <string_view>

#include "runtime/core/dbcs_text.h"
#include "runtime/core/handles.h"
#include "runtime/core/wide_text.h"
#include "runtime/libs/arguments.h"
#include "runtime/libs/commands/core_commands.h"
#include "runtime/libs/commands/registry_root.h"
#include "runtime/libs/library_service.h"

namespace nx {
namespace {

struct ValuePath {
  std::string subkey;  // "" is the root key itself
  std::string name;    // "" is the key's default value
};

// Splits at the last backslash that is a character of its own: a Chinese key name may hold a
// character whose second byte is 0x5C.
ValuePath SplitValuePath(std::string_view path) {
  std::size_t split = FindLastSeparator(path, '\\');
  if (split == std::string_view::npos) return {"", std::string(path)};
  return {std::string(path.substr(0, split)), std::string(path.substr(split + 1))};
}

}  // namespace

void CmdWriteRegistryValue(ArgSlot* result, std::int32_t count, ArgSlot* args) {
  result->low = 0;
  result->kind = kKindLogical;
  HKEY root = RegistryRoot(ArgAt(count, args, 0).AsInt());
  ValuePath path = SplitValuePath(TextOrEmpty(ArgAt(count, args, 1)));

  // The registry functions return their reason instead of setting the thread's last error;
  // it is set here, so that a caller can tell the user why a value could not be written.
  const std::wstring subkey = Wide(path.subkey);
  const std::wstring name = Wide(path.name);
  RegistryKey key;
  LONG status = RegOpenKeyExW(root, subkey.c_str(), 0, KEY_WRITE, key.Receive());
  if (status != ERROR_SUCCESS) status = RegCreateKeyW(root, subkey.c_str(), key.Receive());
  if (status != ERROR_SUCCESS) {
    SetLastError(static_cast<DWORD>(status));
    return;
  }

  const ArgSlot& value = ArgAt(count, args, 2);
  if (IsNumericKind(value.kind)) {
    DWORD number = value.kind == kKindInt ? static_cast<DWORD>(value.low)
                                          : static_cast<DWORD>(ServiceOf(kLibCore).ToInt32(value));
    status = RegSetValueExW(key.get(), name.c_str(), 0, REG_DWORD,
                            reinterpret_cast<const BYTE*>(&number), sizeof number);
  } else if (value.kind == kKindText) {
    // Stored as UTF-16, so that it reads the same whatever the reader's code page; the
    // terminator is stored with the text, and the size is in bytes.
    const std::wstring text = Wide(TextOrEmpty(value));
    status = RegSetValueExW(key.get(), name.c_str(), 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(text.c_str()),
                            static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  } else if (value.kind == kKindByteArray) {
    const void* block = value.AsPointer();
    std::int32_t n = ByteArrayCount(block);
    status =
        RegSetValueExW(key.get(), name.c_str(), 0, REG_BINARY,
                       n > 0 ? ByteArrayData(block) : nullptr, static_cast<DWORD>(n > 0 ? n : 0));
  } else {
    SetLastError(ERROR_INVALID_DATATYPE);
    return;  // logical, date-time, omitted...: no registry type stands for them
  }
  result->low = status == ERROR_SUCCESS ? 1 : 0;
  if (status != ERROR_SUCCESS) SetLastError(static_cast<DWORD>(status));
}

}  // namespace nx
