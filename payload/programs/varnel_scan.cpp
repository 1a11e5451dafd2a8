// VarnelScan.exe: prints the CRC-32 and SHA-256 of every file named on its command line, so a
// user can check a file against a published checksum. Exit code 0 when every file was read.
#include <stdio.h>

#include "payload/varnel_api.h"
#include "runtime/core/safe_dll_search.h"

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

}  // namespace

int main(int argc, char** argv) {
  // Its own libraries are imports, bound before this line; nothing else is looked for beside it.
  nx::RestrictDllSearchToSystemFolder();
  if (argc < 2) {
    printf("%s %s\nVarnelScan.exe <file> ...\n", VarnelSuiteName(), VarnelSuiteVersion());
    return 2;
  }
  int failures = 0;
  for (int i = 1; i < argc; ++i) {
    Sums sums = {};
    VarnelSha256Begin(&sums.sha);
    if (!VarnelReadFileChunks(argv[i], &AddChunk, &sums)) {
      printf("%s: cannot be read\n", argv[i]);
      ++failures;
      continue;
    }
    uint8_t digest[32];
    VarnelSha256End(&sums.sha, digest);
    char hex[65];
    VarnelToHex(digest, sizeof digest, hex);
    printf("%s\n  CRC-32  %08x\n  SHA-256 %s\n", argv[i], sums.crc, hex);
  }
  return failures == 0 ? 0 : 1;
}
