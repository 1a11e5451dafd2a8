// VarnelFileRead.dll: reads a whole file in fixed chunks, so a checker never holds a large
// file in memory at once.
#include <windows.h>

#include "payload/varnel_api.h"
#include "runtime/core/handles.h"
#include "runtime/core/wide_text.h"

VARNEL_API int VarnelReadFileChunks(const char* path, VarnelChunkFn chunk, void* context) {
  if (!path || !chunk) return 0;
  // The path is the suite's text (GB18030): opened by its UTF-16 form, it may name any file.
  nx::KernelHandle file(CreateFileW(nx::Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) return 0;
  static uint8_t buffer[65536];
  int ok = 1;
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr)) {
      ok = 0;
      break;
    }
    if (got == 0) break;
    chunk(buffer, got, context);
  }
  return ok;
}
