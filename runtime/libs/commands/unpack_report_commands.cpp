// The archive library's report on its last unpack: where and why it failed, what it wrote,
// and taking back what a failed run created.
#include <windows.h>

#include <string>

#include "runtime/core/wide_text.h"
#include "runtime/libs/archive/extraction.h"
#include "runtime/libs/commands/archive_commands.h"
#include "runtime/libs/library_service.h"

namespace nx {

UnpackRecord& LastUnpackRecord() {
  static UnpackRecord record;  // the window thread is the only one that unpacks
  return record;
}

void CmdUnpackFailedPath(ArgSlot* result, std::int32_t /*count*/, ArgSlot* /*args*/) {
  result->kind = kKindText;
  result->low =
      reinterpret_cast<Word>(ServiceOf(kLibArchive).NewText(LastUnpackRecord().failed_path));
}

void CmdUnpackFailureCode(ArgSlot* result, std::int32_t /*count*/, ArgSlot* /*args*/) {
  result->kind = kKindInt;
  result->low = static_cast<Word>(LastUnpackRecord().failed_code);
}

void CmdUnpackedItems(ArgSlot* result, std::int32_t /*count*/, ArgSlot* /*args*/) {
  std::string lines;
  for (const UnpackRecord::Item& item : LastUnpackRecord().written) {
    // In the words and form of the install log's own lines ("写入：<path>"), which these join.
    lines += item.folder ? "新建文件夹：" : item.created ? "新建文件：" : "替换文件：";
    lines += item.path;
    lines += "\r\n";
  }
  result->kind = kKindText;
  result->low = reinterpret_cast<Word>(ServiceOf(kLibArchive).NewText(lines));
}

void CmdRemoveUnpacked(ArgSlot* result, std::int32_t /*count*/, ArgSlot* /*args*/) {
  std::vector<UnpackRecord::Item>& written = LastUnpackRecord().written;
  std::int32_t left = 0;
  // Files first, newest first; then the folders, deepest (newest) first, so each is empty by
  // the time it is removed. A folder that holds something else now stays.
  for (bool folders : {false, true}) {
    for (auto it = written.rbegin(); it != written.rend(); ++it) {
      if (it->folder != folders || !it->created) continue;
      bool removed;
      const std::wstring path = Wide(it->path);
      if (folders) {
        removed = RemoveDirectoryW(path.c_str()) != FALSE;
      } else {
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        removed = DeleteFileW(path.c_str()) != FALSE;
      }
      if (!removed) ++left;
    }
  }
  written.clear();
  result->kind = kKindInt;
  result->low = static_cast<Word>(static_cast<std::uint32_t>(left));
}

}  // namespace nx
