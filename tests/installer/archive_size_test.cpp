// The size of the unpacked suite, read from an archive's central directory.
#include "installer/archive_size.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace installer {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Little-endian, low byte first. Put32 writes its low half first, so 0x04034B50 comes out as 50 4B
// 03 04.
void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
void PutText(Bytes& b, const std::string& s) {
  b.insert(b.end(), s.begin(), s.end());
}

// The extra text is written only into the central record. The local header always declares an
// extra length of 0.
struct Entry {
  std::string name;
  std::uint32_t size;  // stored: compressed and uncompressed alike
  std::string extra = "";
};

// A ZIP archive of stored entries filled with 'x', as a packer writes it.
Bytes MakeArchive(const std::vector<Entry>& entries, const std::string& comment = "") {
  // out gathers local headers and data, while directory gathers the central records. Each central
  // record keeps the offset of its entry's local header.
  Bytes out, directory;
  for (const Entry& e : entries) {
    const auto offset = static_cast<std::uint32_t>(out.size());
    Put32(out, 0x04034B50);
    Put16(out, 10);
    Put16(out, 0);
    Put16(out, 0);  // stored
    Put32(out, 0);  // time, date
    Put32(out, 0);  // crc (not read here)
    Put32(out, e.size);
    Put32(out, e.size);
    Put16(out, static_cast<std::uint32_t>(e.name.size()));
    Put16(out, 0);
    PutText(out, e.name);
    out.insert(out.end(), e.size, 'x');

    // A central record is 46 fixed bytes, then the name, then the extra. For entry "a" that is 47
    // bytes.
    Put32(directory, 0x02014B50);
    Put16(directory, 20);
    Put16(directory, 10);
    Put16(directory, 0);
    Put16(directory, 0);
    Put32(directory, 0);
    Put32(directory, 0);
    Put32(directory, e.size);
    Put32(directory, e.size);
    Put16(directory, static_cast<std::uint32_t>(e.name.size()));
    Put16(directory, static_cast<std::uint32_t>(e.extra.size()));
    Put16(directory, 0);  // entry comment
    Put16(directory, 0);
    Put16(directory, 0);
    Put32(directory, 0);
    Put32(directory, offset);
    PutText(directory, e.name);
    PutText(directory, e.extra);
  }
  // The end record is 22 bytes plus the comment. Measured from its end: comment length at -2,
  // directory offset at -6, directory size at -10 and total entry count at -12.
  const auto directory_at = static_cast<std::uint32_t>(out.size());
  out.insert(out.end(), directory.begin(), directory.end());
  Put32(out, 0x06054B50);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<std::uint32_t>(entries.size()));
  Put16(out, static_cast<std::uint32_t>(entries.size()));
  Put32(out, static_cast<std::uint32_t>(directory.size()));
  Put32(out, directory_at);
  Put16(out, static_cast<std::uint32_t>(comment.size()));
  PutText(out, comment);
  return out;
}

// Hands the archive's bytes and length to UnpackedBytes.
std::optional<std::uint64_t> SizeOf(const Bytes& archive) {
  return UnpackedBytes(archive.data(), archive.size());
}

// The sizes add up as 0 + 1000 + 2500 = 3500. The nine-byte extra on b.dll shows that extras in
// the directory are stepped over.
TEST(UnpackedBytes, AddsTheDeclaredSizeOfEveryEntry) {
  EXPECT_EQ(SizeOf(MakeArchive({{"Varnelweis/", 0},
                                {"Varnelweis/a.exe", 1000},
                                {"Varnelweis/b.dll", 2500, std::string("UT\x05\x00\x01zzzz", 9)}})),
            3500u);
  EXPECT_EQ(SizeOf(MakeArchive({})), 0u) << "an empty archive";
  // A comment, even one holding the end record's signature, does not hide the directory.
  EXPECT_EQ(SizeOf(MakeArchive({{"a", 7}}, std::string("PK\x05\x06", 4) + std::string(30, 'c'))),
            7u);
}

TEST(UnpackedBytes, AnArchiveItCannotReadHasNoSize) {
  Bytes good = MakeArchive({{"a", 100}, {"b", 200}});
  // Dropping the last byte leaves a 21-byte end record. The next check keeps only the first 21
  // bytes, shorter than any end record.
  EXPECT_FALSE(SizeOf(Bytes(good.begin(), good.end() - 1))) << "end record cut";
  EXPECT_FALSE(SizeOf(Bytes(good.begin(), good.begin() + 21)));
  EXPECT_FALSE(UnpackedBytes(nullptr, 0));

  Bytes beyond = good;
  // This is the third byte of the directory offset. Setting it to 1 adds 0x10000 to the offset,
  // far beyond this small archive.
  beyond[beyond.size() - 4] = 0x01;  // the directory's offset points past the end record
  EXPECT_FALSE(SizeOf(beyond));

  Bytes too_many = good;
  // This is the low byte of the total entry count.
  too_many[too_many.size() - 12] = 3;  // three entries declared, two present
  EXPECT_FALSE(SizeOf(too_many));

  Bytes wide = MakeArchive({{"a", 5}});
  // Start of the single central record: the 22-byte end record and the 47-byte record for "a" are
  // counted back from the end. Its bytes 24 to 27 are the uncompressed size; setting all four to
  // 0xFF is the ZIP64 marker.
  const std::size_t directory_at = wide.size() - 22 - 47;
  for (std::size_t i = 24; i < 28; ++i) wide[directory_at + i] = 0xFF;  // in a 64-bit record
  EXPECT_FALSE(SizeOf(wide));
}

// For example, 1025 bytes gives 2 kilobytes. 2^50 bytes is 2^40 kilobytes, which is capped at
// 0xFFFFFFFF.
TEST(KilobytesRoundedUp, CountsAStartedKilobyteAsWhole) {
  EXPECT_EQ(KilobytesRoundedUp(0), 0u);
  EXPECT_EQ(KilobytesRoundedUp(1), 1u);
  EXPECT_EQ(KilobytesRoundedUp(1024), 1u);
  EXPECT_EQ(KilobytesRoundedUp(1025), 2u);
  EXPECT_EQ(KilobytesRoundedUp(std::uint64_t{1} << 50), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace installer
