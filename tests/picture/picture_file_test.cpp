// Decoding from a file: the same decoders on a file stream, and how the file is opened.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/picture/codec_writers.h"
#include "tests/picture/picture_test_support.h"
#include "tests/support/test_paths.h"

namespace nxtest {
namespace {

// The range constructor copies every byte, embedded zeros included, so binary data survives the
// trip through WriteWholeFile's string argument.
std::string AsString(const Bytes& b) {
  return std::string(b.begin(), b.end());
}

// A known-good 3 x 2 8-bit BMP with a three-entry palette; two tests below reuse it where any
// decodable file will do.
Bytes SampleBmp() {
  BmpDesc desc;
  desc.width = 3;
  desc.height_field = 2;
  desc.bit_count = 8;
  desc.palette = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  desc.colours_used = 3;
  desc.rows = {{0, 1, 2}, {2, 1, 0}};
  return WriteBmp(desc);
}

TEST(DecodePictureFile, DecodesLikeTheSameBytesInMemory) {
  GifDesc gif;
  gif.width = gif.height = 3;
  gif.global_table = {{1, 1, 1}, {2, 2, 2}};
  GifFrameDesc frame;
  frame.width = frame.height = 3;
  frame.indices = {0, 1, 0, 1, 0, 1, 0, 1, 0};
  gif.frames = {frame};
  std::vector<std::uint8_t> rgba(4 * 4 * 4, 99);
  // One format per pass (BMP, GIF, 1-bit PCX, PNG), each written to its own temporary folder under
  // the same file name.
  for (const Bytes& bytes :
       {SampleBmp(), WriteGif(gif), WritePcx1(9, 2, std::vector<std::uint8_t>(18, 1)),
        EncodePng(4, 4, rgba)}) {
    TempFolder folder;
    const std::string path = folder.File("picture.bin");
    WriteWholeFile(path, AsString(bytes));
    // PicturePtr takes ownership of the raw pointer DecodePictureFile returns, so it is freed even
    // when an assertion fails.
    PicturePtr from_file(nx::DecodePictureFile(path.c_str()));
    PicturePtr from_memory = Decode(bytes);
    ASSERT_NE(from_file, nullptr);
    ASSERT_NE(from_memory, nullptr);
    EXPECT_EQ(from_file->kind, from_memory->kind);
    EXPECT_EQ(from_file->width, from_memory->width);
    EXPECT_EQ(from_file->height, from_memory->height);
    // Asserted rather than expected, because the memcmp below would read past the smaller block if
    // the sizes differed.
    ASSERT_EQ(from_file->size, from_memory->size);
    EXPECT_EQ(std::memcmp(from_file->pixels, from_memory->pixels, from_file->size), 0);
  }
}

TEST(DecodePictureFile, IconsComeFromFilesToo) {
  IconEntryDesc entry;
  entry.width = entry.height = 32;
  TempFolder folder;
  const std::string path = folder.File("x.ico");
  WriteWholeFile(path, AsString(WriteIconFile(1, {entry})));
  PicturePtr picture(nx::DecodePictureFile(path.c_str()));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->kind, nx::kPictureIcon);
  EXPECT_NE(picture->icon, nullptr);
}

TEST(DecodePictureFile, MissingEmptyOrShortFilesGiveNoPicture) {
  TempFolder folder;
  EXPECT_EQ(nx::DecodePictureFile(nullptr), nullptr);
  EXPECT_EQ(nx::DecodePictureFile(""), nullptr);
  EXPECT_EQ(nx::DecodePictureFile(folder.File("missing.bmp").c_str()), nullptr);
  // Seven bytes: too few to read the 8 that detection looks at, although 7 bytes in memory
  // would be enough to be recognised.
  const std::string path = folder.File("short.gif");
  WriteWholeFile(path, "GIF89a\x01");
  EXPECT_EQ(nx::DecodePictureFile(path.c_str()), nullptr);
}

TEST(DecodePictureFile, FileOpenForWritingElsewhereIsNotRead) {
  TempFolder folder;
  const std::string path = folder.File("busy.bmp");
  WriteWholeFile(path, AsString(SampleBmp()));
  // The writer shares both reading and writing, so the only thing that can make the decoder's open
  // fail is the decoder refusing to share with a writer.
  HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  // Writers are locked out while the picture is read, so a file with a writer cannot be opened.
  EXPECT_EQ(nx::DecodePictureFile(path.c_str()), nullptr);
  CloseHandle(writer);
  // Once the writer is closed the same file decodes, showing that the earlier failure came from
  // the writer alone.
  PicturePtr picture(nx::DecodePictureFile(path.c_str()));
  EXPECT_NE(picture, nullptr);
}

}  // namespace
}  // namespace nxtest
