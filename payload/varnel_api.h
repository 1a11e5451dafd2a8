// The functions the suite's libraries export, one library per group. The suite's programs link
// them through their import libraries; the libraries lie beside the programs.
#pragma once

#include <stddef.h>
#include <stdint.h>

#if defined(VARNEL_EXPORTING)
#define VARNEL_API extern "C" __declspec(dllexport)
#else
#define VARNEL_API extern "C"
#endif

// VarnelCore.dll: who the suite is.
VARNEL_API const char* VarnelSuiteName(void);     // "Varnel卫士"
VARNEL_API const char* VarnelSuiteVersion(void);  // "V" and the build's version number, "V1.0.1"

// VarnelText.dll: the texts the suite's main window shows (GB18030, a superset of code page
// 936), by number; null past the last one.
VARNEL_API const char* VarnelUiText(int index);

// VarnelClock.dll: the local date and time as "YYYY-MM-DD hh:mm:ss" (at least 20 bytes).
VARNEL_API void VarnelFormatNow(char* out, size_t size);

// VarnelEnv.dll: the Windows version the suite runs on, e.g. "Windows 10.0 (build 19045)".
VARNEL_API void VarnelWindowsVersion(char* out, size_t size);

// VarnelProcList.dll: how many running processes have this executable name (GB18030; case
// ignored).
VARNEL_API int VarnelCountProcesses(const char* executable);

// VarnelFileRead.dll: reads a file from start to end in chunks, handing each to `chunk`; `path`
// is GB18030, so it may name a file of any name.
// Returns 0 when the file could not be opened or read.
typedef void (*VarnelChunkFn)(const uint8_t* data, size_t size, void* context);
VARNEL_API int VarnelReadFileChunks(const char* path, VarnelChunkFn chunk, void* context);

// VarnelCrc.dll: CRC-32 (the ZIP polynomial) continued from `crc` (start with 0).
VARNEL_API uint32_t VarnelCrc32(uint32_t crc, const uint8_t* data, size_t size);

// VarnelSha.dll: SHA-256, fed in pieces.
typedef struct VarnelSha256State {
  uint32_t h[8];
  uint64_t length;
  uint8_t block[64];
  size_t used;
} VarnelSha256State;
VARNEL_API void VarnelSha256Begin(VarnelSha256State* state);
VARNEL_API void VarnelSha256Feed(VarnelSha256State* state, const uint8_t* data, size_t size);
VARNEL_API void VarnelSha256End(VarnelSha256State* state, uint8_t digest[32]);

// VarnelHex.dll: lower-case hexadecimal digits of `size` bytes; `out` holds 2 * size + 1.
VARNEL_API void VarnelToHex(const uint8_t* data, size_t size, char* out);
