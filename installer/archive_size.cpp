/*
 * Finds a ZIP archive's end record by scanning back from the end, checks that the central
 * directory it points to lies before that record, and sums each directory entry's declared
 * uncompressed size. It fails on any entry that is cut short or has the wrong signature.
 * KilobytesRoundedUp turns the sum into whole kilobytes.
 */
#include "installer/archive_size.h"

namespace installer {
namespace {

constexpr std::uint32_t kEndRecordSignature = 0x06054B50;
constexpr std::uint32_t kDirectoryEntrySignature = 0x02014B50;
constexpr std::size_t kEndRecordLength = 22;
constexpr std::size_t kDirectoryEntryLength = 46;
constexpr std::uint32_t kInExtension = 0xFFFFFFFF;  // the real value is in the 64-bit record

std::uint32_t Le16(const std::uint8_t* p) {
  return p[0] | std::uint32_t{p[1]} << 8;
}
std::uint32_t Le32(const std::uint8_t* p) {
  return Le16(p) | Le16(p + 2) << 16;
}

// The end record: the last signature from which the record and its comment reach exactly to
// the end (a comment may itself contain the signature's bytes).
const std::uint8_t* FindEndRecord(const std::uint8_t* archive, std::size_t length) {
  if (length < kEndRecordLength) return nullptr;
  // Starts where a record with no comment would sit and walks back. With length 100 the first
  // candidate is at 78, and 78 + 22 + 0 = 100 matches.
  for (std::size_t at = length - kEndRecordLength + 1; at-- > 0;) {
    const std::uint8_t* p = archive + at;
    if (Le32(p) == kEndRecordSignature && at + kEndRecordLength + Le16(p + 20) == length) return p;
    // A comment's length is 16 bits, so a start more than 22 + 65535 bytes from the end cannot be
    // the record.
    if (length - at > kEndRecordLength + 0xFFFF) break;  // no comment is longer
  }
  return nullptr;
}

}  // namespace

std::optional<std::uint64_t> UnpackedBytes(const std::uint8_t* archive, std::size_t length) {
  const std::uint8_t* end = archive ? FindEndRecord(archive, length) : nullptr;
  if (!end) return std::nullopt;
  const std::size_t end_at = static_cast<std::size_t>(end - archive);
  const std::uint32_t entries = Le16(end + 10);
  const std::uint64_t directory_length = Le32(end + 12);
  const std::uint64_t directory_at = Le32(end + 16);
  if (directory_at + directory_length > end_at) return std::nullopt;

  std::uint64_t total = 0;
  std::size_t at = static_cast<std::size_t>(directory_at);
  const std::size_t directory_end = static_cast<std::size_t>(directory_at + directory_length);
  for (std::uint32_t i = 0; i < entries; ++i) {
    // Comparing remaining lengths, rather than adding to `at`, keeps this check and the one below
    // free of overflow.
    if (directory_end - at < kDirectoryEntryLength) return std::nullopt;
    const std::uint8_t* entry = archive + at;
    if (Le32(entry) != kDirectoryEntrySignature) return std::nullopt;
    const std::uint32_t size = Le32(entry + 24);
    if (size == kInExtension) return std::nullopt;
    total += size;
    const std::size_t entry_length =
        kDirectoryEntryLength + Le16(entry + 28) + Le16(entry + 30) + Le16(entry + 32);
    if (directory_end - at < entry_length) return std::nullopt;
    at += entry_length;
  }
  return total;
}

std::uint32_t KilobytesRoundedUp(std::uint64_t bytes) {
  const std::uint64_t kilobytes = (bytes + 1023) / 1024;
  // 1025 bytes give 2 and 0 gives 0. Counts beyond 32 bits saturate at the maximum.
  return kilobytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(kilobytes);
}

}  // namespace installer
