// The program's library table: one record per linked library, in the fixed order whose
// position + 1 is the library number in type ids. The program header points at it.
#pragma once

#include "runtime/core/program_header.h"
#include "runtime/libs/library_service.h"

namespace nx {

// {"系统核心支持库", "扩展界面支持库一", "XP风格界面库", "操作系统界面功能支持库",
//  "压缩解压支持库", "应用接口支持库"}: the program header's `libraries`, with
// `library_count` kLibraryCount.
extern const LibraryRecord* const kLibraryTable[kLibraryCount];

}  // namespace nx
