// CmdRunShellVerb: starts a file, folder or document through the Windows shell.
#include <windows.h>

#include <shellapi.h>

#include "runtime/core/system_function.h"
#include "runtime/libs/arguments.h"
#include "runtime/libs/commands/os_ui_commands.h"

namespace nx {
namespace {

// Operation codes 1 to 5; anything else leaves the choice to the shell (its default verb).
const char* Verb(const ArgSlot& operation) {
  static const char* const kVerbs[] = {"edit", "explore", "find", "open", "print"};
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

}  // namespace

void CmdRunShellVerb(ArgSlot* /*result*/, std::int32_t count, ArgSlot* args) {
  const ArgSlot& parameters = ArgAt(count, args, 2);
  const ArgSlot& folder = ArgAt(count, args, 3);
  // The file goes to the shell as the file to act on, never as part of a command line, so
  // spaces or quotes in its path cannot turn into arguments. "" as folder: the current one.
  auto shell_execute = SystemFunction<decltype(&ShellExecuteA)>("shell32.dll", "ShellExecuteA");
  if (!shell_execute) return;
  shell_execute(nullptr, Verb(ArgAt(count, args, 0)), TextOrEmpty(ArgAt(count, args, 1)),
                parameters.Given() ? parameters.AsText() : nullptr,
                folder.Given() ? TextOrEmpty(folder) : "", ShowCommand(ArgAt(count, args, 4)));
}

}  // namespace nx
