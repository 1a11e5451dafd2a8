// The unit blocks described by field tables, byte for byte, written out here field by field in the
// stored order the types have always used: a new block (the type's defaults), and a block with a
// value in every field that differs from its default, which must also read back whole.
#include <gtest/gtest.h>

#include <windows.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/units/button.h"
#include "runtime/units/check_box.h"
#include "runtime/units/edit_box.h"
#include "runtime/units/hyperlink_box.h"
#include "runtime/window/window_properties.h"
#include "runtime/window/window_type.h"

namespace nx {
namespace {

// A block spelled out: dwords, 16-bit words and counted byte arrays, little-endian.
class Bytes {
 public:
  // Appends the dword low byte first: D(0x010203) adds 03 02 01 00.
  Bytes& D(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
  }
  // Appends two bytes, low first: W(0xB0A1) adds A1 B0.
  Bytes& W(std::uint16_t v) {
    out_.push_back(static_cast<std::uint8_t>(v));
    out_.push_back(static_cast<std::uint8_t>(v >> 8));
    return *this;
  }
  // A counted array is its length as a dword followed by the bytes; A(kNoBytes) is just four zero
  // bytes.
  Bytes& A(const std::vector<std::uint8_t>& bytes) {
    D(static_cast<std::uint32_t>(bytes.size()));
    out_.insert(out_.end(), bytes.begin(), bytes.end());
    return *this;
  }
  // A text is stored like an array of its bytes with no terminator, so T("") is also four zero
  // bytes.
  Bytes& T(const std::string& text) { return A({text.begin(), text.end()}); }
  // The conversion lets a chain of calls initialise a Case field or be compared with a written
  // block.
  operator std::vector<std::uint8_t>() const { return out_; }

 private:
  std::vector<std::uint8_t> out_;
};

// Arbitrary bytes stored as a picture; the tests only compare them byte for byte.
const std::vector<std::uint8_t> kPicture = {'G', 'I', 'F', '8', '9', 'a', 0, 1};
// Sixty bytes, the same font array length the button test expects a block to keep.
const std::vector<std::uint8_t> kFont(60, 0x41);
// An empty array, written as a bare zero count.
const std::vector<std::uint8_t> kNoBytes;

// Reading an empty span must succeed and leave every field at its default, so writing the result
// gives the type's new-block bytes.
template <class Block>
std::vector<std::uint8_t> DefaultBlock(bool (*read)(std::span<const std::uint8_t>, Block*),
                                       std::vector<std::uint8_t> (*write)(const Block&)) {
  Block b;
  EXPECT_TRUE(read({}, &b));  // an empty block: all defaults
  return write(b);
}

// Comparing each default block with hand-built bytes pins both every field's default and the
// stored order of the fields.
TEST(FieldTables, ANewBlockIsTheBytesEachTypeAlwaysWrote) {
  // The hyperlink's default hover colour is the system highlight colour, so its expected bytes are
  // known only at run time.
  const auto highlight = static_cast<std::uint32_t>(GetSysColor(COLOR_HIGHLIGHT));
  // In each expected block the first dword is the block version: 2 for the check box and edit box,
  // 1 for the button and hyperlink box, and 6 for the window. The edit box's W('*') is its 16-bit
  // password character placed between dwords.
  struct Case {
    const char* type;
    std::vector<std::uint8_t> written;
    std::vector<std::uint8_t> expected;
  } cases[] = {
      // clang-format off
      {"check box", DefaultBlock(&ReadCheckBoxBlock, &WriteCheckBoxBlock),
       Bytes().D(2).D(0).D(0).D(0).D(0).D(1).D(0).D(0xFF000000).D(0)
           .A(kNoBytes).A(kNoBytes).T("选择框").T("").T("")},
      {"button", DefaultBlock(&ReadButtonBlock, &WriteButtonBlock),
       Bytes().D(1).D(0).D(1).D(1).A(kNoBytes).A(kNoBytes).T("按钮")},
      {"edit box", DefaultBlock(&ReadEditBoxBlock, &WriteEditBoxBlock),
       Bytes()
           .D(2)
           .D(1).D(0).D(0xFFFFFF).D(1).D(0).D(0).D(0).D(0).D(0)
           .W('*')
           .D(0).D(0).D(0).D(100).D(0).D(0)
           .A(kNoBytes).T("").T("").T("")},
      {"window", DefaultBlock(&ReadWindowProperties, &WriteWindowProperties),
       Bytes()
           .D(6)
           .D(2).D(1).D(0xFF000000).D(0).D(1).D(1).D(1).D(1).D(0).D(0).D(1).D(0).D(0)
           .D(1).D(0).D(0).D(0).D(0)
           .T("")
           .A(kNoBytes).A(kNoBytes).A(kNoBytes).T("").T("")},
      {"hyperlink box", DefaultBlock(&ReadHyperlinkBlock, &WriteHyperlinkBlock),
       Bytes().D(1).D(0).D(0xFF0000).D(0x80).D(highlight).D(0xFF000000).D(0)
           .A(kNoBytes).T("").T("").T("")},
      // clang-format on
  };
  for (const Case& c : cases) {
    // Names the type in gtest's output when its bytes differ.
    SCOPED_TRACE(c.type);
    EXPECT_EQ(c.written, c.expected);
  }
}

// Every field holds a value of its own, so a field written in the wrong place, width or order
// shows; reading the bytes back gives the same bytes again.
TEST(FieldTables, EveryFieldIsWrittenInItsPlaceAndReadBack) {
  CheckBoxBlock check;
  check.push_like = 1;
  check.flat = 2;
  check.text_on_left = 3;
  check.horizontal_alignment = 4;
  check.vertical_alignment = 5;
  check.text_colour = 0x010203;
  check.background_colour = 0x040506;
  check.checked = 6;
  check.picture = kPicture;
  check.font = kFont;
  check.text = "同意";
  check.data_source = "源";
  check.data_column = "列";
  ButtonBlock button;
  button.default_button = 7;
  button.horizontal_alignment = 8;
  button.vertical_alignment = 9;
  button.picture = kPicture;
  button.font = kFont;
  button.text = "安 装";
  EditBoxBlock edit;
  edit.border_style = 11;
  edit.text_colour = 12;
  edit.background_colour = 13;
  edit.hide_selection = 14;
  edit.max_length = 15;
  edit.multi_line = 16;
  edit.scroll_bars = 17;
  edit.alignment = 18;
  edit.input_mode = 19;
  // 0xB0A1 fills both bytes of the 16-bit field, so a swapped byte order or a one-byte write shows
  // up.
  edit.password_char = 0xB0A1;
  edit.letter_case = 20;
  edit.spin = 21;
  // A negative value checks that the sign survives: it is written as the dword 0xFFFFFFEA.
  edit.spin_minimum = -22;
  edit.spin_maximum = 23;
  edit.selection_start = 24;
  edit.selection_length = 25;
  edit.font = kFont;
  edit.content = "C:\\目录\\";
  edit.data_source = "s";
  edit.data_column = "c";
  HyperlinkBlock link;
  link.link_kind = 1;
  link.normal_colour = 31;
  link.visited_colour = 32;
  link.hover_colour = 33;
  link.background_colour = 34;
  link.border_style = 35;
  link.font = kFont;
  link.caption = "条款";
  link.email = "a@b.cn";
  link.web = "http://a.cn/";

  // Each block is written once and kept, to compare with the expected bytes now and with a rewrite
  // after reading later.
  std::vector<std::uint8_t> check_bytes = WriteCheckBoxBlock(check);
  std::vector<std::uint8_t> button_bytes = WriteButtonBlock(button);
  std::vector<std::uint8_t> edit_bytes = WriteEditBoxBlock(edit);
  std::vector<std::uint8_t> link_bytes = WriteHyperlinkBlock(link);
  // The expected layout starts with the version (2 for the check box) and then the values set
  // above in the same order, so each distinct number marks its own slot.
  EXPECT_EQ(check_bytes, static_cast<std::vector<std::uint8_t>>(Bytes()
                                                                    .D(2)
                                                                    .D(1)
                                                                    .D(2)
                                                                    .D(3)
                                                                    .D(4)
                                                                    .D(5)
                                                                    .D(0x010203)
                                                                    .D(0x040506)
                                                                    .D(6)
                                                                    .A(kPicture)
                                                                    .A(kFont)
                                                                    .T("同意")
                                                                    .T("源")
                                                                    .T("列")));
  EXPECT_EQ(button_bytes, static_cast<std::vector<std::uint8_t>>(
                              Bytes().D(1).D(7).D(8).D(9).A(kPicture).A(kFont).T("安 装")));
  // The edit block is the one with a 16-bit field: W(0xB0A1) sits between the input mode and
  // letter case dwords. A field written as a dword instead would shift everything after it by two
  // bytes.
  EXPECT_EQ(edit_bytes,
            static_cast<std::vector<std::uint8_t>>(Bytes()
                                                       .D(2)
                                                       .D(11)
                                                       .D(12)
                                                       .D(13)
                                                       .D(14)
                                                       .D(15)
                                                       .D(16)
                                                       .D(17)
                                                       .D(18)
                                                       .D(19)
                                                       .W(0xB0A1)
                                                       .D(20)
                                                       .D(21)
                                                       .D(static_cast<std::uint32_t>(-22))
                                                       .D(23)
                                                       .D(24)
                                                       .D(25)
                                                       .A(kFont)
                                                       .T("C:\\目录\\")
                                                       .T("s")
                                                       .T("c")));
  // The hyperlink block is version 1, then the link kind, the four colours and the border as
  // dwords, then the font and three texts.
  EXPECT_EQ(link_bytes,
            static_cast<std::vector<std::uint8_t>>(
                Bytes().D(1).D(1).D(31).D(32).D(33).D(34).D(35).A(kFont).T("条款").T("a@b.cn").T(
                    "http://a.cn/")));

  // Reading then writing again must give the same bytes, so reading keeps every field; the ASSERT
  // stops before a rewrite of a block that failed to read.
  CheckBoxBlock check_read;
  ASSERT_TRUE(ReadCheckBoxBlock(check_bytes, &check_read));
  EXPECT_EQ(WriteCheckBoxBlock(check_read), check_bytes);
  ButtonBlock button_read;
  ASSERT_TRUE(ReadButtonBlock(button_bytes, &button_read));
  EXPECT_EQ(WriteButtonBlock(button_read), button_bytes);
  EditBoxBlock edit_read;
  ASSERT_TRUE(ReadEditBoxBlock(edit_bytes, &edit_read));
  EXPECT_EQ(WriteEditBoxBlock(edit_read), edit_bytes);
  HyperlinkBlock link_read;
  ASSERT_TRUE(ReadHyperlinkBlock(link_bytes, &link_read));
  EXPECT_EQ(WriteHyperlinkBlock(link_read), link_bytes);
}

// The kinds the property gate converts values by, for the common properties and each type's own.
template <std::size_t N>
std::vector<std::uint32_t> KindsOf(const std::array<PropertyDescriptor, N>& table) {
  std::vector<std::uint32_t> kinds;
  for (const PropertyDescriptor& p : table) kinds.push_back(p.kind);
  return kinds;
}

TEST(FieldTables, PropertyKindsAreEachTypesOwnByIndex) {
  // The eight common kinds come first in every type's table, followed by the type's own.
  const std::vector<std::uint32_t> common = {kPropInt,  kPropInt,     kPropInt,     kPropInt,
                                             kPropText, kPropLogical, kPropLogical, kPropCursor};
  // Copies the common list and appends a type's own kinds, giving the full expected table.
  auto with_common = [&](std::vector<std::uint32_t> own) {
    std::vector<std::uint32_t> all = common;
    all.insert(all.end(), own.begin(), own.end());
    return all;
  };
  EXPECT_EQ(
      KindsOf(kCheckBoxProperties),
      with_common({kPropPicture, kPropInt, kPropInt, kPropText, kPropInt, kPropChoice, kPropChoice,
                   kPropColour, kPropBackColour, kPropFont, kPropInt, kPropText, kPropText}));
  EXPECT_EQ(KindsOf(kButtonProperties),
            with_common({kPropPicture, kPropInt, kPropText, kPropChoice, kPropChoice, kPropFont}));
  EXPECT_EQ(
      KindsOf(kEditBoxProperties),
      with_common({kPropText,   kPropChoice, kPropColour, kPropBackColour, kPropFont,   kPropInt,
                   kPropInt,    kPropInt,    kPropChoice, kPropChoice,     kPropChoice, kPropText,
                   kPropChoice, kPropChoice, kPropInt,    kPropInt,        kPropInt,    kPropInt,
                   kPropText,   kPropText,   kPropText}));
  EXPECT_EQ(KindsOf(kHyperlinkProperties),
            with_common({kPropText, kPropChoice, kPropText, kPropText, kPropColour, kPropColour,
                         kPropColour, kPropBackColour, kPropChoice, kPropFont}));
  EXPECT_EQ(KindsOf(kWindowProperties),
            with_common({kPropText,    kPropChoice,   kPropBackColour, kPropPicture, kPropChoice,
                         kPropSound,   kPropChoice,   kPropLogical,    kPropLogical, kPropLogical,
                         kPropChoice,  kPropLogical,  kPropIcon,       kPropLogical, kPropLogical,
                         kPropLogical, kPropFileName, kPropInt,        kPropLogical, kPropLogical,
                         kPropChoice,  kPropLogical,  kPropLogical,    kPropText}));
  // Each count is the eight common properties plus the type's own list above: 8 + 24 = 32 for the
  // window, and 8 + 13 = 21, 8 + 6 = 14, 8 + 21 = 29 and 8 + 10 = 18 for the others.
  EXPECT_EQ(kWindowType.property_count, 32);
  EXPECT_EQ(kCheckBoxType.property_count, 21);
  EXPECT_EQ(kButtonType.property_count, 14);
  EXPECT_EQ(kEditBoxType.property_count, 29);
  EXPECT_EQ(kHyperlinkType.property_count, 18);
}

}  // namespace
}  // namespace nx
