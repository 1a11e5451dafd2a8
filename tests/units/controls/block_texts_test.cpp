// The control units' per-type blocks without any window: what each type's request 9 visits in a
// block, in block order, and blocks of older versions that stop before the data binding texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/units/button.h"
#include "runtime/units/check_box.h"
#include "runtime/units/edit_box.h"
#include "runtime/units/hyperlink_box.h"
#include "runtime/window/block_reader.h"
#include "runtime/window/unit_interface.h"

namespace nx {
namespace {

// Builds the raw bytes of a LogFontA with height -12, weight 400 and the given face; snprintf cuts
// the face to the field's size and always ends it with a terminator.
std::vector<std::uint8_t> Font(const char* face) {
  LogFontA font = {};
  font.height = -12;
  font.weight = 400;
  std::snprintf(font.face_name, sizeof font.face_name, "%s", face);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&font);
  return {bytes, bytes + sizeof font};
}

std::vector<std::string> Visit(const TypeDescriptor& type, const std::vector<std::uint8_t>& block,
                               int* result) {
  // The type's request 9 entry is found through its descriptor; a missing entry fails the test and
  // returns no texts, leaving result unchanged.
  auto visit = EntryOf<VisitTextsFn>(&type, kIfVisitTexts);
  EXPECT_NE(visit, nullptr);
  std::vector<std::string> texts;
  if (!visit) return texts;
  *result = visit(
      block.data(), static_cast<std::int32_t>(block.size()),
      [](std::string_view text, void* context) {
        static_cast<std::vector<std::string>*>(context)->emplace_back(text);
      },
      &texts);
  return texts;
}

TEST(ControlBlocks, RequestNineVisitsEachTextInBlockOrder) {
  ButtonBlock button;
  button.font = Font("宋体");
  button.text = "安 装";
  CheckBoxBlock check;
  check.text = "同意";
  check.data_source = "源";
  check.data_column = "列";
  EditBoxBlock edit;
  edit.font = Font("黑体");
  edit.content = "C:\\Program Files\\";
  HyperlinkBlock link;
  link.caption = "条款";
  link.email = "a@b.cn";
  link.web = "http://a.cn/";
  struct Case {
    const char* type;
    const TypeDescriptor& descriptor;
    std::vector<std::uint8_t> block;
    std::vector<std::string> texts;
  } cases[] = {
      {"button", kButtonType, WriteButtonBlock(button), {"宋体", "安 装"}},
      {"check box (no font: no face)",
       kCheckBoxType,
       WriteCheckBoxBlock(check),
       {"同意", "源", "列"}},
      {"edit box", kEditBoxType, WriteEditBoxBlock(edit), {"黑体", "C:\\Program Files\\", "", ""}},
      {"hyperlink box",
       kHyperlinkType,
       WriteHyperlinkBlock(link),
       {"条款", "a@b.cn", "http://a.cn/"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    int result = -1;
    EXPECT_EQ(Visit(c.descriptor, c.block, &result), c.texts);
    // A result of 1 means the block was read. The lists show that a font's face is visited before
    // the texts, that a type with no font set gives no face, and that the edit box's empty binding
    // texts are still visited as "".
    EXPECT_EQ(result, 1);
    // A block of a version the type does not know is not read at all.
    std::vector<std::uint8_t> newer = c.block;
    // The first byte is the low byte of the version dword; 9 is above every version these types
    // write (1 or 2).
    newer[0] = 9;
    result = -1;
    EXPECT_TRUE(Visit(c.descriptor, newer, &result).empty());
    EXPECT_EQ(result, 0);
    // Nor is one cut short.
    std::vector<std::uint8_t> cut(c.block.begin(), c.block.end() - 1);
    result = -1;
    Visit(c.descriptor, cut, &result);
    EXPECT_EQ(result, 0);
  }
}

TEST(ControlBlocks, OlderVersionsEndBeforeTheDataBindingTexts) {
  CheckBoxBlock check;
  check.checked = 1;
  check.text = "旧";
  std::vector<std::uint8_t> block = WriteCheckBoxBlock(check);
  // Each empty text is only its four-byte count, so removing eight bytes drops both binding texts.
  block.resize(block.size() - 8);  // the two (empty) binding texts
  for (std::uint8_t version : {0, 1}) {
    block[0] = version;
    CheckBoxBlock read;
    ASSERT_TRUE(ReadCheckBoxBlock(block, &read)) << int{version};
    EXPECT_EQ(read.text, "旧");
    EXPECT_EQ(read.checked, 1);
  }
  // The same shortened bytes marked version 2 must fail, since that version requires the binding
  // texts.
  block[0] = 2;
  CheckBoxBlock read;
  EXPECT_FALSE(ReadCheckBoxBlock(block, &read)) << "version 2 has the binding texts";

  EditBoxBlock edit;
  edit.content = "旧";
  edit.password_char = 0xB0A1;  // a double-byte character, lead byte high
  std::vector<std::uint8_t> edit_block = WriteEditBoxBlock(edit);
  // The edit block ends with the same two empty texts. Version 1 stops before them, and the 16-bit
  // password character that comes earlier still reads back whole.
  edit_block.resize(edit_block.size() - 8);
  edit_block[0] = 1;
  EditBoxBlock edit_read;
  ASSERT_TRUE(ReadEditBoxBlock(edit_block, &edit_read));
  EXPECT_EQ(edit_read.content, "旧");
  EXPECT_EQ(edit_read.password_char, 0xB0A1);
}

}  // namespace
}  // namespace nx
