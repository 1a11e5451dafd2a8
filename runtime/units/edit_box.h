// The edit box unit (type 5 of the core library): an "EDIT" control with colours, a font,
// typed input modes, vertically centred single-line text and an optional spin control.
// Events: 0 the content changed, 1 a spin arrow in manual spin mode (-1 down, 1 up).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "runtime/core/program_header.h"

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
  kEditInputMode = 18,   // EditInputMode, edit_input.h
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

// The per-type block: version (0 to 2, written as 2), border style, text colour, background
// colour, hide selection, maximum length, multi-line, scroll bars, alignment, input mode; the
// password character as a 16-bit word; letter case, spin, spin minimum and maximum, selection
// start and length; font; content; only for version 2 the data source name and column.
struct EditBoxBlock {
  static constexpr std::uint32_t kHighestVersion = 2;
  std::int32_t border_style = 1;
  std::uint32_t text_colour = 0;
  std::uint32_t background_colour = 0xFFFFFF;
  std::int32_t hide_selection = 1;
  std::int32_t max_length = 0;
  std::int32_t multi_line = 0;
  std::int32_t scroll_bars = 0;
  std::int32_t alignment = 0;
  std::int32_t input_mode = 0;
  // One character: a single byte, or a double-byte character with its lead byte high.
  std::uint16_t password_char = '*';
  std::int32_t letter_case = 0;
  std::int32_t spin = 0;
  std::int32_t spin_minimum = 0;
  std::int32_t spin_maximum = 100;
  std::int32_t selection_start = 0;
  std::int32_t selection_length = 0;
  std::vector<std::uint8_t> font;
  std::string content;
  std::string data_source;
  std::string data_column;
};
bool ReadEditBoxBlock(std::span<const std::uint8_t> block, EditBoxBlock* out);
std::vector<std::uint8_t> WriteEditBoxBlock(const EditBoxBlock& block);

// Entry points by request code: 1 create, 4 set, 5 block, 6 get, 8 key claim, 9 visit texts.
void* EditBoxInterface(std::int32_t code);

inline constexpr std::int32_t kEditBoxPropertyCount = 29;
extern const std::array<PropertyDescriptor, kEditBoxPropertyCount> kEditBoxProperties;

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
