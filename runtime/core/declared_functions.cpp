#include "runtime/core/declared_functions.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "runtime/core/application.h"
#include "runtime/core/dbcs_text.h"
#include "runtime/core/runtime_error.h"
#include "runtime/core/wide_text.h"

namespace nx {
namespace {

// Searched in this order for a function declared without a DLL name.
constexpr const char* kStandardLibraries[] = {"Kernel32.dll", "Gdi32.dll", "User32.dll",
                                              "Advapi32.dll", "Mpr.dll",   "Shell32.dll"};

// A DLL by the name or path the program gave, with the standard search for a plain name.
HMODULE LoadDll(const std::string& name) {
  return LoadLibraryExW(Wide(name).c_str(), nullptr, 0);
}

// A DLL name without a drive or folder. A double-byte character's second byte may be 0x5C, so
// the backslash is looked for by character.
bool IsPlainName(const std::string& dll) {
  return dll.find_first_of(":/") == std::string::npos &&
         FindLastSeparator(dll, '\\') == std::string::npos;
}

// The full path of the system's own DLL of this plain name, or "" when the system folder has
// none. A name without an extension means a ".dll", as it does to LoadLibrary.
std::string SystemDllPath(const std::string& dll) {
  wchar_t folder[MAX_PATH] = {};
  UINT n = GetSystemDirectoryW(folder, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return std::string();
  std::string path = Narrow(std::wstring_view(folder, n)) + "\\" + dll;
  if (dll.find('.') == std::string::npos) path += ".dll";
  DWORD attributes = GetFileAttributesW(Wide(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return std::string();
  return path;
}

// A system DLL from the system folder by its full path: never a file of its name that lies
// beside the program or in the current folder. Only Windows' protected DLLs (the KnownDLLs) are
// safe from such a file, and a name given with a path bypasses even that protection.
HMODULE LoadSystemDll(const std::string& dll) {
  const std::string path = SystemDllPath(dll);
  return path.empty() ? nullptr : LoadDll(path);
}

}  // namespace

void DeclaredFunctions::Load(std::int32_t count, const char* const* dlls,
                             const char* const* names) {
  Release();
  if (count <= 0) return;
  dlls_.resize(count);
  names_.resize(count);
  addresses_.assign(count, 0);
  modules_.resize(count);
  for (std::int32_t i = 0; i < count; ++i) {
    dlls_[i] = dlls[i] ? dlls[i] : "";
    names_[i] = names[i] ? names[i] : "";
  }
}

FARPROC DeclaredFunctions::Lookup(HMODULE module, const std::string& name) {
  // "#n" names ordinal n (modulo 65536).
  if (!name.empty() && name[0] == '#') {
    unsigned long ordinal = std::strtoul(name.c_str() + 1, nullptr, 10) % 65536;
    return GetProcAddress(module, MAKEINTRESOURCEA(ordinal));
  }
  return GetProcAddress(module, name.c_str());
}

HMODULE DeclaredFunctions::LoadByName(const std::string& dll) {
  // A name with a drive is loaded as it is; the system's own DLLs come from the system folder;
  // any other is looked for next to the program first.
  if (dll.find(':') != std::string::npos) return LoadDll(dll);
  if (IsPlainName(dll)) {
    const std::string system = SystemDllPath(dll);
    if (!system.empty()) return LoadDll(system);
  }
  const Application& app = Application::Get();
  HMODULE module = nullptr;
  if (!extra_dll_folder.empty()) module = LoadDll(extra_dll_folder + "\\" + dll);
  if (!module) module = LoadDll(app.ProgramFolder() + "\\" + dll);
  if (!module) module = LoadDll(app.ExecutableFolder() + dll);
  if (!module) module = LoadDll(dll);
  return module;
}

Word DeclaredFunctions::Resolve(std::int32_t number) {
  if (number < 0 || number >= Count()) ReportRuntimeError("", 0);
  if (addresses_[number]) return addresses_[number];

  const std::string& dll = dlls_[number];
  const std::string& name = names_[number];
  LibraryModule module;
  if (dll.empty()) {
    // Keep only the library that supplied the function.
    for (const char* candidate : kStandardLibraries) {
      LibraryModule tried(LoadSystemDll(candidate));
      if (!tried) continue;
      addresses_[number] = reinterpret_cast<Word>(Lookup(tried.get(), name));
      if (addresses_[number]) {
        module = std::move(tried);
        break;
      }
    }
  } else {
    module.Reset(LoadByName(dll));
    if (module) addresses_[number] = reinterpret_cast<Word>(Lookup(module.get(), name));
  }

  if (addresses_[number]) {
    modules_[number] = std::move(module);
    return addresses_[number];
  }
  module.Reset();
  char message[1024];
  if (dll.empty()) {
    std::snprintf(message, sizeof message, "无法找到指定DLL库文件中的输出命令“%s”", name.c_str());
  } else {
    std::snprintf(message, sizeof message, "无法找到指定DLL库文件“%s”中的输出命令“%s”", dll.c_str(),
                  name.c_str());
  }
  ReportRuntimeError(message, 0);
}

void DeclaredFunctions::Release() {
  dlls_.clear();
  names_.clear();
  addresses_.clear();
  modules_.clear();
}

}  // namespace nx
