// The runtime attached in-process with the installer's constants, libraries and declared
// functions (no window template), for testing its subroutines.
#include <gtest/gtest.h>

#include "installer/constants.h"
#include "installer/declared.h"
#include "installer/payload_check.h"
#include "runtime/libs/library_table.h"
#include "tests/support/in_process_program.h"

namespace installer {

// The payload these tests never write: a byte array of three bytes.
const void* PayloadBlock() {
  alignas(4) static const unsigned char kBlock[] = {1, 0, 0, 0, 3, 0, 0, 0, 'z', 'i', 'p'};
  return kBlock;
}

// Its length and CRC-32, as the build computes them for the real payload.
PayloadDigest ExpectedPayloadDigest() {
  return {3, 0x421D9546u};
}

}  // namespace installer

namespace {

nx::ProgramHeader MakeHeader() {
  nx::ProgramHeader header = nxtest::FinishedProgramHeader(111968);
  header.constants = installer::ConstantsBegin();
  header.constants_length = installer::ConstantsLength();
  header.library_count = nx::kLibraryCount;
  header.libraries = nx::kLibraryTable;
  header.declared_count = installer::kDeclaredCount;
  header.declared_dlls = installer::kDeclaredDlls;
  header.declared_names = installer::kDeclaredNames;
  return header;
}

const bool kAttached = nxtest::RunInProcess({MakeHeader(), nullptr});

}  // namespace
