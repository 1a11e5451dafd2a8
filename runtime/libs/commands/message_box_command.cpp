// CmdMessageBox: a standard message box, waited for on the caller's thread.
#include <windows.h>

#include <string>

#include "runtime/core/service.h"
#include "runtime/core/value_text.h"
#include "runtime/core/wide_text.h"
#include "runtime/core/wnd.h"
#include "runtime/libs/arguments.h"
#include "runtime/libs/commands/core_commands.h"
#include "runtime/libs/library_service.h"

namespace nx {
namespace {

constexpr char kDefaultCaption[] = "信息：";

// A window reference names a loaded window by id; an integer is a window handle as such.
HWND OwnerWindow(const ArgSlot& owner) {
  if (owner.kind == kTypeWindow) {
    auto* window = reinterpret_cast<Wnd*>(
        ServiceOf(kLibCore).Call(kSvcWindowObject, static_cast<std::uint32_t>(owner.low), 0));
    return window ? window->Handle() : nullptr;
  }
  if (owner.kind == kKindInt) {
    // Window handles are 32-bit values, sign-extended where handles are wider.
    return reinterpret_cast<HWND>(static_cast<std::intptr_t>(owner.AsInt()));
  }
  return nullptr;
}

std::int32_t ButtonCode(int button) {
  switch (button) {
    case IDCANCEL:
      return 1;
    case IDABORT:
      return 2;
    case IDRETRY:
      return 3;
    case IDIGNORE:
      return 4;
    case IDYES:
      return 5;
    case IDNO:
      return 6;
    default:
      return 0;  // IDOK, and 0 when the box could not be shown
  }
}

}  // namespace

void CmdMessageBox(ArgSlot* result, std::int32_t count, ArgSlot* args) {
  std::string text = ValueToText(ArgAt(count, args, 0));
  auto style = static_cast<UINT>(ArgAt(count, args, 1).low);
  // Without an owner, a task-modal box keeps the user out of every window of this thread.
  if (!(style & MB_SYSTEMMODAL)) style |= MB_TASKMODAL;
  const ArgSlot& caption = ArgAt(count, args, 2);
  HWND owner = count >= 4 ? OwnerWindow(args[3]) : nullptr;
  int button =
      MessageBoxW(owner, Wide(text).c_str(),
                  Wide(caption.Given() ? TextOrEmpty(caption) : kDefaultCaption).c_str(), style);
  result->low = static_cast<std::uint32_t>(ButtonCode(button));
  result->kind = kKindInt;
}

}  // namespace nx
