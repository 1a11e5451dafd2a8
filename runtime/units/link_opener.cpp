#include "runtime/units/link_opener.h"

#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <cstdint>

#include "runtime/core/system_function.h"
#include "runtime/core/wide_text.h"

namespace nx {
namespace {

// At most 260 characters of a key's default value; empty when it cannot be read.
std::string DefaultValue(const std::string& key) {
  wchar_t buffer[261] = {};
  LONG size = sizeof buffer - sizeof buffer[0];  // bytes
  if (RegQueryValueW(HKEY_CLASSES_ROOT, Wide(key).c_str(), buffer, &size) != ERROR_SUCCESS)
    return {};
  return Narrow(buffer);
}

bool SafeTarget(const std::string& target) {
  if (target.empty()) return false;
  return std::none_of(target.begin(), target.end(), [](char c) {
    auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F || c == '"';
  });
}

// Opens the target as a document, through the class `class_name` when one is given. The flag
// keeps the shell from showing an error box of its own.
bool ShellOpen(const std::string& target, const char* class_name) {
  const std::wstring file = Wide(target);
  const std::wstring class_text = Wide(class_name);
  SHELLEXECUTEINFOW info = {};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_FLAG_NO_UI | (class_name ? SEE_MASK_CLASSNAME : 0);
  info.lpVerb = L"open";
  info.lpFile = file.c_str();
  info.lpClass = class_name ? class_text.c_str() : nullptr;
  info.nShow = SW_SHOW;
  auto shell_execute = SystemFunction<decltype(&ShellExecuteExW)>("shell32.dll", "ShellExecuteExW");
  if (!shell_execute || !shell_execute(&info)) return false;
  return reinterpret_cast<INT_PTR>(info.hInstApp) > 32;
}

}  // namespace

std::string WebPageClass() {
  std::string page_class = DefaultValue(".htm");
  if (page_class.empty() || DefaultValue(page_class + "\\shell\\open\\command").empty()) return {};
  return page_class;
}

bool OpenLinkTarget(const std::string& target) {
  if (!SafeTarget(target)) return false;
  if (ShellOpen(target, nullptr)) return true;
  std::string page_class = WebPageClass();
  return !page_class.empty() && ShellOpen(target, page_class.c_str());
}

}  // namespace nx
