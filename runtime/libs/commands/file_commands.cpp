// CmdWriteFile and CmdDeleteFile.
#include <windows.h>

#include "runtime/core/file_by_handle.h"
#include "runtime/core/handles.h"
#include "runtime/core/wide_text.h"
#include "runtime/libs/arguments.h"
#include "runtime/libs/commands/core_commands.h"

namespace nx {

namespace {

// Every given argument after the path must be a byte array: any other kind's word is no
// byte-array block, and reading it as one would read memory the caller never passed. An
// argument the caller left out (kind 0) asks for nothing to be written.
bool OnlyByteArrays(std::int32_t count, const ArgSlot* args) {
  for (std::int32_t i = 1; i < count; ++i) {
    if (args[i].kind != kKindNone && args[i].kind != kKindByteArray) return false;
  }
  return true;
}

}  // namespace

void CmdWriteFile(ArgSlot* result, std::int32_t count, ArgSlot* args) {
  result->low = 0;
  result->kind = kKindLogical;
  const char* path = TextOrEmpty(ArgAt(count, args, 0));
  if (path[0] == 0) return;
  // An argument that cannot be written would leave a file other than the one asked for, so
  // the command fails before it opens (and truncates) anything.
  if (!OnlyByteArrays(count, args)) return;
  // An existing file is removed and the file made anew, exclusive while writing. Opened over
  // the old one, the write would go wherever the name leads: through a link, or into every
  // name of a hard link, a file elsewhere that someone tied to this name. The program may
  // run elevated, writing into folders (the temporary one) that others can plant names in; a
  // link under the name fails the write.
  if (RemovePlainFile(path) != ERROR_SUCCESS) return;
  KernelHandle file(CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file.Valid()) return;
  for (std::int32_t i = 1; i < count; ++i) {
    if (args[i].kind != kKindByteArray) continue;  // left out
    const void* block = args[i].AsPointer();
    std::int32_t n = ByteArrayCount(block);
    if (n <= 0) continue;
    DWORD written = 0;
    if (!WriteFile(file.get(), ByteArrayData(block), static_cast<DWORD>(n), &written, nullptr) ||
        written != static_cast<DWORD>(n)) {
      return;  // what was written stays; the result says the file is incomplete
    }
  }
  if (!file.Close()) return;
  result->low = 1;
}

void CmdDeleteFile(ArgSlot* result, std::int32_t count, ArgSlot* args) {
  result->low = DeleteFileW(Wide(TextOrEmpty(ArgAt(count, args, 0))).c_str()) ? 1 : 0;
  result->kind = kKindLogical;
}

}  // namespace nx
