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

// Checks the program's own payload. When it is damaged, tells the user so and returns false:
// nothing may be written then.
bool CheckPayloadOrRefuse();

}  // namespace installer
