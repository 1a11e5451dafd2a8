// The installer checks the archive it carries before it writes anything: a program file damaged
// in a download or on disk would otherwise unpack a broken suite, or fail halfway through an
// install and leave part of it behind.
#pragma once

#include <cstdint>

namespace installer {

struct PayloadDigest {
  std::uint32_t length;  // bytes of the archive
  std::uint32_t crc32;   // of those bytes (the ZIP polynomial)
};

// The carried archive's digest, computed from its bytes when the program was built (a
// generated source; a test program gives one of its own).
PayloadDigest ExpectedPayloadDigest();

// Whether the byte array {1, n, bytes} holds an archive of exactly that length and CRC-32.
bool PayloadMatches(const void* block, PayloadDigest expected);

// Whether the program's own payload is intact: nothing may be written when it is not.
bool PayloadIntact();

// What the user is told when it is not.
extern const char kDamagedPayload[];

}  // namespace installer
