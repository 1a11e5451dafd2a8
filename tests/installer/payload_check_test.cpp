// The check of the carried archive against its build-time length and CRC-32.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "installer/constants.h"
#include "installer/payload_check.h"

namespace installer {
namespace {

// A byte array {1, n, bytes} over `bytes`, with the count `declared`.
std::vector<std::uint8_t> Block(const std::string& bytes, std::int32_t declared) {
  // The block is two native-order 32-bit words, 1 and `declared`, then the bytes. For example,
  // "zip" gives an 11-byte block whose second word is 3. `declared` may differ from the real
  // length.
  std::vector<std::uint8_t> block(8 + bytes.size());
  const std::int32_t header[2] = {1, declared};
  std::memcpy(block.data(), header, sizeof header);
  std::memcpy(block.data() + 8, bytes.data(), bytes.size());
  return block;
}

// The length and the zlib CRC-32 (seeded with 0) of the bytes, which is the pair the archive is
// checked against.
PayloadDigest DigestOf(const std::string& bytes) {
  return {static_cast<std::uint32_t>(bytes.size()),
          static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()),
                                           static_cast<uInt>(bytes.size())))};
}

TEST(PayloadCheck, AcceptsExactlyTheArchiveItWasBuiltWith) {
  const std::string archive = "PK\x03\x04 the suite's archive, as packed";
  const PayloadDigest digest = DigestOf(archive);
  std::string one_byte_changed = archive;
  // Flips the low bit of byte 10 and keeps the length, so only the CRC can reject this case.
  one_byte_changed[10] ^= 0x01;
  std::string swapped = archive;
  // Swapping 't' and 'h' keeps the length and the set of bytes, so only an order-sensitive
  // checksum can reject this case.
  std::swap(swapped[5], swapped[6]);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> block;
    bool accepted;
  } cases[] = {
      {"intact", Block(archive, static_cast<std::int32_t>(archive.size())), true},
      {"one bit changed", Block(one_byte_changed, static_cast<std::int32_t>(archive.size())),
       false},
      {"two bytes swapped", Block(swapped, static_cast<std::int32_t>(archive.size())), false},
      {"count one short", Block(archive, static_cast<std::int32_t>(archive.size() - 1)), false},
      {"count one long", Block(archive + "x", static_cast<std::int32_t>(archive.size() + 1)),
       false},
  };
  // The "count one long" case has a block whose count agrees with its data, but neither agrees
  // with the digest's length.
  for (const Case& c : cases) {
    EXPECT_EQ(PayloadMatches(c.block.data(), digest), c.accepted) << c.what;
  }
  // A null block must be refused, not read.
  EXPECT_FALSE(PayloadMatches(nullptr, digest));
}

TEST(PayloadCheck, PassesTheProgramsOwnPayload) {
  // This test program carries the three bytes "zip" and their digest (installer_runtime.cpp).
  EXPECT_TRUE(PayloadIntact());
}

}  // namespace
}  // namespace installer
