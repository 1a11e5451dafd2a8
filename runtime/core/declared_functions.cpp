#include "runtime/core/declared_functions.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "runtime/core/application.h"
#include "runtime/core/runtime_error.h"

namespace nx {
namespace {

// Searched in this order for a function declared without a DLL name.
constexpr const char* kStandardLibraries[] = {"Kernel32.dll", "Gdi32.dll", "User32.dll",
                                              "Advapi32.dll", "Mpr.dll",   "Shell32.dll"};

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
  // A name with a drive is loaded as it is; any other is looked for next to the program first.
  if (dll.find(':') != std::string::npos) return LoadLibraryA(dll.c_str());
  const Application& app = Application::Get();
  HMODULE module = nullptr;
  if (!extra_dll_folder.empty()) module = LoadLibraryA((extra_dll_folder + "\\" + dll).c_str());
  if (!module) module = LoadLibraryA((app.ProgramFolder() + "\\" + dll).c_str());
  if (!module) module = LoadLibraryA((app.ExecutableFolder() + dll).c_str());
  if (!module) module = LoadLibraryA(dll.c_str());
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
      LibraryModule tried(LoadLibraryA(candidate));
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
