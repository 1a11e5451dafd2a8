// The installer's template segment, read back byte for byte: every value below is the one the
// installer window's description table gives, written here by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/window/block_reader.h"
#include "runtime/window/template_reader.h"
#include "runtime/window/window_properties.h"
#include "tests/window/template_fixtures.h"

namespace nx {
namespace {

using testing::kCodeBase;
using testing::kInstallerEntries;

// Unit flag bits as the rows compare them: a button's kV | kT | kB4 is 0x15.
constexpr std::uint32_t kV = 0x01;   // visible
constexpr std::uint32_t kT = 0x04;   // tab stop
constexpr std::uint32_t kB4 = 0x10;  // bit 4 as the design tool stored it

// Entry slots of the installer's procedures.
enum Slot {
  // Slots count from 0 in entry-table order; a binding's handler is kCodeBase + 8 * slot, so
  // kCloseRequested (7) expects kCodeBase + 56.
  kWindowCreated,
  kAgreeClicked,
  kInstallClicked,
  kBrowseClicked,
  kChangeFolderReleased,
  kQuitClicked,
  kProgressTick,
  kCloseRequested
};

// Type ids: (library << 16) + type.
constexpr std::uint32_t kWindow = 0x00010001, kEditBox = 0x00010005, kPictureBox = 0x00010006,
                        kShapeBox = 0x00010007, kLabel = 0x0001000A, kButton = 0x0001000B,
                        kCheckBox = 0x0001000C, kHyperlink = 0x0001001D, kTimer = 0x00010020,
                        kTransLabel = 0x00020005, kArchive = 0x00050001;

// Block layouts after the version dword: d dword, w word, f font array, p picture array,
// t counted text; `v2` follows for version 2 only.
struct Layout {
  std::uint32_t type_id;
  // Highest block version the reader accepts for this type; every row's version stays at or below
  // its layout's value.
  std::uint32_t highest;
  // One character per field, read in this order by Walk.
  const char* ops;
  // Appended to ops only when the block's version is 2 or above.
  const char* v2;
};
// A version 2 edit box reads nine dwords, a word, six dwords, a font and a text, then two more
// texts: sixteen numbers and three texts, as its row expects.
constexpr Layout kLayouts[] = {
    {kEditBox, 2, "dddddddddwddddddft", "tt"},
    {kPictureBox, 2, "ddddp", "tt"},
    {kShapeBox, 1, "ddddddd", ""},
    {kLabel, 2, "ddddddddddddddddfpt", "tt"},
    {kButton, 1, "dddpft", ""},
    {kCheckBox, 2, "ddddddddpft", "tt"},
    {kHyperlink, 1, "ddddddfttt", ""},
    {kTimer, 1, "d", ""},
    {kTransLabel, 1, "dddddft", ""},
};

// Fonts and pictures are spans into the walked block, so they stay usable only while that block's
// bytes do.
struct BlockContents {
  std::uint32_t version = 0;
  std::vector<std::uint32_t> numbers;
  std::vector<std::span<const std::uint8_t>> fonts;
  std::vector<std::span<const std::uint8_t>> pictures;
  std::vector<std::string> texts;
  bool exact = false;  // the layout read the block to its last byte, no further
};

// Reads the block with the layout's ops, and with the v2 ops too when the reader reports version 2
// or above. An op character with no case reads nothing.
BlockContents Walk(std::span<const std::uint8_t> block, const Layout& layout) {
  BlockContents c;
  BlockReader r(block, layout.highest);
  c.version = r.Version();
  std::string ops = layout.ops;
  // A version 1 label takes its 19 ops; a version 2 label also takes the two trailing texts.
  if (r.Version() >= 2) ops += layout.v2;
  for (char op : ops) {
    switch (op) {
      case 'd':
        c.numbers.push_back(r.Dword());
        break;
      case 'w':
        // Words join the dwords in one numbers list, so a row lists both kinds as a single
        // sequence.
        c.numbers.push_back(r.Word16());
        break;
      case 'f':
        c.fonts.push_back(r.Bytes());
        break;
      case 'p':
        c.pictures.push_back(r.Bytes());
        break;
      case 't':
        c.texts.emplace_back(r.Text());
        break;
    }
  }
  // Checked only after every op, so a layout that stops short of the last byte leaves `exact`
  // false.
  c.exact = r.AtEnd();
  return c;
}

// Linear search; null for the window and archive types, which have no row.
const Layout* LayoutOf(std::uint32_t type_id) {
  for (const Layout& l : kLayouts) {
    if (l.type_id == type_id) return &l;
  }
  return nullptr;
}

// The four trailing byte fields default to 0; only one row sets them.
struct FontCase {
  std::int32_t height;
  std::int32_t weight;
  std::uint8_t underline;
  const char* face;
  std::uint8_t out_precision = 0, clip_precision = 0, quality = 0, pitch_and_family = 0;
};

enum class Format { kPng, kBmp, kJpeg };
// Stored length, the format PictureSize decodes, and the size in the picture's own header.
struct PictureCase {
  std::size_t length;
  Format format;
  std::uint32_t width;
  std::uint32_t height;
};

// One row per unit, in template order after the window item.
struct UnitCase {
  std::uint32_t id;
  const char* name;
  std::uint32_t type_id;
  std::uint32_t parent_id;
  std::int32_t left, top, width, height;
  std::uint32_t flags;
  // Child ids in the order ChildAt returns them.
  std::vector<std::uint32_t> children;
  std::vector<std::pair<std::int32_t, int>> events;  // (event number, entry slot)
  std::uint32_t version;                             // 0: no per-type block
  std::vector<std::uint32_t> numbers;
  std::optional<FontCase> font;        // for types with a font: nullopt = the default font
  std::optional<PictureCase> picture;  // for types with a picture: nullopt = none
  std::vector<std::string> texts;
};

// Shared fonts with an empty face; a negative height is a character height in the LOGFONT sense.
const FontCase kFont12 = {-12, 400, 0, ""};
const FontCase kFont12Bold = {-12, 700, 0, ""};
const FontCase kFont14Bold = {-14, 700, 0, ""};

// clang-format off
const std::vector<UnitCase>& InstallerUnits() {
  // A function-local static, built on first use. The window item is not a row, so row i is table
  // position i + 1.
  static const std::vector<UnitCase> units = {
      {0x1601653A, "超级链接框1", kHyperlink, 0, 128, 160, 104, 16, kV | kB4, {}, {}, 1,
       {1, 0x00FFFFFF, 0x00000080, 0x00FFFFFF, 0x00FF8800, 0},
       FontCase{-12, 400, 1, ""}, std::nullopt,
       {"免责声明与条款", "", "http://forum.example/viewthread.php?tid=81963&extra=page%3D1"}},
      {0x16016539, "标签1", kLabel, 0, 40, 160, 87, 16, kV | kB4, {}, {}, 2,
       {0, 8, 0, 0x00808080, 0x00FFFFFF, 0x00808080, 0x00FFFFFF, 0x00FF8800, 1, 0, 0x00808080,
        0x00FFFFFF, 0x00808080, 0, 1, 0},
       kFont12, std::nullopt, {"同意Varnel卫士的", "", ""}},
      {0x16016538, "选择框1", kCheckBox, 0, 16, 160, 16, 16, kV | kT, {}, {{0, kAgreeClicked}}, 2,
       {0, 0, 0, 0, 1, 0, 0x00FF8800, 1}, std::nullopt, std::nullopt, {"", "", ""}},
      {0x16016537, "图片框4", kPictureBox, 0x160127D8, 140, 31, 72, 80, kV | kB4, {}, {}, 2,
       {0, 0x00FF8800, 0, 1}, std::nullopt, PictureCase{6354, Format::kPng, 68, 78}, {"", ""}},
      {0x1601281B, "透明标签3", kTransLabel, 0x160127D8, 8, 119, 335, 32, kV | kB4, {}, {}, 1,
       {0, 0x00FFFFFF, 1, 1, 0}, FontCase{-20, 700, 0, ""}, std::nullopt,
       {"免费   轻巧   安全   可靠"}},
      {0x16012819, "图片框2", kPictureBox, 0, 2, 180, 350, 10, 0, {0x1601281A}, {}, 2,
       {0, 0xFF000000, 1, 1}, std::nullopt, PictureCase{22494, Format::kBmp, 561, 10}, {"", ""}},
      {0x1601281A, "图片框3", kPictureBox, 0x16012819, 2, 2, 350, 6, kV | kB4, {}, {}, 2,
       {0, 0xFF000000, 1, 1}, std::nullopt, PictureCase{699, Format::kJpeg, 81, 43}, {"", ""}},
      {0x16012807, "ZIP压缩1", kArchive, 0, 280, 32, 26, 26, 0, {}, {}, 0, {}, std::nullopt,
       std::nullopt, {}},
      {0x16012801, "时钟1", kTimer, 0x160127D8, 463, 87, 48, 40, 0, {}, {{0, kProgressTick}}, 0,
       {}, std::nullopt, std::nullopt, {}},
      {0x160127EB, "透明标签1", kTransLabel, 0x160127D8, 7, 7, 144, 16, kV | kB4, {}, {}, 1,
       {0, 0x00FFFFFF, 0, 1, 0}, FontCase{-14, 700, 0, "新宋体", 3, 2, 1, 0x31}, std::nullopt,
       {"Varnel卫士·安装向导"}},
      {0x160127EA, "标签4", kLabel, 0x160127D8, 0, 0, 351, 191, kV | kB4, {}, {}, 2,
       {0, 8, 0, 0x00808080, 0x00FFFFFF, 0x00808080, 0x00000000, 0x00FF8800, 1, 0, 0x00C06000,
        0x00FFBA6F, 0x00FFFFFF, 0, 1, 0},
       std::nullopt, std::nullopt, {"", "", ""}},
      {0x160127E8, "按钮3", kButton, 0x160127D8, 216, 240, 80, 32, kV | kT | kB4, {},
       {{0, kQuitClicked}}, 1, {0, 1, 1}, kFont14Bold, std::nullopt, {"退 出"}},
      {0x160127E7, "标签3", kLabel, 0x160127D8, 440, 344, 79, 23, kV | kB4, {},
       {{-2, kChangeFolderReleased}}, 2,
       {0, 8, 0, 0x00808080, 0x00FFFFFF, 0x00808080, 0x00C06000, 0x00FFFFFF, 1, 0, 0x00808080,
        0x00FFFFFF, 0x00808080, 0, 1, 0},
       FontCase{-12, 700, 1, ""}, std::nullopt, {"更改安装目录", "", ""}},
      {0x160127E5, "按钮2", kButton, 0x160127D8, 63, 239, 80, 32, kV | kT | kB4, {},
       {{0, kInstallClicked}}, 1, {0, 1, 1}, kFont14Bold, std::nullopt, {"安 装"}},
      {0x160127DF, "按钮1", kButton, 0x160127D8, 271, 202, 24, 21, kV | kT | kB4, {},
       {{0, kBrowseClicked}}, 1, {0, 1, 1}, kFont12, std::nullopt, {">>"}},
      {0x160127DD, "标签2", kLabel, 0x160127D8, 8, 200, 56, 31, kV | kB4, {}, {}, 2,
       {0, 8, 0, 0x00808080, 0x00FFFFFF, 0x00808080, 0x00FF0000, 0x00FFFFFF, 1, 0, 0x00808080,
        0x00FFFFFF, 0x00808080, 0, 1, 0},
       kFont12Bold, std::nullopt, {"安装目录：", "", ""}},
      {0x160127DA, "编辑框1", kEditBox, 0x160127D8, 71, 205, 200, 18, kV | kT | kB4, {}, {}, 2,
       {5, 0x00000000, 0x00FFFFFF, 1, 0, 0, 0, 0, 0, 42, 0, 0, 0, 100, 0, 0}, std::nullopt,
       std::nullopt, {"C:\\Program Files\\", "", ""}},
      {0x160127D8, "图片框1", kPictureBox, 0x160127D7, 1, 1, 351, 285, kV | kB4,
       {0x16016537, 0x1601281B, 0x16012801, 0x160127EB, 0x160127EA, 0x160127E8, 0x160127E7,
        0x160127E5, 0x160127DF, 0x160127DD, 0x160127DA},
       {}, 2, {0, 0x00FFFFFF, 0, 1}, std::nullopt, std::nullopt, {"", ""}},
      {0x160127D7, "外形框1", kShapeBox, 0, 0, 0, 353, 287, kV, {0x160127D8}, {}, 1,
       {0xFF000000, 0, 0, 1, 1, 0x00C06000, 0xFF000000}, std::nullopt, std::nullopt, {}},
  };
  // 19 rows, which with the window item make the 20 items the load reports.
  return units;
}
// clang-format on

std::uint32_t Be32(const std::uint8_t* p) {
  // Big-endian, as PNG stores its header fields.
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}
std::uint32_t Le32(const std::uint8_t* p) {
  // Little-endian, as BMP headers store theirs.
  return p[0] | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

// Width and height read from a picture's own header, as a decoder would find them.
std::pair<std::uint32_t, std::uint32_t> PictureSize(std::span<const std::uint8_t> p, Format f) {
  // Returns {0, 0} for data too short or of another format, so a wrong format fails the size
  // checks instead of reading past the data.
  switch (f) {
    case Format::kPng:
      // The 8-byte signature is followed by the IHDR chunk, which holds the width at byte 16 and
      // the height at byte 20.
      if (p.size() < 24 || std::memcmp(p.data(), "\x89PNG\r\n\x1a\n", 8) != 0) break;
      return {Be32(&p[16]), Be32(&p[20])};
    case Format::kBmp:
      // The 14-byte file header is followed by the info header, which holds the width at byte 18
      // and the height at byte 22.
      if (p.size() < 30 || p[0] != 'B' || p[1] != 'M') break;
      return {Le32(&p[18]), Le32(&p[22])};
    case Format::kJpeg:
      if (p.size() < 4 || p[0] != 0xFF || p[1] != 0xD8) break;
      // Walks the marker segments after SOI until a baseline SOF0 (0xC0) gives the height at i + 5
      // and the width at i + 7; keeping i + 9 below the size keeps those reads inside the data.
      for (std::size_t i = 2; i + 9 < p.size();) {
        // A byte other than 0xFF where a marker should start ends the walk, and the function
        // returns {0, 0}.
        if (p[i] != 0xFF) break;
        std::uint8_t marker = p[i + 1];
        std::size_t length = std::size_t{p[i + 2]} << 8 | p[i + 3];
        if (marker == 0xC0)
          return {std::uint32_t{p[i + 7]} << 8 | p[i + 8], std::uint32_t{p[i + 5]} << 8 | p[i + 6]};
        // Skips the two marker bytes and the segment's length; a length of 16 at i = 2 moves i to
        // 20.
        i += 2 + length;
      }
      break;
  }
  return {0, 0};
}

// Each test loads the installer segment afresh and needs exactly one window; consumed_ receives
// how many bytes the load read.
class InstallerTemplate : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp skips the test body, so no test reads window_ while it is null.
    ASSERT_TRUE(LoadWindowMap(InstallerTemplateSegment(), kInstallerEntries, &map_, &consumed_));
    ASSERT_EQ(map_.Count(), 1u);
    window_ = map_.Find(0x52010001);
    ASSERT_NE(window_, nullptr);
  }

  WindowMap map_;
  std::size_t consumed_ = 0;
  // Points into map_, so it is valid only for as long as the map is.
  WindowRecord* window_ = nullptr;
};

TEST_F(InstallerTemplate, SegmentIsReadToItsLastByte) {
  // The window's close binding adds 8 bytes to the 33,807 of the design.
  EXPECT_EQ(nx_installer_template_length, 33815u);
  // Consuming the full 33,815 bytes means no trailing bytes were left unread.
  EXPECT_EQ(consumed_, 33815u);
  EXPECT_EQ(window_->reserved, 0u);
  EXPECT_EQ(window_->flags, 0x19010029u);
  EXPECT_EQ(window_->text1, "");
  EXPECT_EQ(window_->text2, "");
  // The window item plus the 19 rows.
  ASSERT_EQ(window_->ItemCount(), 20u);
  EXPECT_EQ(window_->live_objects.size(), 20u);
  EXPECT_EQ(window_->cursors.size(), 20u);
  // Position 0 holds the window item; row i is compared with position i + 1.
  EXPECT_EQ(window_->units.IdAt(0), 0x06010000u);
  const auto& units = InstallerUnits();
  for (std::uint32_t i = 0; i < units.size(); ++i) {
    EXPECT_EQ(window_->units.IdAt(i + 1), units[i].id) << "template order at position " << i + 1;
  }
  // No menu items come before the units in this template.
  EXPECT_EQ(window_->units.CountLeadingMenuItems(), 0u);
}

TEST_F(InstallerTemplate, WindowItemReadsAsTabled) {
  auto item = window_->units.UnitAt(0);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->type_id, kWindow);
  EXPECT_EQ(item->name, "");
  EXPECT_EQ(item->left, 50);
  EXPECT_EQ(item->top, 50);
  EXPECT_EQ(item->width, 353);
  EXPECT_EQ(item->height, 287);
  EXPECT_EQ(item->unit_flags, kV);
  EXPECT_EQ(item->parent_id, 0u);
  EXPECT_EQ(item->child_count, 0u);
  ASSERT_EQ(item->event_count, 2u);
  EXPECT_EQ(item->EventAt(0).event, 0);
  // Event 0 is bound to slot 0, so its handler is exactly kCodeBase.
  EXPECT_EQ(item->EventAt(0).handler, kCodeBase + 8 * kWindowCreated);
  EXPECT_EQ(item->EventAt(1).event, 12) << "close requested";
  // Slot 7: kCodeBase + 56.
  EXPECT_EQ(item->EventAt(1).handler, kCodeBase + 8 * kCloseRequested);

  WindowProperties p;
  // The window item's block is read by the window property reader, not by a Layout.
  ASSERT_TRUE(ReadWindowProperties(item->block, &p));
  EXPECT_EQ(p.border_style, 0);
  EXPECT_EQ(p.picture_layout, 1);
  EXPECT_EQ(p.background_colour, 0xFF000000u);
  EXPECT_EQ(p.maximize_box, 0);
  EXPECT_EQ(p.minimize_box, 0);
  EXPECT_EQ(p.control_box, 1);
  EXPECT_EQ(p.start_position, 1);
  EXPECT_EQ(p.close_allowed, 1);
  EXPECT_EQ(p.sound_play_mode, 0);
  EXPECT_EQ(p.enter_moves_focus, 0);
  EXPECT_EQ(p.esc_closes, 0);
  EXPECT_EQ(p.f1_opens_help, 0);
  EXPECT_EQ(p.help_topic, 0);
  EXPECT_EQ(p.show_in_taskbar, 1);
  EXPECT_EQ(p.drag_anywhere, 1);
  EXPECT_EQ(p.window_shape, 0);
  EXPECT_EQ(p.always_on_top, 0);
  EXPECT_EQ(p.keep_title_active, 0);
  EXPECT_EQ(p.class_name, "");
  EXPECT_TRUE(p.background_picture.empty());
  EXPECT_TRUE(p.icon.empty());
  EXPECT_TRUE(p.background_sound.empty());
  EXPECT_EQ(p.title, "Varnel安全卫士安装程序");
  EXPECT_EQ(p.help_file, "");
  // Written back as version 6 it is the stored block again: the reader used every byte.
  auto stored = std::vector<std::uint8_t>(item->block.begin(), item->block.end());
  EXPECT_EQ(WriteWindowProperties(p), stored);
}

// For each row, finds the unit by id, then compares its record, children and events, and, when it
// has one, its per-type block as walked by its type's layout.
TEST_F(InstallerTemplate, EveryUnitReadsAsTabled) {
  for (const UnitCase& c : InstallerUnits()) {
    SCOPED_TRACE(c.name);
    std::uint32_t position = 0;
    // FindItem also writes the item's position, which UnitAt and BlockAt use below.
    ASSERT_FALSE(window_->units.FindItem(c.id, &position).empty());
    auto u = window_->units.UnitAt(position);
    ASSERT_TRUE(u);
    EXPECT_EQ(u->type_id, c.type_id);
    EXPECT_EQ(u->delegate_id, 0u);
    EXPECT_EQ(u->name, c.name);
    EXPECT_EQ(u->text2, "");
    EXPECT_EQ(u->left, c.left);
    EXPECT_EQ(u->top, c.top);
    EXPECT_EQ(u->width, c.width);
    EXPECT_EQ(u->height, c.height);
    EXPECT_EQ(u->parent_id, c.parent_id);
    EXPECT_EQ(u->unit_flags, c.flags);
    EXPECT_EQ(u->tab_order, 0u);
    EXPECT_EQ(u->tag, "");
    // Every unit's mouse pointer field is four zero bytes.
    EXPECT_EQ(std::vector<std::uint8_t>(u->mouse_pointer.begin(), u->mouse_pointer.end()),
              std::vector<std::uint8_t>(4, 0));
    std::vector<std::uint32_t> children;
    for (std::uint32_t i = 0; i < u->child_count; ++i) children.push_back(u->ChildAt(i));
    EXPECT_EQ(children, c.children);
    std::vector<std::pair<std::int32_t, int>> events;
    for (std::uint32_t i = 0; i < u->event_count; ++i) {
      EventBinding b = u->EventAt(i);
      // Handlers now hold entry addresses: code base + 8 * slot.
      events.emplace_back(b.event, static_cast<int>((b.handler - kCodeBase) / 8));
      // A remainder would mean a handler that is not at the start of a slot.
      EXPECT_EQ((b.handler - kCodeBase) % 8, 0u);
    }
    EXPECT_EQ(events, c.events);

    // Version 0 rows expect no block, checked both on the unit record and through the table's
    // BlockAt.
    if (c.version == 0) {
      EXPECT_TRUE(u->block.empty());
      EXPECT_TRUE(window_->units.BlockAt(position).empty());
      continue;
    }
    const Layout* layout = LayoutOf(c.type_id);
    ASSERT_NE(layout, nullptr);
    BlockContents b = Walk(u->block, *layout);
    EXPECT_TRUE(b.exact) << "the layout must consume the block exactly";
    EXPECT_EQ(b.version, c.version);
    EXPECT_EQ(b.numbers, c.numbers);
    EXPECT_EQ(b.texts, c.texts);
    // Only the first font and picture are compared; no layout reads more than one of each.
    if (!b.fonts.empty()) {
      if (!c.font) {
        EXPECT_TRUE(b.fonts[0].empty()) << "default font";
      } else {
        // 60 bytes is a LOGFONTA: 28 bytes of fields followed by a 32-byte face name.
        ASSERT_EQ(b.fonts[0].size(), 60u);
        LogFontA f = ReadLogFont(b.fonts[0]);
        EXPECT_EQ(f.height, c.font->height);
        EXPECT_EQ(f.weight, c.font->weight);
        EXPECT_EQ(f.underline, c.font->underline);
        EXPECT_EQ(f.italic, 0);
        // Every stored font here has character set 134 and no italic, whatever the row.
        EXPECT_EQ(f.char_set, 134);
        EXPECT_EQ(f.out_precision, c.font->out_precision);
        EXPECT_EQ(f.clip_precision, c.font->clip_precision);
        EXPECT_EQ(f.quality, c.font->quality);
        EXPECT_EQ(f.pitch_and_family, c.font->pitch_and_family);
        EXPECT_EQ(FontFaceName(b.fonts[0]), c.font->face);
      }
    }
    if (!b.pictures.empty()) {
      if (!c.picture) {
        EXPECT_TRUE(b.pictures[0].empty()) << "no picture";
      } else {
        // The length is checked first; the size then comes from the picture's own header, so a
        // picture of the wrong format reads as {0, 0} and fails.
        EXPECT_EQ(b.pictures[0].size(), c.picture->length);
        auto [w, h] = PictureSize(b.pictures[0], c.picture->format);
        EXPECT_EQ(w, c.picture->width);
        EXPECT_EQ(h, c.picture->height);
        if (c.picture->format == Format::kBmp) {
          // Byte 28 is the BMP info header's bit count; the one BMP row must be 32 bits per pixel.
          EXPECT_EQ(b.pictures[0][28], 32) << "bits per pixel";
        }
      }
    }
  }
}

// Reads the hyperlink's block through the table's BlockAt rather than the unit record; its third
// text must be exactly 60 bytes.
TEST_F(InstallerTemplate, HyperlinkTargetIsSixtyBytes) {
  std::uint32_t position = 0;
  ASSERT_FALSE(window_->units.FindItem(0x1601653A, &position).empty());
  // kLayouts has a hyperlink row, so the result of LayoutOf is dereferenced without a null check.
  BlockContents b = Walk(window_->units.BlockAt(position), *LayoutOf(kHyperlink));
  ASSERT_EQ(b.texts.size(), 3u);
  EXPECT_EQ(b.texts[2].size(), 60u);
}

}  // namespace
}  // namespace nx
