// CmdBrowseForFolder: the shell's folder picker, modal to the program's windows.
#include <windows.h>

#include <shlobj.h>

#include <string>

#include "runtime/core/system_function.h"
#include "runtime/core/wide_text.h"
#include "runtime/libs/arguments.h"
#include "runtime/libs/commands/os_ui_commands.h"
#include "runtime/libs/commands/window_freeze.h"
#include "runtime/libs/library_service.h"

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

  wchar_t display_name[MAX_PATH] = {};
  const char* title = ArgAt(count, args, 0).AsText();
  const std::wstring title_text = Wide(title);
  BROWSEINFOW info = {};
  info.pidlRoot = nullptr;  // the whole shell namespace
  info.pszDisplayName = display_name;
  info.lpszTitle = title ? title_text.c_str() : nullptr;
  info.ulFlags = BIF_EDITBOX;
  if (include_files.Given() && include_files.low != 0) info.ulFlags |= BIF_BROWSEINCLUDEFILES;

  auto browse = SystemFunction<decltype(&SHBrowseForFolderW)>("shell32.dll", "SHBrowseForFolderW");
  auto path_of =
      SystemFunction<decltype(&SHGetPathFromIDListW)>("shell32.dll", "SHGetPathFromIDListW");
  if (!browse || !path_of) return;  // no shell: nothing can be chosen

  LPITEMIDLIST chosen;
  {
    WindowFreeze freeze(service);
    info.hwndOwner = freeze.Owner();
    chosen = browse(&info);
  }
  if (!chosen) return;  // cancelled

  // SHGetPathFromIDListW writes at most MAX_PATH characters; a virtual folder has no path.
  wchar_t path[MAX_PATH] = {};
  if (path_of(chosen, path) && path[0] != 0) {
    result->low = reinterpret_cast<Word>(service.NewText(Narrow(path)));
  }
  FreeItemList(chosen);
}

}  // namespace nx
