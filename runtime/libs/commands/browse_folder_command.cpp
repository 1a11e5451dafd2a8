// CmdBrowseForFolder: the shell's folder picker, modal to the program's windows.
#include <windows.h>

#include <shlobj.h>

#include "runtime/core/system_function.h"
#include "runtime/libs/arguments.h"
#include "runtime/libs/library_service.h"
#include "runtime/libs/commands/os_ui_commands.h"
#include "runtime/libs/commands/window_freeze.h"

namespace nx {
namespace {

// The item list the dialog returns belongs to the shell's allocator.
void FreeItemList(LPITEMIDLIST items) {
  auto get_malloc = SystemFunction<decltype(&SHGetMalloc)>("shell32.dll", "SHGetMalloc");
  IMalloc* shell_malloc = nullptr;
  if (get_malloc && SUCCEEDED(get_malloc(&shell_malloc)) && shell_malloc) {
    shell_malloc->Free(items);
    shell_malloc->Release();
  }
}

}  // namespace

void CmdBrowseForFolder(ArgSlot* result, std::int32_t count, ArgSlot* args) {
  result->low = 0;  // the empty text
  result->kind = kKindText;
  const LibraryService& service = ServiceOf(kLibOsUi);
  const ArgSlot& include_files = ArgAt(count, args, 1);

  char display_name[MAX_PATH] = {};
  BROWSEINFOA info = {};
  info.pidlRoot = nullptr;  // the whole shell namespace
  info.pszDisplayName = display_name;
  info.lpszTitle = ArgAt(count, args, 0).AsText();
  info.ulFlags = BIF_EDITBOX;
  if (include_files.Given() && include_files.low != 0) info.ulFlags |= BIF_BROWSEINCLUDEFILES;

  auto browse = SystemFunction<decltype(&SHBrowseForFolderA)>("shell32.dll", "SHBrowseForFolderA");
  auto path_of =
      SystemFunction<decltype(&SHGetPathFromIDListA)>("shell32.dll", "SHGetPathFromIDListA");
  if (!browse || !path_of) return;  // no shell: nothing can be chosen

  LPITEMIDLIST chosen;
  {
    WindowFreeze freeze(service);
    info.hwndOwner = freeze.Owner();
    chosen = browse(&info);
  }
  if (!chosen) return;  // cancelled

  // SHGetPathFromIDListA writes at most MAX_PATH bytes; a virtual folder has no path.
  char path[MAX_PATH] = {};
  if (path_of(chosen, path) && path[0] != 0) {
    result->low = reinterpret_cast<Word>(service.NewText(path));
  }
  FreeItemList(chosen);
}

}  // namespace nx
