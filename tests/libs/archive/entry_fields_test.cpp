// The pure entry rules: attributes from external attributes, the "UT" extra block, and which
// entry names are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/libs/archive/zip_entry_fields.h"
#include "tests/libs/archive/zip_builder.h"

namespace nxtest {
namespace {

std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(EntryAttributes, FollowTheDosAndUnixBits) {
  struct Case {
    std::uint32_t external;
    std::uint32_t attributes;
  };
  const Case cases[] = {
      {0x00000020, 0xA1},  // a Windows file: archive, and read-only (no Unix write bit)
      {0x00000010, 0x91},  // a Windows folder
      {0x81A40000, 0x80},  // a Unix file rw-r--r--: writable, nothing else
      {0x41ED0000, 0x90},  // a Unix folder drwxr-xr-x
      {0x81A40001, 0x81},  // the DOS read-only bit wins over the write bit
      {0x81A40006, 0x86},  // hidden and system
      {0x00000000, 0x81},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nx::EntryAttributes(c.external), c.attributes) << std::hex << c.external;
  }
}

TEST(UnixTimes, FirstUtBlockGivesTheFlaggedTimes) {
  auto times = nx::FindUnixTimes(Bytes(UnixTimeBlock(0x01, {1700000000})));
  ASSERT_TRUE(times);
  EXPECT_EQ(times->write, 1700000000);
  EXPECT_FALSE(times->access);
  EXPECT_FALSE(times->creation);

  // All three, in flag order, after a block of another kind.
  times = nx::FindUnixTimes(
      Bytes(ExtraBlock(0x7875, std::string(11, 'x')) + UnixTimeBlock(0x07, {10, 20, 30})));
  ASSERT_TRUE(times);
  EXPECT_EQ(times->write, 10);
  EXPECT_EQ(times->access, 20);
  EXPECT_EQ(times->creation, 30);

  // Access and creation without the write time.
  times = nx::FindUnixTimes(Bytes(UnixTimeBlock(0x06, {20, 30})));
  ASSERT_TRUE(times);
  EXPECT_FALSE(times->write);
  EXPECT_EQ(times->access, 20);
  EXPECT_EQ(times->creation, 30);
}

TEST(UnixTimes, NothingOrOnlyWhatTheFieldHolds) {
  EXPECT_FALSE(nx::FindUnixTimes(Bytes(std::string("UT\x01\x00", 4))));  // 4 bytes: too short
  EXPECT_FALSE(nx::FindUnixTimes(Bytes(ExtraBlock(0x000A, std::string(32, '\0')))));
  // Flags promise three times, the block holds one: the other two are not invented from bytes
  // beyond the block.
  std::string cut = UnixTimeBlock(0x07, {10}) + ExtraBlock(0x0001, "ABCDEFGH");
  cut[2] = 5;  // the UT block's size: flag + one time
  auto times = nx::FindUnixTimes(Bytes(cut));
  ASSERT_TRUE(times);
  EXPECT_EQ(times->write, 10);
  EXPECT_FALSE(times->access);
  EXPECT_FALSE(times->creation);
  // A block size running past the field's end reads nothing past it.
  std::string over = UnixTimeBlock(0x03, {10});
  over[2] = 40;
  times = nx::FindUnixTimes(Bytes(over));
  ASSERT_TRUE(times);
  EXPECT_EQ(times->write, 10);
  EXPECT_FALSE(times->access);
}

TEST(EntryNames, ParentAbsoluteAndDriveNamesAreRefused) {
  const char* const refused[] = {
      "../evil.txt",    "..\\evil.txt", "a/../../evil.txt", "a/b/..",    "/abs.txt", "\\abs.txt",
      "//server/share", "C:/evil.txt",  "c:evil.txt",       ".. /x.txt", "a/.../x",
  };
  for (const char* name : refused) EXPECT_FALSE(nx::IsSafeEntryName(name)) << name;
  const char* const accepted[] = {
      "Varnelweis/",      "Varnelweis/VarnelAnq.exe", "a/..b/c", "a..b", "./x.txt", "卫士/说明.txt",
      "\x81\x5C../x.txt",  // "俓.." : the 0x5C is the second byte of a character, not a separator
  };
  for (const char* name : accepted) EXPECT_TRUE(nx::IsSafeEntryName(name)) << name;
}

}  // namespace
}  // namespace nxtest
