// The check box unit (type 12 of the core library): an auto-check "BUTTON" control with its own
// text and background colours; a click toggles it and raises event 0.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "runtime/core/program_header.h"

namespace nx {

// Own properties, by property index.
enum CheckBoxProperty : std::int32_t {
  kCheckBoxPicture = 8,
  kCheckBoxPushLike = 9,  // 1 = BS_PUSHLIKE
  kCheckBoxFlat = 10,     // 1 = BS_FLAT
  kCheckBoxText = 11,
  kCheckBoxTextOnLeft = 12,  // 1 = BS_LEFTTEXT
  kCheckBoxHorizontalAlignment = 13,
  kCheckBoxVerticalAlignment = 14,
  kCheckBoxTextColour = 15,
  kCheckBoxBackColour = 16,  // 0xFF000000: the button face
  kCheckBoxFont = 17,
  kCheckBoxChecked = 18,  // 1 = checked
  kCheckBoxDataSource = 19,
  kCheckBoxDataColumn = 20,
};

// The per-type block: version (0 to 2, written as 2), push-like, flat, text on the left,
// horizontal and vertical alignment, text colour, background colour, checked; picture, font,
// text; only for version 2 the data source name and column.
struct CheckBoxBlock {
  static constexpr std::uint32_t kHighestVersion = 2;
  std::int32_t push_like = 0;
  std::int32_t flat = 0;
  std::int32_t text_on_left = 0;
  std::int32_t horizontal_alignment = 0;
  std::int32_t vertical_alignment = 1;
  std::uint32_t text_colour = 0;
  std::uint32_t background_colour = 0xFF000000;
  std::int32_t checked = 0;
  std::vector<std::uint8_t> picture;
  std::vector<std::uint8_t> font;
  std::string text = "选择框";
  std::string data_source;
  std::string data_column;
};
bool ReadCheckBoxBlock(std::span<const std::uint8_t> block, CheckBoxBlock* out);
std::vector<std::uint8_t> WriteCheckBoxBlock(const CheckBoxBlock& block);

// Entry points by request code: 1 create, 4 set, 5 block, 6 get, 9 visit texts.
void* CheckBoxInterface(std::int32_t code);

inline constexpr std::int32_t kCheckBoxPropertyCount = 21;
extern const std::array<PropertyDescriptor, kCheckBoxPropertyCount> kCheckBoxProperties;

inline constexpr TypeDescriptor kCheckBoxType = {
    "选择框",
    "CheckBox",
    nullptr,
    {0, 0},
    kTypeCanRaiseEvents | kTypeCheckBox,
    {0, 0, 0},
    kCheckBoxPropertyCount,
    kCheckBoxProperties.data(),
    &CheckBoxInterface,
    {0, 0},
};

}  // namespace nx
