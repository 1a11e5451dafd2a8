/*
 * Table-driven checks of DetectPictureKind on the first bytes of each format: too-short input,
 * signature and version pairings, and the icon directory's type and count fields. It also checks
 * that DecodePicture refuses null data, non-positive lengths and a BMP signature followed by
 * garbage. Detection judges only the leading bytes, so a recognised kind can still fail to decode.
 */
#include "runtime/picture/picture_kind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/picture/picture_test_support.h"

namespace nxtest {
namespace {

// The name becomes the gtest parameter suffix, so it must be a valid identifier and unique within
// the table.
struct KindCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  nx::PictureKind kind;
};

class DetectPictureKindTest : public testing::TestWithParam<KindCase> {};

TEST_P(DetectPictureKindTest, JudgesTheFirstBytes) {
  const KindCase& c = GetParam();
  // The vector's size is narrowed to the signed 32-bit length DetectPictureKind takes; every table
  // entry is far below that range.
  EXPECT_EQ(nx::DetectPictureKind(c.bytes.data(), static_cast<std::int32_t>(c.bytes.size())),
            c.kind);
}

// Five bytes of BMP or GIF are too few, while six are enough. Icon and cursor are told apart by
// the type field (1 or 2) and need a nonzero image count. PCX needs the run-length byte set to 1,
// with version 5 only for 8 bits and version 3 only for 1 bit.
INSTANTIATE_TEST_SUITE_P(
    Table, DetectPictureKindTest,
    testing::Values(KindCase{"FiveBytesOfBmp", {'B', 'M', 0, 0, 0}, nx::kPictureNone},
                    KindCase{"FiveBytesOfGif", {'G', 'I', 'F', '8', '9'}, nx::kPictureNone},
                    KindCase{"BmPlusFour", {'B', 'M', 1, 2, 3, 4}, nx::kPictureBmp},
                    KindCase{"Jpeg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10}, nx::kPictureJpeg},
                    KindCase{"Png", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, nx::kPicturePng},
                    KindCase{"Icon", {0, 0, 1, 0, 2, 0}, nx::kPictureIcon},
                    KindCase{"Cursor", {0, 0, 2, 0, 1, 0}, nx::kPictureCursor},
                    KindCase{"IconWithoutImages", {0, 0, 1, 0, 0, 0}, nx::kPictureNone},
                    KindCase{"IconOfUnknownType", {0, 0, 3, 0, 1, 0}, nx::kPictureNone},
                    KindCase{"Gif87a", {'G', 'I', 'F', '8', '7', 'a'}, nx::kPictureGif},
                    KindCase{"Gif89a", {'G', 'I', 'F', '8', '9', 'a'}, nx::kPictureGif},
                    KindCase{"Gif88a", {'G', 'I', 'F', '8', '8', 'a'}, nx::kPictureNone},
                    KindCase{"Pcx8Version5", {0x0A, 5, 1, 8, 0, 0}, nx::kPicturePcx8},
                    KindCase{"Pcx8Version6", {0x0A, 6, 1, 8, 0, 0}, nx::kPictureNone},
                    KindCase{"Pcx1Version3", {0x0A, 3, 1, 1, 0, 0}, nx::kPicturePcx1},
                    KindCase{"Pcx1Version5", {0x0A, 5, 1, 1, 0, 0}, nx::kPictureNone},
                    KindCase{"PcxUnencoded", {0x0A, 5, 0, 8, 0, 0}, nx::kPictureNone},
                    KindCase{"Text", {'h', 'e', 'l', 'l', 'o', '!'}, nx::kPictureNone}),
    [](const testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

// A null pointer yields no kind even when the length claims bytes are there.
TEST(DetectPictureKind, NullBytesAreNoPicture) {
  EXPECT_EQ(nx::DetectPictureKind(nullptr, 100), nx::kPictureNone);
}

// A signature alone is enough for detection, but decoding still reads and rejects the bogus
// header.
TEST(DecodePicture, BmSignatureWithGarbageIsDetectedButNotDecoded) {
  const Bytes bytes{'B', 'M', 0xDE, 0xAD, 0xBE, 0xEF};
  EXPECT_EQ(nx::DetectPictureKind(bytes.data(), 6), nx::kPictureBmp);
  EXPECT_EQ(Decode(bytes), nullptr);
}

TEST(DecodePicture, NullOrNonPositiveLengthIsNoPicture) {
  const Bytes bytes{'B', 'M', 0, 0, 0, 0};
  EXPECT_EQ(nx::DecodePicture(nullptr, 10), nullptr);
  EXPECT_EQ(nx::DecodePicture(bytes.data(), 0), nullptr);
  EXPECT_EQ(nx::DecodePicture(bytes.data(), -1), nullptr);
  // Freeing null is accepted as a no-op, so callers can free whatever a decode returned without
  // checking it.
  nx::FreePicture(nullptr);  // harmless
}

}  // namespace
}  // namespace nxtest
