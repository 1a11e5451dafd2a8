// The edit box unit (type 5 of the core library): an "EDIT" control with colours, a font,
// typed input modes, vertically centred single-line text and an optional spin control.
// Events: 0 the content changed, 1 a spin arrow in manual spin mode (-1 down, 1 up).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "runtime/core/program_header.h"
#include "runtime/units/edit_input.h"
#include "runtime/window/block_fields.h"

namespace nx {

// Own properties, by property index.
enum EditBoxProperty : std::int32_t {
  kEditContent = 8,
  kEditBorderStyle = 9,
  kEditTextColour = 10,
  kEditBackColour = 11,  // 0xFF000000: the button face
  kEditFont = 12,
  kEditHideSelection = 13,  // 0 keeps the selection shown without the focus
  kEditMaxLength = 14,
  kEditMultiLine = 15,
  kEditScrollBars = 16,  // 0 none, 1 horizontal, 2 vertical, 3 both
  kEditAlignment = 17,   // 0 left, 1 centre, 2 right
  kEditInputMode = 18,   // EditInputMode (edit_input.h)
  kEditPasswordChar = 19,
  kEditLetterCase = 20,  // 0 as typed, 1 lower case, 2 upper case
  kEditSpin = 21,        // 0 none, 1 automatic, 2 manual
  kEditSpinMinimum = 22,
  kEditSpinMaximum = 23,
  kEditSelectionStart = 24,   // in bytes of the content
  kEditSelectionLength = 25,  // in bytes of the content
  kEditSelectedText = 26,
  kEditDataSource = 27,
  kEditDataColumn = 28,
};

// The per-type block; its fields, their order and defaults are kEditBoxFields.
struct EditBoxBlock {
  EditBoxBlock();  // the table's defaults
  std::int32_t border_style{};
  std::uint32_t text_colour{};
  std::uint32_t background_colour{};
  std::int32_t hide_selection{};
  std::int32_t max_length{};
  std::int32_t multi_line{};
  std::int32_t scroll_bars{};
  std::int32_t alignment{};
  std::int32_t input_mode{};
  // One character: a single byte, or a double-byte character with its lead byte high.
  std::uint16_t password_char{};
  std::int32_t letter_case{};
  std::int32_t spin{};
  std::int32_t spin_minimum{};
  std::int32_t spin_maximum{};
  std::int32_t selection_start{};
  std::int32_t selection_length{};
  std::vector<std::uint8_t> font;
  std::string content;
  std::string data_source;
  std::string data_column;
};

// Version 0 to 2, written as 2; the data binding texts came with version 2. The content, the
// password character and the selection are the control's own (OwnProp): the box reads and
// writes them live; the selected text is a property without a field.
// clang-format off
inline constexpr auto kEditBoxFields = FieldTableOf<EditBoxBlock>("edit_box", 2, {
    // member                           template name        encoding, default  since  property (index, kind, clamp)
    {&EditBoxBlock::border_style,     "border_style",      Dword(1),            0, Prop(kEditBorderStyle, kPropChoice, ClampUpTo(5))},
    {&EditBoxBlock::text_colour,      "text_colour",       Dword(0),            0, Prop(kEditTextColour, kPropColour)},
    {&EditBoxBlock::background_colour,"background_colour", Dword(0xFFFFFF),     0, Prop(kEditBackColour, kPropBackColour)},
    {&EditBoxBlock::hide_selection,   "hide_selection",    Dword(1),            0, Prop(kEditHideSelection, kPropInt, kClampFlag)},
    {&EditBoxBlock::max_length,       "max_length",        Dword(0),            0, Prop(kEditMaxLength, kPropInt, kClampNotNegative)},
    {&EditBoxBlock::multi_line,       "multi_line",        Dword(0),            0, Prop(kEditMultiLine, kPropInt, kClampFlag)},
    {&EditBoxBlock::scroll_bars,      "scroll_bars",       Dword(0),            0, Prop(kEditScrollBars, kPropChoice, ClampUpTo(3))},
    {&EditBoxBlock::alignment,        "alignment",         Dword(0),            0, Prop(kEditAlignment, kPropChoice, ClampUpTo(2))},
    {&EditBoxBlock::input_mode,       "input_mode",        Dword(kEditNormal),  0, Prop(kEditInputMode, kPropChoice, ClampUpTo(kHighestEditInputMode))},
    {&EditBoxBlock::password_char,    "password_char",     Word16('*'),         0, OwnProp(kEditPasswordChar, kPropText)},
    {&EditBoxBlock::letter_case,      "letter_case",       Dword(0),            0, Prop(kEditLetterCase, kPropChoice, ClampUpTo(2))},
    {&EditBoxBlock::spin,             "spin",              Dword(0),            0, Prop(kEditSpin, kPropChoice, ClampUpTo(2))},
    {&EditBoxBlock::spin_minimum,     "spin_minimum",      Dword(0),            0, Prop(kEditSpinMinimum, kPropInt)},
    {&EditBoxBlock::spin_maximum,     "spin_maximum",      Dword(100),          0, Prop(kEditSpinMaximum, kPropInt)},
    {&EditBoxBlock::selection_start,  "selection_start",   Dword(0),            0, OwnProp(kEditSelectionStart, kPropInt)},
    {&EditBoxBlock::selection_length, "selection_length",  Dword(0),            0, OwnProp(kEditSelectionLength, kPropInt)},
    {&EditBoxBlock::font,             "font",              Font(),              0, Prop(kEditFont, kPropFont)},
    {&EditBoxBlock::content,          "content",           Text(""),            0, OwnProp(kEditContent, kPropText)},
    {&EditBoxBlock::data_source,      "data_source",       Text(""),            2, Prop(kEditDataSource, kPropText)},
    {&EditBoxBlock::data_column,      "data_column",       Text(""),            2, Prop(kEditDataColumn, kPropText)},
}, {
    {kEditSelectedText, kPropText},
});
// clang-format on

inline EditBoxBlock::EditBoxBlock() {
  SetFieldDefaults(kEditBoxFields, this);
}

// False for a block of too high a version or a malformed one; an empty block gives defaults.
bool ReadEditBoxBlock(std::span<const std::uint8_t> block, EditBoxBlock* out);
std::vector<std::uint8_t> WriteEditBoxBlock(const EditBoxBlock& block);

// The type's entry points by request code: those its class has (unit_entry_points.h).
void* EditBoxInterface(std::int32_t code);

inline constexpr auto kEditBoxProperties = PropertyKindTable<kEditBoxFields>();
inline constexpr std::int32_t kEditBoxPropertyCount = kEditBoxFields.PropertyCount();

inline constexpr TypeDescriptor kEditBoxType = {
    "编辑框",
    "EditBox",
    nullptr,
    {0, 0},
    kTypeCanRaiseEvents,
    {0, 0, 0},
    kEditBoxPropertyCount,
    kEditBoxProperties.data(),
    &EditBoxInterface,
    {0, 0},
};

}  // namespace nx
