// CmdRunShellVerb: starts a file, folder or document through the Windows shell.
#include <windows.h>

#include <shellapi.h>

#include <string>

#include "runtime/core/system_function.h"
#include "runtime/core/wide_text.h"
#include "runtime/libs/arguments.h"
#include "runtime/libs/commands/os_ui_commands.h"

namespace nx {
namespace {

// Operation codes 1 to 5; anything else leaves the choice to the shell (its default verb).
const wchar_t* Verb(const ArgSlot& operation) {
  static const wchar_t* const kVerbs[] = {L"edit", L"explore", L"find", L"open", L"print"};
  std::int32_t code = operation.AsInt();
  return operation.Given() && code >= 1 && code <= 5 ? kVerbs[code - 1] : nullptr;
}

int ShowCommand(const ArgSlot& mode) {
  switch (mode.Given() ? mode.AsInt() : 0) {
    case 1:
      return SW_HIDE;
    case 3:
      return SW_SHOWMINIMIZED;
    case 4:
      return SW_SHOWMAXIMIZED;
    case 5:
      return SW_SHOWNA;
    case 6:
      return SW_MINIMIZE;
    default:
      return SW_SHOWNORMAL;  // 2, omitted, or out of range
  }
}

// The Windows error code for a ShellExecute result of 32 or below. The codes up to 11 are
// Windows error codes already; the shell's own ones are mapped as ShellExecuteEx reports them.
DWORD ErrorOfShellResult(INT_PTR code) {
  switch (code) {
    case 0:
      return ERROR_NOT_ENOUGH_MEMORY;  // "out of memory or resources"
    case SE_ERR_SHARE:
      return ERROR_SHARING_VIOLATION;
    case SE_ERR_ASSOCINCOMPLETE:
    case SE_ERR_NOASSOC:
      return ERROR_NO_ASSOCIATION;
    case SE_ERR_DDETIMEOUT:
    case SE_ERR_DDEFAIL:
    case SE_ERR_DDEBUSY:
      return ERROR_DDE_FAIL;
    case SE_ERR_DLLNOTFOUND:
      return ERROR_DLL_NOT_FOUND;
    default:
      return static_cast<DWORD>(code);  // 2, 3, 5, 8, 11 and anything else up to 32
  }
}

}  // namespace

void CmdRunShellVerb(ArgSlot* result, std::int32_t count, ArgSlot* args) {
  result->kind = kKindLogical;
  result->low = 0;
  const ArgSlot& parameters = ArgAt(count, args, 2);
  const ArgSlot& folder = ArgAt(count, args, 3);
  // The file goes to the shell as the file to act on, never as part of a command line, so
  // spaces or quotes in its path cannot turn into arguments. "" as folder: the current one.
  auto shell_execute = SystemFunction<decltype(&ShellExecuteW)>("shell32.dll", "ShellExecuteW");
  if (!shell_execute) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return;
  }
  const std::wstring file = Wide(TextOrEmpty(ArgAt(count, args, 1)));
  // A null text as parameters is no parameters at all, as an omitted one.
  const bool has_parameters = parameters.Given() && parameters.AsText();
  const std::wstring parameter_text = has_parameters ? Wide(parameters.AsText()) : std::wstring();
  const std::wstring folder_text = folder.Given() ? Wide(TextOrEmpty(folder)) : std::wstring();
  auto started = reinterpret_cast<INT_PTR>(
      shell_execute(nullptr, Verb(ArgAt(count, args, 0)), file.c_str(),
                    has_parameters ? parameter_text.c_str() : nullptr, folder_text.c_str(),
                    ShowCommand(ArgAt(count, args, 4))));
  // Set last, so that a caller reads the shell's reason and nothing that came after it.
  if (started > 32) {
    result->low = 1;
  } else {
    SetLastError(ErrorOfShellResult(started));
  }
}

}  // namespace nx
