// VarnelScan.exe: prints the CRC-32 and SHA-256 of every file named on its command line, so a
// user can check a file against a published checksum. Exit code 0 when every file was read.
#include <windows.h>

#include <stdio.h>

#include <string>

#include "payload/varnel_api.h"
#include "runtime/core/safe_dll_search.h"
#include "runtime/core/wide_text.h"

namespace {

struct Sums {
  uint32_t crc;
  VarnelSha256State sha;
};

void AddChunk(const uint8_t* data, size_t size, void* context) {
  auto* sums = static_cast<Sums*>(context);
  sums->crc = VarnelCrc32(sums->crc, data, size);
  VarnelSha256Feed(&sums->sha, data, size);
}

// Output in the program's texts (GB18030). A console is written in UTF-16, so a file's name reads
// right whatever the console's code page; output sent to a file or pipe keeps the program's
// bytes, as it always had them on the systems it was made for.
void Print(const std::string& text) {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (GetConsoleMode(out, &mode)) {
    const std::wstring wide = nx::Wide(text);
    DWORD written = 0;
    WriteConsoleW(out, wide.c_str(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return;
  }
  fwrite(text.data(), 1, text.size(), stdout);
}

}  // namespace

// The wide entry point: a file's name may hold characters the ANSI code page lacks.
int wmain(int argc, wchar_t** argv) {
  // Its own libraries are imports, bound before this line; nothing else is looked for beside it.
  nx::RestrictDllSearchToSystemFolder();
  if (argc < 2) {
    Print(std::string(VarnelSuiteName()) + " " + VarnelSuiteVersion() +
          "\nVarnelScan.exe <file> ...\n");
    return 2;
  }
  int failures = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string name = nx::Narrow(argv[i]);
    Sums sums = {};
    VarnelSha256Begin(&sums.sha);
    if (!VarnelReadFileChunks(name.c_str(), &AddChunk, &sums)) {
      Print(name + ": cannot be read\n");
      ++failures;
      continue;
    }
    uint8_t digest[32];
    VarnelSha256End(&sums.sha, digest);
    char hex[65];
    VarnelToHex(digest, sizeof digest, hex);
    char crc[16];
    snprintf(crc, sizeof crc, "%08x", sums.crc);
    Print(name + "\n  CRC-32  " + crc + "\n  SHA-256 " + hex + "\n");
  }
  fflush(stdout);
  return failures == 0 ? 0 : 1;
}
