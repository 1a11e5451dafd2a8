// Per-type blocks: the versioned reader and writer the unit types share, the window item's
// block, and the face name of stored fonts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/window/block_fields.h"
#include "runtime/window/block_reader.h"
#include "runtime/window/window_properties.h"

namespace nx {
namespace {

// Writes one field of each kind under version 2 and reads them back in the same order from a
// reader that accepts versions up to 2.
TEST(BlockReader, ReadsWhatTheWriterWrote) {
  BlockWriter w(2);
  w.Dword(0xFF000000);
  w.Int(-12);
  w.Word16(42);
  const std::uint8_t picture[] = {0x89, 'P', 'N', 'G'};
  w.Bytes(picture);
  w.Bytes({});
  w.Text("安装目录：");
  w.Text("");

  BlockReader r(w.Data(), 2);
  EXPECT_TRUE(r.Present());
  EXPECT_EQ(r.Version(), 2u);
  EXPECT_EQ(r.Dword(), 0xFF000000u);
  EXPECT_EQ(r.Int(), -12);
  EXPECT_EQ(r.Word16(), 42);
  auto bytes = r.Bytes();
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
            std::vector<std::uint8_t>(std::begin(picture), std::end(picture)));
  EXPECT_TRUE(r.Bytes().empty());
  EXPECT_EQ(r.Text(), "安装目录：");
  EXPECT_EQ(r.Text(), "");
  EXPECT_TRUE(r.AtEnd());
  // The total is 4 for the version, then 4, 4 and 2 for the three numbers. The picture takes 4 for
  // its count plus 4 bytes, and the empty array takes 4 for its count. The text takes 4 plus its
  // 10 bytes, and the empty text takes 4. That makes 44, with no padding and no terminators.
  EXPECT_EQ(w.Data().size(), 4 + 4 + 4 + 2 + 8 + 4 + 4 + 10 + 4u);
}

// A block is refused only when its version is above the reader's highest. Equal versions,
// including 0 against 0, read normally.
TEST(BlockReader, RefusesVersionsAboveTheHighest) {
  struct Case {
    std::uint32_t version;
    std::uint32_t highest;
    bool refused;
  } cases[] = {{0, 0, false}, {1, 1, false}, {2, 1, true}, {3, 2, true}, {0xFFFFFFFF, 6, true}};
  for (const Case& c : cases) {
    BlockWriter w(c.version);
    w.Dword(7);
    BlockReader r(w.Data(), c.highest);
    EXPECT_EQ(r.Refused(), c.refused) << c.version << " against " << c.highest;
    EXPECT_EQ(r.Ok(), !c.refused);
    // Once a block is refused, every later read yields 0 instead of the stored 7.
    EXPECT_EQ(r.Dword(), c.refused ? 0u : 7u) << "a refused block yields nothing";
  }
}

// The cut falls inside the byte array's data, so its count still reads but its payload does not.
TEST(BlockReader, ReadsPastTheEndFailForGood) {
  BlockWriter w(1);
  w.Dword(5);
  w.Bytes(std::vector<std::uint8_t>(3, 9));
  auto block = w.Data();
  block.resize(block.size() - 1);  // the byte array is one byte short
  BlockReader r(block, 1);
  EXPECT_EQ(r.Dword(), 5u);
  // The short array comes back empty, and the reader is marked failed but not refused, because its
  // version was acceptable.
  EXPECT_TRUE(r.Bytes().empty());
  EXPECT_FALSE(r.Ok());
  EXPECT_FALSE(r.Refused());
  EXPECT_EQ(r.Dword(), 0u);  // sticky
  // A failed reader never reports AtEnd, so checking AtEnd alone cannot let a truncated block
  // pass.
  EXPECT_FALSE(r.AtEnd());
}

TEST(BlockReader, EmptyAndStubBlocks) {
  BlockReader empty({}, 2);
  // An empty block counts as not present, with version 0 and reads of 0, which keeps a missing
  // block apart from a damaged one.
  EXPECT_FALSE(empty.Present());
  EXPECT_EQ(empty.Version(), 0u);
  EXPECT_EQ(empty.Dword(), 0u);

  const std::uint8_t stub[] = {1, 0, 0};  // too short for its version dword
  BlockReader r(stub, 2);
  EXPECT_TRUE(r.Present());
  // Three bytes are present but fewer than the 4-byte version needs, so the reader fails without
  // refusing.
  EXPECT_FALSE(r.Ok());
  EXPECT_FALSE(r.Refused());
}

// A window block of `version` with every stored field set to a value unlike its default.
std::vector<std::uint8_t> OddWindowBlock(std::uint32_t version) {
  // Each number is labelled by the version that added it: 100 to 112 for version 1, 200, 300 and
  // 301, 400, then 500. The version 1 arrays and texts come after the numbers of every later
  // version, so newer fields sit in the middle of the block rather than at its end.
  BlockWriter w(version);
  if (version >= 1) {
    for (std::uint32_t v = 100; v < 113; ++v) w.Dword(v);  // the 13 dwords of version 1
  }
  if (version >= 2) w.Dword(200);
  if (version >= 3) {
    w.Dword(300);
    w.Dword(301);
  }
  if (version >= 4) w.Dword(400);
  if (version >= 5) w.Dword(500);
  if (version >= 6) w.Text("MyClass");
  if (version >= 1) {
    w.Bytes(std::vector<std::uint8_t>{'B', 'M'});
    w.Bytes(std::vector<std::uint8_t>{0, 0, 1, 0});
    w.Bytes(std::vector<std::uint8_t>{'R', 'I', 'F', 'F'});
    w.Text("标题");
    w.Text("help.chm");
  }
  return w.Take();
}

TEST(WindowProperties, FieldsNewerThanTheBlockKeepTheirDefaults) {
  const WindowProperties defaults;
  // For each version from 0 to 6, a field keeps its default unless the block's version includes
  // it. Version 0 still reads as success.
  for (std::uint32_t version = 0; version <= 6; ++version) {
    SCOPED_TRACE(version);
    WindowProperties p;
    ASSERT_TRUE(ReadWindowProperties(OddWindowBlock(version), &p));
    const bool v1 = version >= 1;
    // Border style and help topic are the first and last of the 13 version 1 dwords, 100 and 112.
    EXPECT_EQ(p.border_style, v1 ? 100 : defaults.border_style);
    EXPECT_EQ(p.help_topic, v1 ? 112 : defaults.help_topic);
    EXPECT_EQ(p.show_in_taskbar, version >= 2 ? 200 : 1);
    EXPECT_EQ(p.drag_anywhere, version >= 3 ? 300 : 0);
    EXPECT_EQ(p.window_shape, version >= 3 ? 301 : 0);
    EXPECT_EQ(p.always_on_top, version >= 4 ? 400 : 0);
    EXPECT_EQ(p.keep_title_active, version >= 5 ? 500 : 0);
    EXPECT_EQ(p.class_name, version >= 6 ? "MyClass" : "");
    EXPECT_EQ(p.background_picture.size(), v1 ? 2u : 0u);
    EXPECT_EQ(p.icon.size(), v1 ? 4u : 0u);
    EXPECT_EQ(p.background_sound.size(), v1 ? 4u : 0u);
    EXPECT_EQ(p.title, v1 ? "标题" : "");
    EXPECT_EQ(p.help_file, v1 ? "help.chm" : "");
  }
}

TEST(WindowProperties, VersionSevenIsRefused) {
  auto block = OddWindowBlock(6);
  // Byte 0 is the low byte of the leading version dword. The other three bytes are 0 for version
  // 6, so the block now claims version 7.
  block[0] = 7;
  WindowProperties p;
  p.title = "stale";
  p.border_style = 4;
  EXPECT_FALSE(ReadWindowProperties(block, &p));
  // A refused read does not keep the stale values: title and border style return to their
  // defaults, "" and 2.
  EXPECT_EQ(p.title, "");
  EXPECT_EQ(p.border_style, 2);
}

TEST(WindowProperties, MissingBlockGivesAllDefaults) {
  WindowProperties p;
  p.border_style = 0;
  p.esc_closes = 0;
  p.title = "stale";
  // An empty block reads as success and resets every field set beforehand to the defaults checked
  // below.
  ASSERT_TRUE(ReadWindowProperties({}, &p));
  EXPECT_EQ(p.border_style, 2);
  EXPECT_EQ(p.picture_layout, 1);
  EXPECT_EQ(p.background_colour, 0xFF000000u);
  EXPECT_EQ(p.maximize_box, 0);
  EXPECT_EQ(p.minimize_box, 1);
  EXPECT_EQ(p.control_box, 1);
  EXPECT_EQ(p.start_position, 1);
  EXPECT_EQ(p.close_allowed, 1);
  EXPECT_EQ(p.sound_play_mode, 0);
  EXPECT_EQ(p.enter_moves_focus, 0);
  EXPECT_EQ(p.esc_closes, 1);
  EXPECT_EQ(p.f1_opens_help, 0);
  EXPECT_EQ(p.help_topic, 0);
  EXPECT_EQ(p.show_in_taskbar, 1);
  EXPECT_EQ(p.drag_anywhere, 0);
  EXPECT_EQ(p.window_shape, 0);
  EXPECT_EQ(p.always_on_top, 0);
  EXPECT_EQ(p.keep_title_active, 0);
  EXPECT_EQ(p.class_name, "");
  EXPECT_EQ(p.title, "");
}

TEST(WindowProperties, BlocksCutShortAreRefused) {
  const auto block = OddWindowBlock(6);
  // Every prefix of a full version 6 block, from 1 byte up to one byte short, fails to read and
  // leaves the title at its default.
  for (std::size_t cut = 1; cut < block.size(); ++cut) {
    WindowProperties p;
    EXPECT_FALSE(ReadWindowProperties(std::span(block).first(cut), &p)) << "cut at " << cut;
    EXPECT_EQ(p.title, "");
  }
}

TEST(WindowProperties, WriterAndReaderRoundTrip) {
  // Every field gets a value unlike its default, so a field dropped by either the writer or the
  // reader shows up when the rewritten block is compared byte for byte.
  WindowProperties p;
  p.border_style = 5;
  p.picture_layout = 3;
  p.background_colour = 0x00C06000;
  p.maximize_box = 1;
  p.minimize_box = 0;
  p.control_box = 0;
  p.start_position = 2;
  p.close_allowed = 0;
  p.sound_play_mode = 2;
  p.enter_moves_focus = 1;
  p.esc_closes = 0;
  p.f1_opens_help = 1;
  p.help_topic = 17;
  p.show_in_taskbar = 0;
  p.drag_anywhere = 1;
  p.window_shape = 29;
  p.always_on_top = 1;
  p.keep_title_active = 1;
  p.class_name = "NXTest";
  p.background_picture = {1, 2, 3};
  p.icon = {4};
  p.background_sound = {5, 6};
  p.title = "Varnel安全卫士安装程序";
  p.help_file = "帮助.hlp";

  auto block = WriteWindowProperties(p);
  EXPECT_EQ(block[0], 6) << "always written as version 6";
  WindowProperties q;
  ASSERT_TRUE(ReadWindowProperties(block, &q));
  // Rewriting what was read must give the same bytes, which checks every field at once.
  EXPECT_EQ(WriteWindowProperties(q), block);
  EXPECT_EQ(q.window_shape, 29);
  EXPECT_EQ(q.class_name, "NXTest");
  EXPECT_EQ(q.background_sound, (std::vector<std::uint8_t>{5, 6}));
  EXPECT_EQ(q.help_file, "帮助.hlp");
}

// Builds a raw LogFontA image with height -14, weight 700 and char set 134. It copies exactly
// face_length bytes into the face field, so bytes after an embedded zero can be placed on purpose.
std::vector<std::uint8_t> FontBytes(const char* face, std::size_t face_length) {
  LogFontA f{};
  f.height = -14;
  f.weight = 700;
  f.char_set = 134;
  std::memcpy(f.face_name, face, face_length);
  std::vector<std::uint8_t> bytes(sizeof f);
  std::memcpy(bytes.data(), &f, sizeof f);
  return bytes;
}

TEST(StoredFont, FaceNameEndsAtTheFirstZeroByte) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> font;
    std::string face;
  } cases[] = {
      {"zero first, left-overs behind", FontBytes("\0Arial\0Tahoma", 13), ""},
      {"left-overs after the face", FontBytes("新宋体\0宋体xx", 14), "新宋体"},
      {"no zero in the whole field", FontBytes("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", 32),
       "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"},
      {"59 bytes: not a stored font", std::vector<std::uint8_t>(59, 'A'), ""},
      {"61 bytes: not a stored font", std::vector<std::uint8_t>(61, 'A'), ""},
      {"empty: the default font", {}, ""},
  };
  // The face ends at the first zero byte. A 32-byte field with no zero yields 31 characters. Only
  // a block of exactly 60 bytes is read as a font, so 59 and 61 bytes give an empty face.
  for (const Case& c : cases) {
    EXPECT_EQ(FontFaceName(c.font), c.face) << c.what;
  }
  EXPECT_EQ(ReadLogFont(FontBytes("x", 1)).weight, 700);
  // A block of the wrong size gives weight 0 even when all its bytes are 0xFF.
  EXPECT_EQ(ReadLogFont(std::vector<std::uint8_t>(59, 0xFF)).weight, 0);
  // Whether a font is stored depends on size alone: 60 zero bytes count, 59 do not.
  EXPECT_FALSE(IsStoredFont(std::vector<std::uint8_t>(59, 0)));
  EXPECT_TRUE(IsStoredFont(std::vector<std::uint8_t>(60, 0)));
}

// What a written property value is stored as: each clamp on the values at and beyond its
// edges, and on a value whose low 32 bits alone decide.
TEST(FieldClamps, EachClampStoresWhatItsPropertiesAlwaysStored) {
  struct Case {
    const char* what;
    Clamp clamp;
    std::int64_t written, stored;
  };
  const std::int64_t kHighZero = std::int64_t{1} << 32;  // low 32 bits 0
  // UpTo(2) clamps both ends, so -1 is stored as 0. AtLeast(5) raises -100 to 5. Logical stores 1
  // for any nonzero value, -1 included, but 1 << 32 stores 0 because only its low 32 bits are
  // tested.
  const Case cases[] = {
      {"none", kNoClamp, -7, -7},
      {"up to 2", ClampUpTo(2), 3, 2},
      {"up to 2", ClampUpTo(2), -1, 0},
      {"up to 2", ClampUpTo(2), 1, 1},
      {"not negative", kClampNotNegative, -3, 0},
      {"not negative", kClampNotNegative, 40, 40},
      {"at least 5", ClampAtLeast(5), 0, 5},
      {"at least 5", ClampAtLeast(5), 4, 5},
      {"at least 5", ClampAtLeast(5), 12, 12},
      {"at least 5", ClampAtLeast(5), -100, 5},
      {"logical", kClampLogical, 0, 0},
      {"logical", kClampLogical, 1, 1},
      {"logical", kClampLogical, 5, 1},
      {"logical", kClampLogical, -1, 1},
      {"logical", kClampLogical, kHighZero, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.clamp.Apply(c.written), c.stored) << c.what << " := " << c.written;
  }
}

}  // namespace
}  // namespace nx
