/*
 * Finds the shipped setup programs and pulls out the ZIP archive a setup program carries. The
 * 64-bit program is the copy beside the tests, and the 32-bit one is a host path turned into a
 * Windows name. CarriedArchive scans for end records and returns the first one that points back to
 * a local header preceded by the words {1, length}.
 */
#include "tests/installer/shipped_files.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

#include "tests/support/host_shell.h"
#include "tests/support/test_paths.h"

namespace nxtest {
namespace {

// The Windows name of a host path, as the tests' narrow paths are written.
std::string WindowsPathOfHostFile(const char* host_path) {
  const std::wstring name = WindowsNameOfHostFile(host_path);
  char path[MAX_PATH * 2] = {};
  WideCharToMultiByte(CP_ACP, 0, name.c_str(), -1, path, sizeof path, nullptr, nullptr);
  return path;
}

// Reads a native-order word with memcpy, because the offsets are unaligned. The caller must keep
// `at` + 4 within `bytes`.
std::uint32_t Word32(const std::string& bytes, std::size_t at) {
  std::uint32_t value;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

std::uint16_t Word16(const std::string& bytes, std::size_t at) {
  std::uint16_t value;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

}  // namespace

std::string X86_64SetupProgram() {
  return TestBinFolder() + "\\VarnelSetup.exe";
}

std::string I686SetupProgram() {
  return WindowsPathOfHostFile(NX_I686_SETUP_PROGRAM);
}

std::string HowToBuildI686SetupProgram() {
  return std::string("the i686 setup program ") + NX_I686_SETUP_PROGRAM +
         " is not built: build the i686 tree first (its target VarnelSetup, or scripts/build.sh; "
         "scripts/test.sh builds both before testing)";
}

std::string CarriedArchive(const std::string& program, std::size_t* at) {
  constexpr std::size_t kEndRecord = 22;  // the end of central directory record, no comment
  for (std::size_t end = program.find("PK\x05\x06"); end != std::string::npos;
       end = program.find("PK\x05\x06", end + 1)) {
    // Any later signature leaves even fewer bytes, so none could hold a whole record.
    if (program.size() - end < kEndRecord) break;
    const std::uint32_t directory_size = Word32(program, end + 12);
    const std::uint32_t directory_offset = Word32(program, end + 16);
    const std::size_t comment = Word16(program, end + 20);
    if (end < std::size_t{directory_size} + directory_offset) continue;
    // Example: an end record at 1000 with a 200-byte directory at offset 700 gives start 100 and
    // length 1000 + 22 + 0 − 100 = 922.
    const std::size_t start = end - directory_size - directory_offset;
    const std::size_t length = end + kEndRecord + comment - start;
    if (start < 8 || program.size() - end < kEndRecord + comment) continue;
    // The two words before the archive must be 1 and the length. This rejects end signatures that
    // appear by chance elsewhere in the program.
    if (Word32(program, start - 8) != 1 || Word32(program, start - 4) != length) continue;
    if (program.compare(start, 4, "PK\x03\x04") != 0) continue;
    if (at) *at = start;
    return program.substr(start, length);
  }
  return {};
}

}  // namespace nxtest
